// The list frame: its controls, the status panels and the pop-up it builds, and what stands
// around the list. Its columns, loading and counts are in ListFrameLoading.cpp; showing,
// closing and the pop-up's entries in ListFrameShowing.cpp; paging, the search line and the
// tree in ListFrameNavigation.cpp.
// The rows it holds (ticks, batch actions, records read again, notices) are in
// ListFrameRows.cpp.
#include "client/frames/ListFrame.h"

#include "client/frames/lists/PickerChoice.h"

#include "client/foundation/helpers/Rounding.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/frames/lists/GridTableView.h"

#include "common/localclock.h"

#include "client/frames/ListFrameSortModel.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/PageWithCounts.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/frames/lists/ListExport.h"
#include "client/frames/lists/ListHeaderView.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/frames/lists/ListTotalsBar.h"
#include "client/foundation/helpers/FigureBoxes.h"
#include "client/frames/lists/PlainCellDelegate.h"
#include "client/frames/lists/Xt_gridconfig.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <utility>

namespace xh::client {

namespace {

// A row keeps its own text colour (a stopped record's magenta, a stage's colour) when it
// is the selected row, and a cell its own colour (the bill kind's).
class ListRowDelegate : public PlainCellDelegate {
public:
    using PlainCellDelegate::PlainCellDelegate;

protected:
    // The base class fills the option first and the two colours are written over its palette
    // afterwards; the other way round, whatever the base sets could replace them.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        PlainCellDelegate::initStyleOption(option, index);
        // A selected cell is drawn with HighlightedText instead of the foreground colour, so the
        // row's brush is copied into that palette entry. A row without a foreground brush keeps
        // the normal selection text.
        const QVariant fg = index.data(Qt::ForegroundRole);
        if (fg.canConvert<QBrush>())
            option->palette.setBrush(QPalette::HighlightedText, fg.value<QBrush>());
        // A cell with its own colour gets it as the selection background, in a focused window and
        // in an unfocused one. The loop leaves the Disabled group as it was.
        const QVariant own = index.data(ListCellColourRole);
        if (own.canConvert<QColor>())
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
                option->palette.setColor(group, QPalette::Highlight, own.value<QColor>());
    }
};

// The panel belongs to its parent; the caller adds the layout and places the panel.
QFrame *makePanel(QWidget *parent, const QString &name)
{
    auto *p = new QFrame(parent);
    p->setObjectName(name);
    return p;
}

} // namespace

// Builds the field with a lambda that turns the typed text into a condition. The lambda copies
// columns and grouped because it outlives this call. One column with grouped false goes through
// Like; two or more columns, or grouped true, go through AnyLike.
ListSearchField LikeSearchField(const QString &caption, const QStringList &columns, bool grouped)
{
    return {caption, [columns, grouped](const QString &typed) {
                // Empty text gives a condition that is true for any row, so a search with nothing
                // typed still yields valid text. Both results begin with a blank, which lets them
                // follow other text directly.
                if (typed.isEmpty())
                    return QStringLiteral(" 1=1");
                return QLatin1Char(' ') + (grouped || columns.size() > 1 ? AnyLike(columns, typed) : Like(columns.value(0), typed));
            }};
}

// The second member is left empty where LikeSearchField puts its lambda, so this entry carries no
// way to build a condition from the typed text.
ListSearchField ShowAllSearchField()
{
    return {QStringLiteral("显示全部"), {}};
}

SearchFigure SearchedAmount(const QString &caption, bool signedAmount)
{
    const FigureRule amount = FigureRule::amount().inWords(FigureWords::Query);
    return {caption, signedAmount ? amount.signedFigures() : amount};
}

