/*
 * Runs the form that offsets a partner's receivables against his payables, for a new bill and, in
 * editor mode, for a stored one. Side 0 is the receivable grid over ClientDataSet2 and side 1 the
 * payable grid over ClientDataSet3; the field typeflag carries the side in each line. Open items
 * picked for the partner become lines, BitBtn5Click can spread the amount of Edit3 over them, and
 * ShowTotals keeps the sums of each side. A save passes through OffsetChecks, which wants lines on
 * both sides and each side's settled sum equal to the amount. Choosing another partner empties
 * both grids, since the lines are that partner's open items.
 */
#include "client/accounts/offsets/Ac_income.h"
#include "client/foundation/helpers/WindowHelpers.h"

#include "client/accounts/offsets/OffsetAllocation.h"
#include "client/accounts/offsets/OffsetCalls.h"
#include "client/accounts/offsets/OffsetKinds.h"
#include "client/accounts/receipts/AcChargeCalls.h"
#include "client/accounts/receipts/OpenItemLines.h"
#include "client/accounts/receipts/OpenSourceBill.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/FigureBoxes.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "client/foundation/helpers/ServerHelpers.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/printing/Printing.h"
#include "client/frames/bill/BillCalls.h"
#include "client/frames/bill/BillLoadedRow.h"
#include "client/frames/bill/BillLookups.h"
#include "client/frames/bill/BillMoneyEdits.h"
#include "client/frames/records/EnterChain.h"
#include "client/pickers/PartnerHeader.h"

#include "platform/dataset/ClientDataSet.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

namespace {

// The two captions are also the state of the button: BitBtn5Click compares the text with
// AllocateCaption to choose between allocating and clearing. They must stay different from each
// other.
const QString AllocateCaption = QStringLiteral("自动分配");
const QString ClearAllocationCaption = QStringLiteral("清除分配");
const QString LinesView = QStringLiteral("v_ac_incomedetail");
const QString LineKey = QStringLiteral("incomedetailid");

// Both grids call this, so a column changed here changes on the receivable and the payable side
// alike.
QList<LineColumn> offsetColumns()
{
    using M = ColumnEditMode;
    return {
        LineColumn(QStringLiteral("by_billtype"), QStringLiteral("单据类别"), 105, M::ReadOnlyGrey),
        LineColumn(QStringLiteral("by_billcode"), QStringLiteral("单据编号"), 125, M::ReadOnlyGrey),
        LineColumn(QStringLiteral("by_op"), QStringLiteral("制单人"), 80, M::ReadOnlyGrey),
        LineColumn(QStringLiteral("by_billdate"), QStringLiteral("制单日期"), 75, M::ReadOnlyGrey),
        LineColumn(QStringLiteral("by_totalamt"), QStringLiteral("总金额"), 70, M::ReadOnlyGrey),
        LineColumn(QStringLiteral("by_referamt"), QStringLiteral("已结算金额"), 70, M::ReadOnlyGrey),
        LineColumn(QStringLiteral("by_shouldamt"), QStringLiteral("未结算金额"), 70, M::ReadOnlyGrey),
        SettlementAmountColumn(),
        LineColumn(QStringLiteral("remark"), QStringLiteral("备注"), 240).withEditor(LineEditorKind::Text),
    };
}

} // namespace

BillFormConfig TForm_AC_Income::Config()
{
    BillFormConfig c;
    c.title = QStringLiteral("应收应付对冲开单");
    c.linesView = LinesView;
    c.linesKey = LineKey;
    c.linesParentKey = QStringLiteral("incomeid");
    c.lineMenu = {BillLineMenuItem::deleteAll(QStringLiteral("N4")), BillLineMenuItem::separator()};
    // The lines of an offset carry amounts and no quantity, so no field is named for one.
    c.qtyField.clear();
    return c;
}

TForm_AC_Income::TForm_AC_Income(QWidget *parent) : TForm_AC_Income(OpenMode::New, parent) {}

