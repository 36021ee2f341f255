/*
 * Lists quotes in the shared order list window and filters them through a condition panel at its
 * left. Descriptor() supplies the view, colours, rights and the lines tab; the constructor renames
 * the inherited controls, adds the two action buttons and then builds the panel. The panel's
 * controls hold the filter state: nothing is queried while they are edited here, and 查询 has
 * PanelCondition translate them into one SQL condition for the list. 转确认 and 删除 share QuoteMove,
 * which describes either action for RunOrderAction. A double click checks the edit right before it
 * opens the editor.
 */
#include "client/orders/queries/Ss_quote_query1.h"
#include "common/rightcodes.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/frames/bill/BillKinds.h"
#include "client/frames/conditions/ConditionControls.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/orders/stages/OrderActions.h"
#include "client/orders/stages/OrderScopes.h"
#include "client/orders/stages/OrderStages.h"
#include "common/localclock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

namespace {

const QString QuoteEditRight = rights::right("报价查询", "修改").text();
const QString QuoteExportRight = rights::right("报价查询", "导出").text();
const QString QuotePrintRight = rights::right("报价查询", "打印").text();

// " and (convert(nvarchar,a.<field>,23)>='from' and convert(nvarchar,a.<field>,23)<='to')"
QString dateRange(const char *field, const QDateEdit *from, const QDateEdit *to)
{
    return QStringLiteral(" and (") + ConditionDays(field, from, to) + QLatin1Char(')');
}

// " and (a.<field> like '%text%')"; nothing for an empty text.
QString textLike(const QString &field, const QString &text)
{
    if (text.isEmpty())
        return QString();
    // All arguments are replaced in one pass, so a typed %1 stays text. Field billcode with text
    // AB gives " and (a.billcode like '%AB%')"; the outer percent signs are the SQL wildcards that
    // let the text match anywhere.
    return QStringLiteral(" and (a.%1 like '%%2%')").arg(field, QuoteSql(text));
}

QToolButton *panelButton(QWidget *panel, const char *name, const QString &caption)
{
    auto *b = new QToolButton(panel);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumWidth(56);
    return b;
}

} // namespace

OrderListDescriptor TForm_SS_Quote_Query1::Descriptor()
{
    OrderListDescriptor d;
    d.caption = QStringLiteral("报价查询");
    d.view = QStringLiteral("v_ss_quote a");
    d.keyField = QStringLiteral("quoteid");
    d.orderBy = QStringLiteral("quoteid desc");
    d.countOrderBy = QStringLiteral("quoteid asc");
    d.ownFields = QStringLiteral("quoteid,billcode,billstate,printqty1");
    d.gridName = QStringLiteral("业务报价主项");
    // The window opens on the pending quotes, whatever the panel shows.
    d.showCondition = QStringLiteral("a.billstate=0");
    // Showing all uses the opening condition too, so it leads back to the pending quotes;
    // confirmed ones are reached through the panel.
    d.showAllCondition = d.showCondition;
    // The panel does the searching here, which is also why the constructor can give the names of
    // the search line to other controls.
    d.searchLine = false;
    d.printCounters << OrderPrintCounter(OrderPrintKind::Quote);
    // A pending quote: the first image and red; a confirmed one the printed image once printed.
    d.rowImage = [](const ListRowsModel &rows, int row, bool printed) {
        // The state is tested before the printed flag, so a pending quote keeps image 0 even after
        // printing; a confirmed one gets 1 when printed, else -1.
        if (rows.value(row, QStringLiteral("billstate")).toInt() == 0)
            return 0;
        return printed ? 1 : -1;
    };
    d.stateField = QStringLiteral("billstate");
    // For other states the default QColor is an invalid one, which stands for no colour of its
    // own.
    d.stateColour = [](int state) { return state == 0 ? QColor(255, 0, 0) : QColor(); };
    const QList<OrderScope> scopes = OrderScopes::Quotes();
    // The scopes are copied into the lambda, since it is called after this function has ended.
    d.scope = [scopes] { return OrderScopeCondition(scopes); };
    d.printStyles = OrderPrintStylesQuery(QStringLiteral("flag2=6"));
    d.printRight = QuotePrintRight;
    d.printRefusal = OrderRefusal(QuotePrintRight);
    d.exportable = true;
    d.exportRight = QuoteExportRight;
    d.exportRefusal = OrderRefusal(QuoteExportRight);
    d.logFlag = 10;

    OrderLowerTab lines;
    lines.pageName = QStringLiteral("TabSheet2");
    lines.caption = QStringLiteral("项目");
    lines.listName = QStringLiteral("ListView2");
    lines.gridName = QStringLiteral("业务报价明细1");
    lines.view = QStringLiteral("v_ss_quotedetail");
    lines.ownFields = QStringLiteral("quoteid,quotedetailid");
    lines.orderBy = QStringLiteral("quotedetailid asc");
    // The %1 is the place for the selected quote's key, which ties the lower list to the row
    // above.
    lines.condition = QStringLiteral("quoteid=%1");
    lines.exportable = true;
    lines.exportRight = QuoteExportRight;
    lines.exportRefusal = OrderRefusal(QuoteExportRight);
    d.lowerTabs << lines;
    return d;
}

