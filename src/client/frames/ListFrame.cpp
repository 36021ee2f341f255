// The list frame: its controls, loading, the status panels, showing and closing, the pop-up
// and what stands around the list (paging, the search line and the tree are in
// ListFrameNavigation.cpp).
// The rows it holds (ticks, batch actions, records read again, notices) are in
// ListFrameRows.cpp.
#include "client/frames/ListFrame.h"

#include "client/foundation/helpers/Rounding.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/frames/lists/GridTableView.h"

#include "common/localclock.h"
#include "common/money.h"

#include "client/frames/ListFrameSortModel.h"

#include "client/foundation/forms/Xt_myhint.h"
#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/PageWithCounts.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/ServerHelpers.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/frames/lists/ListExport.h"
#include "client/frames/lists/ListHeaderView.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/frames/lists/ListTotalsBar.h"
#include "client/frames/lists/PlainCellDelegate.h"
#include "client/frames/lists/Xt_gridconfig.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QDialog>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <utility>

namespace xh::client {

namespace {

// A first page asked for ahead older than this is read again at the first show: the window
// was made and then kept hidden, and what it shows is what there is when it is shown.
constexpr qint64 AheadFreshMs = 2000;

// A row keeps its own text colour (a stopped record's magenta, a stage's colour) when it
// is the selected row, and a cell its own colour (the bill kind's).
class ListRowDelegate : public PlainCellDelegate {
public:
    using PlainCellDelegate::PlainCellDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        PlainCellDelegate::initStyleOption(option, index);
        const QVariant fg = index.data(Qt::ForegroundRole);
        if (fg.canConvert<QBrush>())
            option->palette.setBrush(QPalette::HighlightedText, fg.value<QBrush>());
        const QVariant own = index.data(ListCellColourRole);
        if (own.canConvert<QColor>())
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
                option->palette.setColor(group, QPalette::Highlight, own.value<QColor>());
    }
};

QFrame *makePanel(QWidget *parent, const QString &name)
{
    auto *p = new QFrame(parent);
    p->setObjectName(name);
    return p;
}

} // namespace

ListSearchField LikeSearchField(const QString &caption, const QStringList &columns, bool grouped)
{
    return {caption, [columns, grouped](const QString &typed) {
                if (typed.isEmpty())
                    return QStringLiteral(" 1=1");
                return QLatin1Char(' ') + (grouped || columns.size() > 1 ? AnyLike(columns, typed) : Like(columns.value(0), typed));
            }};
}

ListSearchField ShowAllSearchField()
{
    return {QStringLiteral("显示全部"), {}};
}

