/*
 * Shows one order read-only on a set of tabs: its header fields as title and value rows, then one
 * grid for each detail page. Tables at the top describe the rows, queries and columns, and the
 * constructor builds the grids from them, so most changes of content are made in the tables. The
 * header is read on first show and a detail page each time its tab is selected. ServiceId must be
 * set before the window is shown, as ShowOrderViewer does, because every query is built from it.
 */
#include "client/orders/stagewindows/Ss_detail1.h"
#include "common/rightcodes.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/orders/stagewindows/OrderDocsTab.h"
#include "common/dataset.h"
#include "platform/dataset/FieldValue.h"

#include <QAction>
#include <QBrush>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace xh::client {

namespace {

// Downloading from this viewer depends on the browse right of the shared documents, not on the
// 下载图文 right that the design window uses for its own documents tab.
const QString ViewerDownloadRight = rights::right("共享文档", "浏览").text();
const QString ViewerDownloadRefusal = RightToAddText(QStringLiteral("文档->共享文档"), QStringLiteral("浏览"));

struct ViewerHeaderRow {
    const char *title;
    const char *field;
    rights::Code restriction; // leaves the row out for a restricted operator; empty: none
};

// The order here is the order on screen. Titles are read as UTF-8 and field names as Latin-1. A
// field that the reply lacks still gets its row, with an empty value.
const ViewerHeaderRow viewerHeaderRows[] = {
    {"单据状态", "by_billstate", {}}, {"设计样图", "by_b_design", {}},   {"加工制作", "by_b_work", {}},
    {"送货安装", "by_b_ex_is", {}},   {"开单时间", "billdate", {}},       {"单据编号", "billcode", {}},
    {"开单人", "by_op", {}},          {"客户名称", "by_customer", {}},    {"客户总欠款", "by_customerbalance", rights::restriction("查看往来余款")},
    {"联系人", "linkman", {}},        {"联系电话", "phone", {}},          {"联系地址", "adr", {}},
    {"送货地址", "ex_adr", {}},       {"预计送货", "ex_orderdate", {}},   {"送货时间", "ex_senddate", {}},
    {"接货人", "ex_rcver", {}},       {"物流信息", "ex_info", {}},        {"安装地址", "is_adr", {}},
    {"预计安装", "is_orderdate", {}}, {"安装时间", "is_installdate", {}}, {"业务类别", "by_servicetype", {}},
    {"单据来源", "by_source", {}},    {"优先级", "by_priority", {}},      {"业务部门", "by_department", {}},
    {"业务员", "by_salesman", {}},    {"项目金额", "totalamt", {}},       {"送货费用", "examt", {}},
    {"安装费用", "otheramt", {}},     {"本次现结", "payamt", {}},         {"优惠金额", "discamt", {}},
    {"合计应收", "factamt", {}},      {"发票类别", "by_invoice", {}},     {"发票号码", "invoiceno", {}},
    {"结算方式", "by_chargetype", {}}, {"结算日期", "chargedate", {}},    {"预收金额", "payamt2", {}},
    {"额外成本", "othercostamt", {}}, {"材料成本", "goodscostamt", {}},   {"外协成本", "outcostamt", {}},
    {"应交税额", "taxamt", {}},       {"毛利", "profitamt", rights::restriction("查看业务明细毛利")},        {"审核时间", "empdate", {}},
    {"审核人", "by_emp", {}},         {"备注", "remark", {}},
};

struct ViewerColumn {
    const char *field;
    const char *title;
    int width;
};

// One page of the viewer: its tab, the read, the grid's columns.
struct ViewerPage {
    const char *caption;
    const char *gridName;
    const char *view;
    const char *orderBy;
    const char *condition; // %1: the order id
    QList<ViewerColumn> columns;
};

// The two views name the staff member differently: by_staffname in the staff view, by_staff in the
// commission view.
const QList<ViewerColumn> viewerStaffColumns = {{"by_staffno", "工号", 100}, {"by_staffname", "姓名", 100}, {"remark", "备注", 200}};
const QList<ViewerColumn> viewerCommissionColumns = {{"by_staffno", "工号", 100}, {"by_staff", "姓名", 100}, {"billdate", "日期", 75},
                                                     {"by_roletype", "角色", 100},  {"amt", "金额", 80},        {"remark", "备注", 150}};

// The position in this list is a contract: page i belongs to Grids[i] and to tab i + 1, as tab 0
// is the header. The constructor, loadPage and N1Click rely on 图文 being page 1, so a page inserted
// before it would move the download menu and the stored file names to the wrong grid.
const QList<ViewerPage> &viewerPages()
{
    // Three pages split one staff view by typeflag: 0 for delivery, 1 for installation, 2 and 3
    // for production. The production page mixes two kinds, so it adds a type column. The
    // commission and the reward pages share a view in the same way, split by billtype.
    static const QList<ViewerPage> pages = {
        {"项目", "DBGridEh3", "v_ss_servicedetail", "servicedetailid asc", "serviceid=%1",
         {{"by_goodsno", "编号", 100}, {"by_goodsname", "名称", 120}, {"by_goodsunit", "单位", 40}, {"content", "制作内容", 120},
          {"texture", "材料", 100}, {"by_calctype", "计算方式", 120}, {"width", "宽/份数", 65}, {"height", "高/张数", 65},
          {"acreage", "面积", 65}, {"qty", "数量", 65}, {"price", "单价", 80}, {"amt", "金额", 80}, {"by_design", "设计人员", 80},
          {"by_myprocess", "自加工", 50}, {"by_provider", "外协厂商", 100}, {"outprice", "外协单价", 80}, {"remark", "备注", 150}}},
        {"图文", "DBGridEh4", "v_ss_docdetail", "docdetailid asc", "serviceid=%1",
         {{"username", "图文名称", 100}, {"filesize", "图文大小", 80}, {"filetype", "图文类型", 80}, {"remark", "备注", 120},
          {"opdate", "录入时间", 145}, {"by_op", "录入人", 80}, {"filename", "系统名称", 120}, {"filepath", "原始路径", 120}}},
        {"制作员", "DBGridEh11", "v_ss_staffdetail", "staffdetailid asc", "(typeflag=2 or typeflag=3) and serviceid=%1",
         viewerStaffColumns + QList<ViewerColumn>{{"by_typeflag", "类型", 80}}},
        {"送货员", "DBGridEh5", "v_ss_staffdetail", "staffdetailid asc", "typeflag=0 and serviceid=%1", viewerStaffColumns},
        {"安装员", "DBGridEh6", "v_ss_staffdetail", "staffdetailid asc", "typeflag=1 and serviceid=%1", viewerStaffColumns},
        {"使用材料", "DBGridEh7", "v_ss_goodsdetail", "goodsdetailid asc", "serviceid=%1",
         {{"by_goodsno", "编号", 100}, {"by_goodsname", "名称", 120}, {"by_goodsmodal", "型号", 120}, {"by_goodsunit", "单位", 40},
          {"qty", "数量", 55}, {"price", "单价", 60}, {"amt", "金额", 80}, {"remark", "备注", 150}, {"by_usetype", "使用类别", 80}}},
        {"提成明细", "DBGridEh8", "v_ac_dispatchdetail", "dispatchdetailid asc", "billtype=0 and referbilltype=0 and referbillid=%1",
         viewerCommissionColumns},
        {"奖惩明细", "DBGridEh9", "v_ac_dispatchdetail", "dispatchdetailid asc", "billtype=1 and referbilltype=0 and referbillid=%1",
         viewerCommissionColumns},
        {"操作日志", "DBGridEh10", "v_aa_oplog", "logid asc", "logflag=3 and billid=%1",
         {{"by_op", "操作员", 100}, {"opdate", "操作时间", 125}, {"opcontent", "操作事件", 350}}},
    };
    return pages;
}

// The text of a field of a row, as the lists show it; empty for a field the reply lacks.
QString viewerFieldText(const xh::DataSet &ds, int row, const QString &field)
{
    // The row check lets callers ask for row 0 of an empty reply and get an empty text.
    const int c = ds.columnIndex(field);
    if (row < 0 || row >= ds.rowCount() || c < 0)
        return {};
    return xh::data::valueToText(ds.rows[row].value(c), ds.columns[c].type);
}

QTableWidget *viewerGrid(QWidget *parent, const QString &name)
{
    auto *g = new QTableWidget(parent);
    g->setObjectName(name);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole rows, one at a time: N1Click can work from the current row whichever cell was clicked.
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setAlternatingRowColors(true);
    QPalette p = g->palette();
    p.setColor(QPalette::AlternateBase, QColor(255, 255, 225)); // clInfoBk
    p.setColor(QPalette::Highlight, Qt::cyan);                  // clAqua
    p.setColor(QPalette::HighlightedText, Qt::black);
    g->setPalette(p);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->verticalHeader()->hide();
    return g;
}

} // namespace

