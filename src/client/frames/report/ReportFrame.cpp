// The report frame: its controls, loading the columns and the rows, the list, sorting, the
// drill-down and the bill of a row, showing and closing (the condition panel is in
// ReportConditions.cpp).
#include "client/frames/report/ReportFrame.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/forms/Xt_myhint.h"
#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/frames/bill/BillKinds.h"
#include "client/frames/conditions/ConditionControls.h"
#include "client/frames/lists/GridTableView.h"
#include "client/frames/lists/ListExport.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/frames/lists/ListSort.h"
#include "client/frames/lists/PlainCellDelegate.h"
#include "client/frames/lists/Xt_gridconfig.h"
#include "client/frames/report/ReportRowsModel.h"
#include "client/frames/report/ReportRules.h"
#include "common/localclock.h"

#include <QAction>
#include <QButtonGroup>
#include <QDate>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace xh::client {

namespace {

// The least size of a report window.
const QSize ReportMinimumSize(835, 500);

QFrame *makePanel(QWidget *parent, const QString &name)
{
    // The parent owns the panel, so nothing here deletes it.
    auto *p = new QFrame(parent);
    p->setObjectName(name);
    return p;
}

} // namespace

// Builds the whole window but reads no rows: those wait for the first showEvent, which runs
// FormShow(). The descriptor is moved into d_ first, and everything after this line reads d_. The
// order matters: buildForm() gives the list the sorted model, and LoadListColumns() needs both the
// models and ListView1.
ReportFrame::ReportFrame(ReportDescriptor descriptor, QWidget *parent) : QWidget(parent), d_(std::move(descriptor))
{
    setObjectName(d_.objectName);
    setWindowTitle(d_.caption);
    model_ = new ReportRowsModel(this);
    model_->setCellBackground(d_.cellBackground);
    // The list shows sorted_, not model_, so a row number from the view is a shown row and has to
    // go through sourceRowOf() before it can index model_.
    sorted_ = new ListSortModel(this);
    // The report's first direction: from 1 the first click sorts text Z to A and numbers up,
    // from 0 text A to Z and numbers down.
    sorted_->setSortStyle(d_.sortFlip == 0 ? ListSortStyle::TextAscendingFirst : ListSortStyle::TextDescendingFirst);
    sorted_->setSourceModel(model_);
    buildForm();
    setMinimumSize(ReportMinimumSize);
    const SignInState &s = signIn();
    // A window with a known main client area takes that size, but never less than the minimum in
    // either direction: an area of 1200 by 450 gives 1200 by 500. A drill-down is sized by the
    // ReportDrillDown around it.
    if (!d_.drillDown && s.MainClientWidth > 0 && s.MainClientHeight > 0)
        resize(QSize(s.MainClientWidth, s.MainClientHeight).expandedTo(ReportMinimumSize));
    else
        resize(ReportMinimumSize);
    // FormCreate: the columns (a report of groupings reads them at every load).
    if (!columnsEveryLoad())
        LoadListColumns();
}

ReportFrame::~ReportFrame() = default;