ListFrame::ListFrame(ListFrameConfig config, QWidget *parent) : QWidget(parent), config_(std::move(config))
{
    if (config_.dialog)
        setWindowFlags(Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    if (!config_.paged)
        PagingMode = 0;
    model_ = new ListRowsModel(this);
    model_->setCheckable(config_.checkable);
    model_->setShownPlaces(config_.amountFields, AmountPlacesShown());
    sorted_ = new ListFrameSortModel(this);
    sorted_->setSortStyle(config_.sortStyle);
    sorted_->setSourceModel(model_);
    // FormCreate: the columns first, so that a first page asked for ahead is read on the
    // server while the form is built.
    const ListColumns cols = readListColumns();
    if (config_.readAhead && config_.paged && config_.loadOnShow) {
        firstPageAhead_ = SendCountedPageAhead(config_.view, cols.fieldList, config_.orderBy, 1,
                                               config_.showCondition + config_.aheadScope);
        firstPageAheadSentMs_ = xh::steadyNowMs(config_.clockMs);
    }
    buildForm();
    buildPopup();
    connectControls();
    if (config_.totalsRow) {
        TotalsBar = new ListTotalsBar(ListView1, model_, config_.totalsZeroFields);
        AddBelowList(TotalsBar, false);
    }

    const SignInState &s = signIn();
    setMinimumSize(config_.minimumSize);
    if (s.MainClientWidth > 0 && s.MainClientHeight > 0)
        resize(QSize(s.MainClientWidth, s.MainClientHeight).expandedTo(config_.minimumSize));
    else
        resize(config_.minimumSize);
    setWindowTitle(config_.caption);

    applyListColumns(cols);
    if (!config_.categoryTable.isEmpty())
        LoadTreeTable(1, TreeView1, config_.categoryTable, config_.categoryKey);
    else if (!config_.fixedTree.isEmpty())
        FillFixedTree();
    if (!config_.changeKind.isEmpty())
        connect(&ChangeNotices(), &ChangeNoticeHub::recordChanged, this,
                [this](const QString &kind, qint64 id, RecordChange change, const QObject *origin) {
                    if (origin != this && kind == config_.changeKind)
                        RecordChanged(id, change);
                });
}

ListFrame::~ListFrame()
{
    if (modalLoop_)
        modalLoop_->quit();
}

void ListFrame::buildForm()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    Panel1 = makePanel(this, QStringLiteral("Panel1"));
    auto *top = new QHBoxLayout(Panel1);
    top->setContentsMargins(6, 4, 6, 4);
    searchLayout_ = top;
    Label6 = new QLabel(QStringLiteral("字段名："), Panel1);
    Label6->setObjectName(QStringLiteral("Label6"));
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    ComboBox1->setMinimumWidth(130);
    for (const ListSearchField &f : config_.searchFields)
        ComboBox1->addItem(f.caption);
    ComboBox1->setMaxVisibleItems(qMax(1, ComboBox1->count()));
    ComboBox1->installEventFilter(this);
    Label7 = new QLabel(config_.searchLabel, Panel1);
    Label7->setObjectName(QStringLiteral("Label7"));
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(180);
    SpeedButton3 = TextToolButton(QStringLiteral("SpeedButton3"), QStringLiteral("查询"), Panel1);
    for (QWidget *w : std::initializer_list<QWidget *>{Label6, ComboBox1, Label7, Edit1, SpeedButton3})
        top->addWidget(w);
    // One search field needs no chooser; no field, no search line.
    const bool chooser = config_.searchFields.size() > 1;
    Label6->setVisible(chooser);
    ComboBox1->setVisible(chooser);
    for (QWidget *w : std::initializer_list<QWidget *>{Label7, Edit1, SpeedButton3})
        w->setVisible(!config_.searchFields.isEmpty());
    top->addStretch(1);
    Panel3 = makePanel(Panel1, QStringLiteral("Panel3"));
    auto *buttons = new QHBoxLayout(Panel3);
    buttons->setContentsMargins(0, 0, 0, 0);
    SpBtClose = TextToolButton(QStringLiteral("SpBtClose"), QStringLiteral("退出"), Panel3);
    buttons->addWidget(SpBtClose);
    top->addWidget(Panel3);
    root->addWidget(Panel1);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    PageControl1 = new QTabWidget(Splitter1);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto *tabLayout = new QVBoxLayout(TabSheet1);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    TreeView1 = new QTreeView(TabSheet1);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setItemDelegate(new PlainCellDelegate(TreeView1));
    {
        // The selection stays visible when the tree loses the focus.
        QPalette pal = TreeView1->palette();
        pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
        TreeView1->setPalette(pal);
    }
    tabLayout->addWidget(TreeView1);
    PageControl1->addTab(TabSheet1, config_.treeCaption);
    if (config_.categoryTable.isEmpty() && config_.fixedTree.isEmpty())
        PageControl1->hide();

    Panel2 = makePanel(Splitter1, QStringLiteral("Panel2"));
    auto *right = new QVBoxLayout(Panel2);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    ListView1 = new GridTableView(Panel2);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHorizontalHeader(new ListHeaderView(Qt::Horizontal, ListView1));
    ListView1->setModel(sorted_);
    ListView1->setItemDelegate(new ListRowDelegate(ListView1));
    ApplyListLook(ListView1);
    ListView1->setShowGrid(true);
    ListView1->setWordWrap(false);
    ListView1->setSortingEnabled(false);
    ListView1->setToolTip(QStringLiteral("单击右键操作"));
    ListView1->verticalHeader()->hide();
    ListView1->verticalHeader()->setDefaultSectionSize(ListView1->fontMetrics().height() + 6);
    ListView1->horizontalHeader()->setSectionsClickable(true);
    ListView1->horizontalHeader()->setHighlightSections(false);
    ListView1->horizontalHeader()->setStretchLastSection(false);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    ListView1->installEventFilter(this);
    right->addWidget(ListView1, 1);

    Panel4 = makePanel(Panel2, QStringLiteral("Panel4"));
    auto *bottom = new QHBoxLayout(Panel4);
    bottom->setContentsMargins(0, 0, 0, 0);
    QStringList panelTexts{QStringLiteral("总记录：")};
    if (config_.paged)
        panelTexts << QStringLiteral("总页数：") << QStringLiteral("当前页：");
    panelTexts << QStringLiteral("当前行：");
    if (config_.checkable)
        panelTexts << QStringLiteral("已勾选：");
    const int ownPanels = int(panelTexts.size());
    for (const ListTotalPanel &t : config_.totalPanels)
        panelTexts << t.caption + QLatin1Char('0');
    StatusBar1 = new PanelStatusBar(int(panelTexts.size()), Panel4);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    for (int i = 0; i < StatusBar1->panelCount(); ++i) {
        StatusBar1->panel(i)->setFixedWidth(i < ownPanels ? 105 : 170);
        StatusBar1->setPanelText(i, panelTexts[i]);
    }
    bottom->addWidget(StatusBar1, 1);
    Panel7 = makePanel(Panel4, QStringLiteral("Panel7"));
    auto *paging = new QHBoxLayout(Panel7);
    paging->setContentsMargins(0, 0, 4, 0);
    SpBtFirst = TextToolButton(QStringLiteral("SpBtFirst"), QStringLiteral("首页"), Panel7);
    SpBtPrior = TextToolButton(QStringLiteral("SpBtPrior"), QStringLiteral("上一页"), Panel7);
    SpBtNext = TextToolButton(QStringLiteral("SpBtNext"), QStringLiteral("下一页"), Panel7);
    SpBtLast = TextToolButton(QStringLiteral("SpBtLast"), QStringLiteral("尾页"), Panel7);
    SpBtAll = TextToolButton(QStringLiteral("SpBtAll"), QStringLiteral("全部"), Panel7);
    for (QToolButton *b : {SpBtFirst, SpBtPrior, SpBtNext, SpBtLast, SpBtAll}) {
        b->setEnabled(false);
        paging->addWidget(b);
    }
    Panel7->setVisible(config_.paged);
    bottom->addWidget(Panel7);
    right->addWidget(Panel4);

    Splitter1->addWidget(PageControl1);
    Splitter1->addWidget(Panel2);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({180, 820});
    root->addWidget(Splitter1, 1);
}

