/*
 * Runs the entry window and the editor for receipts and payments; ChargeKind, fixed at
 * construction, decides captions, columns and conditions. Open items of the partner become lines,
 * whose sums ShowTotals keeps; followAmount links the amount, discount and actual boxes, and
 * BitBtn5Click spreads the amount over the lines. On saving, Fields collects the controls and
 * ChargeChecks must pass, for a new bill in SaveBill and for a stored one in SaveChangedBill,
 * which compares with the row ShowStoredBill loaded. Changing the partner or the sort empties the
 * lines, so the header is chosen before lines are added.
 */
#include "client/accounts/receipts/Ac_charge.h"
#include "client/foundation/helpers/WindowHelpers.h"

#include "client/accounts/receipts/ChargeKinds.h"
#include "client/accounts/receipts/OpenItemLines.h"
#include "client/accounts/receipts/OpenSourceBill.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/FigureBoxes.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ServerHelpers.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/printing/Printing.h"
#include "client/frames/bill/BillLoadedRow.h"
#include "client/frames/bill/BillLookups.h"
#include "client/frames/bill/BillMoneyEdits.h"
#include "client/frames/records/EnterChain.h"
#include "client/pickers/PartnerHeader.h"

#include "platform/dataset/ClientDataSet.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace xh::client {

namespace {

// The button's caption is also its state: BitBtn5Click compares it with this text to know whether
// to allocate or to clear.
const QString AllocateCaption = QStringLiteral("自动分配");
const QString ClearAllocationCaption = QStringLiteral("清除分配");

const BillKind &chargeBillKind(int chargeKind)
{
    return chargeKind == 1 ? PaymentBillKind() : ReceiptBillKind();
}

} // namespace

QString TForm_AC_Charge::Caption(int chargeKind)
{
    return chargeKind == 1 ? QStringLiteral("付款开单") : QStringLiteral("收款开单");
}

// Called while the base class is still being constructed, so it may use only its argument and no
// member of the form.
BillFormConfig TForm_AC_Charge::Config(int chargeKind)
{
    BillFormConfig c;
    c.title = Caption(chargeKind);
    c.linesView = QStringLiteral("v_ac_chargedetail");
    c.linesKey = QStringLiteral("chargedetailid");
    c.linesParentKey = QStringLiteral("chargeid");
    c.lineMenu = {BillLineMenuItem::deleteAll(QStringLiteral("N4")), BillLineMenuItem::separator()};
    c.qtyField.clear();
    return c;
}

TForm_AC_Charge::TForm_AC_Charge(int chargeKind, QWidget *parent) : TForm_AC_Charge(chargeKind, OpenMode::New, parent) {}

