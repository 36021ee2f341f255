// 图文自动匹配项目 of the order and quote entry forms: the matched rows of the dialog become
// lines of the bill, in the dialog's order.
#include "client/orders/entry/SsBillForm.h"

#include "client/frames/bill/BillLineGrid.h"
#include "client/orders/docs/Ss_docdetail_picbatch2.h"

namespace xh::client {

void SsBillForm::SpeedButton2Click()
{
    DBGridEh2->postLine();
    TForm_SS_Docdetail_PicBatch2 dialog(this);
    dialog.CustomerId = CustomerId;
    dialog.exec();
    if (!dialog.Confirmed)
        return;
    struct Totals {
        SsBillForm *form;
        ~Totals() { form->RecalcTotals(); }
    } totals{this};
    LineAppendScope adding(this);
    AppendPictureLines(*DBGridEh2, dialog.matchedRows());
}

} // namespace xh::client