TForm_AC_Income::TForm_AC_Income(OpenMode mode, QWidget *parent) : EntryBillForm(Config(), parent)
{
    setObjectName(QStringLiteral("Form_AC_Income"));
    addTitleStrip();
    PartnerHeaderConfig company(PartnerKind::Company);
    company.place(FieldAt(Area::Header, 1, 1), FieldAt(Area::Header, 1, 2), FieldAt(Area::Header, 2, 1), FieldAt(Area::Header, 2, 2));
    company.operatorAsSalesman = false;
    company.quickAddQuestion.clear();
    company.missingText = QStringLiteral("该往来单位不存在，请重新选择！");
    // The header is given the addresses of the three ids, so the members must live as long as it
    // does. Fields() later reads the ids from these members, not from the texts of the boxes.
    Partner = new PartnerHeader(this, company, &CompanyId, &DepartmentId, &SalesmanId);
    Partner->fields(BoxCompany, SpBCustomer1, Edit6, BoxDepartment, BoxSalesman);
    // The label is found by its exact caption, so this must run after the header has placed its
    // fields.
    for (QLabel *label : findChildren<QLabel *>())
        if (label->text() == company.caption)
            label->setStyleSheet(QStringLiteral("color: red"));
    Edit3 = NewTextBox("Edit3");
    Edit9 = NewTextBox("Edit9");
    Edit9->setMaxLength(50);
    Edit2 = NewTextBox("Edit2");
    Edit2->setMaxLength(100);
    addField(QStringLiteral("对冲金额："), Edit3, FieldAt(Area::Header, 1, 3))->setStyleSheet(QStringLiteral("color: red"));
    addField(QStringLiteral("凭证号码："), Edit9, FieldAt(Area::Header, 1, 4));
    addField(QStringLiteral("备注："), Edit2, FieldAt(Area::Header, 2, 3, 2));
    setHeaderHeight(70);
    MoneyPanel->hide();
    addMoneyBox(Edit3);

    // The receivable grid: the layer's line set, its bar opened by the grid's caption.
    auto *lines = qobject_cast<QVBoxLayout *>(LinePanel->layout());
    Panel7 = BoldLabel("Panel7", LinePanel);
    lines->insertWidget(0, Panel7);
    SpeedButton1 = addLineButton(QStringLiteral("SpeedButton1"), QStringLiteral("新增"));
    SpeedButton2 = addLineButton(QStringLiteral("SpeedButton2"), QStringLiteral("删除"));
    BitBtn5 = addLineButton(QStringLiteral("BitBtn5"), AllocateCaption);
    LineHint->setText(QStringLiteral("单击右键操作"));
    // The argument is the side, 0 for receivables and 1 for payables, the same number that linesOf
    // and gridOf take and that is written to typeflag.
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { AddLinesClick(0); });
    connect(SpeedButton2, &QToolButton::clicked, this, &BillForm::DeleteLineClick);
    connect(BitBtn5, &QToolButton::clicked, this, &TForm_AC_Income::BitBtn5Click);
    N5 = PopupMenu2->addAction(QStringLiteral("业务明细"));
    N5->setObjectName(QStringLiteral("N5"));
    connect(N5, &QAction::triggered, this, [this] { SourceBillClick(0); });
    connect(DBGridEh2, &BillLineGrid::lineDoubleClicked, this, [this] { SourceBillClick(0); });
    DBGridEh2->setLineColumns(offsetColumns());

    // The payable grid below it, with its own bar and menu.
    auto *bar = new QWidget(LinePanel);
    bar->setObjectName(QStringLiteral("PayableBar"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 1, 0, 1);
    Panel14 = BoldLabel("Panel14", bar);
    SpeedButton3 = new QToolButton(bar);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setText(QStringLiteral("新增"));
    SpeedButton3->setAutoRaise(true);
    SpeedButton4 = new QToolButton(bar);
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    SpeedButton4->setText(QStringLiteral("删除"));
    SpeedButton4->setAutoRaise(true);
    barLayout->addWidget(SpeedButton3);
    barLayout->addWidget(SpeedButton4);
    barLayout->addStretch(1);
    lines->addWidget(Panel14);
    lines->addWidget(bar);
    ClientDataSet3 = new xh::data::ClientDataSet(this);
    ClientDataSet3->setObjectName(QStringLiteral("ClientDataSet3"));
    DBGridEh3 = new BillLineGrid(LinePanel);
    DBGridEh3->setObjectName(QStringLiteral("DBGridEh3"));
    DBGridEh3->setToolTip(QStringLiteral("单击右键操作"));
    DBGridEh3->setDataSet(ClientDataSet3);
    DBGridEh3->setLineColumns(offsetColumns());
    lines->addWidget(DBGridEh3, 1);
    // The payable set is made by this form, so its hooks are set here. A line passes LinePosting
    // before it is posted, and the sums are worked out again after a post or a delete; without
    // that OffsetChecks would compare the amount with old sums.
    auto &ev = ClientDataSet3->events;
    ev.beforePost = [this](xh::data::ClientDataSet &ds) { LinePosting(ds); };
    ev.afterPost = [this](xh::data::ClientDataSet &) { UpdateOffsetTotals(); };
    ev.afterDelete = [this](xh::data::ClientDataSet &) { UpdateOffsetTotals(); };
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    MenuItem1 = PopupMenu3->addAction(QStringLiteral("全部删除"));
    MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
    PopupMenu3->addSeparator();
    MenuItem3 = PopupMenu3->addAction(QStringLiteral("业务明细"));
    MenuItem3->setObjectName(QStringLiteral("MenuItem3"));
    DBGridEh3->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scrolling view reports the point in the coordinates of its viewport, so it is the viewport
    // that maps it to the screen.
    connect(DBGridEh3, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu3->popup(DBGridEh3->viewport()->mapToGlobal(at)); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { AddLinesClick(1); });
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm_AC_Income::DeletePayableClick);
    connect(MenuItem1, &QAction::triggered, this, &TForm_AC_Income::DeleteAllPayablesClick);
    connect(MenuItem3, &QAction::triggered, this, [this] { SourceBillClick(1); });
    connect(DBGridEh3, &BillLineGrid::lineDoubleClicked, this, [this] { SourceBillClick(1); });

    addNewBillButtons(Edit3);

    Partner->addLookups(Edit3, Edit2, Edit3);
    // The lines belong to the partner they were taken for.
    connect(Partner, &PartnerHeader::partnerChosen, this, [this] { ClearOffsetLines(); });
    Chain->follow({DateTimePicker1, Edit1, EditOP, BoxCompany});
    Chain->link(Edit6, Edit3);
    Chain->follow({Edit3, Edit9, BoxDepartment});
    Chain->link(Edit2, BitBtn1);

    becomeEditor(mode, QStringLiteral("应收应付对冲单"), entryRights(), Edit3);
    if (IsEditor()) {
        setObjectName(QStringLiteral("Form_AC_Income_Edit1"));
        // The stored bill keeps its partner.
        BoxCompany->setEnabled(false);
        // With the partner fixed, the ways to pick another or add a new one are closed too; a new
        // choice would empty the stored lines through partnerChosen.
        SpBCustomer1->hide();
        Partner->setQuickAdd(false);
        Partner->setPicking(false);
        // The partner box is disabled here, so Enter goes from the operator straight to the
        // amount.
        Chain->link(EditOP, Edit3);
        // Enter after the remark goes to BitBtn1 if it is enabled and otherwise to BitBtn3, as a
        // stored bill may not leave the first one enabled.
        Chain->link(Edit2, EnterChain::firstEnabled({BitBtn1}, BitBtn3));
    }
}

