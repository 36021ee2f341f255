/*
 * Runs the staff loan and repayment bill, a header without lines, as an entry window or as the
 * editor of a stored bill, chosen by OpenMode in the constructor. The lookups keep the ids of the
 * chosen records in the window's fields, and Fields gathers these with the typed texts for either
 * save. SaveBill sends a new bill and SaveChangedBill compares with LoadedHeader, so
 * ShowStoredBill has to come first; both apply LoanChecks.
 */
#include "client/accounts/loans/Ac_loan.h"

#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/ServerHelpers.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/printing/Printing.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/frames/bill/BillLoadedRow.h"
#include "client/frames/bill/BillLookups.h"
#include "client/frames/bill/BillMoneyEdits.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/frames/records/EnterChain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace xh::client {

namespace {

BillFormConfig loanConfig()
{
    BillFormConfig c;
    c.title = QStringLiteral("员工借款开单");
    c.designedSize = true;
    return c;
}

} // namespace

TForm_AC_Loan::TForm_AC_Loan(QWidget *parent) : TForm_AC_Loan(OpenMode::New, parent) {}

TForm_AC_Loan::TForm_AC_Loan(OpenMode mode, QWidget *parent) : EntryBillForm(loanConfig(), parent)
{
    const bool editor = mode != OpenMode::New;
    setObjectName(editor ? QStringLiteral("Form_AC_Loan_Edit1") : QStringLiteral("Form_AC_Loan"));
    addTitleStrip();
    BoxBillType = new QComboBox;
    BoxBillType->setObjectName(QStringLiteral("BoxBillType"));
    // Position and data run opposite ways: 借款 is index 0 with data 1, 还款 index 1 with data 0. Code
    // that sets the type must not mix the two.
    BoxBillType->addItem(QStringLiteral("借款"), 1);
    BoxBillType->addItem(QStringLiteral("还款"), 0);
    BoxDepartment = NewLookupBox(QStringLiteral("BoxDepartment"));
    BoxSalesman = NewLookupBox(QStringLiteral("BoxSalesman"));
    Edit4 = NewTextBox("Edit4");
    Edit4->setText(QStringLiteral("0"));
    BoxChargetype = NewLookupBox(QStringLiteral("BoxChargetype"));
    BoxChargeaccount = NewLookupBox(QStringLiteral("BoxChargeaccount"));
    Edit9 = NewTextBox("Edit9");
    Edit9->setMaxLength(50);
    Edit2 = NewTextBox("Edit2");
    Edit2->setMaxLength(100);
    addField(QStringLiteral("单据类型："), BoxBillType, FieldAt(Area::Header, 1, 1));
    addField(QStringLiteral("业务部门："), BoxDepartment, FieldAt(Area::Header, 1, 2));
    addMandatoryField(QStringLiteral("员工姓名："), BoxSalesman, FieldAt(Area::Header, 1, 3));
    addField(QStringLiteral("金额："), Edit4, FieldAt(Area::Header, 2, 1));
    addField(QStringLiteral("结算方式："), BoxChargetype, FieldAt(Area::Header, 2, 2));
    addMandatoryField(QStringLiteral("结算账户："), BoxChargeaccount, FieldAt(Area::Header, 2, 3));
    addField(QStringLiteral("凭证号码："), Edit9, FieldAt(Area::Header, 3, 1));
    addField(QStringLiteral("备注："), Edit2, FieldAt(Area::Header, 3, 2, 2));
    setHeaderHeight(110);
    showHeaderOnly();

    addNewBillButtons(BoxChargetype);
    // entryRights is virtual but called during construction, so this class's own version runs; it
    // reads only the catalogue and needs no field of the window.
    becomeEditor(mode, QStringLiteral("员工借款单"), entryRights(), BoxChargetype);
    // The type also decides which stored column holds the amount, so it stays fixed once the bill
    // exists.
    if (editor)
        BoxBillType->setEnabled(false);
    addMoneyBox(Edit4);

    // Each lookup writes the chosen id to the field whose address it gets. These ids, not the
    // shown names, are what the checks and the save use.
    addLookup(DepartmentLookup(BoxDepartment, &DepartmentId, BoxSalesman));
    addLookup(EmployeeLookup(BoxSalesman, &SalesmanId, &DepartmentId, BoxDepartment, Edit4));
    addLookup(ChargeTypeLookup(BoxChargetype, &ChargetypeId, BoxChargeaccount, BoxChargeaccount));
    addLookup(ChargeAccountLookup(BoxChargeaccount, &ChargeaccountId, Edit9));
    // The editor's Enter order leaves out the bill code and the disabled type box. The chain
    // pauses at BoxDepartment and resumes at Edit4, because the lookups above are given the boxes
    // in between.
    if (editor)
        Chain->follow({DateTimePicker1, EditOP, BoxDepartment});
    else
        Chain->follow({DateTimePicker1, Edit1, EditOP, BoxBillType, BoxDepartment});
    Chain->link(Edit4, BoxChargetype);
    Chain->follow({Edit9, Edit2, BitBtn1});
}

void TForm_AC_Loan::FormShow()
{
    FillPrintStyles(LoanBillKind().printKind, LoanBillKind().printStyles, BoxPrintStyle);
    ResetBill();
}

