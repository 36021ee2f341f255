/*
 * Enters, shows and changes a bill of other income or of expenses, both kinds in one form told
 * apart by CashKind, 0 or 1. Header ids come from the lookups and the partner header, new lines
 * from the item picker through AddChargeItems, and ShowTotals sums the lines into BillTotal, which
 * Fields() hands to the save with the rest. SaveBill stores a new bill and SaveChangedBill an
 * existing one, both after CashChecks. OpenCashBill looks up a bill's kind first, because the
 * form's kind is fixed at construction.
 */
#include "client/accounts/cash/Ac_cash.h"
#include "client/foundation/helpers/WindowHelpers.h"

#include "client/accounts/cash/CashKinds.h"
#include "client/accounts/cash/CashLabels.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ServerHelpers.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/printing/Printing.h"
#include "client/frames/bill/BillLoadedRow.h"
#include "client/frames/bill/BillMoneyEdits.h"
#include "client/frames/bill/BillLookups.h"
#include "client/frames/records/EnterChain.h"
#include "client/masterdata/dictionaries/DictionaryPickers.h"
#include "client/pickers/PartnerHeader.h"

#include "platform/dataset/ClientDataSet.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace xh::client {

namespace {

// Any value but 1 is taken as income, the rule the constructor and Caption follow too, so a stray
// 5 gives an income bill in all three.
const BillKind &cashBillKind(int cashKind)
{
    return cashKind == 1 ? ExpenseBillKind() : IncomeBillKind();
}

BillFormConfig cashConfig(int cashKind)
{
    // The lines are read from the view by the bill's cashid. Only the quantity field is emptied:
    // these lines carry an amount but no quantity.
    BillFormConfig c;
    c.title = TForm_AC_Cash::Caption(cashKind);
    c.linesView = QStringLiteral("v_ac_cashdetail");
    c.linesKey = QStringLiteral("cashdetailid");
    c.linesParentKey = QStringLiteral("cashid");
    c.lineMenu = {BillLineMenuItem::deleteAll(QStringLiteral("N4"))};
    c.qtyField.clear();
    return c;
}

} // namespace

QString TForm_AC_Cash::Caption(int cashKind)
{
    return cashKind == 1 ? QStringLiteral("费用开支") : QStringLiteral("其它收入");
}

TForm_AC_Cash::TForm_AC_Cash(int cashKind, QWidget *parent) : TForm_AC_Cash(cashKind, OpenMode::New, parent) {}