void ListFrame::buildPopup()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    RefreshAction = PopupMenu1->addAction(QStringLiteral("刷新"));
    RefreshAction->setShortcut(QKeySequence(Qt::Key_F5));
    RefreshAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(RefreshAction);
    TickAllAction = PopupMenu1->addAction(QStringLiteral("全选"));
    ClearTicksAction = PopupMenu1->addAction(QStringLiteral("全清"));
    InvertTicksAction = PopupMenu1->addAction(QStringLiteral("反选"));
    for (QAction *a : {TickAllAction, ClearTicksAction, InvertTicksAction})
        a->setVisible(config_.checkable);
    PopupMenu1->addSeparator();
    ownEntriesEnd_ = PopupMenu1->addSeparator();
    ExportAction = PopupMenu1->addAction(QStringLiteral("导出Excel"));
    PopupMenu1->addSeparator();
    GridConfigAction = PopupMenu1->addAction(QStringLiteral("表格列配置"));
    GridConfigAction->setVisible(!config_.gridName.isEmpty());
}

void ListFrame::connectControls()
{
    connect(SpBtClose, &QToolButton::clicked, this, &ListFrame::SpBtCloseClick);
    connect(SpBtFirst, &QToolButton::clicked, this, &ListFrame::SpBtFirstClick);
    connect(SpBtPrior, &QToolButton::clicked, this, &ListFrame::SpBtPriorClick);
    connect(SpBtNext, &QToolButton::clicked, this, &ListFrame::SpBtNextClick);
    connect(SpBtLast, &QToolButton::clicked, this, &ListFrame::SpBtLastClick);
    connect(SpBtAll, &QToolButton::clicked, this, &ListFrame::SpBtAllClick);
    connect(TreeView1, &QTreeView::clicked, this, &ListFrame::TreeView1Click);
    connect(ComboBox1, &QComboBox::activated, this, &ListFrame::ComboBox1Change);
    connect(SpeedButton3, &QToolButton::clicked, this, &ListFrame::SpeedButton3Click);
    connect(Edit1, &QLineEdit::returnPressed, this, &ListFrame::SpeedButton3Click);
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ListFrame::ListView1SelectItem);
    connect(ListView1->horizontalHeader(), &QHeaderView::sectionClicked, this, &ListFrame::ListView1ColumnClick);
    connect(ListView1, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            ListView1DblClick();
    });
    connect(ListView1, &QTableView::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(pos)); });
    connect(RefreshAction, &QAction::triggered, this, &ListFrame::RefreshClick);
    connect(TickAllAction, &QAction::triggered, this, &ListFrame::TickAllClick);
    connect(ClearTicksAction, &QAction::triggered, this, &ListFrame::ClearTicksClick);
    connect(InvertTicksAction, &QAction::triggered, this, &ListFrame::InvertTicksClick);
    connect(ExportAction, &QAction::triggered, this, &ListFrame::ExportClick);
    connect(GridConfigAction, &QAction::triggered, this, &ListFrame::GridConfigClick);
    // A tick changes the colour of its whole row and the panel "已勾选：".
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] {
        ListView1->viewport()->update();
        updateRowPanels();
    });
    connect(model_, &QAbstractItemModel::modelReset, this, &ListFrame::updateRowPanels);
    if (!config_.totalPanels.isEmpty()) {
        // The sums follow the rows shown: loaded, rewritten, added or taken out.
        connect(model_, &QAbstractItemModel::modelReset, this, &ListFrame::updateTotalPanels);
        connect(model_, &QAbstractItemModel::rowsInserted, this, &ListFrame::updateTotalPanels);
        connect(model_, &QAbstractItemModel::rowsRemoved, this, &ListFrame::updateTotalPanels);
        connect(model_, &QAbstractItemModel::dataChanged, this, &ListFrame::updateTotalPanels);
    }
}