// Any action other than QuoteToOrder is treated as deletion, in the wording as well as in the row
// handling. A third action therefore needs its own branch here before it is passed in.
OrderListAction TForm_SS_Quote_Query1::QuoteMove(int action)
{
    OrderListAction a;
    const bool confirm = action == SoAction::QuoteToOrder;
    a.name = confirm ? QStringLiteral("SpeedButton3") : QStringLiteral("SpBtDelete");
    a.question = confirm ? QStringLiteral("是否确定转业务确认？") : QStringLiteral("是否确定删除？");
    a.failedCallText = confirm ? QStringLiteral("转确认失败！") : QStringLiteral("删除失败！");
    // The caption, the right and its refusal come from the shared action table. If the table has
    // no entry for this window, the three keep their defaults while the question and the send call
    // are still set.
    if (const SoActionSpec *spec = FindSoAction(SoKind::Quote, action, QStringLiteral("报价查询"))) {
        a.caption = spec->control;
        a.right = spec->right;
        a.refusal = OrderRefusal(spec->right);
    }
    // A transferred quote stays, showing its new state; a deleted one leaves.
    a.rowLeaves = !confirm;
    a.readAgain = confirm;
    // The action code is captured by value, as the lambda runs later than this call, once for the
    // key it is given.
    a.send = [action](qint64 key) { return SendSoMove(SoKind::Quote, action, key); };
    return a;
}

TForm_SS_Quote_Query1::TForm_SS_Quote_Query1(QWidget *parent) : OrderListWindow(Descriptor(), parent)
{
    setObjectName(QStringLiteral("TForm_SS_Quote_Query1"));
    // The frame's search line is not used: its names go to the panel's controls.
    Named(Edit1, "SearchText");
    // The qualifier is needed: this class declares its own SpeedButton3, which hides the frame's
    // and is not assigned until further down. Renaming the frame's button first keeps the object
    // name SpeedButton3 unique for 转确认.
    Named(ListFrame::SpeedButton3, "SearchButton");
    Named(SpBtClose, "SpBtClose");
    Named(RefreshAction, "N6");
    Named(TickAllAction, "N2");
    Named(ClearTicksAction, "N3");
    Named(InvertTicksAction, "N13");
    Named(ExportAction, "N8");
    Named(GridConfigAction, "N1");
    LogAction->setObjectName(QStringLiteral("N5"));

    SpeedButton3 = AddToolButton(QStringLiteral("SpeedButton3"), QStringLiteral("转确认"));
    SpBtDelete = AddToolButton(QStringLiteral("SpBtDelete"), QStringLiteral("删除"));
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm_SS_Quote_Query1::SpeedButton3Click);
    connect(SpBtDelete, &QToolButton::clicked, this, &TForm_SS_Quote_Query1::SpBtDeleteClick);
    buildPanel();
}