// Lays out the left side (tree, condition panel or nothing), then the bar, list and status bar on
// the right, then the pop-up menu, and connects the signals last, when the widgets they name
// exist. Members such as TreeView1, Panel1, SpdOperator, N9 and Excel1 are made only for some
// descriptors.
void ReportFrame::buildForm()
{
    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    QSplitter *splitter = nullptr;
    // The tree goes before the condition panel: with a tree no Panel1 is built, whatever
    // periodInBar says. A drill-down gets neither of them and no period bar, as its condition
    // comes from its opener.
    if (d_.tree && !d_.drillDown) {
        // The tree in place of the condition panel, beside the list.
        splitter = new QSplitter(Qt::Horizontal, this);
        splitter->setObjectName(QStringLiteral("Splitter1"));
        buildTree();
        splitter->addWidget(PageControl1);
        root->addWidget(splitter, 1);
    } else if (!d_.drillDown && !d_.periodInBar) {
        Panel1 = makePanel(this, QStringLiteral("Panel1"));
        Panel1->setFixedWidth(195);
        Panel1->setFrameShape(QFrame::StyledPanel);
        auto *conditions = new QVBoxLayout(Panel1);
        conditions->setContentsMargins(6, 6, 6, 6);
        buildConditionPanel(conditions);
        root->addWidget(Panel1);
    }
    // With a tree the right side belongs to the splitter. It is added there only at the end of the
    // layout, after PageControl1, so that index 0 is the tree and index 1 the list.
    QFrame *panel2 = makePanel(splitter ? static_cast<QWidget *>(splitter) : this, QStringLiteral("Panel2"));
    auto *right = new QVBoxLayout(panel2);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    QFrame *panel3 = makePanel(panel2, QStringLiteral("Panel3"));
    panel3->setFixedHeight(50);
    auto *bar = new QHBoxLayout(panel3);
    bar->setContentsMargins(6, 0, 6, 0);
    if (d_.periodInBar && !d_.drillDown)
        buildPeriodBar(bar);
    bar->addStretch(1);
    SpeedButton1 = TextToolButton(QStringLiteral("SpeedButton1"), d_.detailCaption, panel3);
    SpeedButton2 = TextToolButton(QStringLiteral("SpeedButton2"), QStringLiteral("导出"), panel3);
    SpBtClose = TextToolButton(QStringLiteral("SpBtClose"), QStringLiteral("退出"), panel3);
    QList<QToolButton *> shownButtons{SpeedButton1, SpeedButton2, SpBtClose};
    if (d_.operatorMenu) {
        // 明细 and 导出 are entries of the pop-up under 其它操作; 退出 takes the name 导出 had.
        SpdOperator = TextToolButton(QStringLiteral("SpdOperator"), QStringLiteral("其它操作"), panel3);
        // The two buttons stay alive though hidden, because the code below still sets the
        // visibility of one and connects both. Their names are cleared so that SpeedButton2 can go
        // to the close button without two children sharing it.
        for (QToolButton *hidden : {SpeedButton1, SpeedButton2}) {
            hidden->setObjectName(QString());
            hidden->hide();
        }
        SpBtClose->setObjectName(QStringLiteral("SpeedButton2"));
        shownButtons = {SpdOperator, SpBtClose};
    }
    for (QToolButton *b : shownButtons) {
        b->setFixedSize(60, 24);
        b->setAutoRaise(true);
        bar->addWidget(b);
    }
    // Both conditions are needed: without the second, a visible detail would bring back the button
    // that the operator menu has just hidden and left out of the bar.
    SpeedButton1->setVisible(d_.detailVisible && !d_.operatorMenu);
    right->addWidget(panel3);

    ListView1 = new GridTableView(panel2);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    // The model has to be set before selectionModel() is connected further down. setModel() gives
    // the view a new selection model, so setting another model later would silently drop that
    // connection and the current row would stop following the selection.
    ListView1->setModel(sorted_);
    ListView1->setItemDelegate(new PlainCellDelegate(ListView1));
    ApplyListLook(ListView1);
    ListView1->setAlternatingRowColors(true);
    ListView1->setShowGrid(true);
    ListView1->setWordWrap(false);
    ListView1->setToolTip(QStringLiteral("单击右键操作"));
    ListView1->verticalHeader()->hide();
    // Rows are at least 20 pixels high and grow with the font: a font height of 18 gives 24.
    ListView1->verticalHeader()->setDefaultSectionSize(qMax(20, ListView1->fontMetrics().height() + 6));
    ListView1->horizontalHeader()->setSectionsClickable(true);
    ListView1->horizontalHeader()->setHighlightSections(false);
    ListView1->horizontalHeader()->setStretchLastSection(false);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    right->addWidget(ListView1, 1);

    // Panel 0 holds the number of rows and panel 1 the current row, counted from 1, with 0 for
    // none.
    StatusBar1 = new PanelStatusBar(2, panel2);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(21);
    for (int i = 0; i < 2; ++i)
        StatusBar1->panel(i)->setFixedWidth(105);
    StatusBar1->setPanelText(0, QStringLiteral("总记录：0"));
    StatusBar1->setPanelText(1, QStringLiteral("当前行：0"));
    right->addWidget(StatusBar1);
    if (splitter) {
        splitter->addWidget(panel2);
        splitter->setStretchFactor(0, 0);
        splitter->setStretchFactor(1, 1);
        splitter->setSizes({180, 820});
    } else {
        root->addWidget(panel2, 1);
    }

    AutoResfreshPop1 = new QMenu(this);
    AutoResfreshPop1->setObjectName(QStringLiteral("AutoResfreshPop1"));
    Refresh1 = AutoResfreshPop1->addAction(QStringLiteral("刷新"));
    Refresh1->setObjectName(QStringLiteral("Refresh1"));
    Refresh1->setShortcut(QKeySequence(Qt::Key_F5));
    Refresh1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // An action that sits only in a pop-up menu does not react to its shortcut while the menu is
    // closed. Adding it to the frame as well makes F5 work whenever the focus is in the frame or
    // one of its children.
    addAction(Refresh1);
    AutoResfreshPop1->addSeparator()->setObjectName(QStringLiteral("N4"));
    for (const ReportRowAction &a : std::as_const(d_.rowActions)) {
        QAction *entry = AutoResfreshPop1->addAction(a.caption);
        entry->setObjectName(a.objectName);
        // The function is copied into the lambda, which therefore does not depend on the loop's
        // reference. The row is looked up when the entry is triggered, not when the menu is built,
        // and without a selected ordinary row nothing runs.
        connect(entry, &QAction::triggered, this, [this, run = a.run] {
            const int row = selectedRow();
            if (row >= 0 && !isTotalRow(row))
                run(*this, rowKeys(row));
        });
    }
    if (!d_.rowActions.isEmpty())
        AutoResfreshPop1->addSeparator()->setObjectName(QStringLiteral("N1"));
    if (d_.operatorMenu) {
        // These entries call the same slots as the hidden buttons, so the export right and the
        // checks on the row hold for both ways in.
        N9 = AutoResfreshPop1->addAction(d_.detailCaption);
        N9->setObjectName(QStringLiteral("N9"));
        N9->setVisible(d_.detailVisible);
        AutoResfreshPop1->addSeparator();
        Excel1 = AutoResfreshPop1->addAction(QStringLiteral("导出Excel"));
        Excel1->setObjectName(QStringLiteral("Excel1"));
        AutoResfreshPop1->addSeparator();
        connect(N9, &QAction::triggered, this, &ReportFrame::SpeedButton1Click);
        connect(Excel1, &QAction::triggered, this, &ReportFrame::SpeedButton2Click);
        connect(SpdOperator, &QToolButton::clicked, this, [this] { PopupMenuBelow(SpdOperator, AutoResfreshPop1); });
    }
    N5 = AutoResfreshPop1->addAction(QStringLiteral("表格列配置"));
    N5->setObjectName(d_.operatorMenu ? QStringLiteral("N7") : QStringLiteral("N5"));

    connect(SpeedButton1, &QToolButton::clicked, this, &ReportFrame::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &ReportFrame::SpeedButton2Click);
    connect(SpBtClose, &QToolButton::clicked, this, &ReportFrame::CloseWindow);
    connect(Refresh1, &QAction::triggered, this, &ReportFrame::Refresh1Click);
    connect(N5, &QAction::triggered, this, &ReportFrame::N5Click);
    connect(ListView1, &QTableView::customContextMenuRequested, this,
            [this](const QPoint &pos) { AutoResfreshPop1->popup(ListView1->viewport()->mapToGlobal(pos)); });
    connect(ListView1->horizontalHeader(), &QHeaderView::sectionClicked, this, &ReportFrame::ListView1ColumnClick);
    // When the selection becomes empty, CurrentRow keeps its last value, so the status bar goes on
    // showing that row until a load or a new selection changes it.
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const int row = selectedRow();
        if (row >= 0)
            CurrentRow = row + 1;
        updateRowPanel();
    });
    connect(ListView1, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        // A double click does what the first button does, where the window shows it.
        if (index.isValid() && d_.detailVisible)
            SpeedButton1Click();
    });
}