// config is moved into config_ before the body runs, so the body must read config_ only. The steps
// depend on their order: models, columns, the page asked for ahead, controls, connections, then
// the columns and the tree put into the finished form.
ListFrame::ListFrame(ListFrameConfig config, QWidget *parent) : QWidget(parent), config_(std::move(config))
{
    // Qt::Dialog makes the frame a window of its own even when it has a parent; without this the
    // frame is embedded in the parent. The call replaces all earlier flags, so the wanted
    // title-bar buttons are listed in full.
    if (config_.dialog)
        setWindowFlags(Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    if (!config_.paged)
        PagingMode = 0;
    model_ = new ListRowsModel(this);
    model_->setCheckable(config_.checkable);
    model_->setShownPlaces(config_.amountFields, AmountPlacesShown());
    // The view shows sorted_, while ticks and totals work on model_. After a sort, row 0 of the
    // view may be row 7 of model_, so a row number must be mapped before it is used on the other
    // side.
    sorted_ = new ListFrameSortModel(this);
    sorted_->setSortStyle(config_.sortStyle);
    sorted_->setSourceModel(model_);
    // FormCreate: the columns first, so that a first page asked for ahead is read on the
    // server while the form is built.
    const ListColumns cols = readListColumns();
    // The first page is asked for ahead only when all three settings hold. showCondition and
    // aheadScope are joined with nothing between them, so aheadScope has to bring its own blank
    // and conjunction.
    if (config_.readAhead && config_.paged && config_.loadOnShow) {
        firstPageAhead_ = SendCountedPageAhead(config_.view, cols.fieldList, config_.orderBy, 1,
                                               config_.showCondition + config_.aheadScope);
        firstPageAheadSentMs_ = xh::steadyNowMs(config_.clockMs);
    }
    // buildForm comes first because connectControls needs the view's selection model, which exists
    // once the view has its model. buildPopup comes before connectControls because the menu's
    // actions are connected there.
    buildForm();
    buildPopup();
    connectControls();
    // Filling ComboBox1 selected its first entry before any signal was connected, so the first
    // field is followed by an explicit call here.
    followSearchField();
    choice_ = new PickerChoice(Edit1, ListView1, this);
    // The totals bar reads model_, not the sorted order. It is added as a fixed widget, so it
    // stays directly under the list inside the list area and has no splitter handle.
    if (config_.totalsRow) {
        TotalsBar = new ListTotalsBar(ListView1, model_, config_.totalsZeroFields, config_.figureColumns);
        AddBelowList(TotalsBar, false);
    }

    // The window takes the size of the main window's client area but never less than the minimum,
    // side by side: a client area of 1000 x 500 with a minimum of 800 x 600 gives 1000 x 600. If
    // either stored side is 0 or less, the minimum is used.
    const SignInState &s = signIn();
    setMinimumSize(config_.minimumSize);
    if (s.MainClientWidth > 0 && s.MainClientHeight > 0)
        resize(QSize(s.MainClientWidth, s.MainClientHeight).expandedTo(config_.minimumSize));
    else
        resize(config_.minimumSize);
    setWindowTitle(config_.caption);

    // These are the same columns whose field list went into the request sent ahead, so the fields
    // of that page match the columns shown. Reading the columns a second time here could break
    // that match.
    applyListColumns(cols);
    // A category table wins over a fixed tree when both are configured. With neither, buildForm
    // has already hidden the tree's tab.
    if (!config_.categoryTable.isEmpty())
        LoadTreeTable(1, TreeView1, config_.categoryTable, config_.categoryKey);
    else if (!config_.fixedTree.isEmpty())
        FillFixedTree();
    // Notices are followed only when the list names a kind. A notice the frame sent itself is
    // skipped, and so is one of another kind. Passing this as the context ends the connection when
    // the frame is destroyed.
    if (!config_.changeKind.isEmpty())
        connect(&ChangeNotices(), &ChangeNoticeHub::recordChanged, this,
                [this](const QString &kind, qint64 id, RecordChange change, const QObject *origin) {
                    if (origin != this && kind == config_.changeKind)
                        RecordChanged(id, change);
                });
}

// Ending the loop lets the code waiting in it return instead of waiting on a window that is gone.
// That code goes on after the frame's destruction, so it must not touch the frame without checking
// that it still exists.
ListFrame::~ListFrame()
{
    if (modalLoop_)
        modalLoop_->quit();
}

// Creates and places the controls without connecting them. Other methods cast the layouts of
// Panel2, Panel3 and TabSheet1 without a check, so these must stay a vertical, a horizontal and a
// vertical box.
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
    // The drop-down is made long enough to show its entries without scrolling; with no search
    // fields the count is 0 and the limit stays at 1.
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
    // With a single field the chooser is hidden but still holds that field as entry 0, so code
    // that asks for the current index gets a valid one.
    Label6->setVisible(chooser);
    ComboBox1->setVisible(chooser);
    for (QWidget *w : std::initializer_list<QWidget *>{Label7, Edit1, SpeedButton3})
        w->setVisible(!config_.searchFields.isEmpty());
    // The stretch keeps the search controls on the left and Panel3 on the right. Buttons from
    // AddSearchButton go in before it, those from AddToolButton into Panel3.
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
    // The page is created without a parent because addTab below hands it to the tab widget.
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
    // Setting a header discards the view's earlier one, so this must come before the header
    // settings below and before connectControls connects to its signal.
    ListView1->setHorizontalHeader(new ListHeaderView(Qt::Horizontal, ListView1));
    ListView1->setModel(sorted_);
    ListView1->setItemDelegate(new ListRowDelegate(ListView1));
    ApplyListLook(ListView1);
    ListView1->setShowGrid(true);
    ListView1->setWordWrap(false);
    // The view's built-in sorting stays off because a click on a header is handled by
    // ListView1ColumnClick; with both on, one click would sort twice.
    ListView1->setSortingEnabled(false);
    ListView1->setToolTip(QStringLiteral("单击右键操作"));
    ListView1->verticalHeader()->hide();
    ListView1->verticalHeader()->setDefaultSectionSize(ListView1->fontMetrics().height() + 6);
    // A plain QHeaderView created by hand is not clickable, and without clickable sections
    // ListView1ColumnClick would not be called.
    ListView1->horizontalHeader()->setSectionsClickable(true);
    ListView1->horizontalHeader()->setHighlightSections(false);
    ListView1->horizontalHeader()->setStretchLastSection(false);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    ListView1->installEventFilter(this);
    right->addWidget(ListView1, 1);

    Panel4 = makePanel(Panel2, QStringLiteral("Panel4"));
    auto *bottom = new QHBoxLayout(Panel4);
    bottom->setContentsMargins(0, 0, 0, 0);
    // The order of these captions is the one panelIndex computes, so a panel added or moved here
    // must be changed there as well. A paged list with check marks has five panels of its own, and
    // its totals start at index 5.
    QStringList panelTexts{QStringLiteral("总记录：")};
    if (config_.paged)
        panelTexts << QStringLiteral("总页数：") << QStringLiteral("当前页：");
    panelTexts << QStringLiteral("当前行：");
    if (config_.checkable)
        panelTexts << QStringLiteral("已勾选：");
    // Counted before the totals are appended, so it marks where they begin; the loop below uses it
    // to give them the wider panels.
    const int ownPanels = int(panelTexts.size());
    // A total whose field is hidden from the user shows its caption alone, without even the
    // starting 0. The field names are compared without regard to case.
    const QStringList hiddenTotals = HiddenFigureFields(config_.figureColumns);
    for (const ListTotalPanel &t : config_.totalPanels)
        panelTexts << t.caption + (hiddenTotals.contains(t.field, Qt::CaseInsensitive) ? QString() : QStringLiteral("0"));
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
    // The buttons start disabled because no page has been read yet. They are created for an
    // unpaged list too, where only Panel7 is hidden, so the code that uses them needs no null
    // check.
    for (QToolButton *b : {SpBtFirst, SpBtPrior, SpBtNext, SpBtLast, SpBtAll}) {
        b->setEnabled(false);
        paging->addWidget(b);
    }
    Panel7->setVisible(config_.paged);
    bottom->addWidget(Panel7);
    right->addWidget(Panel4);

    // Adding both widgets explicitly fixes their order, on which the stretch indexes depend: 0 is
    // the tree, 1 the list. When the window grows, the list takes the extra width. The starting
    // sizes are shares, so the tree begins with about 18 percent.
    Splitter1->addWidget(PageControl1);
    Splitter1->addWidget(Panel2);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({180, 820});
    root->addWidget(Splitter1, 1);
}

