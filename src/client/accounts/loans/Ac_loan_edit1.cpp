/*
 * Shows a stored staff loan bill in the boxes of the loan form and sends back what the user
 * changed. FormShow fills the boxes from LoadedHeader and enables both buttons for a pending bill
 * that may be edited. A click goes through saveClick and SaveWithRight to SaveChangedBill, which
 * hands the same LoadedHeader to SaveChanges as the row to compare with. That row must therefore
 * stay as loaded until the save has run.
 */
#include "client/accounts/loans/Ac_loan_edit1.h"

#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillLoadedRow.h"
#include "client/frames/bill/BillMoneyEdits.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace xh::client {

TForm_AC_Loan_Edit1::TForm_AC_Loan_Edit1(QWidget *parent) : TForm_AC_Loan(true, parent)
{
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_AC_Loan_Edit1::SaveClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_AC_Loan_Edit1::AuditClick);
}

void TForm_AC_Loan_Edit1::FormShow()
{
    BillLoaded = LoadStoredBill(QStringLiteral("v_ac_loan"), QStringLiteral("loanid")) && !LoadedHeader.isEmpty();
    const QVariantHash &row = LoadedHeader;
    // BillLoaded is tested first, so a bill that could not be read never counts as pending,
    // whatever an empty row yields for billstate.
    const bool pending = BillLoaded && LoadedInt(row, "billstate") == 0;
    if (ViewOnly != 0)
        setWindowTitle(QStringLiteral("单据明细"));
    BitBtn1->setEnabled(ViewOnly == 0 && pending);
    BitBtn2->setEnabled(ViewOnly == 0 && pending);
    // A billtype other than 1 is treated as 0. The result also picks the amount column further
    // down: 1 shows lamt, 0 shows ramt.
    const int type = LoadedInt(row, "billtype") == 1 ? 1 : 0;
    BoxBillType->setCurrentIndex(BoxBillType->findData(type));
    const QString day = LoadedDay(row, "billdate");
    DateTimePicker1->setDate(day.isEmpty() ? QDate::currentDate() : QDate::fromString(day, QStringLiteral("yyyy-MM-dd")));
    Edit1->setText(LoadedText(row, "billcode"));
    setLookupValue(BoxChargetype, int(LoadedInt(row, "chargetypeid")), LoadedText(row, "by_chargetype"));
    setLookupValue(BoxChargeaccount, int(LoadedInt(row, "chargeaccountid")), LoadedText(row, "by_chargeaccount"));
    setLookupValue(BoxDepartment, int(LoadedInt(row, "departmentid")), LoadedText(row, "by_department"));
    setLookupValue(BoxSalesman, int(LoadedInt(row, "salesmanid")), LoadedText(row, "by_salesman"));
    EditOP->setText(LoadedText(row, "by_op"));
    Edit2->setText(LoadedText(row, "remark"));
    Edit9->setText(LoadedText(row, "docno"));
    Edit4->setText(BillMoney::storedMoney(LoadedNumber(row, type == 1 ? "lamt" : "ramt")).toString());
    BoxDepartment->setFocus(Qt::OtherFocusReason);
    if (QLineEdit *edit = BoxDepartment->lineEdit())
        edit->end(false);
}

bool TForm_AC_Loan_Edit1::SaveChangedBill(bool audit)
{
    const HeaderOnlySaveCalls calls(LoanBillKind(), std::function<LoanFields()>([this] { return Fields(); }), LoanNewLists, LoanChangedSet,
                                    audit, BillId, signIn().CurrentOperatorId);
    return SaveChanges(calls, LoadedHeader, [this] {
        if (!LoanChecks())
            return false;
        // The sign is looked for in the trimmed text, so " -5" is refused, and so is "-0",
        // although its value is not below zero.
        if (!AmountText(Edit4->text()) || Edit4->text().trimmed().startsWith(QLatin1Char('-'))) {
            RefuseSave(QStringLiteral("金额必须是不小于零的数字，请重新输入！"), Edit4);
            return false;
        }
        return true;
    });
}

void TForm_AC_Loan_Edit1::saveClick(bool audit)
{
    // Whatever the buttons show, a viewer or a bill not shown as pending sends nothing.
    if (!BillLoaded || ViewOnly != 0 || !BitBtn1->isEnabled())
        return;
    if (!SaveWithRight(LoanBillKind().entry, audit, true, [this, audit] { return SaveChangedBill(audit); }, BoxChargetype))
        return;
    // Reached after SaveWithRight returned true; on false the window stays open and Saved is left
    // as it was.
    Saved = 1;
    close();
}

void TForm_AC_Loan_Edit1::SaveClick()
{
    saveClick(false);
}

void TForm_AC_Loan_Edit1::AuditClick()
{
    saveClick(true);
}

} // namespace xh::client
