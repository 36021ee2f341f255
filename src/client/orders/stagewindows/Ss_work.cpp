/*
 * Runs the production stage window. The descriptor supplies the lines tab and three stage moves,
 * and the constructor adds three panel buttons, menu entries and four more lower pages, whose
 * order must match the page constants in the header. The staff and materials buttons open modal
 * editors for the selected order and reload the lower page if something was saved while that page
 * is in front. Making stock-out bills and adding staff in bulk work over the batch rows instead.
 */
#include "client/orders/stagewindows/Ss_work.h"
#include "common/rightcodes.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/forms/SharedForms.h"
#include "client/foundation/forms/Xt_sharecontrol.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/orders/stages/OrderActions.h"
#include "client/orders/stages/OrderSms.h"
#include "client/orders/stages/StageWindows.h"
#include "client/orders/stagewindows/OrderDocsTab.h"
#include "client/orders/stagewindows/ProductionCalls.h"
#include "client/orders/stagewindows/Ss_goodsdetail_edit1.h"
#include "client/orders/stagewindows/Ss_work_edit1.h"
#include "client/orders/stagewindows/StageWindowParts.h"
#include "client/foundation/helpers/SqlValues.h"

#include <QAction>
#include <QFrame>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace xh::client {

namespace {

constexpr OrderStage WorkStage = OrderStage::Production;

// A lower tab of the order's rows in one of the production window's own views.
OrderLowerTab productionTab(const char *list, const QString &caption, int grid, const char *view, const char *ownFields,
                            const char *orderBy, const QString &condition)
{
    // The page name is made from the list's name, so "ListView5" gives "TabSheet_ListView5". The
    // condition must still hold a %1 for the order's id.
    OrderLowerTab t;
    t.pageName = QStringLiteral("TabSheet_%1").arg(QString::fromLatin1(list));
    t.caption = caption;
    t.listName = QString::fromLatin1(list);
    t.gridName = StageGridName(WorkStage, grid);
    t.view = QString::fromLatin1(view);
    t.ownFields = QString::fromLatin1(ownFields);
    t.orderBy = QString::fromLatin1(orderBy);
    t.condition = condition;
    return t;
}

QPushButton *workButton(QWidget *panel, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, panel);
    b->setObjectName(QString::fromLatin1(name));
    // With autoDefault on, Enter could press this button whenever the window sits inside a dialog.
    b->setAutoDefault(false);
    b->setMinimumWidth(90);
    return b;
}

// The two refusals of a control used without a selected order or without its right; true
// when it may go on.
bool workControlAllowed(const OrderListWindow &w, const QString &right)
{
    // The selection is tested before the right, so a click with nothing selected stays silent and
    // a user without the right is told so just when there is an order to act on.
    if (w.selectedRow() < 0 || w.SelectedOrderId <= 0)
        return false;
    if (!HasRight(right)) {
        ShowInfo(OrderRefusal(right));
        return false;
    }
    return true;
}

} // namespace

OrderListDescriptor TForm_SS_Work::Descriptor()
{
    OrderListDescriptor d = StageWindowDescriptor(WorkStage);
    d.lowerTabs << OrderLinesTab(WorkStage);
    d.actions << StageMove(SoAction::ProductionDone, QStringLiteral("BitBtn3"), QStringLiteral("是否确定加工制作完工？"),
                           QStringLiteral("加工完工失败！"));
    OrderListAction toConfirmation = StageMove(SoAction::ProductionToConfirmation, QStringLiteral("N8"),
                                               QStringLiteral("是否确定返回业务确认？"), QStringLiteral("返回业务确认失败！"));
    // Both ways back, this one and the return to design, are menu entries without a panel button.
    toConfirmation.button = false;
    // A call that fails is told like the other moves' (the window had no words for it).
    OrderListAction toDesign = StageMove(SoAction::ProductionToDesign, QStringLiteral("N12"), QStringLiteral("是否确定返回设计样图？"),
                                         QStringLiteral("返回设计样图失败！"));
    toDesign.button = false;
    d.actions << toConfirmation << toDesign;
    return d;
}

