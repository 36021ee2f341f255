/*
 * Shows business orders of all stages in the shared order list window and sums them in the status
 * bar. Descriptor() fixes the columns, rights and actions before the window exists; the
 * constructor then adds the range box, three menu entries and the totals label. The text of the
 * range box is the state the query methods share: RangeCondition turns it into SQL for a change of
 * range, for showing all and for the quick search. After the rows load, LoadTotals reads the sums
 * with the list's own condition and scope, so the figures follow the list.
 */
#include "client/orders/queries/Ss_query1.h"
#include "common/rightcodes.h"

#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/Rounding.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/frames/bill/BillKinds.h"
#include "client/frames/conditions/ConditionDialog.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/orders/queries/Ss_chargedetail1.h"
#include "client/orders/stages/OrderActions.h"
#include "client/orders/stages/OrderSms.h"
#include "client/orders/stages/OrderScopes.h"
#include "client/orders/stages/OrderStages.h"
#include "client/orders/stages/StageWindows.h"
#include "common/dataset.h"
#include "common/money.h"
#include "common/sqltext.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

namespace xh::client {

namespace {

// Style 23 writes a date as yyyy-mm-dd, so comparing the two texts leaves the time of day out. The
// alias a is the order view's, as in LoadTotals.
const QString QueryTodayCondition = QStringLiteral("convert(nvarchar,a.billdate,23)=convert(nvarchar,getdate(),23)");

// A sum of a mode-3 read: 0 without a row or for a null.
double queryTotal(const std::optional<xh::DataSet> &ds, const char *field)
{
    // A failed read gives no data set, and sum over no rows gives one row holding null; both end
    // as 0, so the totals text can be built either way.
    if (!ds || ds->rowCount() == 0)
        return 0;
    return ds->value(0, QString::fromLatin1(field)).toDouble();
}

} // namespace

QList<std::pair<QString, QString>> TForm_SS_Query1::Ranges()
{
    // The order matters twice: the box is filled from this list, and RangeCondition compares the
    // first five captions and falls back to the last entry. A new range belongs before 全部业务, and
    // the bound 5 there has to grow with it.
    return {
        {QStringLiteral("今日业务"), QStringLiteral("convert(nvarchar,billdate,23)=convert(nvarchar,getdate(),23)")},
        {QStringLiteral("本月业务"), QStringLiteral("Year(billdate)=Year(getdate()) and Month(billdate)=Month(getdate())")},
        {QStringLiteral("处理中业务"), QStringLiteral("billstate<6")},
        {QStringLiteral("已结束业务"), QStringLiteral("billstate=6")},
        {QStringLiteral("未收款业务"), QStringLiteral("a.factamt<>a.by_referpayamt")},
        {QStringLiteral("全部业务"), QStringLiteral("a.serviceid>0")},
    };
}

OrderListDescriptor TForm_SS_Query1::Descriptor()
{
    OrderListDescriptor d;
    d.caption = QStringLiteral("业务查询");
    d.showCondition = QueryTodayCondition;
    d.ownFields = QStringLiteral("serviceid,billcode,billtype,billstate,factamt");
    d.gridName = QStringLiteral("业务查询主项");
    d.stateField = QStringLiteral("billstate");
    d.stateColour = OrderStageColour;
    for (const OrderStageLegendEntry &e : OrderStageLegend())
        d.legend << std::make_pair(e.colour, e.caption);
    // The lines tab is the one of the settlement stage; the fields set below give it this window's
    // own grid name and export right.
    OrderLowerTab lines = OrderLinesTab(OrderStage::Settlement);
    lines.gridName = QStringLiteral("业务查询明细1");
    lines.exportable = true;
    lines.exportRight = rights::right("业务查询", "导出").text();
    lines.exportRefusal = OrderRefusal(lines.exportRight);
    d.lowerTabs << lines;
    const QList<OrderScope> scopes = OrderScopes::OrderQuery();
    // The list is captured by value because the descriptor keeps the lambda after this function
    // has returned; the condition text itself is built anew at each call.
    d.scope = [scopes] { return OrderScopeCondition(scopes); };
    d.printStyles = OrderPrintStylesQuery(QStringLiteral("flag2<6"), QStringLiteral("flag2 asc,curno asc"));
    d.printRight = rights::right("业务查询", "打印").text();
    d.printRefusal = OrderRefusal(d.printRight);
    d.readAgainAfterPrint = true;
    // 反审核 walks the rows top to bottom; every row stays and is read again, and the order
    // selected before stays the selected one.
    OrderListAction unaudit = StageMove(SoAction::Unaudit, QStringLiteral("N8"), QStringLiteral("是否确定反审核？"),
                                        QStringLiteral("反审核失败！"));
    unaudit.button = false;
    unaudit.rowLeaves = false;
    unaudit.lastToFirst = false;
    unaudit.readAgain = true;
    unaudit.keepSelection = true;
    d.actions << unaudit;
    // Without the conditions dialog advancedSearch stays unset, so the descriptor offers no call
    // that could not be carried out.
    if (OrderConditionsAvailable())
        d.advancedSearch = [](QWidget *owner) { return OpenOrderConditions(owner, -1, true); };
    d.exportable = true;
    d.exportRight = rights::right("业务查询", "导出").text();
    d.exportRefusal = OrderRefusal(d.exportRight);
    d.logFlag = 3;
    return d;
}

TForm_SS_Query1::TForm_SS_Query1(QWidget *parent) : OrderListWindow(Descriptor(), parent)
{
    setObjectName(QStringLiteral("TForm_SS_Query1"));
    // 查询范围 before the field chooser.
    ComboBox2 = Named(new QComboBox(Panel1), "ComboBox2");
    // Adding the first item to an empty combo box selects it, so the box starts on 今日业务 and agrees
    // with showCondition, the condition the window opens with.
    for (const auto &[caption, condition] : Ranges())
        ComboBox2->addItem(caption);
    auto *rangeLabel = new QLabel(QStringLiteral("查询范围："), Panel1);
    if (auto *bar = qobject_cast<QHBoxLayout *>(Panel1->layout())) {
        // Both go in at position 0, so the label inserted second pushes the box to the right and
        // stands before it.
        bar->insertWidget(0, ComboBox2);
        bar->insertWidget(0, rangeLabel);
    }
    // activated is emitted for a choice by the user and not for changes made in code, so filling
    // the box above starts no query.
    connect(ComboBox2, &QComboBox::activated, this, &TForm_SS_Query1::ComboBox2Change);

    // The list menu: 刷新 .. 反选 | 反审核 | 收款明细, 发送短信, 业务明细, 操作日志 | 导出Excel | 表格列配置.
    PopupMenu1->insertSeparator(LogAction);
    N18 = new QAction(QStringLiteral("收款明细"), PopupMenu1);
    N18->setObjectName(QStringLiteral("N18"));
    // Inserting before LogAction puts a new entry after those inserted there earlier, so the order
    // of these calls sets the order in the menu.
    PopupMenu1->insertAction(LogAction, N18);
    connect(N18, &QAction::triggered, this, &TForm_SS_Query1::N18Click);
    N13 = AddOrderSmsEntries(*this, rights::right("业务查询", "发送短信").text(), {{"N13", QStringLiteral("发送短信"), 0, 0}}).first();
    N10 = new QAction(QStringLiteral("业务明细"), PopupMenu1);
    N10->setObjectName(QStringLiteral("N10"));
    PopupMenu1->insertAction(LogAction, N10);
    connect(N10, &QAction::triggered, this, &TForm_SS_Query1::ListView1DblClick);

    TotalsPanel = new QLabel(QStringLiteral("总金额：0"), StatusBar1);
    TotalsPanel->setObjectName(QStringLiteral("TotalsPanel"));
    TotalsPanel->setMinimumWidth(500);
    StatusBar1->addWidget(TotalsPanel, 1);
    // Connected to the load itself, so a new range, a search and a refresh need no call of their
    // own to bring the totals up to date.
    connect(this, &ListFrame::rowsLoaded, this, &TForm_SS_Query1::LoadTotals);
}

// Matches by caption: 已结束业务 is found at index 3 and gives billstate=6. 全部业务 is not compared but
// reached through the fallback, which keeps the result from being empty.
QString TForm_SS_Query1::RangeCondition() const
{
    const QList<std::pair<QString, QString>> ranges = Ranges();
    for (int i = 0; i < 5; ++i)
        if (ComboBox2->currentText() == ranges[i].first)
            return ranges[i].second;
    return ranges.last().second;
}

QString TForm_SS_Query1::ShowAllCondition() const
{
    // Showing all means all within the chosen range: with 处理中业务 in the box it still yields
    // billstate<6.
    return RangeCondition();
}

QString TForm_SS_Query1::SearchSuffix() const
{
    // The leading " and " lets the text be appended to a search condition, for example " and
    // billstate<6".
    return QStringLiteral(" and ") + RangeCondition();
}

void TForm_SS_Query1::ComboBox2Change(int)
{
    // The index passed in is not needed: the box already shows the new text when activated is
    // emitted, and RangeCondition reads that text.
    ApplyListCondition(RangeCondition());
    ComboBox1->setFocus();
}

void TForm_SS_Query1::LoadTotals()
{
    // The scope text is appended directly, so it must be empty or bring its own leading " and ".
    const QString where = ListCondition + ScopeCondition();
    // The area of an order is that of each line's piece times its quantity.
    const std::optional<xh::DataSet> area =
        FetchDataSet(3, QStringLiteral("v_ss_service a left join ss_servicedetail b on a.serviceid=b.serviceid"),
                     QStringLiteral("sum(b.acreage*b.qty) as t_acreage"), QStringLiteral("a.serviceid asc"), 1, where);
    // The order sums need a read without the lines. In the join above an order appears once per
    // line, so an order of 100 with three lines would count as 300 in the amounts.
    const std::optional<xh::DataSet> sums = FetchDataSet(
        3, QStringLiteral("v_ss_service a "),
        QStringLiteral("sum(a.totalqty) as t_totalqty,sum(a.factamt) as t_factamt,sum(a.by_referpayamt) as t_by_referpayamt"),
        QStringLiteral("a.serviceid asc"), 1, where);
    // Sums the server made in doubles, shown as the figures they stand for (no binary tail: the
    // area and the quantity as their fields keep them, the amounts as the rows show amounts), and
    // 未收款金额 the difference of those figures, exactly.
    const auto figure = [](double v) { return xh::Money::fromDouble(v).value_or(xh::Money()); };
    const xh::Money fact = figure(queryTotal(sums, "t_factamt"));
    const xh::Money received = figure(queryTotal(sums, "t_by_referpayamt"));
    TotalsText = QStringLiteral("总面积【%1】总数量【%2】实际金额【%3】已收款金额【%4】未收款金额【%5】")
                     .arg(FigureText(queryTotal(area, "t_acreage")), FigureText(queryTotal(sums, "t_totalqty")), ShownAmount(fact.toDouble()),
                          ShownAmount(received.toDouble()), ShownAmount((fact - received).toDouble()));
    TotalsPanel->setText(TotalsText);
}

void TForm_SS_Query1::N18Click()
{
    const int row = selectedRow();
    // Without a selected row there is neither an order id to list receipts for nor a code and
    // amount for the caption, so the click ends quietly.
    if (row < 0 || SelectedOrderId <= 0)
        return;
    ShowOrderReceipts(this, SelectedOrderId, fieldText(row, QStringLiteral("billcode")), fieldText(row, QStringLiteral("factamt")));
}

void TForm_SS_Query1::ListView1DblClick()
{
    if (selectedRow() >= 0 && SelectedOrderId > 0)
        OpenBill(BillTables::Order, this, SelectedOrderId, OpenMode::ViewOnly);
}

} // namespace xh::client