// Builds the tree once, from a single call of d_.tree(), so entries added later do not appear in
// an open window. Each item carries its condition fragment under Qt::UserRole, where the click
// handler and 查询 read it; the root carries an empty one.
void ReportFrame::buildTree()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("TabSheet1"));
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    TreeView1 = new QTreeView(sheet);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(TreeView1);
    PageControl1->addTab(sheet, d_.treeCaption);
    // FormCreate: the root "全部" and a node per entry, the whole tree expanded.
    auto *model = new QStandardItemModel(TreeView1);
    auto *all = new QStandardItem(QStringLiteral("全部"));
    all->setData(QString(), Qt::UserRole);
    for (const ReportTreeNode &n : d_.tree()) {
        auto *node = new QStandardItem(n.text);
        node->setData(n.fragment, Qt::UserRole);
        all->appendRow(node);
    }
    model->appendRow(all);
    TreeView1->setModel(model);
    TreeView1->expandAll();
    connect(TreeView1, &QTreeView::clicked, this, &ReportFrame::TreeView1Click);
}

// Fills the left end of the bar. buildForm() calls it before adding the stretch, which pushes the
// buttons that follow to the right.
void ReportFrame::buildPeriodBar(QHBoxLayout *bar)
{
    auto *caption = new QLabel(d_.periodCaption, this);
    caption->setObjectName(QStringLiteral("Label1"));
    DateFrom1 = ConditionDate(this, "DateTimePicker1");
    DateTo1 = ConditionDate(this, "DateTimePicker2");
    SpeedButton5 = TextToolButton(QStringLiteral("SpeedButton5"), QStringLiteral("查询"), this);
    SpeedButton5->setFixedSize(60, 24);
    bar->addWidget(caption);
    bar->addWidget(DateFrom1);
    bar->addWidget(new QLabel(QStringLiteral("至"), this));
    bar->addWidget(DateTo1);
    bar->addWidget(SpeedButton5);
    // 查询: from the node selected, or for all without one.
    connect(SpeedButton5, &QToolButton::clicked, this, [this] {
        // Cleared first, so that a fragment left from an earlier click is not used again when no
        // node is current.
        treeWhere_.clear();
        if (TreeView1 && TreeView1->currentIndex().isValid())
            treeWhere_ = TreeView1->currentIndex().data(Qt::UserRole).toString();
        Query();
    });
}