// The kind is brought to 0 or 1 before the body runs, so later sums such as 2 + CashKind stay
// within 2 and 3. The base is built first, which is why cashConfig gets the parameter and not the
// member.
TForm_AC_Cash::TForm_AC_Cash(int cashKind, OpenMode mode, QWidget *parent)
    : EntryBillForm(cashConfig(cashKind), parent), CashKind(cashKind == 1 ? 1 : 0)
{
    setObjectName(QStringLiteral("Form_AC_Cash"));
    addTitleStrip();
    BoxChargetype = NewLookupBox(QStringLiteral("BoxChargetype"));
    BoxChargeaccount = NewLookupBox(QStringLiteral("BoxChargeaccount"));
    addField(QStringLiteral("结算方式："), BoxChargetype, FieldAt(Area::Header, 1, 1));
    MarkMandatory(addField(QStringLiteral("结算账户："), BoxChargeaccount, FieldAt(Area::Header, 1, 2)));
    // 往来单位 with "..." (选择往来单位), 业务部门 and 员工姓名: the partner header of any partner,
    // without a balance; a new bill names no department or staff member.
    PartnerHeaderConfig company(PartnerKind::Company);
    company.place(FieldAt(Area::Header, 1, 3), FieldAt(Area::Header, 1, 3), FieldAt(Area::Header, 2, 1), FieldAt(Area::Header, 2, 2));
    company.balanceName.clear();
    company.balanceCaption.clear();
    company.operatorAsSalesman = false;
    company.quickAddFlagLocked = false;
    company.pickerTakesStaff = false; // "..." takes the partner alone
    Partner = new PartnerHeader(this, company, &CompanyId, &DepartmentId, &SalesmanId);
    QLineEdit *noBalance = nullptr;
    Partner->fields(BoxCompany, SpBCustomer1, noBalance, BoxDepartment, BoxSalesman);
    // The label is found by its caption, so this has to come after the partner header has made its
    // fields. If that shared caption changes, nothing is renamed here.
    for (QLabel *label : findChildren<QLabel *>())
        if (label->text() == QStringLiteral("业务员："))
            label->setText(QStringLiteral("员工姓名："));
    Edit9 = NewTextBox("Edit9");
    Edit9->setMaxLength(50);
    Edit2 = NewTextBox("Edit2");
    Edit2->setMaxLength(100);
    addField(QStringLiteral("凭证号码："), Edit9, FieldAt(Area::Header, 1, 4));
    addField(QStringLiteral("备注："), Edit2, FieldAt(Area::Header, 2, 3, 2));
    setHeaderHeight(70);

    SpeedButton1 = addLineButton(QStringLiteral("SpeedButton1"), QStringLiteral("新增"));
    SpeedButton2 = addLineButton(QStringLiteral("SpeedButton2"), QStringLiteral("删除"));
    LineHint->setText(QStringLiteral("单击右键操作"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_AC_Cash::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &BillForm::DeleteLineClick);
    using M = ColumnEditMode;
    DBGridEh2->setLineColumns({
        LineColumn(QStringLiteral("by_chargeitem"), QStringLiteral("结算项目"), 200, M::ReadOnlyGrey),
        // An amount not below 0, as the server holds a line's 结算金额 (cash_kinds.cpp).
        LineColumn(QStringLiteral("amt"), QStringLiteral("结算金额"), 75).withEditor(LineEditorKind::Number).reading(FigureRule::amount()),
        LineColumn(QStringLiteral("remark"), QStringLiteral("备注"), 240).withEditor(LineEditorKind::Text),
    });

    LB_Totalamt = BoldLabel("LB_Totalamt");
    addField(QString(), LB_Totalamt, FieldAt(Area::Money, 1, 1));
    setMoneyHeight(40);

    addNewBillButtons(BoxChargetype);
    // Must come before the block below: IsEditor answers by the mode set here, and the expense
    // title has to be put over the one the editor gives the window. entryRights can be called at
    // this point because CashKind was set in the initialiser list.
    becomeEditor(mode, LB_Title1->text(), entryRights(), BoxChargetype);
    if (IsEditor()) {
        setObjectName(QStringLiteral("Form_AC_Cash_Edit1"));
        // An expense keeps its own caption, also to view.
        if (CashKind == 1)
            setWindowTitle(Caption(1));
        // The partner is looked up by his name; no "..." and no quick add of a new one here.
        SpBCustomer1->hide();
        Partner->setQuickAdd(false);
    }

    LookupBox chargeType = InUseLookup(BoxChargetype, &ChargeTypeId, QStringLiteral("v_aa_chargetype"), QStringLiteral("chargetypeid"),
                                       QStringLiteral("该结算方式不存在，请重新选择！"), BoxChargeaccount);
    // A settlement method brings its account (none: no account).
    chargeType.copies = {LookupCopy::lookup(QStringLiteral("chargeaccountid"), QStringLiteral("by_chargeaccount"), BoxChargeaccount)};
    addLookup(chargeType);
    addLookup(InUseLookup(BoxChargeaccount, &ChargeAccountId, QStringLiteral("aa_chargeaccount"), QStringLiteral("chargeaccountid"),
                          QStringLiteral("该结算账户不存在，请重新选择！"), BoxCompany));
    Partner->addLookups(Edit9, Edit2, Edit9);
    // 员工姓名: any staff member, not only the salesmen.
    addLookup(StaffMemberLookup(BoxSalesman, &SalesmanId, &DepartmentId, BoxDepartment, Edit2));

    Chain->follow({DateTimePicker1, Edit1, EditOP, BoxChargetype});
    // Edit9 ends the first header row and BoxDepartment begins the second, so Enter goes on there.
    Chain->link(Edit9, BoxDepartment);
    Chain->link(Edit2, BitBtn1);
}

void TForm_AC_Cash::ShowStoredBill()
{
    const bool read = LoadStoredBill(QStringLiteral("v_ac_cash"), QStringLiteral("cashid"));
    const QVariantHash &row = LoadedHeader;
    // A bill of the other kind than the window was made for is shown, never saved.
    const bool ours = read && !row.isEmpty() && LoadedInt(row, "billtype") == CashKind;
    // For example, billtype 1 in a window made with CashKind 0 leaves ours false: the boxes are
    // filled below, but nothing can be saved.
    setStoredBillState(ours, LoadedInt(row, "billstate") == 0);
    if (CashKind == 1)
        setWindowTitle(Caption(1));
    ResetPrintTick(false);
    showStoredStrip(row);
    setLookupValue(BoxChargetype, int(LoadedInt(row, "chargetypeid")), LoadedText(row, "by_chargetype"));
    setLookupValue(BoxChargeaccount, int(LoadedInt(row, "chargeaccountid")), LoadedText(row, "by_chargeaccount"));
    setLookupValue(BoxCompany, int(LoadedInt(row, "companyid")), LoadedText(row, "by_company"));
    setLookupValue(BoxDepartment, int(LoadedInt(row, "departmentid")), LoadedText(row, "by_department"));
    setLookupValue(BoxSalesman, int(LoadedInt(row, "salesmanid")), LoadedText(row, "by_salesman"));
    Edit9->setText(LoadedText(row, "docno"));
    Edit2->setText(LoadedText(row, "remark"));
    // 总金额: the stored lines' sum, which the server keeps equal to the stored amt.
    RecalcTotals();
    focusAtEnd(BoxChargetype);
}

bool TForm_AC_Cash::SaveChangedBill(bool audit)
{
    const AcCashCalls calls(CashKind, [this] { return Fields(); }, audit, signIn().CurrentOperatorId, BillId);
    return SaveChanges(calls, LoadedHeader, [this] { return CashChecks(); });
}

void TForm_AC_Cash::FormShow()
{
    // Income gives 2 and expense 3, the flag2 of their print styles.
    FillPrintStyles(cashBillKind(CashKind).printKind, 2 + CashKind, BoxPrintStyle);
    ResetBill();
}

AcCashFields TForm_AC_Cash::Fields() const
{
    AcCashFields f;
    f.cashKind = CashKind;
    f.billDate = DateTimePicker1->date();
    // Taken from the last ShowTotals and not summed again here, so a change of the lines has to be
    // followed by a recalculation before a save.
    f.total = BillTotal;
    f.companyId = CompanyId;
    f.chargeTypeId = ChargeTypeId;
    f.chargeAccountId = ChargeAccountId;
    f.departmentId = DepartmentId;
    f.salesmanId = SalesmanId;
    f.docNo = Edit9->text();
    f.remark = Edit2->text();
    return f;
}

// Goes back to an empty bill of the same kind. The focus is set last, so that no earlier step
// takes it away.
void TForm_AC_Cash::ResetBill()
{
    const BillKind &kind = cashBillKind(CashKind);
    Partner->reset();
    for (QComboBox *box : {BoxChargetype, BoxChargeaccount})
        setLookupValue(box, 0, QString());
    startNewBill(kind);
    Edit9->clear();
    Edit2->clear();
    ClearCashLines();
    focusAtEnd(BoxChargetype);
}

void TForm_AC_Cash::ClearCashLines()
{
    // The lines are emptied before the total is worked out; the other way round it would still
    // show the old sum.
    OpenEmptyLines();
    RecalcTotals();
}

void TForm_AC_Cash::ShowTotals()
{
    // The lines' amounts summed exactly, where they stand: the current line stays.
    BillTotal = xh::Money();
    const xh::data::ClientDataSet &lines = *ClientDataSet2;
    if (lines.isActive()) {
        // A negative index means there is no such column and ends the loop before its first turn.
        // Each amount becomes money before it is added, so binary rounding does not build up:
        // lines of 0.1 and 0.2 make 0.3, and 100 and 40.5 make 140.5.
        const int amt = lines.fieldIndex(QStringLiteral("amt"));
        for (int r = 0; amt >= 0 && r < lines.recordCount(); ++r)
            BillTotal += BillMoney::storedMoney(lines.valueAt(r, amt).toDouble());
    }
    LB_Totalamt->setText(QStringLiteral("总金额：") + BillTotal.toString());
}

int TForm_AC_Cash::AddChargeItems(const QList<QPair<qint64, QString>> &items)
{
    // A line still being edited has to be posted first; if that is refused, nothing is appended
    // and the answer is 0.
    if (!ClientDataSet2->isActive() || !DBGridEh2->postLine())
        return 0;
    const int before = ClientDataSet2->recordCount();
    // Stays in force until the function returns and so spans all the appends.
    LineAppendScope scope(this);
    for (const auto &[id, name] : items) {
        AppendPostedLine([&](xh::data::ClientDataSet &line) {
            line.setValue(QStringLiteral("chargeitemid"), id);
            line.setValue(QStringLiteral("by_chargeitem"), name);
            line.setValue(QStringLiteral("amt"), 0);
        });
    }
    // Counted from the dataset and not from the length of items, so that it tells how many lines
    // were really added.
    return ClientDataSet2->recordCount() - before;
}

void TForm_AC_Cash::SpeedButton1Click()
{
    TForm_AA_Chargeitem_Select1 picker(this);
    picker.ItemType = CashKind;
    // Both tests must pass: leaving the picker without accepting keeps the lines as they are.
    if (!picker.ExecModal() || !picker.Accepted)
        return;
    QList<QPair<qint64, QString>> items;
    for (const DictionaryPick &p : picker.TickedItems())
        items.append({p.id, p.name});
    AddChargeItems(items);
}

bool TForm_AC_Cash::CashChecks()
{
    // The account is asked for first, then at least one line; the first failure ends the checks,
    // so the user gets one message at a time.
    if (ChargeAccountId == 0) {
        RefuseSave(QStringLiteral("结算账户不能为空，请重新选择！"), BoxChargeaccount);
        return false;
    }
    if (!ClientDataSet2->isActive() || ClientDataSet2->isEmpty()) {
        RefuseSave(QStringLiteral("明细不能为空，请新增！"), DBGridEh2);
        return false;
    }
    return true;
}

bool TForm_AC_Cash::SaveBill(bool audit)
{
    const AcCashCalls calls(CashKind, [this] { return Fields(); }, audit, signIn().CurrentOperatorId);
    return SaveNew(calls, [this] { return CashChecks(); });
}

BillRights TForm_AC_Cash::entryRights() const
{
    return cashBillKind(CashKind).entry;
}

std::optional<int> StoredCashKind(qint64 cashId)
{
    const std::optional<xh::DataSet> rows = FetchDataSet(0, QStringLiteral("v_ac_cash"), QStringLiteral("billtype"), QStringLiteral("cashid asc"), 1,
                                                         QStringLiteral("cashid=") + QString::number(cashId));
    // A failed fetch and an unknown id give the same answer, and OpenCashBill shows the same
    // message for both.
    if (!rows || rows->rowCount() == 0)
        return std::nullopt;
    return rows->value(0, QStringLiteral("billtype")).toInt() == 1 ? 1 : 0;
}

int OpenCashBill(const OpenRequest &request)
{
    const std::optional<int> kind = StoredCashKind(request.id);
    if (!kind) {
        ShowInfo(QStringLiteral("单据不存在！"));
        return 0;
    }
    // The kind comes from the bill itself, so the billtype test in ShowStoredBill matches the
    // window.
    TForm_AC_Cash editor(*kind, request.mode, request.owner);
    // Set before exec, because the stored bill is loaded by this id when the window shows.
    editor.BillId = request.id;
    return editor.exec() != 0 ? 1 : 0;
}

} // namespace xh::client