// A stored bill's lines arrive together in ClientDataSet2 and are dealt out by typeflag. Of three
// lines with 0, 1, 0 the first and third stay receivables and the second goes to ClientDataSet3.
// Any value but 1, or a missing column, counts as receivable, and the order within a side is kept.
void TForm_AC_Income::splitStoredLines()
{
    xh::DataSet all = ClientDataSet2->isActive() ? ClientDataSet2->toDataSet() : xh::DataSet();
    xh::DataSet receivables, payables;
    // Both parts get the full column list, so a side without rows still opens with its fields.
    receivables.columns = payables.columns = all.columns;
    const int flag = all.columnIndex(QStringLiteral("typeflag"));
    for (QVariantList &row : all.rows)
        (flag >= 0 && row.value(flag).toInt() == 1 ? payables : receivables).rows << std::move(row);
    OpenLines(std::move(receivables));
    ClientDataSet3->close();
    ClientDataSet3->open(std::move(payables));
}

void TForm_AC_Income::ShowStoredBill()
{
    // A load that succeeds but brings no header row counts as not read. The lines are split in
    // either case, so the payable set does not keep rows of an earlier bill.
    const bool read = LoadStoredBill(QStringLiteral("v_ac_income"), QStringLiteral("incomeid")) && !LoadedHeader.isEmpty();
    splitStoredLines();
    const QVariantHash &row = LoadedHeader;
    const bool pending = LoadedInt(row, "billstate") == 0;
    setStoredBillState(read, pending);
    // Allocation changes the lines, so it is offered just for a bill that was read, is still
    // pending and is not open for viewing.
    BitBtn5->setEnabled(ViewOnly == 0 && read && pending);
    showStoredStrip(row);
    CompanyId = int(LoadedInt(row, "companyid"));
    setLookupValue(BoxCompany, CompanyId, LoadedText(row, "by_company"));
    Edit6->setText(BillMoney::storedMoney(LoadedNumber(row, "by_balance")).toString());
    Partner->MaskBalance();
    Edit3->setText(BillMoney::storedMoney(LoadedNumber(row, "amt")).toString());
    Edit9->setText(LoadedText(row, "docno"));
    setLookupValue(BoxDepartment, int(LoadedInt(row, "departmentid")), LoadedText(row, "by_department"));
    setLookupValue(BoxSalesman, int(LoadedInt(row, "salesmanid")), LoadedText(row, "by_salesman"));
    Edit2->setText(LoadedText(row, "remark"));
    UpdateOffsetTotals();
    // This text must equal AllocateCaption, or the next click would clear the amounts instead of
    // allocating.
    BitBtn5->setText(QStringLiteral("自动分配"));
    Edit3->setFocus(Qt::OtherFocusReason);
    Edit3->end(false);
}

