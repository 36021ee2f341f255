/*
 * Enters, shows and changes a transfer of money between two accounts. The constructor builds one
 * header for both uses and ties each lookup box to an id member, so a save takes the ids from the
 * members and the other values from the boxes through Fields(). A new bill goes from ResetBill to
 * SaveBill, a stored one from ShowStoredBill to SaveChangedBill; both saves pass BankmoveChecks
 * and differ in the bill id and the loaded header they hand on.
 */
#include "client/accounts/cash/Ac_bankmove.h"

#include "client/accounts/cash/CashKinds.h"
#include "client/accounts/cash/CashLabels.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/ServerHelpers.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/printing/Printing.h"
#include "client/frames/bill/BillLoadedRow.h"
#include "client/frames/bill/BillLookups.h"
#include "client/frames/bill/BillMoneyEdits.h"
#include "client/frames/records/EnterChain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace xh::client {

namespace {

BillFormConfig bankmoveConfig()
{
    BillFormConfig c;
    c.title = QStringLiteral("账户转账开单");
    c.designedSize = true;
    // Without lines there is no quantity or amount column to name.
    c.qtyField.clear();
    c.amtField.clear();
    return c;
}

} // namespace

TForm_AC_Bankmove::TForm_AC_Bankmove(QWidget *parent) : TForm_AC_Bankmove(OpenMode::New, parent) {}

TForm_AC_Bankmove::TForm_AC_Bankmove(OpenMode mode, QWidget *parent) : EntryBillForm(bankmoveConfig(), parent)
{
    setObjectName(QStringLiteral("Form_AC_Bankmove"));
    addTitleStrip();
    BoxOutChargeaccount = NewLookupBox(QStringLiteral("BoxOutChargeaccount"));
    BoxInChargeaccount = NewLookupBox(QStringLiteral("BoxInChargeaccount"));
    Edit4 = NewTextBox("Edit4");
    Edit9 = NewTextBox("Edit9");
    Edit9->setMaxLength(50);
    BoxDepartment = NewLookupBox(QStringLiteral("BoxDepartment"));
    BoxSalesman = NewLookupBox(QStringLiteral("BoxSalesman"));
    Edit2 = NewTextBox("Edit2");
    Edit2->setMaxLength(100);
    MarkMandatory(addField(QStringLiteral("付款账户："), BoxOutChargeaccount, FieldAt(Area::Header, 1, 1)));
    MarkMandatory(addField(QStringLiteral("收款账户："), BoxInChargeaccount, FieldAt(Area::Header, 1, 2)));
    MarkMandatory(addField(QStringLiteral("转账金额："), Edit4, FieldAt(Area::Header, 1, 3)));
    addField(QStringLiteral("凭证号码："), Edit9, FieldAt(Area::Header, 2, 1));
    addField(QStringLiteral("业务部门："), BoxDepartment, FieldAt(Area::Header, 2, 2));
    addField(QStringLiteral("业务员："), BoxSalesman, FieldAt(Area::Header, 2, 3));
    addField(QStringLiteral("用途："), Edit2, FieldAt(Area::Header, 3, 1, 2));
    setHeaderHeight(160);
    // A transfer has no lines and no amounts below them.
    LinePanel->hide();
    MoneyPanel->hide();
    addMoneyBox(Edit4);

    addNewBillButtons(BoxOutChargeaccount);
    // entryRights is virtual, but during construction the call reaches this class's version even
    // when a derived form is being built. IsEditor is asked only after this call, which is what
    // sets the mode.
    becomeEditor(mode, QStringLiteral("账户转账单"), entryRights(), BoxOutChargeaccount);
    if (IsEditor())
        setObjectName(QStringLiteral("Form_AC_Bankmove_Edit1"));

    // Both accounts look up aa_chargeaccount, each keeping its own id.
    addLookup(InUseLookup(BoxOutChargeaccount, &OutAccountId, QStringLiteral("aa_chargeaccount"), QStringLiteral("chargeaccountid"),
                          QStringLiteral("该付款账户不存在，请重新选择！"), BoxInChargeaccount));
    addLookup(InUseLookup(BoxInChargeaccount, &InAccountId, QStringLiteral("aa_chargeaccount"), QStringLiteral("chargeaccountid"),
                          QStringLiteral("该收款账户不存在，请重新选择！"), Edit4));
    addLookup(DepartmentLookup(BoxDepartment, &DepartmentId, BoxSalesman));
    // Takes the department's id and box as well as its own, since choosing a salesman also fills
    // in his department.
    addLookup(SalesmanLookup(BoxSalesman, &SalesmanId, &DepartmentId, BoxDepartment, Edit2));
    Chain->follow({DateTimePicker1, Edit1, EditOP, BoxOutChargeaccount, BoxInChargeaccount, Edit4, Edit9, BoxDepartment, BoxSalesman, Edit2});
    Chain->link(Edit2, BitBtn1);
}