void TForm_AC_Loan::ShowStoredBill()
{
    // An answer without a row counts as not read, so a bill that is gone is treated like a failed
    // read.
    const bool read = LoadStoredBill(QStringLiteral("v_ac_loan"), QStringLiteral("loanid")) && !LoadedHeader.isEmpty();
    const QVariantHash &row = LoadedHeader;
    setStoredBillState(read, LoadedInt(row, "billstate") == 0);
    // Any stored type but 1 is shown as a repayment, which keeps findData to a value the box
    // holds.
    const int type = LoadedInt(row, "billtype") == 1 ? 1 : 0;
    BoxBillType->setCurrentIndex(BoxBillType->findData(type));
    showStoredStrip(row);
    setLookupValue(BoxChargetype, int(LoadedInt(row, "chargetypeid")), LoadedText(row, "by_chargetype"));
    setLookupValue(BoxChargeaccount, int(LoadedInt(row, "chargeaccountid")), LoadedText(row, "by_chargeaccount"));
    setLookupValue(BoxDepartment, int(LoadedInt(row, "departmentid")), LoadedText(row, "by_department"));
    setLookupValue(BoxSalesman, int(LoadedInt(row, "salesmanid")), LoadedText(row, "by_salesman"));
    Edit2->setText(LoadedText(row, "remark"));
    Edit9->setText(LoadedText(row, "docno"));
    // A loan keeps its amount in lamt and a repayment in ramt. For a bill of type 0 with ramt 500,
    // the box shows the 500 and lamt is not looked at.
    Edit4->setText(BillMoney::storedMoney(LoadedNumber(row, type == 1 ? "lamt" : "ramt")).toString());
    focusAtEnd(BoxDepartment);
}

// Passes BillId where SaveBill passes 0, and hands LoadedHeader to SaveChanges as the row the
// fields are compared with.
bool TForm_AC_Loan::SaveChangedBill(bool audit)
{
    const HeaderOnlySaveCalls calls(LoanBillKind(), std::function<LoanFields()>([this] { return Fields(); }), LoanNewLists, LoanChangedSet,
                                    audit, BillId, signIn().CurrentOperatorId);
    // 金额 holds an amount not below 0 by then: the save refused a text that is none in the box.
    return SaveChanges(calls, LoadedHeader, [this] { return LoanChecks(); });
}

// The type comes from the item data, not the index. The amount is passed on as the text in the
// box, so it must have been put in order by the save before this is read.
LoanFields TForm_AC_Loan::Fields() const
{
    LoanFields f;
    f.billType = BoxBillType->currentData().toInt();
    f.billDate = DateTimePicker1->date();
    f.amount = Edit4->text();
    f.chargeTypeId = ChargetypeId;
    f.chargeAccountId = ChargeaccountId;
    f.departmentId = DepartmentId;
    f.salesmanId = SalesmanId;
    f.docNo = Edit9->text();
    f.remark = Edit2->text();
    return f;
}

// Empties the bill for the next entry. The lookups are reset with id 0 along with their names; an
// id left behind would pass LoanChecks and book the next bill on the previous staff member or
// account.
void TForm_AC_Loan::ResetBill()
{
    const BillKind &kind = LoanBillKind();
    for (QComboBox *box : {BoxDepartment, BoxSalesman, BoxChargetype, BoxChargeaccount})
        setLookupValue(box, 0, QString());
    startNewBill(kind);
    // Index 0 is 借款, so each new bill starts as a loan even after a repayment.
    BoxBillType->setCurrentIndex(0);
    Edit9->clear();
    Edit2->clear();
    Edit4->setText(QStringLiteral("0"));
    focusAtEnd(BoxDepartment);
}

// Only the staff member and the account are required; department and settlement method may stay 0.
// With both required ones empty, the message and the focus concern the staff member, as the first
// refusal ends the check.
bool TForm_AC_Loan::LoanChecks()
{
    if (SalesmanId == 0) {
        RefuseSave(QStringLiteral("员工姓名不能为空，请重新选择！"), BoxSalesman);
        return false;
    }
    if (ChargeaccountId == 0) {
        RefuseSave(QStringLiteral("结算账户不能为空，请重新选择！"), BoxChargeaccount);
        return false;
    }
    return true;
}

// The bill id 0 stands for a bill not stored yet.
bool TForm_AC_Loan::SaveBill(bool audit)
{
    // A save started while 金额 still has the focus (its accelerator) finds it as typed: the
    // save reads it as leaving the box does, or refuses it there.
    const HeaderOnlySaveCalls calls(LoanBillKind(), std::function<LoanFields()>([this] { return Fields(); }), LoanNewLists, LoanChangedSet,
                                    audit, 0, signIn().CurrentOperatorId);
    return SaveNew(calls, [this] { return LoanChecks(); });
}

BillRights TForm_AC_Loan::entryRights() const
{
    return LoanBillKind().entry;
}

// The window lives on the stack, so ExecModally must not return before it is closed.
void RunLoanEntry(QWidget *owner)
{
    TForm_AC_Loan form(owner);
    form.ExecModally();
}

} // namespace xh::client