bool TForm_AC_Income::SaveChangedBill(bool audit)
{
    // Fields() is handed over as a function, so the boxes are read when the calls ask for them and
    // not at this point. The bill id at the end is what sets this apart from the save of a new
    // bill in SaveBill.
    const OffsetSaveCalls calls([this] { return Fields(); }, ClientDataSet3, audit, signIn().CurrentOperatorId, BillId);
    return SaveChanges(calls, LoadedHeader, [this] { return OffsetChecks(); });
}

TForm_AC_Income::~TForm_AC_Income()
{
    // A line left being edited (its amount refused) is dropped, not posted by a grid as the
    // window goes: this form's rule is gone by then.
    for (xh::data::ClientDataSet *ds : {ClientDataSet2, ClientDataSet3}) {
        // The hooks go first and cancel() last, so nothing in the cancelling or in the later
        // teardown of the base can call back into members already destroyed.
        ds->events.beforePost = {};
        ds->events.afterPost = {};
        ds->events.afterDelete = {};
        ds->cancel();
    }
}

BillLineGrid *TForm_AC_Income::gridOf(int side) const
{
    return side == 1 ? DBGridEh3 : DBGridEh2;
}

xh::data::ClientDataSet *TForm_AC_Income::linesOf(int side) const
{
    return side == 1 ? ClientDataSet3 : ClientDataSet2;
}

void TForm_AC_Income::FormShow()
{
    FillPrintStyles(OffsetBillKind().printKind, 7, BoxPrintStyle);
    ResetBill();
}

