#include "client/purchasing/PurchasingRegistration.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/purchasing/PpKinds.h"
#include "client/purchasing/Pp_order.h"
#include "client/purchasing/Pp_order_query1.h"
#include "client/purchasing/Pp_purchase.h"
#include "client/purchasing/Pp_purchase_query1.h"

namespace xh::client {

void RegisterPurchasingForms(FormRegistry &r)
{
    r.add<TForm_PP_Order>(QStringLiteral("N68"));
    r.add<TForm_PP_Order_Query1>(QStringLiteral("N71"));
    r.add<TForm_PP_Purchase>(QStringLiteral("N73"));
    r.add<TForm_PP_Purchase_Query1>(QStringLiteral("N74"));
    // The purchase order and the purchase bill: editable from their queries, view-only from
    // the stock windows, the open items and the reports.
    RegisterBillKind(r, PurchaseOrderKind(), {OpenMode::Edit, OpenMode::ViewOnly},
                     BillFormOpener<TForm_PP_Order>());
    RegisterBillKind(r, PurchaseBillKind(), {OpenMode::Edit, OpenMode::ViewOnly},
                     BillFormOpener<TForm_PP_Purchase>());
}

} // namespace xh::client
