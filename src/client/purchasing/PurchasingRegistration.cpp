#include "client/purchasing/PurchasingRegistration.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/purchasing/Pp_order.h"
#include "client/purchasing/Pp_order_query1.h"
#include "client/purchasing/Pp_purchase.h"

namespace xh::client {

void RegisterPurchasingForms(FormRegistry &r)
{
    r.add<TForm_PP_Order>(QStringLiteral("N68"));
    r.add<TForm_PP_Order_Query1>(QStringLiteral("N71"));
    r.add<TForm_PP_Purchase>(QStringLiteral("N73"));
}

} // namespace xh::client