// Loads at once on a click, without waiting for 查询. The node is taken from the view's current
// index, which the click has already moved.
void ReportFrame::TreeView1Click()
{
    if (!TreeView1 || !TreeView1->currentIndex().isValid())
        return;
    treeWhere_ = TreeView1->currentIndex().data(Qt::UserRole).toString();
    Query();
}

// ------------------------------------------------------------------------ columns and rows

bool ReportFrame::columnsEveryLoad() const
{
    // A grouping forces this because the grid name changes with the choice: columns kept from the
    // last load could belong to another grid.
    return !d_.grouping.isEmpty() || d_.columnsAtEveryLoad;
}

int ReportFrame::reportCode() const
{
    // Each grouping is a report code of its own, counted up from the base: with code 40 and the
    // third choice (index 2) the request asks for 42.
    return d_.code + (d_.grouping.isEmpty() ? 0 : groupingIndex());
}

QString ReportFrame::gridName() const
{
    // N5Click() uses this name too, so 表格列配置 edits the layout of the grouping chosen at that
    // moment.
    return d_.grouping.isEmpty() ? d_.gridName : d_.gridName + QString::number(groupingIndex());
}

// Reads the column layout and hands it to the model and the view. The rows are not touched, so a
// caller that changes the columns of a filled list has to load the rows again, as N5Click() does.
void ReportFrame::LoadListColumns()
{
    // The qualified name is needed: inside the class the plain name finds this method, which takes
    // no arguments. The key fields go along as one text, for example "id,kind".
    const ListColumns loaded = xh::client::LoadListColumns(gridName(), d_.keyFields.join(QLatin1Char(',')));
    ColumnSlots = loaded.columns;
    FieldList = loaded.fieldList;
    // The sort is kept by column, and the same position may hold another field in the new layout.
    sorted_->clearSort();
    model_->setColumns(ColumnSlots);
    ApplyListColumns(ListView1, ColumnSlots);
    CurrentRow = 0;
}