QList<std::pair<QString, QString>> TForm_SS_Detail1::HeaderRows()
{
    QList<std::pair<QString, QString>> out;
    const bool admin = IsAdministrator();
    for (const ViewerHeaderRow &r : viewerHeaderRows) {
        // A restriction works the other way round from a right: holding it hides the row, and
        // administrators are exempt. Of the 44 rows, an operator with both restrictions sees 42,
        // without the customer's total debt and the profit.
        if (!r.restriction.empty() && !admin && HasRight(r.restriction.text()))
            continue;
        out.append({QString::fromUtf8(r.title), QString::fromLatin1(r.field)});
    }
    return out;
}

TForm_SS_Detail1::TForm_SS_Detail1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_SS_Detail1"));
    setWindowTitle(QStringLiteral("业务明细"));
    setMinimumSize(850, 500);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    ValueListEditor1 = viewerGrid(PageControl1, QStringLiteral("ValueListEditor1"));
    ValueListEditor1->setColumnCount(2);
    ValueListEditor1->setHorizontalHeaderLabels({QStringLiteral("标题"), QStringLiteral("内容")});
    ValueListEditor1->setColumnWidth(0, 90);
    ValueListEditor1->setColumnWidth(1, 738);
    ValueListEditor1->horizontalHeader()->setStretchLastSection(true);
    PageControl1->addTab(ValueListEditor1, QStringLiteral("基本信息"));
    for (const ViewerPage &page : viewerPages()) {
        QTableWidget *g = viewerGrid(PageControl1, QString::fromLatin1(page.gridName));
        g->setColumnCount(int(page.columns.size()));
        for (int c = 0; c < page.columns.size(); ++c) {
            g->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(page.columns[c].title)));
            g->setColumnWidth(c, page.columns[c].width);
        }
        // Appended in page order, which is what lets loadPage find the grid by its tab number.
        Grids << g;
        PageControl1->addTab(g, QString::fromUtf8(page.caption));
    }
    Grids[0]->setToolTip(QStringLiteral("单击右键操作"));
    QTableWidget *docs = Grids[1];
    docs->setToolTip(QStringLiteral("单击右键下载项目图文"));
    PopupMenu4 = new QMenu(this);
    PopupMenu4->setObjectName(QStringLiteral("PopupMenu4"));
    N1 = PopupMenu4->addAction(QStringLiteral("下载"));
    N1->setObjectName(QStringLiteral("N1"));
    connect(N1, &QAction::triggered, this, &TForm_SS_Detail1::N1Click);
    // The signal connected below is sent only under this policy. Its position is relative to the
    // viewport in a scrolling widget, hence the mapping through viewport().
    docs->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(docs, &QWidget::customContextMenuRequested, this, [this, docs](const QPoint &pos) { PopupMenu4->popup(docs->viewport()->mapToGlobal(pos)); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PageControl1);
    // Connected after all tabs are in place, because adding the first tab already changes the
    // current index.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm_SS_Detail1::PageControl1Change);
}