int ListFrame::panelIndex(Panel p) const
{
    const int pageShift = config_.paged ? 2 : 0;
    switch (p) {
    case Panel::Records:
        return 0;
    case Panel::Pages:
        return config_.paged ? 1 : -1;
    case Panel::Page:
        return config_.paged ? 2 : -1;
    case Panel::Row:
        return 1 + pageShift;
    case Panel::Ticked:
        return config_.checkable ? 2 + pageShift : -1;
    case Panel::Totals:
        return 2 + pageShift + (config_.checkable ? 1 : 0);
    }
    return -1;
}

// ------------------------------------------------------------------------ columns and rows

void ListFrame::LoadListColumns()
{
    applyListColumns(readListColumns());
}

ListColumns ListFrame::readListColumns()
{
    ListColumns cols;
    if (config_.gridName.isEmpty()) {
        cols = ColumnsOfLayout(config_.fixedColumns, config_.ownFields);
    } else if (!config_.companionGrids.isEmpty()) {
        // The window's first columns: its other lists' layouts come in the same read.
        const std::optional<QHash<QString, ListColumnLayouts>> layouts =
            ReadOperatorColumnLayouts(QStringList{config_.gridName} + config_.companionGrids);
        std::optional<ListColumnLayouts> own;
        if (layouts) {
            own = layouts->value(config_.gridName);
            for (const QString &grid : std::as_const(config_.companionGrids))
                companionLayouts_.insert(grid, layouts->value(grid));
        }
        config_.companionGrids.clear();
        cols = ListColumnsOf(config_.gridName, own, config_.ownFields);
    } else {
        cols = xh::client::LoadListColumns(config_.gridName, config_.ownFields);
    }
    return cols;
}