TForm_SS_Work::TForm_SS_Work(QWidget *parent) : OrderListWindow(Descriptor(), parent)
{
    setObjectName(QStringLiteral("TForm_SS_Work"));
    // Beside the list: 制作员, 使用材料, 生成出库单, then 加工制作完工.
    BitBtn4 = workButton(Panel5, "BitBtn4", QStringLiteral("制作员"));
    BitBtn2 = workButton(Panel5, "BitBtn2", QStringLiteral("使用材料"));
    BitBtn1 = workButton(Panel5, "BitBtn1", QStringLiteral("生成出库单"));
    // The cast is unchecked, so Panel5 must keep a QVBoxLayout. Inserting at 0, 1 and 2 pushes
    // what the base class put there downwards, which leaves the completion button after these
    // three.
    auto *panel = static_cast<QVBoxLayout *>(Panel5->layout());
    panel->insertWidget(0, BitBtn4);
    panel->insertWidget(1, BitBtn2);
    panel->insertWidget(2, BitBtn1);
    connect(BitBtn4, &QPushButton::clicked, this, &TForm_SS_Work::BitBtn4Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_SS_Work::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_SS_Work::BitBtn1Click);

    // The list menu: 刷新 .. 反选 | 返回业务确认, 返回设计样图 | 修改单据, 批量添加制作员 |
    // 发送短信, 操作日志 | 表格列配置.
    PopupMenu1->insertSeparator(LogAction);
    N14 = new QAction(QStringLiteral("修改单据"), PopupMenu1);
    N14->setObjectName(QStringLiteral("N14"));
    N11 = new QAction(QStringLiteral("批量添加制作员"), PopupMenu1);
    N11->setObjectName(QStringLiteral("N11"));
    // Each insertion goes directly before LogAction, so the order of these calls is the order in
    // the menu: N14, N11, separator, then the SMS entry.
    PopupMenu1->insertAction(LogAction, N14);
    PopupMenu1->insertAction(LogAction, N11);
    PopupMenu1->insertSeparator(LogAction);
    AddOrderSmsEntries(*this, rights::right("加工制作", "发送短信").text(), {{"N10", QStringLiteral("发送短信"), 0, 0}});
    connect(N14, &QAction::triggered, this, &TForm_SS_Work::N14Click);
    connect(N11, &QAction::triggered, this, &TForm_SS_Work::N11Click);

    // Lower pages in order: 项目 (the descriptor's), 图文, 使用材料, 关联出库单, 制作员.
    OrderDocsRights docs = DocsRights(QString(), rights::right("加工制作", "下载图文").text());
    // Production staff may look at the documents and download them under the right above, but not
    // change them.
    docs.editable = false;
    // From here the order of the calls fixes the page indexes: documents 1, materials 2, stock-out
    // bills 3, staff 4. The click handlers compare currentIndex with those constants, so a page
    // moved or inserted here needs the header changed too.
    Docs = OrderDocsTab::AddTo(*this, StageGridName(WorkStage, 2), docs);
    AddLowerTab(productionTab("ListView5", QStringLiteral("使用材料"), 3, "v_ss_goodsdetail", "serviceid,goodsdetailid", "goodsdetailid asc",
                              QStringLiteral("serviceid=%1")));
    ListView4 = new QTableWidget(0, 6);
    ListView4->setObjectName(QStringLiteral("ListView4"));
    ListView4->setHorizontalHeaderLabels({QStringLiteral("状态"), QStringLiteral("出库单号"), QStringLiteral("开单人"),
                                          QStringLiteral("开单日期"), QStringLiteral("审核人"), QStringLiteral("审核时间")});
    const int widths[] = {80, 145, 80, 85, 80, 145};
    for (int c = 0; c < 6; ++c)
        ListView4->setColumnWidth(c, widths[c]);
    ListView4->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView4->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView4->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView4->setAlternatingRowColors(true);
    ListView4->verticalHeader()->hide();
    ListView4->setWordWrap(false);
    // This page is a plain table with no view description, so it brings its own loader, which is
    // handed the order's id.
    AddLowerPage(ListView4, QStringLiteral("关联出库单"), [this](qint64 order) { LoadStockOutBills(order); });
    // The kind is put in for %1 first, then %2 becomes a literal %1 for the order's id, leaving a
    // condition that ends in "serviceid=%1".
    AddLowerTab(productionTab("ListView6", QStringLiteral("制作员"), 4, "v_ss_staffdetail", "serviceid,staffdetailid", "staffdetailid asc",
                              QStringLiteral("typeflag=%1 and serviceid=%2").arg(ProductionStaffKind).arg(QStringLiteral("%1"))));
}

