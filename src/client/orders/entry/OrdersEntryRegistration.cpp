#include "client/orders/entry/OrdersEntryRegistration.h"

#include "client/orders/entry/Ss_reg1.h"
#include "client/orders/entry/Ss_edit1.h"
#include "client/orders/entry/Ss_edit2.h"
#include "client/orders/entry/Ss_reg2.h"
#include "client/orders/stages/OrderKinds.h"

#include "client/foundation/forms/FormRegistry.h"

namespace xh::client {

void RegisterOrderEntryForms(FormRegistry &r)
{
    r.add<TForm_SS_Reg2>(QStringLiteral("N53"));  // 业务开单
    r.add<TForm_SS_Reg1>(QStringLiteral("N213")); // 报价开单
    // 修改单据 of a business order (the stage windows'), owned by the window that opens it; its
    // view-only window is the stage windows' 业务明细.
    RegisterBillKind(r, OrderBillKind(), {OpenMode::Edit}, EditorOpener<TForm_SS_Edit2>(&TForm_SS_Edit2::BillId));
    // 修改 of the quote query, and a quote shown read-only.
    RegisterBillKind(r, QuoteBillKind(), {OpenMode::Edit, OpenMode::ViewOnly}, EditorOpener<TForm_SS_Edit1>(&TForm_SS_Edit1::BillId));
}

} // namespace xh::client