void TForm_AC_Bankmove::FormShow()
{
    // 4 is also the flag2 by which 账户转账查询 selects its print styles, so the two have to stay alike.
    FillPrintStyles(BankmoveBillKind().printKind, 4, BoxPrintStyle);
    ResetBill();
}

AcBankmoveFields TForm_AC_Bankmove::Fields() const
{
    // The amount goes out as the text of the box, so reading it as a number is left to the code
    // that takes the fields. An id of 0 stands for nothing chosen.
    AcBankmoveFields f;
    f.billDate = DateTimePicker1->date();
    f.outAccountId = OutAccountId;
    f.inAccountId = InAccountId;
    f.amount = Edit4->text();
    f.docNo = Edit9->text();
    f.departmentId = DepartmentId;
    f.salesmanId = SalesmanId;
    f.remark = Edit2->text();
    return f;
}

void TForm_AC_Bankmove::ResetBill()
{
    const BillKind &kind = BankmoveBillKind();
    startNewBill(kind);
    for (QComboBox *box : {BoxOutChargeaccount, BoxInChargeaccount, BoxDepartment, BoxSalesman})
        setLookupValue(box, 0, QString());
    // The amount starts at 0, which the check refuses, so a transfer cannot be stored until an
    // amount is typed.
    Edit4->setText(QStringLiteral("0"));
    Edit9->clear();
    Edit2->clear();
    focusAtEnd(BoxOutChargeaccount);
}

bool TForm_AC_Bankmove::BankmoveChecks()
{
    // 转账金额 holds an amount here: the save refused a text that is none in the box first, and
    // wrote one grouped in thousands without its separators, as leaving the box does.
    const AcBankmoveCheck check = CheckBankmove(Fields());
    if (check.message.isEmpty())
        return true;
    // check.field is used as an index here, so the order is fixed: 0 the paying account, 1 the
    // receiving one, 2 the amount. A check that reports a further field needs an entry of its own,
    // or the read runs past the array.
    QWidget *const focus[] = {BoxOutChargeaccount, BoxInChargeaccount, Edit4};
    RefuseSave(check.message, focus[check.field]);
    return false;
}

bool TForm_AC_Bankmove::SaveBill(bool audit)
{
    // No bill id is given, because the bill is new; SaveChangedBill passes BillId.
    const AcBankmoveCalls calls([this] { return Fields(); }, audit, signIn().CurrentOperatorId);
    return SaveNew(calls, [this] { return BankmoveChecks(); });
}

BillRights TForm_AC_Bankmove::entryRights() const
{
    return BankmoveBillKind().entry;
}

void TForm_AC_Bankmove::ShowStoredBill()
{
    // The stored transfer; one that cannot be read is shown empty and never saved.
    const bool read = LoadStoredBill(QStringLiteral("v_ac_bankmove"), QStringLiteral("bankmoveid")) && !LoadedHeader.isEmpty();
    const QVariantHash &row = LoadedHeader;
    // Saving depends on both: the transfer was read, and its billstate is 0, meaning pending.
    setStoredBillState(read, LoadedInt(row, "billstate") == 0);
    ResetPrintTick(false);
    showStoredStrip(row);
    setLookupValue(BoxOutChargeaccount, int(LoadedInt(row, "outchargeaccountid")), LoadedText(row, "by_outchargeaccount"));
    setLookupValue(BoxInChargeaccount, int(LoadedInt(row, "inchargeaccountid")), LoadedText(row, "by_inchargeaccount"));
    Edit9->setText(LoadedText(row, "docno"));
    Edit4->setText(BillMoney::storedMoney(LoadedNumber(row, "amt")).toString());
    setLookupValue(BoxDepartment, int(LoadedInt(row, "departmentid")), LoadedText(row, "by_department"));
    setLookupValue(BoxSalesman, int(LoadedInt(row, "salesmanid")), LoadedText(row, "by_salesman"));
    Edit2->setText(LoadedText(row, "remark"));
    focusAtEnd(BoxOutChargeaccount);
}

bool TForm_AC_Bankmove::SaveChangedBill(bool audit)
{
    const AcBankmoveCalls calls([this] { return Fields(); }, audit, signIn().CurrentOperatorId, BillId);
    // LoadedHeader is the transfer as it was read, the base for finding the changed fields, so it
    // has to stay untouched while the user edits.
    return SaveChanges(calls, LoadedHeader, [this] { return BankmoveChecks(); });
}

void RunBankmoveEntry(QWidget *owner)
{
    // The form lives on the stack, so it and everything typed are gone once the modal loop ends.
    TForm_AC_Bankmove form(owner);
    form.ExecModally();
}

} // namespace xh::client