// The two separators in a row mark the place for a window's own entries, which AddPopupEntry
// inserts before ownEntriesEnd_. While there are none, QMenu shows the two as one line.
void ListFrame::buildPopup()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    RefreshAction = PopupMenu1->addAction(QStringLiteral("刷新"));
    RefreshAction->setShortcut(QKeySequence(Qt::Key_F5));
    RefreshAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // An action that sits only in a closed menu would not react to its key, so the frame holds it
    // too. The shortcut context limits F5 to the frame that has the focus, so other open lists are
    // not refreshed with it.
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
    // activated comes only from the user's choice, currentIndexChanged also from a change made in
    // code. ComboBox1Change therefore runs for the user alone, while followSearchField runs on
    // either kind of change.
    connect(ComboBox1, &QComboBox::activated, this, &ListFrame::ComboBox1Change);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &ListFrame::followSearchField);
    connect(SpeedButton3, &QToolButton::clicked, this, &ListFrame::SpeedButton3Click);
    connect(Edit1, &QLineEdit::returnPressed, this, &ListFrame::SpeedButton3Click);
    // The selection model came with setModel in buildForm. Giving the view another model later
    // would replace it and silently lose this connection.
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ListFrame::ListView1SelectItem);
    connect(ListView1->horizontalHeader(), &QHeaderView::sectionClicked, this, &ListFrame::ListView1ColumnClick);
    connect(ListView1, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            ListView1DblClick();
    });
    // For a scroll area the position arrives in viewport coordinates; mapping it from the view
    // itself would shift the menu by the height of the header.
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