void ListFrame::applyListColumns(const ListColumns &cols)
{
    ColumnSlots = cols.columns;
    ListFieldList = cols.fieldList;
    sorted_->clearSort();
    model_->clearRows();
    model_->setColumns(ColumnSlots);
    ApplyListColumns(ListView1, ColumnSlots);
}

void ListFrame::ChangeRowSource(const std::function<void(ListFrameConfig &)> &change)
{
    change(config_);
    LoadListColumns();
}

ListColumns ListFrame::CompanionColumns(const QString &gridName, const QString &ownFields)
{
    const auto it = companionLayouts_.constFind(gridName);
    if (it == companionLayouts_.cend())
        return xh::client::LoadListColumns(gridName, ownFields);
    const ListColumnLayouts own = *it;
    companionLayouts_.erase(it);
    return ListColumnsOf(gridName, own, ownFields);
}

void ListFrame::LoadListPage()
{
    const int mode = config_.paged ? PagingMode : 0;
    // A page of a paged list comes with its counts, in the same call.
    const bool counted = config_.paged && PagingMode == 1;
    std::optional<xh::DataSet> rows;
    std::optional<CountedPage> counts;
    std::optional<FetchFailure> failure;
    // A first page asked for ahead serves the first load when it is the same read and fresh.
    const std::unique_ptr<xh::transport::CallAhead> ahead = std::move(firstPageAhead_);
    {
        std::optional<BusyHint> hint;
        if (config_.busyHint)
            hint.emplace();
        if (counted) {
            const QJsonArray query{CountedPageQuery(config_.view, ListFieldList, config_.orderBy, CurrentPage, readCondition())};
            if (ahead && ahead->params() == query && xh::steadyNowMs(config_.clockMs) - firstPageAheadSentMs_ < AheadFreshMs)
                counts = TakeCountedPage(*ahead, &failure);
            else
                counts = FetchCountedPage(config_.view, ListFieldList, config_.orderBy, CurrentPage, readCondition(), &failure);
            if (counts)
                rows = std::move(counts->rows);
        } else {
            rows = FetchDataSet(mode, config_.view, ListFieldList, config_.orderBy, CurrentPage, readCondition(), &failure);
        }
    }
    if (rows) {
        // A load clears the ticks and the sort order.
        ListView1->setUpdatesEnabled(false);
        sorted_->clearSort();
        model_->setRows(std::move(*rows));
        if (sorted_->rowCount() > 0 && sorted_->columnCount() > 0) {
            selectRow(0);
        } else {
            ListView1->selectionModel()->clearSelection();
            CurrentRow = 0;
        }
        ListView1->setUpdatesEnabled(true);
    } else if (failure) {
        // The rows on screen stay; the operator learns why nothing new came.
        failure->report(QStringLiteral("读取数据失败！"));
    }
    if (counted) {
        PageCount = ShowPageCounts(*StatusBar1, counts, CurrentPage);
    } else {
        PageCount = 0;
        if (rows)
            UpdateCounts();
    }
    if (config_.paged && CurrentPage == 1)
        enableFirstPageButtons();
    updateRowPanels();
    if (rows && config_.printedRows)
        config_.printedRows->clear(); // the counters just read tell which rows were printed
    if (rows)
        emit rowsLoaded();
}