// Puts the form back to an empty new bill. Clearing the lines also sets both sums to zero, and the
// button's caption is put back because it decides what the next click does.
void TForm_AC_Income::ResetBill()
{
    const BillKind &kind = OffsetBillKind();
    Partner->reset();
    startNewBill(kind);
    for (QLineEdit *text : {Edit9, Edit2})
        text->clear();
    Edit6->setText(QStringLiteral("0"));
    Edit3->setText(QStringLiteral("0"));
    ClearOffsetLines();
    BitBtn5->setText(AllocateCaption);
    focusAtEnd(BoxCompany);
}

void TForm_AC_Income::openEmptyPayables()
{
    if (!ShareDM1 || !ShareDM1->hasProxy())
        return;
    xh::DataSet empty;
    // The columns are copied before the set is closed, so that a failed read can still reopen the
    // payable grid with its fields and no rows.
    if (ClientDataSet3->isActive())
        empty.columns = ClientDataSet3->toDataSet().columns;
    ClientDataSet3->close();
    if (!RunCall(ReadFailedText, [&](auto &proxy) {
            proxy.AA_GetPackData(EmptyLinesRequest(LinesView, LineKey, QStringLiteral("incomeid")));
            // The request leaves its result on the connection, so the packet is fetched inside the
            // same call, straight after it.
            ClientDataSet3->open(ShareDM1->ShareConn().fetchProvider());
        })) {
        // The set may be half opened by the failed call, so it is closed again before the empty
        // rows go in. It ends active, which AddOpenItems requires.
        ClientDataSet3->close();
        ClientDataSet3->open(std::move(empty));
    }
}

void TForm_AC_Income::ClearOffsetLines()
{
    OpenEmptyLines();
    openEmptyPayables();
    UpdateOffsetTotals();
}

void TForm_AC_Income::UpdateOffsetTotals()
{
    RecalcTotals();
}

void TForm_AC_Income::ShowTotals()
{
    // The rows are read where they stand: the current lines stay.
    xh::Money *outstanding[2] = {&ReceivableOutstanding, &PayableOutstanding};
    xh::Money *settled[2] = {&ReceivableSettled, &PayableSettled};
    // Each side is summed afresh from zero, and a closed set counts as zero. Lines settled at 300
    // and 120.25 give 420.25 in the caption. OffsetChecks uses the same settled sums, so they must
    // be current when a save begins.
    for (const int side : {0, 1}) {
        *outstanding[side] = *settled[side] = xh::Money();
        const xh::data::ClientDataSet &lines = *linesOf(side);
        if (!lines.isActive())
            continue;
        const int open = lines.fieldIndex(QStringLiteral("by_shouldamt"));
        const int amt = lines.fieldIndex(QStringLiteral("amt"));
        for (int r = 0; r < lines.recordCount(); ++r) {
            *outstanding[side] += SettlementLineMoney(lines, r, open);
            *settled[side] += SettlementLineMoney(lines, r, amt);
        }
    }
    Panel7->setText(QStringLiteral("应收明细(合计结算：") + ReceivableSettled.toString() + QLatin1Char(')'));
    Panel14->setText(QStringLiteral("应付明细(合计结算：") + PayableSettled.toString() + QLatin1Char(')'));
}

void TForm_AC_Income::LinePosting(xh::data::ClientDataSet &lines)
{
    // Both line sets share this rule, so a settlement amount is held to the same terms on either
    // side.
    PostSettlementLine(lines);
}

int TForm_AC_Income::AddOpenItems(int side, const QList<qint64> &counteractIds)
{
    xh::data::ClientDataSet &lines = *linesOf(side);
    // A line still being edited must be posted before others are appended; if it is refused,
    // nothing is read or added and the result is 0. A failed read gives 0 too.
    if (!lines.isActive() || !gridOf(side)->postLine())
        return 0;
    const std::optional<xh::DataSet> rows = ReadOpenItems(counteractIds);
    if (!rows)
        return 0;
    LineAppendScope scope(this);
    // Each new line is marked with its side. splitStoredLines reads this mark when the bill is
    // opened again, so a line without it would come back as a receivable.
    return AppendOpenItemLines(lines, *rows, [side](xh::data::ClientDataSet &line) { line.setValue(QStringLiteral("typeflag"), side); });
}