// Gives the position of a panel in StatusBar1, or -1 when this list does not have it. Paged with
// check marks: Records 0, Pages 1, Page 2, Row 3, Ticked 4, Totals 5. Unpaged without check marks:
// Records 0, Row 1, Totals 2.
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
    // This is the index of the first total; the others follow in the order of totalPanels. It is
    // returned even when no totals are configured, and then lies one past the last panel.
    case Panel::Totals:
        return 2 + pageShift + (config_.checkable ? 1 : 0);
    }
    return -1;
}

// The tree's tab gives up the name PageControl1 because a bill list uses that name for the tab of
// its lines; a lookup by name would otherwise find two. Only object names change, the members stay
// as they are.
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

// The button goes in just before SpBtClose, so 退出 stays last and the buttons stand in the order of
// the calls: A, then B, gives A, B, 退出.
QToolButton *ListFrame::AddToolButton(const QString &name, const QString &caption)
{
    QToolButton *b = TextToolButton(name, caption, Panel3);
    auto *layout = static_cast<QHBoxLayout *>(Panel3->layout());
    layout->insertWidget(layout->indexOf(SpBtClose), b);
    return b;
}

// The period runs from the first of the current month to today: on the 17th, from the 1st to the
// 17th. Today is read once, so both ends agree even at midnight. The query button is not connected
// here; that is left to whoever receives the bar.
ListFrame::PeriodBar ListFrame::makePeriod(QWidget *parent)
{
    const QDate today = xh::localToday();
    PeriodBar bar{new QDateEdit(QDate(today.year(), today.month(), 1), parent), new QDateEdit(today, parent), new QToolButton(parent)};
    bar.from->setObjectName(QStringLiteral("DateTimePicker1"));
    bar.to->setObjectName(QStringLiteral("DateTimePicker2"));
    for (QDateEdit *d : {bar.from, bar.to}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    bar.query->setObjectName(QStringLiteral("SpeedButton5"));
    bar.query->setText(QStringLiteral("查询"));
    return bar;
}

// The widgets are inserted from position 0, so they stand before the search field chooser, with
// leading in front of the caption. A second call would put its bar before the first one.
ListFrame::PeriodBar ListFrame::AddPeriodBar(const QString &caption, const QList<QWidget *> &leading)
{
    const PeriodBar bar = makePeriod(Panel1);
    if (auto *top = qobject_cast<QHBoxLayout *>(Panel1->layout())) {
        QList<QWidget *> widgets = leading;
        widgets << new QLabel(caption, Panel1) << bar.from << new QLabel(QStringLiteral("至"), Panel1) << bar.to << bar.query;
        int at = 0;
        for (QWidget *w : widgets)
            top->insertWidget(at++, w);
    }
    return bar;
}

ListFrame::PeriodBar ListFrame::AddTreePeriod(const QString &caption)
{
    // Above the tree, so that the top bar is the one every query window has: the caption, the
    // first day, 至 and the last day, 查询 under them.
    auto *panel = new QWidget(TabSheet1);
    panel->setObjectName(QStringLiteral("PanelPeriod"));
    const PeriodBar bar = makePeriod(panel);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->addWidget(new QLabel(caption, panel), 0, 0, 1, 2);
    grid->addWidget(bar.from, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("至"), panel), 2, 0);
    grid->addWidget(bar.to, 2, 1);
    grid->addWidget(bar.query, 3, 1, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    // The panel goes above the tree inside the tree's tab, so it is visible only where a tree is
    // configured; otherwise buildForm has hidden the whole tab widget.
    static_cast<QVBoxLayout *>(TabSheet1->layout())->insertWidget(0, panel);
    return bar;
}

// The button goes directly after SpeedButton3, so later buttons push earlier ones to the right: A,
// then B, gives 查询, B, A. It does not follow the visibility of the search line and shows even when
// there are no search fields.
QToolButton *ListFrame::AddSearchButton(const QString &name, const QString &caption)
{
    QToolButton *b = TextToolButton(name, caption, Panel1);
    searchLayout_->insertWidget(searchLayout_->indexOf(SpeedButton3) + 1, b);
    return b;
}

// Entries keep the order of the calls because each is inserted before the same separator. The menu
// owns the action, and the caller connects it.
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
    // The area is built on first need and only once; a second pass would wrap the list again and
    // lose what already stands around it.
    if (listArea_)
        return;
    // The list moves into a row of its own (with what stands beside it), under which fixed
    // widgets follow; a splitter separates that area from the resizable widgets below.
    auto *panelLayout = static_cast<QVBoxLayout *>(Panel2->layout());
    // The position is taken before the list is removed, so the splitter lands exactly where the
    // list was and a line added earlier by AddStatusLine stays below it.
    const int at = panelLayout->indexOf(ListView1);
    panelLayout->removeWidget(ListView1);
    listSplitter_ = new QSplitter(Qt::Vertical, Panel2);
    listSplitter_->setObjectName(QStringLiteral("ListSplitter"));
    // Without this the user could drag a handle until the list disappears.
    listSplitter_->setChildrenCollapsible(false);
    listArea_ = new QWidget(listSplitter_);
    auto *area = new QVBoxLayout(listArea_);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);
    listRow_ = new QHBoxLayout;
    listRow_->setContentsMargins(0, 0, 0, 0);
    listRow_->setSpacing(0);
    // removeWidget took the view out of its old layout without deleting it; placing it here gives
    // it its new parent. Its stretch of 1 lets it take the width that the widgets beside it leave.
    listRow_->addWidget(ListView1, 1);
    area->addLayout(listRow_, 1);
    listSplitter_->addWidget(listArea_);
    listSplitter_->setStretchFactor(0, 3);
    panelLayout->insertWidget(at, listSplitter_, 1);
}

// The widget goes straight above Panel4, outside the splitter, so its height is not dragged with
// the list. Several lines stand in the order they were added.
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

// A resizable widget becomes a splitter pane with a handle, weighted 2 against the list area's 3.
// A fixed one joins the list area itself, so it stays above the resizable panes whatever the order
// of the calls.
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