void ListFrame::UpdateCounts()
{
    if (config_.paged && PagingMode == 1) {
        PageCount = FetchPageInfo(2, config_.view, QStringLiteral("*"),
                                  config_.countOrderBy.isEmpty() ? config_.orderBy : config_.countOrderBy, CurrentPage,
                                  readCondition(), *StatusBar1);
        if (CurrentPage == 1) {
            enableFirstPageButtons();
        } else {
            SpBtNext->setEnabled(CurrentPage < PageCount);
            SpBtLast->setEnabled(CurrentPage < PageCount);
        }
    } else {
        // All rows are on screen: they are the records, on one page.
        const int records = model_->rowCount();
        StatusBar1->setPanelText(panelIndex(Panel::Records), QStringLiteral("总记录：") + QString::number(records));
        StatusBar1->setPanelText(panelIndex(Panel::Pages), QStringLiteral("总页数：") + QString::number(records > 0 ? 1 : 0));
        StatusBar1->setPanelText(panelIndex(Panel::Page), QStringLiteral("当前页：") + QString::number(records > 0 ? 1 : 0));
    }
    countsStale_ = false;
}

void ListFrame::countsChanged()
{
    if (batchDepth_ > 0)
        countsStale_ = true;
    else
        UpdateCounts();
}

void ListFrame::enableFirstPageButtons()
{
    const bool more = PageCount > 1;
    SpBtNext->setEnabled(more);
    SpBtLast->setEnabled(more);
    SpBtAll->setEnabled(more);
    SpBtFirst->setEnabled(false);
    SpBtPrior->setEnabled(false);
}

void ListFrame::updateRowPanels()
{
    StatusBar1->setPanelText(panelIndex(Panel::Row), QStringLiteral("当前行：%1").arg(CurrentRow));
    if (config_.checkable)
        StatusBar1->setPanelText(panelIndex(Panel::Ticked), QStringLiteral("已勾选：%1").arg(TickedCount()));
}

void ListFrame::updateTotalPanels()
{
    const int first = panelIndex(Panel::Totals);
    for (int i = 0; i < config_.totalPanels.size(); ++i) {
        const ListTotalPanel &t = config_.totalPanels[i];
        // Exact sums: the amounts as the server gave them, added in ten-thousandths.
        xh::Money sum;
        for (int r = 0; r < model_->rowCount(); ++r)
            sum += xh::Money::fromStored(model_->value(r, t.field)).value_or(xh::Money());
        StatusBar1->setPanelText(first + i, t.caption + sum.toString());
    }
}

QString ListFrame::ScopeCondition() const
{
    return {};
}

QString ListFrame::readCondition() const
{
    return ListCondition + ScopeCondition();
}

void ListFrame::ApplyListCondition(const QString &condition)
{
    ListCondition = condition;
    CurrentPage = 1;
    PagingMode = config_.paged ? 1 : 0;
    LoadListPage();
}

// ------------------------------------------------------------------------ showing and closing

void ListFrame::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        // Enter in a box of the top bar moves on, the boxes the window added too (查询范围, the
        // warehouse).
        for (QComboBox *box : Panel1->findChildren<QComboBox *>())
            box->installEventFilter(this);
        FormShow();
    }
}

void ListFrame::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (modalLoop_ && !event->spontaneous())
        modalLoop_->quit();
}

QString ListFrame::ShowCondition() const
{
    return config_.showCondition;
}

void ListFrame::FormShow()
{
    CurrentPage = 1;
    PagingMode = config_.paged ? 1 : 0;
    ListCondition = ShowCondition();
    // The remembered search field first: it is read while a first page asked for ahead is
    // still on its way.
    if (config_.rememberQueryField && ComboBox1->count() > 1) {
        const int index = RememberQueryField(0, config_.caption, 0);
        ComboBox1->setCurrentIndex(index >= 0 && index < ComboBox1->count() ? index : 0);
    }
    if (config_.loadOnShow)
        LoadListPage();
    Edit1->setFocus();
}

void ListFrame::closeEvent(QCloseEvent *event)
{
    if (config_.rememberQueryField && ComboBox1->count() > 1)
        RememberQueryField(1, config_.caption, ComboBox1->currentIndex());
    if (!config_.dialog)
        SelectOrCloseNavTab(0, config_.caption);
    QWidget::closeEvent(event);
}