void TForm_AC_Income::AddLinesClick(int side)
{
    // The partner first: a name typed into 往来单位 and not taken yet is taken, or listed when
    // partners share it, or refused.
    if (!RequireChosen(BoxCompany, QStringLiteral("请先选择往来单位！")))
        return;
    // The partner's open items of the grid's side; the ticked ones become lines.
    if (const std::optional<QList<qint64>> ticked = PickOpenItems(this, CompanyId, side, BoxCompany))
        AddOpenItems(side, *ticked);
}

void TForm_AC_Income::DeletePayableClick()
{
    if (!ClientDataSet3->isActive() || ClientDataSet3->isEmpty())
        return;
    if (!AskQuestion(QStringLiteral("是否确定删除所有数据？")))
        return;
    DBGridEh3->deleteLine();
}

void TForm_AC_Income::DeleteAllPayablesClick()
{
    xh::data::ClientDataSet *ds = ClientDataSet3;
    if (!ds->isActive() || ds->isEmpty())
        return;
    if (!AskQuestion(QStringLiteral("是否确定删除所有数据？")))
        return;
    if (ds->state() == xh::data::DataSetState::Edit || ds->state() == xh::data::DataSetState::Insert)
        DBGridEh3->postLine();
    ds->first();
    while (!ds->isEmpty()) {
        // Deleting from the front empties the set in the end; a refused delete must leave the
        // loop, or the same record would be tried for ever.
        if (!ds->deleteRecord())
            break;
    }
}

void TForm_AC_Income::SourceBillClick(int side)
{
    // The type and id are those of the current line, so an empty set has to be turned away first.
    // Together they name the bill to open, as ids of different kinds of bill may be equal.
    const xh::data::ClientDataSet &lines = *linesOf(side);
    if (!lines.isActive() || lines.isEmpty())
        return;
    OpenSourceBill(int(lines.asInteger(QStringLiteral("by_referchargetype"))), lines.asInteger(QStringLiteral("by_referbillid")), this);
}

void TForm_AC_Income::BitBtn5Click()
{
    // Lines in editing are posted on both sides first, because the amounts below are read from the
    // rows and the cursor is then moved over them.
    if (!DBGridEh2->postLine() || !DBGridEh3->postLine())
        return;
    const bool allocate = BitBtn5->text() == AllocateCaption;
    // The lines are the partner's: a name typed into 往来单位 and not taken yet is taken first (or
    // listed when partners share it); the partner taken anew empties them.
    if (allocate && !Lookups->takeTypedName(BoxCompany))
        return;
    // An offset needs lines on both sides: without them there is nothing to allocate, and the
    // operator learns which side to add first.
    for (const int side : {0, 1})
        if (allocate && (!linesOf(side)->isActive() || linesOf(side)->isEmpty())) {
            RefuseSave(QString::fromUtf8(side == 0 ? "应收" : "应付") + QStringLiteral("明细不能为空，请新增！"), gridOf(side));
            return;
        }
    // The amount offset is the figure 对冲金额 takes; a text that is none is refused there.
    if (allocate && !FigureBoxHoldsFigure(Edit3))
        return;
    // One entry is kept for each row, in row order, so the index in this list is also the row that
    // gets the amount back. Nothing may add, delete or reorder lines between here and the writing.
    QList<xh::Money> open[2];
    for (const int side : {0, 1}) {
        const xh::data::ClientDataSet &lines = *linesOf(side);
        const int f = lines.fieldIndex(QStringLiteral("by_shouldamt"));
        for (int r = 0; lines.isActive() && r < lines.recordCount(); ++r)
            open[side] << SettlementLineMoney(lines, r, f);
    }
    // When clearing, the result is not used: zero goes into each line instead. An amount that
    // holds no figure can get here just in that case, and value_or makes it zero.
    const OffsetAllocation allocation =
        AllocateOffset(open[0], open[1], FigureValue(Edit3).value_or(xh::Money()));
    {
        LineAppendScope quiet(this);
        for (const int side : {0, 1}) {
            xh::data::ClientDataSet &lines = *linesOf(side);
            const int current = lines.currentRow();
            const QList<std::optional<xh::Money>> &amounts = side == 0 ? allocation.receivables : allocation.payables;
            for (int r = 0; r < open[side].size(); ++r) {
                // value(r) gives an empty optional past the end of the list, so a row for which
                // the allocation holds no amount keeps what it had. Clearing gives each row zero.
                const std::optional<xh::Money> amount = allocate ? amounts.value(r) : std::optional<xh::Money>(xh::Money());
                if (!amount)
                    continue;
                lines.moveTo(r);
                if (!lines.edit())
                    continue;
                lines.setValue(QStringLiteral("amt"), amount->toDouble());
                // A refused post leaves the row in editing; cancelling it drops the new amount and
                // frees the set to move on to the next row.
                if (!lines.post())
                    lines.cancel();
            }
            // The cursor returns to the line the operator stood on; a negative row means there was
            // none.
            if (current >= 0)
                lines.moveTo(current);
        }
    }
    // The box takes the amount the allocation returned, which replaces the typed text. The caption
    // is then switched, so the next click does the opposite.
    Edit3->setText(allocate ? allocation.amount.toString() : QStringLiteral("0"));
    BitBtn5->setText(allocate ? ClearAllocationCaption : AllocateCaption);
}