// Reads the rows with the conditions held in DateFrom, DateTo, ReportWhere and ReportWhere2, which
// the callers set beforehand, and replaces the whole list. An unset rows means the load failed, an
// empty list that the report has no rows; both leave the list empty, but only a failure can bring
// a message.
void ReportFrame::LoadReportRows()
{
    std::optional<QList<ReportRow>> rows;
    {
        // The inner block ends the hint's life before the list is filled.
        const BusyHint hint(QStringLiteral("正在加载数据，请稍候......"));
        // This comes before the request because ColumnSlots and FieldList are used below, to read
        // a view and to turn the data into cells.
        if (columnsEveryLoad())
            LoadListColumns();
        ReportRequestTexts r;
        r.family = d_.family;
        r.code = reportCode();
        r.dateFrom = DateFrom;
        r.dateTo = DateTo;
        // Under conditionSecond the one condition moves over to where2, and ReportWhere2 is not
        // sent at all.
        r.where1 = d_.conditionSecond ? QString() : ReportWhere;
        r.where2 = d_.conditionSecond ? ReportWhere : ReportWhere2;
        r.timePoint = d_.groupingInTimePoint ? groupingIndex() : timePointIndex();
        xh::DataSet data;
        bool answered = false;
        if (d_.view.isEmpty()) {
            answered = RunCall(QStringLiteral("读取报表失败！"), [&](auto &proxy) { data = proxy.RE_AllReport(ReportRequest(r)); });
        } else {
            // A report over a view: all its rows under the condition, the keys and the fields.
            std::optional<FetchFailure> failure;
            // Only ReportWhere reaches a view. The period, condition 2, the report code and
            // element 6 play no part here, so such a report has to carry its dates inside the
            // condition.
            std::optional<xh::DataSet> read = FetchDataSet(0, d_.view, FieldList, d_.viewOrder, 1, ReportWhere, &failure);
            if (read)
                data = std::move(*read), answered = true;
            else if (failure)
                failure->report(QStringLiteral("读取报表失败！"));
        }
        if (answered) {
            QString fault;
            // This has to be read before data is moved into ReportRowsOf() below. It joins the
            // figure columns withheld from the operator with those the answer itself names as
            // hidden.
            const QStringList hidden = HiddenFigureFields(d_.figureColumns) + data.hiddenColumns();
            // Needs ColumnSlots to match the columns on show, since the cells are made for them.
            // Without a result, fault holds the reason that is passed on to reportFailure().
            rows = ReportRowsOf(std::move(data), ColumnSlots, d_.keyFields, d_.totalRow, d_.totalKey, &fault, d_.unsummedFields,
                                ReportColumnPlaces(ColumnSlots, d_.amountFields), hidden);
            if (!rows)
                reportFailure(QStringLiteral("读取报表失败！"), ErrorCode::Malformed, fault);
        }
    }
    // A report that failed shows nothing: rows read in part with their sums would pass for
    // the whole report.
    ListView1->setUpdatesEnabled(false);
    // New rows start in the order the report gave them, whatever header was clicked before.
    sorted_->clearSort();
    model_->setRows(rows ? std::move(*rows) : QList<ReportRow>{});
    // Columns are checked as well, because selectRow() does nothing without them and CurrentRow
    // would keep its old value.
    if (model_->rowCount() > 0 && model_->columnCount() > 0) {
        selectRow(0);
    } else {
        ListView1->selectionModel()->clearSelection();
        CurrentRow = 0;
    }
    ListView1->setUpdatesEnabled(true);
    // This counts the model's rows, and a total row is one of them: 12 records and their total
    // show 13.
    StatusBar1->setPanelText(0, QStringLiteral("总记录：%1").arg(model_->rowCount()));
    updateRowPanel();
    // Sent after a failed load too, so a receiver cannot take it as a sign that there are rows.
    emit rowsLoaded();
}

void ReportFrame::updateRowPanel()
{
    StatusBar1->setPanelText(1, QStringLiteral("当前行：%1").arg(CurrentRow));
}