void ListFrame::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        CloseWindow();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ListFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == ListView1 && key->key() == Qt::Key_Space && config_.checkable) {
            // Space ticks or unticks the selected row; without one it does nothing.
            const int row = selectedRow();
            if (row >= 0)
                setTicked(row, !isTicked(row));
            return true;
        }
        if (auto *box = qobject_cast<QComboBox *>(watched);
            box && box->parentWidget() == Panel1 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // On to the next box of the search line (字段名, then 条件).
            QWidget *next = Edit1;
            const int at = searchLayout_->indexOf(box);
            for (int i = at < 0 ? searchLayout_->count() : at + 1; i < searchLayout_->count() && next == Edit1; ++i) {
                QWidget *w = searchLayout_->itemAt(i)->widget();
                if (w && w->isVisibleTo(Panel1) && w->isEnabled() && (qobject_cast<QComboBox *>(w) || qobject_cast<QLineEdit *>(w)))
                    next = w;
            }
            next->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool ListFrame::ExecModal()
{
    Accepted = false;
    QEventLoop loop;
    modalLoop_ = &loop;
    QPointer<ListFrame> alive(this);
    // The loop lives on this stack: however this call ends, the frame must not keep it.
    const auto forgetLoop = qScopeGuard([&] {
        if (alive)
            modalLoop_ = nullptr;
    });
    setWindowModality(Qt::ApplicationModal);
    show();
    // Closed while it showed (during its first load): there is nothing to wait for.
    if (alive && isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (!alive)
        return false;
    setWindowModality(Qt::NonModal);
    return Accepted;
}

void ListFrame::accept()
{
    Accepted = true;
    CloseWindow();
}

void ListFrame::reject()
{
    CloseWindow();
}

void ListFrame::CloseWindow()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else if (auto *dialog = isWindow() ? nullptr : qobject_cast<QDialog *>(parentWidget()))
        dialog->reject(); // a list within a dialog of its own (选择单据, 账户余额查询)
    else
        close();
}

void ListFrame::SpBtCloseClick()
{
    CloseWindow();
}

// ------------------------------------------------------------------------ the list

void ListFrame::ListView1SelectItem()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    CurrentRow = row + (CurrentPage - 1) * signIn().PageSize + 1;
    updateRowPanels();
}

void ListFrame::ListView1ColumnClick(int column)
{
    if (column < 0 || column >= ColumnSlots.count())
        return;
    const int selected = selectedRow();
    const int keep = selected >= 0 ? sourceRow(selected) : -1;
    sorted_->sortByHeader(column);
    // The selected row stays selected wherever it moved; its number follows its place.
    if (keep >= 0) {
        selectRow(shownRow(keep));
        ListView1SelectItem();
    }
    updateRowPanels();
}

void ListFrame::ListView1DblClick() {}

// ------------------------------------------------------------------------ pop-up entries

void ListFrame::RefreshClick()
{
    LoadListPage();
}

void ListFrame::ExportClick()
{
    if (!config_.exportRight.isEmpty() && !HasRight(config_.exportRight)) {
        ShowInfo(config_.exportRefusal);
        return;
    }
    // The totals row goes after the rows, as the list shows it.
    ExportList(*sorted_, ExportColumnsOf(ListView1), config_.caption, TotalsBar ? TotalsBar->texts() : QStringList());
}

void ListFrame::GridConfigClick()
{
    if (config_.gridName.isEmpty())
        return;
    if (OpenGridConfig(config_.gridName) != 0) {
        LoadListColumns();
        LoadListPage();
    }
}

void ListFrame::NameBillListControls(const char *windowName)
{
    setObjectName(QString::fromLatin1(windowName));
    PageControl1->setObjectName(QStringLiteral("CategoryPages"));
    TabSheet1->setObjectName(QStringLiteral("CategoryPage"));
    Named(PopupMenu1, "AutoResfreshPop1");
    Named(RefreshAction, "Refresh1");
    Named(TickAllAction, "N1");
    Named(ClearTicksAction, "N2");
    Named(InvertTicksAction, "N3");
}