// Creates the controls from top to bottom, sets their starting values and only then places the
// panel in the splitter. It has to run before PanelCondition, which reads these pointers without
// checking them.
void TForm_SS_Quote_Query1::buildPanel()
{
    Panel6 = new QFrame(this);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel6->setFrameShape(QFrame::StyledPanel);
    auto *outer = new QVBoxLayout(Panel6);
    outer->setContentsMargins(6, 6, 6, 6);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(5);
    outer->addLayout(grid);
    // Both helpers share this counter by reference. A plain condition takes one grid row and a
    // date range two: 开单日期 fills rows 0 and 1, 确认日期 rows 2 and 3, and 报价状态 lands on row 4.
    int row = 0;
    auto addRow = [&](QCheckBox *box, QWidget *control) {
        grid->addWidget(box, row, 0);
        grid->addWidget(control, row++, 1);
    };
    auto addRange = [&](QCheckBox *box, QDateEdit *from, QDateEdit *to) {
        grid->addWidget(box, row, 0);
        grid->addWidget(from, row++, 1);
        auto *dash = new QLabel(QStringLiteral("至"), Panel6);
        dash->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(dash, row, 0);
        grid->addWidget(to, row++, 1);
    };
    CheckBox1 = ConditionBox(Panel6, "CheckBox1", "开单日期：");
    DateTimePicker1 = ConditionDate(Panel6, "DateTimePicker1");
    DateTimePicker2 = ConditionDate(Panel6, "DateTimePicker2");
    addRange(CheckBox1, DateTimePicker1, DateTimePicker2);
    CheckBox2 = ConditionBox(Panel6, "CheckBox2", "确认日期：");
    DateTimePicker5 = ConditionDate(Panel6, "DateTimePicker5");
    DateTimePicker6 = ConditionDate(Panel6, "DateTimePicker6");
    addRange(CheckBox2, DateTimePicker5, DateTimePicker6);
    CheckBox3 = ConditionBox(Panel6, "CheckBox3", "报价状态：");
    BoxBillState = new QComboBox(Panel6);
    BoxBillState->setObjectName(QStringLiteral("BoxBillState"));
    BoxBillState->setEditable(false);
    // The item data, not the caption, goes into the SQL. The value -1 marks no restriction, and
    // PanelCondition skips the fragment for it even when the box is ticked.
    BoxBillState->addItem(QStringLiteral("全部"), -1);
    BoxBillState->addItem(QStringLiteral("待确认"), 0);
    BoxBillState->addItem(QStringLiteral("已确认"), 1);
    addRow(CheckBox3, BoxBillState);
    CheckBox4 = ConditionBox(Panel6, "CheckBox4", "报价单号：");
    Edit2 = ConditionEdit(Panel6, "Edit2");
    addRow(CheckBox4, Edit2);
    // The people, departments and salesmen: any part of a name may be typed too.
    auto names = [this](const char *name, const char *table, const char *idField, const char *where) {
        RecordDropDown *box = ConditionList(Panel6, name, table, idField, where);
        // Typing works because PanelCondition compares the box's current text with the name column
        // and does not use the id of a chosen record.
        box->setEditable(true);
        return box;
    };
    CheckBox5 = ConditionBox(Panel6, "CheckBox5", "开单人：");
    BoxOp = names("BoxOp", "aa_staff", "staffid", "loginflag=1 and useflag=0");
    addRow(CheckBox5, BoxOp);
    CheckBox6 = ConditionBox(Panel6, "CheckBox6", "确认人：");
    BoxEmp = names("BoxEmp", "aa_staff", "staffid", "loginflag=1 and useflag=0");
    addRow(CheckBox6, BoxEmp);
    CheckBox7 = ConditionBox(Panel6, "CheckBox7", "客户名称：");
    Edit3 = ConditionEdit(Panel6, "Edit3");
    addRow(CheckBox7, Edit3);
    CheckBox8 = ConditionBox(Panel6, "CheckBox8", "联系人：");
    Edit4 = ConditionEdit(Panel6, "Edit4");
    addRow(CheckBox8, Edit4);
    CheckBox9 = ConditionBox(Panel6, "CheckBox9", "联系电话：");
    Edit5 = ConditionEdit(Panel6, "Edit5");
    addRow(CheckBox9, Edit5);
    CheckBox10 = ConditionBox(Panel6, "CheckBox10", "地址：");
    // The object name Edit1 is free because the constructor renamed the frame's edit to
    // SearchText. The member is called AdrEdit so that it does not hide the inherited Edit1.
    AdrEdit = ConditionEdit(Panel6, "Edit1");
    addRow(CheckBox10, AdrEdit);
    CheckBox11 = ConditionBox(Panel6, "CheckBox11", "业务部门：");
    BoxDepartment = names("BoxDepartment", "aa_department", "departmentid", "useflag=0");
    addRow(CheckBox11, BoxDepartment);
    CheckBox12 = ConditionBox(Panel6, "CheckBox12", "业务员：");
    BoxSalesman = names("BoxSalesman", "aa_staff", "staffid", "useflag=0 and salesman=1");
    addRow(CheckBox12, BoxSalesman);

    auto *buttons = new QHBoxLayout;
    QueryButton = panelButton(Panel6, "SpeedButton1", QStringLiteral("查询"));
    TickConditions = panelButton(Panel6, "SpeedButton4", QStringLiteral("全选"));
    ClearConditions = panelButton(Panel6, "SpeedButton5", QStringLiteral("全清"));
    buttons->addWidget(QueryButton);
    buttons->addWidget(TickConditions);
    buttons->addWidget(ClearConditions);
    outer->addSpacing(8);
    outer->addLayout(buttons);
    outer->addStretch(1);
    connect(QueryButton, &QToolButton::clicked, this, &TForm_SS_Quote_Query1::SpeedButton1Click);
    // Both buttons hand over Panel6 rather than the window, which keeps the change to the boxes of
    // this panel.
    connect(TickConditions, &QToolButton::clicked, this, [this] { SetPanelCheckBoxes(Panel6, true); });
    connect(ClearConditions, &QToolButton::clicked, this, [this] { SetPanelCheckBoxes(Panel6, false); });

    // The dates of this month up to today; only 开单日期 ticked.
    const QDate today = xh::localToday();
    // On 17 May this gives 1 May, so both ranges run from 1 to 17 May. 确认日期 gets its dates as
    // well, ready for when its box is ticked.
    const QDate first(today.year(), today.month(), 1);
    DateTimePicker1->setDate(first);
    DateTimePicker5->setDate(first);
    DateTimePicker2->setDate(today);
    DateTimePicker6->setDate(today);
    // This tick does not shape the opening list, which follows showCondition. Pressing 查询 straight
    // away gives this month's quotes in either state, since 报价状态 is not ticked.
    CheckBox1->setChecked(true);

    // The size hint is complete only after all controls are in the layout, so this stays at the
    // end; it keeps the splitter from squeezing the panel below the width its controls ask for.
    Panel6->setMinimumWidth(Panel6->sizeHint().width());
    Splitter1->insertWidget(0, Panel6);
    // Index 0 is the panel only after the insertion above, so the two lines cannot be swapped.
    // With stretch 0 the panel leaves extra width to widgets that have a larger factor.
    Splitter1->setStretchFactor(0, 0);
}