int ReportFrame::rowCount() const
{
    return sorted_->rowCount();
}

// Gives the shown row, or -1 when nothing is selected; callers test for that before they ask for
// keys.
int ReportFrame::selectedRow() const
{
    const QModelIndexList rows = ListView1->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Takes a shown row and ignores one out of range. CurrentRow is set here and not left to the
// selection signal, because selecting a row that is already selected sends none.
void ReportFrame::selectRow(int shownRow)
{
    if (shownRow < 0 || shownRow >= sorted_->rowCount() || sorted_->columnCount() == 0)
        return;
    ListView1->selectRow(shownRow);
    ListView1->scrollTo(sorted_->index(shownRow, 0));
    CurrentRow = shownRow + 1;
    updateRowPanel();
}

// An invalid row gives an empty list, not a list of empty keys, so code that indexes the keys has
// to be sure of the row first.
QStringList ReportFrame::rowKeys(int shownRow) const
{
    const int r = sorted_->sourceRowOf(shownRow);
    return r < 0 ? QStringList() : model_->row(r).keys;
}

// Answers false for a row that does not exist, so this test alone is not enough: the callers check
// for a row below 0 as well.
bool ReportFrame::isTotalRow(int shownRow) const
{
    const int r = sorted_->sourceRowOf(shownRow);
    return r >= 0 && model_->row(r).total;
}

QStringList ReportFrame::rowTexts(int shownRow) const
{
    const int r = sorted_->sourceRowOf(shownRow);
    return r < 0 ? QStringList() : model_->row(r).cells;
}

void ReportFrame::ListView1ColumnClick(int column)
{
    if (column < 0 || column >= model_->columnCount())
        return;
    const int selected = selectedRow();
    // The selected record is remembered by its source row, which sorting leaves alone, and found
    // again afterwards. If source row 4 moves from shown row 0 to shown row 7, row 7 is selected
    // and the status bar says 8.
    const int keep = selected >= 0 ? sorted_->sourceRowOf(selected) : -1;
    sorted_->sortByHeader(column);
    if (keep >= 0)
        selectRow(sorted_->shownRowOf(keep));
}

// ------------------------------------------------------------------------ actions

void ReportFrame::FormShow()
{
    // The controls get their defaults before takeConditions() below reads them.
    setDefaults();
    if (!d_.loadOnShow) {
        // Nothing is read until 查询 or 刷新; 刷新 before the first 查询 reads today's rows
        // under the opening condition 2.
        DateFrom = DateTo = xh::localToday().toString(Qt::ISODate);
        ReportWhere.clear();
        ReportWhere2 = d_.openingWhere2;
        return;
    }
    takeConditions(false);
    LoadReportRows();
}

void ReportFrame::SpeedButton3Click()
{
    Query();
}

// Loads with a condition from the dialog. Cancelling or an empty condition leaves the list and its
// conditions as they were.
void ReportFrame::SpeedButton4Click()
{
    if (!d_.moreConditions)
        return;
    const std::optional<QString> condition = d_.moreConditions(this);
    if (!condition || condition->isEmpty())
        return;
    // This runs before the two assignments below, which overwrite the conditions it has taken, so
    // that of its results the period remains. For a dialog answer "a.id=5" the request then
    // carries " and a.id=5", and 刷新 repeats it until the next query.
    if (!takeConditions(false))
        return;
    ReportWhere = QStringLiteral(" and ") + *condition;
    ReportWhere2.clear();
    LoadReportRows();
}

// False means that the conditions were not accepted and the old rows are still shown. True says
// only that a load was made, not that it succeeded.
bool ReportFrame::Query()
{
    if (!takeConditions(true))
        return false;
    LoadReportRows();
    return true;
}

void ReportFrame::Refresh1Click()
{
    // The conditions are not taken again: changes in the condition controls since the last query
    // wait for 查询, and the previous condition is repeated.
    LoadReportRows();
}

void ReportFrame::N5Click()
{
    if (OpenGridConfig(gridName()) == 0)
        return;
    // Reports that keep their columns between loads need this call. The rows follow because their
    // cells were made for the old columns.
    LoadListColumns();
    LoadReportRows();
}

// A report with a bill function opens the bill, and its drill-down settings are then not used. The
// button, the double click and N9 all arrive here.
void ReportFrame::SpeedButton1Click()
{
    if (d_.bill)
        OpenReportBill();
    else
        OpenDrillDown();
}

void ReportFrame::SpeedButton2Click()
{
    // An empty exportRight means that no right is asked for.
    if (!d_.exportRight.isEmpty() && !HasRight(d_.exportRight)) {
        ShowInfo(RightToAddText(d_.exportPlace, QStringLiteral("导出")));
        return;
    }
    // Exports through sorted_, so the rows come out in the order the operator has sorted them.
    ExportList(*sorted_, ExportColumnsOf(ColumnSlots), d_.caption);
}

// A window of its own (drillOpen) goes before a report drill-down. For the latter both
// drillCondition and drillTarget must be set, and a row may still decline by giving no condition.
void ReportFrame::OpenDrillDown()
{
    const int row = selectedRow();
    if (row < 0 || isTotalRow(row))
        return;
    if (d_.drillOpen) {
        d_.drillOpen(*this, rowKeys(row));
        return;
    }
    if (!d_.drillCondition || !d_.drillTarget)
        return;
    const std::optional<QString> where = d_.drillCondition(*this, rowKeys(row));
    if (!where)
        return;
    // exec() returns only when the window is closed, so the drill-down can live on the stack. Its
    // descriptor is made afresh for each opening.
    ReportDrillDown drill(d_.drillTarget(), *where, this);
    drill.exec();
}

void ReportFrame::OpenReportBill()
{
    const int row = selectedRow();
    if (row < 0 || isTotalRow(row) || !d_.bill)
        return;
    const std::optional<ReportBill> bill = d_.bill(rowKeys(row));
    // An empty table or an id of 0 or less counts as no bill, and nothing opens.
    if (!bill || bill->table.isEmpty() || bill->id <= 0)
        return;
    ViewBillOrTell(bill->table, this, bill->id);
}

// ------------------------------------------------------------------------ showing and closing

void ReportFrame::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again, for example when a hidden window is shown once more; only the first
    // may set the defaults and load. The flag is set before FormShow(), so a show event during the
    // load cannot start a second one.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void ReportFrame::closeEvent(QCloseEvent *event)
{
    // A drill-down is a modal window and leaves the navigation tabs alone. The tab is found by the
    // caption, which must be the one it was opened with.
    if (!d_.drillDown)
        SelectOrCloseNavTab(0, d_.caption);
    QWidget::closeEvent(event);
}

void ReportFrame::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the frame by the same way as 退出; the key is not passed on.
    if (event->key() == Qt::Key_Escape) {
        CloseWindow();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Closes whatever holds the frame: the MDI subwindow, the dialog around it, or the frame itself. A
// frame that is a window of its own may have a dialog as its owner, and the isWindow() test keeps
// it from rejecting that one.
void ReportFrame::CloseWindow()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else if (auto *dialog = isWindow() ? nullptr : qobject_cast<QDialog *>(parentWidget()))
        dialog->reject();
    else
        close();
}

ReportDrillDown::ReportDrillDown(ReportDescriptor descriptor, const QString &where, QWidget *owner) : QDialog(owner)
{
    // Set before the frame is made, because the frame's constructor decides from it which controls
    // to build.
    descriptor.drillDown = true;
    // Copied out now, since the descriptor is moved into the frame below and must not be read
    // after that.
    const bool maximized = descriptor.maximized;
    setObjectName(descriptor.objectName);
    setWindowTitle(descriptor.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Frame = new ReportFrame(std::move(descriptor), this);
    // The frame reads its rows at its first show, so a condition set here, after construction, is
    // still in time.
    Frame->ReportWhere = where;
    layout->addWidget(Frame);
    setMinimumSize(ReportMinimumSize);
    if (maximized) {
        setWindowState(Qt::WindowMaximized);
    } else {
        resize(ReportMinimumSize);
        CenterOnScreen(this);
    }
}

} // namespace xh::client