bool TForm_AC_Income::OffsetChecks()
{
    // 对冲金额 holds an amount by then (the save refused a text that is none in the box, and the
    // lines of the receivable grid to their columns); the payable grid's lines are held to
    // theirs here, as the bill's own are.
    if (!DBGridEh3->postLine()) {
        // If the refused line still has its editor open, the focus stays there; otherwise the grid
        // is focused to show where the save stopped.
        if (!DBGridEh3->isEditing())
            DBGridEh3->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!DBGridEh3->linesHoldFigures())
        return false;
    if (CompanyId == 0) {
        RefuseSave(QStringLiteral("往来单位不能为空，请重新选择！"), BoxCompany);
        return false;
    }
    const char *names[2] = {"应收", "应付"};
    for (const int side : {0, 1}) {
        const QString name = QString::fromUtf8(names[side]);
        if (linesOf(side)->isEmpty()) {
            RefuseSave(name + QStringLiteral("明细不能为空，请新增！"), gridOf(side));
            return false;
        }
        // The amount typed against the side's sum, as figures: "100.00" is 100.
        if (!OffsetAmountMatches(Edit3->text(), side == 0 ? ReceivableSettled : PayableSettled)) {
            RefuseSave(QStringLiteral("对冲金额与单据明细不符，请修改") + name + QStringLiteral("明细中的本次结算！"), nullptr);
            return false;
        }
    }
    return true;
}

// The amount goes on as typed text. Partner, department and salesman go on as the ids that the
// lookups keep in the members.
OffsetFields TForm_AC_Income::Fields() const
{
    OffsetFields f;
    f.billDate = DateTimePicker1->date();
    f.amount = Edit3->text();
    f.companyId = CompanyId;
    f.docNo = Edit9->text();
    f.departmentId = DepartmentId;
    f.salesmanId = SalesmanId;
    f.remark = Edit2->text();
    return f;
}

bool TForm_AC_Income::SaveBill(bool audit)
{
    // No bill id is given, so the calls are those of a new bill; the checks are the same as for a
    // stored one.
    const OffsetSaveCalls calls([this] { return Fields(); }, ClientDataSet3, audit, signIn().CurrentOperatorId);
    return SaveNew(calls, [this] { return OffsetChecks(); });
}

BillRights TForm_AC_Income::entryRights() const
{
    return OffsetBillKind().entry;
}

} // namespace xh::client