void TForm_SS_Detail1::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The constructor cannot load anything, since ServiceId is set after it. The flag keeps later
    // show events, such as a restore from minimised, from reading the header again.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TForm_SS_Detail1::FormShow()
{
    // A header that cannot be read shows every title with an empty value.
    const std::optional<xh::DataSet> ds = FetchDataSet(0, QStringLiteral("v_ss_service"), QStringLiteral("*"),
                                                       QStringLiteral("serviceid asc"), 1, QStringLiteral("serviceid=%1").arg(ServiceId));
    const QList<std::pair<QString, QString>> rows = HeaderRows();
    ValueListEditor1->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        ValueListEditor1->setItem(r, 0, new QTableWidgetItem(rows[r].first));
        // An order that is not found ends like a failed read: every title stays, with an empty
        // value.
        ValueListEditor1->setItem(r, 1, new QTableWidgetItem(ds ? viewerFieldText(*ds, 0, rows[r].second) : QString()));
    }
}

void TForm_SS_Detail1::PageControl1Change(int index)
{
    // Tab 0 is the header, which FormShow has filled. The other pages are read anew at each visit,
    // so returning to a tab shows the current data.
    if (index > 0)
        loadPage(index);
}

void TForm_SS_Detail1::loadPage(int index)
{
    // Tab numbers run one ahead of the page list: tab 2 takes entry 1, the documents. The index
    // must be from 1 to the number of pages.
    const ViewerPage &page = viewerPages()[index - 1];
    QTableWidget *g = Grids[index - 1];
    // A failed read leaves the grid empty.
    std::optional<FetchFailure> failure;
    const std::optional<xh::DataSet> ds = FetchDataSet(0, QString::fromLatin1(page.view), QStringLiteral("*"),
                                                       QString::fromLatin1(page.orderBy), 1,
                                                       QString::fromLatin1(page.condition).arg(ServiceId), &failure);
    const int count = ds ? ds->rowCount() : 0;
    // The rows have to exist before setItem can place anything in them; a smaller count also drops
    // the rows of an earlier read.
    g->setRowCount(count);
    for (int r = 0; r < count; ++r)
        for (int c = 0; c < page.columns.size(); ++c) {
            const QString field = QString::fromLatin1(page.columns[c].field);
            auto *item = new QTableWidgetItem(viewerFieldText(*ds, r, field));
            // Alignment follows the column type in the reply, not the column table. A field the
            // reply lacks has index -1 and keeps the default alignment. by_myprocess is tested
            // first, so it is centred even if it arrives as a number.
            const int column = ds->columnIndex(field);
            const bool number = column >= 0 && (ds->columns[column].type == xh::ColumnType::Float || ds->columns[column].type == xh::ColumnType::Int);
            if (field == QLatin1String("by_myprocess"))
                item->setTextAlignment(Qt::AlignCenter);
            else if (number)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter); // quantities, prices, amounts
            // The stored name of a picture rides along for 下载.
            if (index == 2 && c == 0)
                item->setData(Qt::UserRole, viewerFieldText(*ds, r, QStringLiteral("filename")));
            g->setItem(r, c, item);
        }
    // Selecting the first row gives 下载 a current row without a click.
    if (count > 0)
        g->selectRow(0);
}

void TForm_SS_Detail1::N1Click()
{
    QTableWidget *docs = Grids[1];
    // An empty grid ends here before the right is checked, so no refusal appears when there is
    // nothing to download.
    if (docs->rowCount() == 0)
        return;
    if (!HasRight(ViewerDownloadRight)) {
        ShowInfo(ViewerDownloadRefusal);
        return;
    }
    // currentRow is -1 when no cell is current; the first row is taken then.
    const int row = qMax(0, docs->currentRow());
    const QTableWidgetItem *name = docs->item(row, 0);
    if (!name)
        return;
    // Column 0 shows the name given to the document, while the stored file name comes from the
    // user data that loadPage attached to the same cell.
    DownloadOrderDoc(this, name->text(), name->data(Qt::UserRole).toString());
}

void ShowOrderViewer(QWidget *owner, qint64 serviceId)
{
    // Without a valid order id no window opens, so callers may pass the id of an empty selection.
    if (serviceId <= 0)
        return;
    TForm_SS_Detail1 viewer(owner);
    viewer.ServiceId = serviceId;
    // The flag is added to the existing state, so other state bits are kept.
    viewer.setWindowState(viewer.windowState() | Qt::WindowMaximized);
    viewer.exec();
}

} // namespace xh::client