QString TForm_SS_Quote_Query1::PanelCondition() const
{
    // Starting from 1=1 lets each fragment begin with " and ", and the condition stays valid when
    // no box is ticked. With 待确认 and the number Q7 ticked the result is "1=1 and (a.billstate=0)
    // and (a.billcode like '%Q7%')".
    QString c = QStringLiteral("1=1");
    if (CheckBox1->isChecked())
        c += dateRange("billdate", DateTimePicker1, DateTimePicker2);
    // A null empdate fails both comparisons in SQL, so ticking this range drops quotes that carry
    // no such date.
    if (CheckBox2->isChecked())
        c += dateRange("empdate", DateTimePicker5, DateTimePicker6);
    if (CheckBox3->isChecked() && BoxBillState->currentData().toInt() >= 0)
        c += QStringLiteral(" and (a.billstate=%1)").arg(BoxBillState->currentData().toInt());
    // Pairs each box with its column and present text, in the order the fragments are joined. A
    // further text condition needs its controls in buildPanel and one entry here; the column names
    // must exist in the view with alias a.
    const std::pair<const QCheckBox *, std::pair<const char *, QString>> texts[] = {
        {CheckBox4, {"billcode", Edit2->text()}},          {CheckBox5, {"by_op", BoxOp->currentText()}},
        {CheckBox6, {"by_emp", BoxEmp->currentText()}},    {CheckBox7, {"by_customer", Edit3->text()}},
        {CheckBox8, {"linkman", Edit4->text()}},           {CheckBox9, {"phone", Edit5->text()}},
        {CheckBox10, {"adr", AdrEdit->text()}},            {CheckBox11, {"by_department", BoxDepartment->currentText()}},
        {CheckBox12, {"by_salesman", BoxSalesman->currentText()}},
    };
    for (const auto &[box, field] : texts)
        if (box->isChecked())
            c += textLike(QString::fromLatin1(field.first), field.second);
    return c;
}

void TForm_SS_Quote_Query1::SpeedButton1Click()
{
    // The condition is built at the click, so edits made in the panel since the last query take
    // effect now and not earlier.
    ApplyListCondition(PanelCondition());
}

void TForm_SS_Quote_Query1::SpeedButton3Click()
{
    // The action is described afresh for each click; its question, right and row handling all come
    // from QuoteMove, so changes belong there and not in the slot.
    RunOrderAction(QuoteMove(SoAction::QuoteToOrder));
}

void TForm_SS_Quote_Query1::SpBtDeleteClick()
{
    // Differs from 转确认 just in the code passed on, which makes QuoteMove let the rows leave the
    // list instead of reading them again.
    RunOrderAction(QuoteMove(SoAction::QuoteDelete));
}

void TForm_SS_Quote_Query1::ListView1DblClick()
{
    // Without a selected quote the double click does nothing, and this comes before the right is
    // tested so that an empty list brings up no refusal.
    if (selectedRow() < 0 || SelectedOrderId <= 0)
        return;
    // The right is tested here because a double click does not pass through an OrderListAction,
    // which would carry its own right and refusal.
    if (!HasRight(QuoteEditRight)) {
        ShowInfo(OrderRefusal(QuoteEditRight));
        return;
    }
    // Saving is possible for a pending quote only (the editor's rule); after a save the row
    // and its lines are read again.
    if (OpenBill(BillTables::Quote, this, SelectedOrderId, OpenMode::Edit) == 1)
        RefreshOrderRows(0);
}

void TForm_SS_Quote_Query1::resizeEvent(QResizeEvent *event)
{
    // The base class handles the new size first; the date pickers are then treated again at each
    // resize, over the whole window and so including the four in the panel.
    OrderListWindow::resizeEvent(event);
    FlattenDatePickers(this);
}

} // namespace xh::client
