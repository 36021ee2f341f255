#include "client/purchasing/PpPurchaseOpen.h"

#include "client/purchasing/Pp_purchase_edit1.h"

namespace xh::client {

int OpenPurchaseBill(QWidget *owner, int purchaseId, bool viewOnly)
{
    TForm_PP_Purchase_Edit1 editor(owner);
    editor.PurchaseId = purchaseId;
    editor.ViewOnly = viewOnly ? 1 : 0;
    return editor.exec();
}

} // namespace xh::client