// Builds both windows, for a new bill and for a stored one. The widgets come first, becomeEditor
// then gets the mode, and the lookups and the Enter order are set last because they refer to the
// widgets.
TForm_AC_Charge::TForm_AC_Charge(int chargeKind, OpenMode mode, QWidget *parent)
    : EntryBillForm(Config(chargeKind), parent), ChargeKind(chargeKind == 1 ? 1 : 0)
{
    const bool payment = ChargeKind == 1;
    setObjectName(QStringLiteral("Form_AC_Charge"));
    addTitleStrip();

    BoxBillType = new QComboBox;
    BoxBillType->setObjectName(QStringLiteral("BoxBillType"));
    BoxBillType->setMaxVisibleItems(20);
    // The item data is the chargetype that is stored, 0 and 1 for receipts, 2 and 3 for payments;
    // ChargeType reads it, so the position in the box does not matter.
    if (payment) {
        BoxBillType->addItem(QStringLiteral("应付款"), 2);
        BoxBillType->addItem(QStringLiteral("预付款"), 3);
    } else {
        BoxBillType->addItem(QStringLiteral("应收款"), 0);
        BoxBillType->addItem(QStringLiteral("预收款"), 1);
    }
    addField(payment ? QStringLiteral("付款类型：") : QStringLiteral("收款类型："), BoxBillType, FieldAt(Area::Header, 1, 1));
    // 往来单位 with "..." (选择往来单位), 往来余款, 业务部门, 业务员: the partner header of any partner;
    // a new bill names no department or salesman.
    PartnerHeaderConfig company(PartnerKind::Company);
    company.place(FieldAt(Area::Header, 1, 2), FieldAt(Area::Header, 1, 3), FieldAt(Area::Header, 2, 1), FieldAt(Area::Header, 2, 2));
    company.operatorAsSalesman = false;
    company.quickAddFlagLocked = false;
    Partner = new PartnerHeader(this, company, &CompanyId, &DepartmentId, &SalesmanId);
    Partner->fields(BoxCompany, SpBCustomer1, Edit6, BoxDepartment, BoxSalesman);
    // The partner header made its own label, so the label is found by its caption text, and only
    // after the header has been placed.
    for (QLabel *label : findChildren<QLabel *>())
        if (label->text() == company.caption)
            MarkMandatory(label);
    Edit9 = NewTextBox("Edit9");
    Edit9->setMaxLength(50);
    Edit2 = NewTextBox("Edit2");
    Edit2->setMaxLength(100);
    addField(QStringLiteral("凭证号码："), Edit9, FieldAt(Area::Header, 1, 4));
    addField(QStringLiteral("备注："), Edit2, FieldAt(Area::Header, 2, 3, 2));
    setHeaderHeight(70);

    SpeedButton1 = addLineButton(QStringLiteral("SpeedButton1"), QStringLiteral("新增"));
    SpeedButton2 = addLineButton(QStringLiteral("SpeedButton2"), QStringLiteral("删除"));
    BitBtn5 = addLineButton(QStringLiteral("BitBtn5"), AllocateCaption);
    LineHint->setText(QStringLiteral("单击右键操作"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_AC_Charge::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &BillForm::DeleteLineClick);
    connect(BitBtn5, &QToolButton::clicked, this, &TForm_AC_Charge::BitBtn5Click);
    N5 = PopupMenu2->addAction(QStringLiteral("业务明细"));
    N5->setObjectName(QStringLiteral("N5"));
    connect(N5, &QAction::triggered, this, &TForm_AC_Charge::N5Click);
    connect(DBGridEh2, &BillLineGrid::lineDoubleClicked, this, [this] { N5Click(); });

    Edit3 = NewTextBox("Edit3");
    Edit5 = NewTextBox("Edit5");
    Edit4 = NewTextBox("Edit4");
    BoxChargetype = NewLookupBox(QStringLiteral("BoxChargetype"));
    BoxChargeaccount = NewLookupBox(QStringLiteral("BoxChargeaccount"));
    BoxInvoice = NewLookupBox(QStringLiteral("BoxInvoice"));
    Edit7 = NewTextBox("Edit7");
    Edit7->setMaxLength(50);
    BoxChargeitem = NewLookupBox(QStringLiteral("BoxChargeitem"));
    addMandatoryField(payment ? QStringLiteral("应付款：") : QStringLiteral("应收款："), Edit3, FieldAt(Area::Money, 1, 1));
    addField(QStringLiteral("优惠金额："), Edit5, FieldAt(Area::Money, 1, 2));
    addField(payment ? QStringLiteral("实付款：") : QStringLiteral("实收款："), Edit4, FieldAt(Area::Money, 1, 3));
    addField(QStringLiteral("结算方式："), BoxChargetype, FieldAt(Area::Money, 1, 4));
    addMandatoryField(QStringLiteral("结算账户："), BoxChargeaccount, FieldAt(Area::Money, 2, 1));
    addField(QStringLiteral("发票类别："), BoxInvoice, FieldAt(Area::Money, 2, 2));
    addField(QStringLiteral("发票号码："), Edit7, FieldAt(Area::Money, 2, 3));
    addField(QStringLiteral("结算项目："), BoxChargeitem, FieldAt(Area::Money, 2, 4));
    LB_Totalamt = BoldLabel("LB_Totalamt");
    LB_Shouldamt = BoldLabel("LB_Shouldamt");
    LB_Amt = BoldLabel("LB_Amt");
    addField(QString(), LB_Totalamt, FieldAt(Area::Money, 3, 1));
    addField(QString(), LB_Shouldamt, FieldAt(Area::Money, 3, 2));
    addField(QString(), LB_Amt, FieldAt(Area::Money, 3, 3));
    setMoneyHeight(100);
    for (QLineEdit *amount : {Edit3, Edit5, Edit4}) {
        amount->setText(QStringLiteral("0"));
        // What the operator types moves the chain; a figure the form writes moves nothing.
        connect(amount, &QLineEdit::textEdited, this, [this, amount] { followAmount(amount); });
        addMoneyBox(amount);
    }

    using M = ColumnEditMode;
    // The by_ columns describe the open item and are read-only; the operator changes the
    // settlement amount and the remark. ShowTotals sums by_totalamt, by_shouldamt and amt.
    DBGridEh2->setLineColumns({
        LineColumn(QStringLiteral("by_billtype"), QStringLiteral("单据类别"), 105, M::ReadOnlyGrey),
        LineColumn(QStringLiteral("by_billcode"), QStringLiteral("单据编号"), 125, M::ReadOnlyGrey),
        LineColumn(QStringLiteral("by_billdate"), QStringLiteral("开单日期"), 75, M::ReadOnlyGrey),
        LineColumn(QStringLiteral("by_totalamt"), QStringLiteral("总金额"), 70, M::ReadOnlyGrey),
        LineColumn(QStringLiteral("by_referamt"), QStringLiteral("已结算金额"), 70, M::ReadOnlyGrey),
        LineColumn(QStringLiteral("by_shouldamt"), QStringLiteral("未结算金额"), 70, M::ReadOnlyGrey),
        LineColumn(QStringLiteral("by_op"), QStringLiteral("开单人"), 80, M::ReadOnlyGrey),
        SettlementAmountColumn(),
        LineColumn(QStringLiteral("remark"), QStringLiteral("备注"), 240).withEditor(LineEditorKind::Text),
    });

    addNewBillButtons(Edit3);
    // entryRights is called here from the constructor and reads ChargeKind, which the initializer
    // list has set already. IsEditor is asked only after this call has been given the mode.
    becomeEditor(mode, payment ? QStringLiteral("付款单") : QStringLiteral("收款单"), entryRights(), Edit3);
    if (IsEditor()) {
        setObjectName(QStringLiteral("Form_AC_Charge_Edit1"));
        // The stored bill keeps its partner and its sort.
        BoxBillType->setEnabled(false);
        BoxCompany->setEnabled(false);
        SpBCustomer1->hide();
        Partner->setQuickAdd(false);
    }
    // Qt emits activated for a choice of the user and not for setCurrentIndex, so ShowStoredBill
    // and ResetBill can set the sort without emptying the lines through BoxBillTypeChange.
    connect(BoxBillType, &QComboBox::activated, this, &TForm_AC_Charge::BoxBillTypeChange);

    // The lookup boxes: the partner's three (an empty list of partners moves on to 应收款), then
    // those of the settlement.
    Partner->addLookups(Edit9, Edit2, Edit3);
    connect(Partner, &PartnerHeader::partnerChosen, this, [this] {
        // The lines belong to the partner they were taken for.
        if (Settling() && ClientDataSet2->isActive() && !ClientDataSet2->isEmpty())
            ClearChargeLines();
    });
    LookupBox chargeType = InUseLookup(BoxChargetype, &ChargeTypeId, QStringLiteral("v_aa_chargetype"), QStringLiteral("chargetypeid"),
                                       QStringLiteral("该结算方式不存在，请重新选择！"), BoxChargeaccount);
    // A settlement method brings its account (none: no account).
    chargeType.copies = {LookupCopy::lookup(QStringLiteral("chargeaccountid"), QStringLiteral("by_chargeaccount"), BoxChargeaccount)};
    addLookup(chargeType);
    addLookup(InUseLookup(BoxChargeaccount, &ChargeAccountId, QStringLiteral("aa_chargeaccount"), QStringLiteral("chargeaccountid"),
                          QStringLiteral("该结算账户不存在，请重新选择！"), BoxInvoice));
    addLookup(InUseLookup(BoxInvoice, &InvoiceId, QStringLiteral("aa_invoice"), QStringLiteral("invoiceid"),
                          QStringLiteral("该发票类别不存在，请重新选择！"), Edit7));
    LookupBox chargeItem = InUseLookup(BoxChargeitem, &ChargeItemId, QStringLiteral("aa_chargeitem"), QStringLiteral("chargeitemid"),
                                       QStringLiteral("该结算项目不存在，请重新选择！"), BitBtn1);
    chargeItem.spec.nextFocusOtherwise = BitBtn3; // the editor of an audited bill, or one shown to view
    const int side = ChargeKind;
    chargeItem.spec.openCondition = [side](qint64 chosen) { return ChargeItemOpenCondition(chosen, side); };
    chargeItem.spec.searchCondition = [side](const QString &typed) { return ChargeItemSearchCondition(typed, side); };
    addLookup(chargeItem);

    // The Enter order is given in pieces. The steps out of a lookup box are absent because the
    // lookups above already name the next widget, for example BoxChargeaccount after
    // BoxChargetype.
    Chain->follow({DateTimePicker1, Edit1, EditOP, BoxBillType, BoxCompany});
    Chain->link(Edit6, Edit9);
    Chain->link(Edit9, BoxDepartment);
    Chain->follow({Edit2, Edit3, Edit5, Edit4, BoxChargetype});
    Chain->link(Edit7, BoxChargeitem);
}

TForm_AC_Charge::~TForm_AC_Charge()
{
    // A line left being edited (its amount refused) is dropped, not posted by the grid as the
    // window goes: this form's rule is gone by then.
    ClientDataSet2->events.beforePost = {};
    ClientDataSet2->cancel();
}

QString TForm_AC_Charge::amountWord() const
{
    return ChargeKind == 1 ? QStringLiteral("付款") : QStringLiteral("收款");
}

// Fills the controls from LoadedHeader, which SaveChangedBill later compares with what the
// controls hold. A value shown differently from what the comparison expects would therefore be
// sent as a change.
void TForm_AC_Charge::ShowStoredBill()
{
    const bool read = LoadStoredBill(QStringLiteral("v_ac_charge"), QStringLiteral("chargeid"));
    const QVariantHash &row = LoadedHeader;
    // A bill of the other kind than the window was made for is shown, never saved.
    const bool ours = read && !row.isEmpty() && LoadedInt(row, "billtype") == ChargeKind;
    const bool pending = LoadedInt(row, "billstate") == 0;
    setStoredBillState(ours, pending);
    // Allocation rewrites lines and amounts, so it is open only for a pending bill of this
    // window's kind that is not merely viewed.
    BitBtn5->setEnabled(ViewOnly == 0 && ours && pending);
    // findData gives -1 for a sort this window does not offer, such as a payment's in a receipt
    // window, and the box then shows no choice.
    BoxBillType->setCurrentIndex(BoxBillType->findData(int(LoadedInt(row, "chargetype"))));
    showStoredStrip(row);
    CompanyId = int(LoadedInt(row, "companyid"));
    setLookupValue(BoxCompany, CompanyId, LoadedText(row, "by_company"));
    const auto stored = [&row](const char *field) { return BillMoney::storedMoney(LoadedNumber(row, field)).toString(); };
    Edit6->setText(stored("by_balance"));
    {
        // The stored amounts as stored: 实收 is not reckoned again from 应收 and 优惠.
        const QSignalBlocker amount(Edit3), discount(Edit5), actual(Edit4);
        Edit3->setText(stored(ChargeKind == 1 ? "apamt" : "aramt"));
        Edit5->setText(stored("discamt"));
        Edit4->setText(stored(ChargeKind == 1 ? "factapamt" : "factaramt"));
    }
    setLookupValue(BoxChargetype, int(LoadedInt(row, "chargetypeid")), LoadedText(row, "by_chargetype"));
    setLookupValue(BoxChargeaccount, int(LoadedInt(row, "chargeaccountid")), LoadedText(row, "by_chargeaccount"));
    setLookupValue(BoxInvoice, int(LoadedInt(row, "invoiceid")), LoadedText(row, "by_invoice"));
    Edit7->setText(LoadedText(row, "invoiceno"));
    Edit9->setText(LoadedText(row, "docno"));
    setLookupValue(BoxChargeitem, int(LoadedInt(row, "chargeitemid")), LoadedText(row, "by_chargeitem"));
    setLookupValue(BoxDepartment, int(LoadedInt(row, "departmentid")), LoadedText(row, "by_department"));
    setLookupValue(BoxSalesman, int(LoadedInt(row, "salesmanid")), LoadedText(row, "by_salesman"));
    Edit2->setText(LoadedText(row, "remark"));
    // A bill without lines (an advance) still gets a line set whose amounts are numbers.
    if (ClientDataSet2->isEmpty())
        ClearChargeLines();
    UpdateSettlementTotals();
    // A stored bill starts in the allocating state even when its lines carry amounts:
    // AllocateCharge then keeps those or cuts them to what is open.
    BitBtn5->setText(QStringLiteral("自动分配"));
    Edit9->setFocus(Qt::OtherFocusReason);
    Edit9->end(false);
}

// The fields are passed as a function, so the controls are read when the calls ask for them and
// not when this object is made. BillId makes it a change of that bill.
bool TForm_AC_Charge::SaveChangedBill(bool audit)
{
    const AcChargeCalls calls(ChargeKind, [this] { return Fields(); }, audit, signIn().CurrentOperatorId, BillId);
    return SaveChanges(calls, LoadedHeader, [this] { return ChargeChecks(); });
}

void TForm_AC_Charge::FormShow()
{
    FillPrintStyles(chargeBillKind(ChargeKind).printKind, ChargeKind, BoxPrintStyle);
    ResetBill();
}

int TForm_AC_Charge::ChargeType() const
{
    return BoxBillType->currentData().toInt();
}

AcChargeFields TForm_AC_Charge::Fields() const
{
    AcChargeFields f;
    f.chargeKind = ChargeKind;
    f.chargeType = ChargeType();
    f.billDate = DateTimePicker1->date();
    f.amount = Edit3->text();
    f.discount = Edit5->text();
    f.actual = Edit4->text();
    f.companyId = CompanyId;
    f.chargeTypeId = ChargeTypeId;
    f.chargeAccountId = ChargeAccountId;
    f.invoiceId = InvoiceId;
    f.invoiceNo = Edit7->text();
    f.docNo = Edit9->text();
    f.chargeItemId = ChargeItemId;
    f.departmentId = DepartmentId;
    f.salesmanId = SalesmanId;
    f.remark = Edit2->text();
    return f;
}

// Brings the window back to an empty bill, for FormShow and before importOpenItems takes a
// partner. The button's caption has to go back too, or the first click on the next bill would
// clear instead of allocate.
void TForm_AC_Charge::ResetBill()
{
    const BillKind &kind = chargeBillKind(ChargeKind);
    Partner->reset();
    for (QComboBox *box : {BoxChargetype, BoxChargeaccount, BoxInvoice, BoxChargeitem})
        setLookupValue(box, 0, QString());
    startNewBill(kind);
    BoxBillType->setCurrentIndex(0);
    for (QLineEdit *text : {Edit7, Edit9, Edit2})
        text->clear();
    Edit6->setText(QStringLiteral("0"));
    // In this order, so that all three end as "0" whatever they held.
    for (QLineEdit *amount : {Edit3, Edit5, Edit4})
        amount->setText(QStringLiteral("0"));
    ClearChargeLines();
    BitBtn5->setText(AllocateCaption);
    focusAtEnd(BoxCompany);
}

// Replaces the lines by an empty set and then reckons the totals, so that the labels and
// SettleAmtSum follow the lines.
void TForm_AC_Charge::ClearChargeLines()
{
    OpenEmptyLines();
    UpdateSettlementTotals();
}

void TForm_AC_Charge::UpdateSettlementTotals()
{
    RecalcTotals();
}

// Reckons the three sums and writes them to the labels. SettleAmtSum is also what ChargeChecks
// holds against 应收款 or 应付款. Without an active line set the sums stay 0.
void TForm_AC_Charge::ShowTotals()
{
    // The rows are read where they stand: the current line stays.
    TotalAmtSum = ShouldAmtSum = SettleAmtSum = xh::Money();
    const xh::data::ClientDataSet &lines = *ClientDataSet2;
    if (lines.isActive()) {
        const int total = lines.fieldIndex(QStringLiteral("by_totalamt"));
        const int open = lines.fieldIndex(QStringLiteral("by_shouldamt"));
        const int amt = lines.fieldIndex(QStringLiteral("amt"));
        for (int r = 0; r < lines.recordCount(); ++r) {
            TotalAmtSum += SettlementLineMoney(lines, r, total);
            ShouldAmtSum += SettlementLineMoney(lines, r, open);
            SettleAmtSum += SettlementLineMoney(lines, r, amt);
        }
    }
    LB_Totalamt->setText(QStringLiteral("总金额：") + TotalAmtSum.toString());
    LB_Shouldamt->setText(QStringLiteral("未结算金额：") + ShouldAmtSum.toString());
    LB_Amt->setText(QStringLiteral("本次结算：") + SettleAmtSum.toString());
}

// Lines taken for one sort do not carry over to another. Qt also emits activated when the same
// entry is chosen again, and the lines go then too.
void TForm_AC_Charge::BoxBillTypeChange(int)
{
    ClearChargeLines();
}

// 应收款 − 优惠金额 = 实收款: a box typed into moves the other side of the chain (应收款 or 优惠金额
// typed: 实收款; 实收款 typed: 应收款), reckoned exactly from the figures the two boxes take (an
// empty box counts 0). While either holds a text that is no amount (typed on the way, or
// wrong: "1,5", "95%", a sign) the follower is left empty: it never shows a figure nobody has.
void TForm_AC_Charge::followAmount(QLineEdit *typed)
{
    // With 100 and a discount of 10 typed, 实收款 becomes 90; typing 95 into 实收款 then makes 应收款 105,
    // the discount staying as it is.
    QLineEdit *follower = typed == Edit4 ? Edit3 : Edit4;
    std::optional<xh::Money> followed;
    if (typed == Edit4) {
        const std::optional<xh::Money> discount = FigureValue(Edit5), actual = FigureValue(Edit4);
        if (discount && actual)
            followed = *discount + *actual;
    } else {
        const std::optional<xh::Money> amount = FigureValue(Edit3), discount = FigureValue(Edit5);
        if (amount && discount)
            followed = *amount - *discount;
    }
    ShowFollowedFigure(follower, followed);
}

// The rule a line must meet as it is posted; the destructor unhooks it before dropping an
// unfinished line.
void TForm_AC_Charge::LinePosting(xh::data::ClientDataSet &lines)
{
    PostSettlementLine(lines);
}

// Appends the ticked open items as lines and returns what AppendOpenItemLines gives. 0 also comes
// back when no line set is open, the line being edited cannot be posted, or the read fails.
int TForm_AC_Charge::AddOpenItems(const QList<qint64> &counteractIds)
{
    if (!ClientDataSet2->isActive() || !DBGridEh2->postLine())
        return 0;
    const std::optional<xh::DataSet> rows = ReadOpenItems(counteractIds);
    if (!rows)
        return 0;
    LineAppendScope scope(this);
    return AppendOpenItemLines(*ClientDataSet2, *rows);
}

// Fills a new bill with open items chosen elsewhere. The partner is taken before the lines are
// added, since choosing a partner empties the lines of a settling bill.
void TForm_AC_Charge::importOpenItems(const OpenItemImport &import)
{
    ResetBill();
    // The partner is taken as "..." takes him; one who cannot be read imports nothing.
    if (!Partner->takePartner(import.ImportCompanyId))
        return;
    // Either the one item by its id or all items of the partner on this window's side: partner 7
    // in a payment window gives "companyid=7 and billtype=1".
    const QString condition = import.ImportSingleItem
                                  ? QStringLiteral("counteractid=") + QString::number(import.ImportOpenItemId)
                                  : QStringLiteral("companyid=%1 and billtype=%2").arg(import.ImportCompanyId).arg(ChargeKind);
    // Ascending ids fix the order of the lines, and with it which item an automatic allocation
    // fills first.
    const std::optional<xh::DataSet> rows =
        FetchDataSet(0, QStringLiteral("v_ac_counteract a"), QStringLiteral("*"), QStringLiteral("counteractid asc"), 1, condition);
    if (!rows)
        return;
    if (!ClientDataSet2->isActive() || !DBGridEh2->postLine())
        return;
    LineAppendScope scope(this);
    AppendOpenItemLines(*ClientDataSet2, *rows);
}

// Allocates or clears, by the caption. The steps are: settle the partner, post the line being
// edited, gather the amounts, write the changed rows, then bring the boxes and the caption into
// line.
void TForm_AC_Charge::BitBtn5Click()
{
    xh::data::ClientDataSet &lines = *ClientDataSet2;
    const bool allocate = BitBtn5->text() == AllocateCaption;
    // The lines are the partner's: a name typed into 往来单位 and not taken yet is taken first (or
    // listed when partners share it); the partner taken anew empties them.
    if (allocate && !Lookups->takeTypedName(BoxCompany))
        return;
    if (!lines.isActive() || lines.isEmpty()) {
        // Nothing to allocate over: the operator learns what to do first.
        if (allocate)
            RefuseSave(QStringLiteral("明细不能为空，请新增！"), DBGridEh2);
        return;
    }
    // An amount still being typed in a line must reach the data set before the rows are read
    // below; if it is refused, nothing is allocated.
    if (!DBGridEh2->postLine())
        return;
    // The amount allocated is the figure 应收款 takes; a text that is none is refused there.
    if (allocate && !FigureBoxHoldsFigure(Edit3))
        return;
    // Writing the rows moves the current line, so its place is kept and restored after the loop.
    const int current = lines.currentRow();
    QList<xh::Money> open, settled;
    const int openField = lines.fieldIndex(QStringLiteral("by_shouldamt"));
    const int amtField = lines.fieldIndex(QStringLiteral("amt"));
    for (int r = 0; r < lines.recordCount(); ++r) {
        open << SettlementLineMoney(lines, r, openField);
        settled << SettlementLineMoney(lines, r, amtField);
    }
    ChargeAllocation allocation;
    // Without a figure the amount counts as 0, which makes AllocateCharge settle all that is open
    // when no line settles anything yet. Clearing uses a list of default amounts, which are 0, one
    // for each line.
    if (allocate)
        allocation = AllocateCharge(open, settled, FigureValue(Edit3).value_or(xh::Money()));
    else
        allocation.amounts = QList<xh::Money>(open.size());
    {
        LineAppendScope quiet(this);
        for (int r = 0; r < lines.recordCount(); ++r) {
            // allocation.amounts has one entry for each row read above; a row whose amount would
            // not change is left untouched.
            if (allocation.amounts[r] == settled[r])
                continue;
            lines.moveTo(r);
            // A row that cannot be edited is passed over, and one whose post is refused is
            // cancelled, so that no row is left open when the loop moves on.
            if (!lines.edit())
                continue;
            lines.setValue(QStringLiteral("amt"), allocation.amounts[r].toDouble());
            if (!lines.post())
                lines.cancel();
        }
        lines.moveTo(current);
    }
    if (allocate) {
        // 应收款 the allocation's amount, 实收款 following it as when typed.
        Edit3->setText(allocation.billAmount.toString());
        // setText does not emit textEdited, so the chain is moved by hand: 80 with a discount of 5
        // gives 75.
        followAmount(Edit3);
        BitBtn5->setText(ClearAllocationCaption);
    } else {
        // In this order, so that the former 优惠金额 cannot come back into 应收款.
        for (QLineEdit *amount : {Edit3, Edit5, Edit4})
            amount->setText(QStringLiteral("0"));
        BitBtn5->setText(AllocateCaption);
    }
}

// The last test before saving, for new and stored bills alike. The first rule that fails is told
// to the operator, and the rest are not looked at.
bool TForm_AC_Charge::ChargeChecks()
{
    // The three amounts hold figures here: the save refused any that is none in its box first.
    if (CompanyId == 0) {
        RefuseSave(QStringLiteral("往来单位不能为空，请重新选择！"), BoxCompany);
        return false;
    }
    if (FigureValue(Edit3).value_or(xh::Money()) <= xh::Money()) {
        RefuseSave(ChargeKind == 1 ? QStringLiteral("应付金额不能小于等于零！") : QStringLiteral("应收金额不能小于等于零！"), Edit3);
        return false;
    }
    if (ChargeAccountId == 0) {
        RefuseSave(QStringLiteral("结算账户不能为空，请重新选择！"), BoxChargeaccount);
        return false;
    }
    // A sort that settles no items, such as an advance, skips the tests on the lines.
    if (Settling()) {
        if (ClientDataSet2->isEmpty()) {
            RefuseSave(QStringLiteral("明细不能为空，请新增！"), DBGridEh2);
            return false;
        }
        // The amount typed against the lines' sum, as figures: " 100.00 " is 100.
        if (FigureValue(Edit3) != SettleAmtSum) {
            RefuseSave(amountWord() + QStringLiteral("金额与单据明细不符，请修改单据明细中的本次结算！"), nullptr);
            return false;
        }
    }
    return true;
}

// No bill id is passed, so it stays 0 and the calls build the column and value lists of a new
// bill.
bool TForm_AC_Charge::SaveBill(bool audit)
{
    const AcChargeCalls calls(ChargeKind, [this] { return Fields(); }, audit, signIn().CurrentOperatorId);
    return SaveNew(calls, [this] { return ChargeChecks(); });
}

BillRights TForm_AC_Charge::entryRights() const
{
    return chargeBillKind(ChargeKind).entry;
}

// A sort without lines is turned away first; then the partner must be settled, because the picker
// is given CompanyId. A picker that returns no value adds nothing.
void TForm_AC_Charge::SpeedButton1Click()
{
    if (!Settling()) {
        RefuseSave(BoxBillType->currentText() + QStringLiteral("不能新增明细！"), BoxCompany);
        return;
    }
    // The partner first: a name typed into 往来单位 and not taken yet is taken, or listed when
    // partners share it, or refused.
    if (!RequireChosen(BoxCompany, QStringLiteral("请先选择往来单位！")))
        return;
    // The partner's open items of the bill's side; the ticked ones become lines.
    if (const std::optional<QList<qint64>> ticked = PickOpenItems(this, CompanyId, ChargeKind, BoxCompany))
        AddOpenItems(*ticked);
}

// Opens the bill that the current line's open item came from, found by by_referchargetype and
// by_referbillid. Without lines there is no current row to read, so it does nothing.
void TForm_AC_Charge::N5Click()
{
    const xh::data::ClientDataSet &lines = *ClientDataSet2;
    if (!lines.isActive() || lines.isEmpty())
        return;
    OpenSourceBill(int(lines.asInteger(QStringLiteral("by_referchargetype"))), lines.asInteger(QStringLiteral("by_referbillid")), this);
}

// Reads the kind of a stored bill from the server. No value means either that the read failed or
// that no such bill was found; callers cannot tell the two apart.
std::optional<int> StoredChargeKind(qint64 chargeId)
{
    const std::optional<xh::DataSet> rows = FetchDataSet(0, QStringLiteral("v_ac_charge"), QStringLiteral("billtype"),
                                                         QStringLiteral("chargeid asc"), 1,
                                                         QStringLiteral("chargeid=") + QString::number(chargeId));
    if (!rows || rows->rowCount() == 0)
        return std::nullopt;
    return rows->value(0, QStringLiteral("billtype")).toInt();
}

// The kind has to be read before the window is made, because the constructor builds captions,
// sorts and lookups by it.
int OpenChargeBill(const OpenRequest &request)
{
    const std::optional<int> kind = StoredChargeKind(request.id);
    if (!kind) {
        ShowInfo(QStringLiteral("单据不存在！"));
        return 0;
    }
    TForm_AC_Charge editor(*kind, request.mode, request.owner);
    editor.BillId = request.id;
    return editor.exec() != 0 ? 1 : 0;
}

} // namespace xh::client
