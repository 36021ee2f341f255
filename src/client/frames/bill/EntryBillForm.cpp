#include "client/frames/bill/EntryBillForm.h"

#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/ServerHelpers.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillLoadedRow.h"
#include "client/frames/bill/BillMoneyEdits.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

namespace xh::client {

void EntryBillForm::addNewBillButtons(QWidget *failFocus)
{
    failFocus_ = failFocus;
    std::tie(BitBtn4, BitBtn1, BitBtn2, BitBtn3) = addEntryButtons([this] { ResetBill(); }, [this] { BitBtn1Click(); }, [this] { BitBtn2Click(); });
}

void EntryBillForm::addTitleStrip()
{
    AddTitleStrip(DateTimePicker1, Edit1, EditOP);
}

void EntryBillForm::startNewBill(const BillKind &kind)
{
    BillId = 0;
    ResetPrintTick(HasRight(kind.entry.right("07")));
    Edit1->setText(NewBillCode(kind.codeSeries, 0));
    DateTimePicker1->setDate(QDate::currentDate());
    EditOP->setText(signIn().CurrentOperatorName);
}

void EntryBillForm::showStoredStrip(const QVariantHash &row)
{
    const QString day = LoadedDay(row, "billdate");
    DateTimePicker1->setDate(day.isEmpty() ? QDate::currentDate() : QDate::fromString(day, QStringLiteral("yyyy-MM-dd")));
    Edit1->setText(LoadedText(row, "billcode"));
    EditOP->setText(LoadedText(row, "by_op"));
}

void EntryBillForm::focusAtEnd(QComboBox *box)
{
    box->setFocus(Qt::OtherFocusReason);
    if (QLineEdit *edit = box->lineEdit())
        edit->end(false);
}

void EntryBillForm::keepMoneyOnLeave(QLineEdit *edit)
{
    moneyEdits_.append(edit);
    edit->installEventFilter(this);
}

bool EntryBillForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (edit && moneyEdits_.contains(edit) && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            KeepMoneyEditOnLeave(edit);
    }
    return BillForm::eventFilter(watched, event);
}

void EntryBillForm::saveAndStartAgain(bool audit)
{
    if (!SaveWithRight(entryRights(), audit, false, [this, audit] { return SaveBill(audit); }, failFocus_))
        return;
    PrintSavedBill();
    ResetBill();
}

void EntryBillForm::BitBtn1Click()
{
    saveAndStartAgain(false);
}

void EntryBillForm::BitBtn2Click()
{
    saveAndStartAgain(true);
}

} // namespace xh::client