void TForm_SS_Work::LoadStockOutBills(qint64 orderId)
{
    if (orderId <= 0) {
        ListView4->setRowCount(0);
        return;
    }
    // The rows are read by position below, so the field order matters: the first six fields match
    // the six table columns, inoutid is index 6 and printqty index 7. A new field belongs at the
    // end.
    const std::optional<xh::DataSet> bills =
        FetchDataSet(0, QStringLiteral("v_st_inout"), QStringLiteral("billstate,billcode,by_op,billdate,by_emp,empdate,inoutid,printqty"),
                     QStringLiteral("inoutid asc"), 1, QStringLiteral("billtype=1 and referbilltype=22 and referbillid=") + SqlNumber(orderId));
    if (!bills)
        return;
    // Painting is switched off after the failed read has already returned, so the path from here
    // always reaches the line that switches it on again.
    ListView4->setUpdatesEnabled(false);
    ListView4->setRowCount(0);
    for (const QVariantList &r : bills->rows) {
        const int row = ListView4->rowCount();
        ListView4->insertRow(row);
        // State 0 means waiting and any other number counts as audited. A null state also converts
        // to 0 and so shows as waiting.
        const bool waiting = r.value(0).toInt() == 0;
        auto *state = new QTableWidgetItem(waiting ? QStringLiteral("待审核") : QStringLiteral("已审核"));
        // Image 0 of the bill states for a bill waiting for its audit, 1 for a printed one.
        if (Form_XT_ShareControl && (waiting || r.value(7).toLongLong() > 0))
            state->setIcon(Form_XT_ShareControl->ImgBillState1.images.value(waiting ? 0 : 1));
        // The bill's id has no column of its own; it is kept on the first cell of the row.
        state->setData(Qt::UserRole, r.value(6));
        ListView4->setItem(row, 0, state);
        for (int c = 1; c < 6; ++c)
            ListView4->setItem(row, c, new QTableWidgetItem(r.value(c).toString()));
        // The colouring needs all six cells in place, because item() returns null for a cell that
        // was never set.
        if (waiting)
            for (int c = 0; c < 6; ++c)
                ListView4->item(row, c)->setForeground(Qt::red);
    }
    if (ListView4->rowCount() > 0)
        ListView4->selectRow(0);
    ListView4->setUpdatesEnabled(true);
}

void TForm_SS_Work::BitBtn4Click()
{
    if (!workControlAllowed(*this, rights::right("加工制作", "制作员").text()))
        return;
    TForm_SS_Work_Edit1 editor(this);
    editor.ServiceId = SelectedOrderId;
    editor.StaffKind = ProductionStaffKind;
    editor.exec();
    // The reload is limited to the case where the staff page is in front, since LoadLowerTab would
    // otherwise reload a page this edit did not touch.
    if (editor.Saved && LowerPages->currentIndex() == StaffPage)
        LoadLowerTab();
}

void TForm_SS_Work::BitBtn2Click()
{
    if (!workControlAllowed(*this, rights::right("加工制作", "使用材料").text()))
        return;
    TForm_SS_Goodsdetail_Edit1 editor(this);
    editor.ServiceId = SelectedOrderId;
    editor.UseType = ProductionUseType;
    editor.exec();
    // Same rule as for the staff editor, here for the materials page.
    if (editor.Saved && LowerPages->currentIndex() == MaterialsPage)
        LoadLowerTab();
}

// 生成出库单: no right of the window (the server tests its own); every ticked order, first to
// last, keeps its row and tick.
void TForm_SS_Work::BitBtn1Click()
{
    // An empty batch ends before the question is asked.
    if (!HasBatchRows())
        return;
    if (!AskQuestion(QStringLiteral("是否确定生成出库单？")))
        return;
    // One request is sent per batch row, with the row's key as the order's id.
    RunBatch(
        false, [](const RowRef &row) { return SendSoMove(SoKind::Order, SoAction::MakeStockOut, row.key); },
        QStringLiteral("生成出库单失败！"), {});
    // New bills can show up in the list at once if its page is in front.
    if (LowerPages->currentIndex() == StockOutPage)
        LoadLowerTab();
}

void TForm_SS_Work::N14Click()
{
    EditSelectedOrder(*this, rights::right("加工制作", "修改单据").text());
}

void TForm_SS_Work::N11Click()
{
    // The bulk entry is held to the same right as the staff button for a single order. It needs no
    // selected row here; RunProductionStaffBatch checks for batch rows itself.
    const QString right = rights::right("加工制作", "制作员").text();
    if (!HasRight(right)) {
        ShowInfo(OrderRefusal(right));
        return;
    }
    RunProductionStaffBatch(*this);
}

} // namespace xh::client