QToolButton *ListFrame::AddToolButton(const QString &name, const QString &caption)
{
    QToolButton *b = TextToolButton(name, caption, Panel3);
    auto *layout = static_cast<QHBoxLayout *>(Panel3->layout());
    layout->insertWidget(layout->indexOf(SpBtClose), b);
    return b;
}

ListFrame::PeriodBar ListFrame::AddPeriodBar(const QString &caption, const QList<QWidget *> &leading)
{
    const QDate today = xh::localToday();
    PeriodBar bar{new QDateEdit(QDate(today.year(), today.month(), 1), Panel1), new QDateEdit(today, Panel1), new QToolButton(Panel1)};
    bar.from->setObjectName(QStringLiteral("DateTimePicker1"));
    bar.to->setObjectName(QStringLiteral("DateTimePicker2"));
    for (QDateEdit *d : {bar.from, bar.to}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    bar.query->setObjectName(QStringLiteral("SpeedButton5"));
    bar.query->setText(QStringLiteral("查询"));
    if (auto *top = qobject_cast<QHBoxLayout *>(Panel1->layout())) {
        QList<QWidget *> widgets = leading;
        widgets << new QLabel(caption, Panel1) << bar.from << new QLabel(QStringLiteral("至"), Panel1) << bar.to << bar.query;
        int at = 0;
        for (QWidget *w : widgets)
            top->insertWidget(at++, w);
    }
    return bar;
}

QToolButton *ListFrame::AddSearchButton(const QString &name, const QString &caption)
{
    QToolButton *b = TextToolButton(name, caption, Panel1);
    searchLayout_->insertWidget(searchLayout_->indexOf(SpeedButton3) + 1, b);
    return b;
}

QAction *ListFrame::AddPopupEntry(const QString &name, const QString &caption)
{
    auto *a = new QAction(caption, PopupMenu1);
    a->setObjectName(name);
    PopupMenu1->insertAction(ownEntriesEnd_, a);
    return a;
}

void ListFrame::AddPopupSeparator()
{
    PopupMenu1->insertSeparator(ownEntriesEnd_);
}

// ------------------------------------------------------------------------ around the list

void ListFrame::makeListArea()
{
    if (listArea_)
        return;
    // The list moves into a row of its own (with what stands beside it), under which fixed
    // widgets follow; a splitter separates that area from the resizable widgets below.
    auto *panelLayout = static_cast<QVBoxLayout *>(Panel2->layout());
    const int at = panelLayout->indexOf(ListView1);
    panelLayout->removeWidget(ListView1);
    listSplitter_ = new QSplitter(Qt::Vertical, Panel2);
    listSplitter_->setObjectName(QStringLiteral("ListSplitter"));
    listSplitter_->setChildrenCollapsible(false);
    listArea_ = new QWidget(listSplitter_);
    auto *area = new QVBoxLayout(listArea_);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);
    listRow_ = new QHBoxLayout;
    listRow_->setContentsMargins(0, 0, 0, 0);
    listRow_->setSpacing(0);
    listRow_->addWidget(ListView1, 1);
    area->addLayout(listRow_, 1);
    listSplitter_->addWidget(listArea_);
    listSplitter_->setStretchFactor(0, 3);
    panelLayout->insertWidget(at, listSplitter_, 1);
}

void ListFrame::AddStatusLine(QWidget *widget)
{
    auto *panelLayout = static_cast<QVBoxLayout *>(Panel2->layout());
    panelLayout->insertWidget(panelLayout->indexOf(Panel4), widget);
}

void ListFrame::AddBesideList(QWidget *widget)
{
    makeListArea();
    listRow_->addWidget(widget);
}

void ListFrame::AddBelowList(QWidget *widget, bool resizable)
{
    makeListArea();
    if (resizable) {
        listSplitter_->addWidget(widget);
        listSplitter_->setStretchFactor(listSplitter_->count() - 1, 2);
    } else {
        static_cast<QVBoxLayout *>(listArea_->layout())->addWidget(widget);
    }
}

} // namespace xh::client
