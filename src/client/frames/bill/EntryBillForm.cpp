/*
 * Carries a new bill through entry: both save buttons run the same SaveAndStartNext cycle and
 * differ only in the audit flag. addNewBillButtons comes first, because it keeps the focus widget
 * that both clicks hand on after a failed save.
 */
#include "client/frames/bill/EntryBillForm.h"

#include "client/foundation/helpers/Rights.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace xh::client {

void EntryBillForm::addNewBillButtons(QWidget *failFocus)
{
    failFocus_ = failFocus;
    std::tie(BitBtn4, BitBtn1, BitBtn2, BitBtn3) = addEntryButtons([this] { ResetBill(); }, [this] { BitBtn1Click(); }, [this] { BitBtn2Click(); });
}

void EntryBillForm::startNewBill(const BillKind &kind)
{
    BillId = 0;
    ResetPrintTick(HasRight(kind.entry.right("打印")));
    startTitle(kind.codeSeries);
}

void EntryBillForm::focusAtEnd(QComboBox *box)
{
    box->setFocus(Qt::OtherFocusReason);
    // A box that is not editable has no line edit and just takes the focus.
    if (QLineEdit *edit = box->lineEdit())
        edit->end(false);
}

void EntryBillForm::BitBtn1Click()
{
    SaveAndStartNext(*this, entryRights(), false, [this] { return SaveBill(false); }, failFocus_, [this] { ResetBill(); });
}

void EntryBillForm::BitBtn2Click()
{
    SaveAndStartNext(*this, entryRights(), true, [this] { return SaveBill(true); }, failFocus_, [this] { ResetBill(); });
}

} // namespace xh::client
