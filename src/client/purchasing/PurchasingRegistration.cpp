#include "client/purchasing/PurchasingRegistration.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/purchasing/Pp_order.h"
#include "client/purchasing/Pp_order_query1.h"
#include "client/purchasing/Pp_purchase.h"
#include "client/purchasing/Pp_purchase_query1.h"
#include "client/purchasing/Pp_purchase_select1.h"

namespace xh::client {

void RegisterPurchasingForms(FormRegistry &r)
{
    r.add<TForm_PP_Order>(QStringLiteral("N68"));
    r.add<TForm_PP_Order_Query1>(QStringLiteral("N71"));
    r.add<TForm_PP_Purchase>(QStringLiteral("N73"));
    r.add<TForm_PP_Purchase_Query1>(QStringLiteral("N74"));
    // 引用采购入库单 of the return windows: the receipt lines picker.
    TForm_PP_Purchase::InstallReceiptLineChooser(PickPurchaseReceiptLines);
}

} // namespace xh::client
