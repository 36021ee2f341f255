/*
 * Lists the business done with one customer and lets the operator filter it by a keyword, open the
 * bill of a line or confirm a choice of lines. ShowCondition and QueryCondition both go through
 * KeywordCondition, so the opening list and a search are held to the same CustomerId. Ticked lines
 * can be read as detail ids, while opening a bill uses the service id of the selected row.
 * CustomerId has to be set before the window runs.
 */
#include "client/masterdata/customers/Aa_customer_history.h"
#include "common/rightcodes.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/Rights.h"
#include "client/frames/bill/BillKinds.h"
#include "client/frames/lists/ListRowsModel.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace xh::client {

namespace {

ListFrameConfig historyConfig()
{
    ListFrameConfig c;
    c.caption = QStringLiteral("客户历史业务");
    c.minimumSize = QSize(835, 500);
    c.dialog = true;
    c.view = QStringLiteral("v_aa_customerhistory a");
    // These columns are needed by the code itself: serviceid opens the bill, servicedetailid
    // identifies the line and billstate picks the text colour.
    c.ownFields = QStringLiteral("serviceid,servicedetailid,billstate");
    c.keyField = QStringLiteral("servicedetailid");
    c.codeField = QStringLiteral("by_billcode");
    c.orderBy = QStringLiteral("serviceid desc,servicedetailid asc");
    c.paged = false;
    c.checkable = true;
    c.gridName = TForm_AA_Customer_History::GridName;
    // A null state must be caught before toInt(), which would turn it into 0 and give the row the
    // colour of 业务确认. The empty QColor stands for no colour of its own.
    c.rowTextColour = [](const ListRowsModel &rows, int row) {
        const QVariant state = rows.value(row, QStringLiteral("billstate"));
        return state.isNull() ? QColor() : TForm_AA_Customer_History::StageColor(state.toInt());
    };
    c.searchLabel = QStringLiteral("请输入查询关键词：");
    c.searchFields = {{QString(), {}}}; // one keyword box; its condition is the history's own
    c.rememberQueryField = false;
    // A customer's business leaves the client only with the customer list's export right.
    c.exportRight = rights::right("客户目录", "导出").text();
    c.exportRefusal = RightToAddText(QStringLiteral("基础数据->客户目录"), QStringLiteral("导出"));
    return c;
}

} // namespace

TForm_AA_Customer_History::TForm_AA_Customer_History(QWidget *parent) : ListFrame(historyConfig(), parent)
{
    setObjectName(QStringLiteral("Form_AA_Customer_History"));
    Label1 = Named(Label7, "Label1");
    SpeedButton4 = AddToolButton(QStringLiteral("SpeedButton4"), QStringLiteral("确定"));
    SpeedButton1 = AddToolButton(QStringLiteral("SpeedButton1"), QStringLiteral("单据"));
    SpeedButton2 = AddToolButton(QStringLiteral("SpeedButton2"), QStringLiteral("导出"));
    // The pop-up: 全选, 全清, 反选, 表格列配置; the export is the 导出 button.
    RefreshAction->setVisible(false);
    ExportAction->setVisible(false);
    N1 = Named(TickAllAction, "N1");
    N2 = Named(ClearTicksAction, "N2");
    N3 = Named(InvertTicksAction, "N3");
    N7 = Named(GridConfigAction, "N7");

    // The button depends on an order window that can be opened for viewing, the same mode in which
    // SpeedButton1Click opens it.
    SpeedButton1->setEnabled(Forms().opens(BillTables::Order, OpenMode::ViewOnly));
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm_AA_Customer_History::SpeedButton4Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_AA_Customer_History::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &ListFrame::ExportClick);
}

// States 0 to 5 have fixed colours; any other number gives an invalid QColor, as a null state does
// in the configuration.
QColor TForm_AA_Customer_History::StageColor(int billstate)
{
    switch (billstate) {
    case 0:
        return QColor(234, 30, 13);   // 业务确认
    case 1:
        return QColor(128, 0, 255);   // 设计样图
    case 2:
        return QColor(244, 157, 11);  // 加工制作
    case 3:
        return QColor(0, 128, 255);   // 送货安装
    case 4:
        return QColor(31, 190, 90);   // 业务结算
    case 5:
        return QColor(211, 37, 207);  // 业务审核
    default:
        return {};                    // 业务结束
    }
}

// The customer test comes first and the keyword is joined to it with and, so a search cannot bring
// in another customer's lines. The keyword itself may match any one of the listed columns; an
// empty one adds no clause.
QString TForm_AA_Customer_History::KeywordCondition(int customerId, const QString &typed)
{
    ConditionBuilder c(Equals(QStringLiteral("customerid"), customerId));
    if (!typed.isEmpty())
        c.andClause(AnyLike({QStringLiteral("by_goodsno"), QStringLiteral("by_goodsname"), QStringLiteral("by_goodsmodal"),
                             QStringLiteral("by_billcode"), QStringLiteral("by_billstate")},
                            typed));
    return c.text();
}

QString TForm_AA_Customer_History::ShowCondition() const
{
    return KeywordCondition(CustomerId, QString());
}

// Always returns a condition, never an empty optional. With nothing typed it equals ShowCondition,
// so searching with an empty box brings back the full history.
std::optional<QString> TForm_AA_Customer_History::QueryCondition() const
{
    return KeywordCondition(CustomerId, Edit1->text());
}

// Follows the ticks alone: a row that is selected but not ticked adds no id, and without ticks the
// list is empty.
QList<int> TForm_AA_Customer_History::TickedDetailIds() const
{
    QList<int> ids;
    for (int r : tickedRows())
        ids << fieldValue(r, QStringLiteral("servicedetailid")).toInt();
    return ids;
}

// Answers 0 for an index outside the list, including the negative one of no selection. Callers
// take 0 as no service.
qint64 TForm_AA_Customer_History::serviceIdAt(int row) const
{
    if (row < 0 || row >= listRowCount())
        return 0;
    return fieldValue(row, QStringLiteral("serviceid")).toLongLong();
}

void TForm_AA_Customer_History::SpeedButton1Click()
{
    const qint64 id = serviceIdAt(selectedRow());
    if (id != 0)
        OpenBill(BillTables::Order, this, id, OpenMode::ViewOnly);
}

// A double click opens the bill exactly as the button does, with the same handling of a missing
// row.
void TForm_AA_Customer_History::ListView1DblClick()
{
    SpeedButton1Click();
}

void TForm_AA_Customer_History::SpeedButton4Click()
{
    // What the operator did last: the lines ticked, or the one line his keyword finds, or the
    // line he chose, ticked; a keyword of no line is refused, one of several waits for his pick.
    if (!TakeTicks(QStringLiteral("by_goodsname"), QStringLiteral("该历史业务不存在，请重新选择！")))
        return;
    // Reached once TakeTicks has agreed; otherwise the window stays open. With rows in the list
    // the dialog ends as accepted, while an empty list offers nothing to choose and the window is
    // just closed.
    if (listRowCount() > 0)
        accept();
    else
        CloseWindow();
}

void ShowCustomerHistory(QWidget *owner, int customerId)
{
    TForm_AA_Customer_History form(owner);
    // Must precede ExecModal, since the list's condition is built from this member when the window
    // loads.
    form.CustomerId = customerId;
    form.setWindowState(Qt::WindowMaximized);
    form.ExecModal();
}

} // namespace xh::client
