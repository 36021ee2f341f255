#include "client/orders/entry/OrdersEntryRegistration.h"

#include "client/orders/entry/Ss_reg1.h"
#include "client/orders/entry/Ss_reg2.h"

#include "client/foundation/forms/FormRegistry.h"

namespace xh::client {

void RegisterOrderEntryForms(FormRegistry &r)
{
    r.add<TForm_SS_Reg2>(QStringLiteral("N53"));  // 业务开单
    r.add<TForm_SS_Reg1>(QStringLiteral("N213")); // 报价开单
}

} // namespace xh::client
