/*
 * Shows one view of the server as a list in pages, with an optional category tree and a search by
 * field. Tree clicks, queries and the "show all" choice each make a condition and hand it to
 * ApplyListCondition, while the paging buttons change CurrentPage or PagingMode; both ways end in
 * LoadListPage, the one place that fetches rows. Rows sit in model_, and the table shows them
 * through sorted_, so a row number of the table must be mapped before model_ is asked. The
 * constructor loads columns and tree only; the first rows come with the first show.
 */
#include "PagedListFrame.h"

#include "PagedListSort.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/lists/ListExport.h"
#include "client/foundation/lists/ListRowsModel.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/ServerHelpers.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/foundation/lists/Xt_gridconfig.h"
#include "client/foundation/forms/Xt_myhint.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShowEvent>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace xh::client {

namespace {

// A stopped record keeps its magenta text when it is the selected row.
class ListRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // A selected row is painted with the HighlightedText colour, so the row's own brush has to be
    // copied there. Rows without a brush keep the normal text colour that buildForm sets for the
    // selection.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant fg = index.data(Qt::ForegroundRole);
        if (fg.canConvert<QBrush>())
            option->palette.setBrush(QPalette::HighlightedText, fg.value<QBrush>());
    }
};

QFrame *makePanel(QWidget *parent, const QString &name)
{
    auto *p = new QFrame(parent);
    p->setObjectName(name);
    return p;
}

} // namespace

// The models come before buildForm, which gives sorted_ to the table, and the columns after it, as
// they are applied to that table. The parameter is moved from at once, so the body must read
// config_.
PagedListFrame::PagedListFrame(PagedListConfig config, QWidget *parent) : QWidget(parent), config_(std::move(config))
{
    model_ = new ListRowsModel(this);
    model_->setCheckable(config_.checkable);
    sorted_ = new PagedListSortModel(this);
    // Rows are sorted only when sort() is called; otherwise a tick or a changed value could move a
    // row under the operator's hand.
    sorted_->setDynamicSortFilter(false);
    sorted_->setSourceModel(model_);
    buildForm();

    const SignInState &s = signIn();
    // Without a known client area of the main window the frame keeps its default size, bounded by
    // the configured minimum.
    if (s.MainClientWidth > 0 && s.MainClientHeight > 0)
        resize(s.MainClientWidth, s.MainClientHeight);
    setMinimumSize(config_.minimumSize);
    setWindowTitle(config_.caption);

    // FormCreate
    LoadListColumns();
    if (!config_.categoryTable.isEmpty())
        LoadTreeTable(1, TreeView1, config_.categoryTable, config_.categoryKey);
}

PagedListFrame::~PagedListFrame() = default;

// Makes the widgets, then the popup menu, then the connections. It expects config_, model_ and
// sorted_ to be set.
void PagedListFrame::buildForm()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    Panel1 = makePanel(this, QStringLiteral("Panel1"));
    auto *top = new QHBoxLayout(Panel1);
    top->setContentsMargins(6, 4, 6, 4);
    Label6 = new QLabel(QStringLiteral("字段名："), Panel1);
    Label6->setObjectName(QStringLiteral("Label6"));
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    ComboBox1->setMinimumWidth(130);
    for (const PagedListSearchField &f : config_.searchFields)
        ComboBox1->addItem(f.caption);
    // Opens the list at its full length without scrolling; the lower bound of 1 covers a frame
    // without search fields.
    ComboBox1->setMaxVisibleItems(qMax(1, ComboBox1->count()));
    ComboBox1->installEventFilter(this);
    Label7 = new QLabel(QStringLiteral("条件："), Panel1);
    Label7->setObjectName(QStringLiteral("Label7"));
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(180);
    SpeedButton3 = TextToolButton(QStringLiteral("SpeedButton3"), QStringLiteral("查询"), Panel1);
    SpeedButton4 = TextToolButton(QStringLiteral("SpeedButton4"), QStringLiteral("高级查询"), Panel1);
    SpeedButton4->setVisible(false);
    // With no search fields the box has the index -1, and QueryCondition then gives nothing. Such
    // a frame searches only if a subclass overrides QueryCondition.
    if (config_.searchFields.isEmpty()) {
        Label6->hide();
        ComboBox1->hide();
    }
    top->addWidget(Label6);
    top->addWidget(ComboBox1);
    top->addWidget(Label7);
    top->addWidget(Edit1);
    top->addWidget(SpeedButton3);
    top->addWidget(SpeedButton4);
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
    {
        // The selection stays visible when the tree loses the focus.
        QPalette pal = TreeView1->palette();
        pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
        TreeView1->setPalette(pal);
    }
    tabLayout->addWidget(TreeView1);
    PageControl1->addTab(TabSheet1, QStringLiteral("类别"));
    // Only hidden: the tree is made in any case, so its connections need no special case.
    if (config_.categoryTable.isEmpty())
        PageControl1->hide();

    Panel2 = makePanel(Splitter1, QStringLiteral("Panel2"));
    auto *right = new QVBoxLayout(Panel2);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    ListView1 = new QTableView(Panel2);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setModel(sorted_);
    ListView1->setItemDelegate(new ListRowDelegate(ListView1));
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setShowGrid(true);
    ListView1->setWordWrap(false);
    // The table's own sorting stays off because ListView1ColumnClick chooses the direction itself;
    // the header must still be clickable to report the column.
    ListView1->setSortingEnabled(false);
    ListView1->setToolTip(QStringLiteral("单击右键操作"));
    ListView1->verticalHeader()->hide();
    ListView1->verticalHeader()->setDefaultSectionSize(20);
    ListView1->horizontalHeader()->setSectionsClickable(true);
    ListView1->horizontalHeader()->setHighlightSections(false);
    ListView1->horizontalHeader()->setStretchLastSection(false);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    {
        // Selected rows look like ticked ones, with unchanged text colour, whether or not the
        // table has the focus.
        QPalette pal = ListView1->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            pal.setColor(group, QPalette::Highlight, ListTickedColour);
            pal.setColor(group, QPalette::HighlightedText, pal.color(group, QPalette::Text));
        }
        ListView1->setPalette(pal);
    }
    ListView1->installEventFilter(this);
    right->addWidget(ListView1, 1);

    Panel4 = makePanel(Panel2, QStringLiteral("Panel4"));
    auto *bottom = new QHBoxLayout(Panel4);
    bottom->setContentsMargins(0, 0, 0, 0);
    // The panel numbers are fixed: updateRowPanels writes the current row into 3 and the ticks
    // into 4, which exists only in a list with tick boxes.
    StatusBar1 = new PanelStatusBar(config_.checkable ? 5 : 4, Panel4);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    const QStringList panelTexts = {QStringLiteral("总记录："), QStringLiteral("总页数："), QStringLiteral("当前页："),
                                    QStringLiteral("当前行："), QStringLiteral("已勾选：")};
    for (int i = 0; i < StatusBar1->panelCount(); ++i) {
        StatusBar1->panel(i)->setFixedWidth(105);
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
    // Disabled until a load has told how many pages there are.
    for (QToolButton *b : {SpBtFirst, SpBtPrior, SpBtNext, SpBtLast, SpBtAll}) {
        b->setEnabled(false);
        paging->addWidget(b);
    }
    bottom->addWidget(Panel7);
    right->addWidget(Panel4);

    Splitter1->addWidget(PageControl1);
    Splitter1->addWidget(Panel2);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({180, 820});
    root->addWidget(Splitter1, 1);

    AutoResfreshPop1 = new QMenu(this);
    AutoResfreshPop1->setObjectName(QStringLiteral("AutoResfreshPop1"));
    RefreshAction = AutoResfreshPop1->addAction(QStringLiteral("刷新"));
    RefreshAction->setShortcut(QKeySequence(Qt::Key_F5));
    // F5 works while the focus is anywhere inside this frame, and the action must also be added to
    // the frame itself, not only to the menu, for that to hold.
    RefreshAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(RefreshAction);
    TickAllAction = AutoResfreshPop1->addAction(QStringLiteral("全选"));
    ClearTicksAction = AutoResfreshPop1->addAction(QStringLiteral("全清"));
    InvertTicksAction = AutoResfreshPop1->addAction(QStringLiteral("反选"));
    for (QAction *a : {TickAllAction, ClearTicksAction, InvertTicksAction})
        a->setVisible(config_.checkable);
    AutoResfreshPop1->addSeparator();
    // Marks the place before which AddPopupEntry inserts. While nothing stands between the two
    // separators, the menu draws them as one.
    ownEntriesEnd_ = AutoResfreshPop1->addSeparator();
    ExportAction = AutoResfreshPop1->addAction(QStringLiteral("导出Excel"));
    AutoResfreshPop1->addSeparator();
    GridConfigAction = AutoResfreshPop1->addAction(QStringLiteral("表格列配置"));

    connect(SpBtClose, &QToolButton::clicked, this, &PagedListFrame::SpBtCloseClick);
    connect(SpBtFirst, &QToolButton::clicked, this, &PagedListFrame::SpBtFirstClick);
    connect(SpBtPrior, &QToolButton::clicked, this, &PagedListFrame::SpBtPriorClick);
    connect(SpBtNext, &QToolButton::clicked, this, &PagedListFrame::SpBtNextClick);
    connect(SpBtLast, &QToolButton::clicked, this, &PagedListFrame::SpBtLastClick);
    connect(SpBtAll, &QToolButton::clicked, this, &PagedListFrame::SpBtAllClick);
    connect(TreeView1, &QTreeView::clicked, this, &PagedListFrame::TreeView1Click);
    // activated comes only from the operator's choice, so restoring the remembered field in
    // FormShow starts no query.
    connect(ComboBox1, &QComboBox::activated, this, &PagedListFrame::ComboBox1Change);
    connect(SpeedButton3, &QToolButton::clicked, this, &PagedListFrame::SpeedButton3Click);
    connect(Edit1, &QLineEdit::returnPressed, this, &PagedListFrame::SpeedButton3Click);
    // The selection model exists only since setModel above. Giving the table another model later
    // would create a new one and leave this connection behind.
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &PagedListFrame::ListView1SelectItem);
    connect(ListView1->horizontalHeader(), &QHeaderView::sectionClicked, this, &PagedListFrame::ListView1ColumnClick);
    connect(ListView1, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            ListView1DblClick();
    });
    connect(ListView1, &QTableView::customContextMenuRequested, this,
            [this](const QPoint &pos) { AutoResfreshPop1->popup(ListView1->viewport()->mapToGlobal(pos)); });
    connect(RefreshAction, &QAction::triggered, this, &PagedListFrame::RefreshClick);
    connect(TickAllAction, &QAction::triggered, this, &PagedListFrame::TickAllClick);
    connect(ClearTicksAction, &QAction::triggered, this, &PagedListFrame::ClearTicksClick);
    connect(InvertTicksAction, &QAction::triggered, this, &PagedListFrame::InvertTicksClick);
    connect(ExportAction, &QAction::triggered, this, &PagedListFrame::ExportClick);
    connect(GridConfigAction, &QAction::triggered, this, &PagedListFrame::GridConfigClick);
    // A tick changes the colour of its whole row and the panel "已勾选：".
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] {
        ListView1->viewport()->update();
        updateRowPanels();
    });
    // A load replaces the rows and their ticks, so the panels are written again after a reset.
    connect(model_, &QAbstractItemModel::modelReset, this, &PagedListFrame::updateRowPanels);
}

// Counts ticks among the loaded rows, which in paged mode means the current page.
int PagedListFrame::TickedCount() const
{
    return int(model_->checkedRows().size());
}

QAbstractItemModel *PagedListFrame::shownModel() const
{
    return sorted_;
}

// Turns a table row into a row of model_. After a sort the two differ, and a row out of range
// gives -1.
int PagedListFrame::sourceRow(int shownRow) const
{
    return sorted_->mapToSource(sorted_->index(shownRow, 0)).row();
}

// The way back, for a caller that knows the row in model_; -1 when there is no such row.
int PagedListFrame::shownRow(int sourceRow) const
{
    const QModelIndex index = model_->index(sourceRow, 0);
    return index.isValid() ? sorted_->mapFromSource(index).row() : -1;
}

// The row as the table shows it, -1 without a selection.
int PagedListFrame::selectedRow() const
{
    const QModelIndexList rows = ListView1->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Takes a shown row. One that does not exist clears the selection, as does a list without columns,
// where no index can be made.
void PagedListFrame::selectRow(int row)
{
    if (row < 0 || row >= sorted_->rowCount() || sorted_->columnCount() == 0) {
        ListView1->selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = sorted_->index(row, 0);
    ListView1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ListView1->scrollTo(index);
}

// Takes a shown row, as the next four methods do. A key that is not a number reads as 0.
qint64 PagedListFrame::keyAt(int row) const
{
    return model_->value(sourceRow(row), config_.keyField).toLongLong();
}

QString PagedListFrame::codeAt(int row) const
{
    return model_->text(sourceRow(row), config_.codeField);
}

QString PagedListFrame::fieldText(int row, const QString &field) const
{
    return model_->text(sourceRow(row), field);
}

bool PagedListFrame::isTicked(int row) const
{
    return model_->isChecked(sourceRow(row));
}

void PagedListFrame::setTicked(int row, bool ticked)
{
    model_->setChecked(sourceRow(row), ticked);
}

// Sorting is dropped and the rows are cleared before the columns change, since the sorted column
// may not exist in the new set. The list is empty afterwards, so a caller that wants rows must
// call LoadListPage.
void PagedListFrame::LoadListColumns()
{
    const ListColumns cols = xh::client::LoadListColumns(config_.gridName, config_.ownFields);
    ColumnSlots = cols.columns;
    ListFieldList = cols.fieldList;
    sorted_->sort(-1);
    SortColumn = -1;
    model_->clearRows();
    model_->setColumns(ColumnSlots);
    ApplyListColumns(ListView1, ColumnSlots);
}

// Fetches the rows for the current PagingMode, CurrentPage and ListCondition, then the page count,
// then sets the buttons and panels. Callers set those three members first.
void PagedListFrame::LoadListPage()
{
    std::optional<BusyHint> hint;
    // The optional keeps the hint on screen until this method returns, so it also covers the page
    // count request.
    if (config_.busyHint)
        hint.emplace();
    ListView1->setUpdatesEnabled(false);
    // When the fetch fails, the old rows stay with their ticks and sort order.
    if (std::optional<xh::DataSet> rows = FetchDataSet(PagingMode, config_.view, ListFieldList, config_.orderBy, CurrentPage, ListCondition)) {
        // A load clears the ticks and the sort order.
        sorted_->sort(-1);
        SortColumn = -1;
        model_->setRows(std::move(*rows));
        if (sorted_->rowCount() > 0 && sorted_->columnCount() > 0) {
            // Selecting the row also sets CurrentRow, by way of ListView1SelectItem.
            selectRow(0);
        } else {
            ListView1->selectionModel()->clearSelection();
            CurrentRow = 0;
        }
    }
    ListView1->setUpdatesEnabled(true);
    // Mode 1 is paged. In the other mode everything is one list, and a PageCount of 0 makes
    // enableFirstPageButtons switch all five buttons off.
    if (PagingMode == 1)
        PageCount = FetchPageInfo(2, config_.view, QStringLiteral("*"), config_.orderBy, CurrentPage, ListCondition, *StatusBar1);
    else
        PageCount = 0;
    // On later pages the buttons are left as the click handlers set them.
    if (CurrentPage == 1)
        enableFirstPageButtons();
    updateRowPanels();
}

// Going back is impossible from page 1, and the other three buttons make sense only with a second
// page.
void PagedListFrame::enableFirstPageButtons()
{
    const bool more = PageCount > 1;
    SpBtNext->setEnabled(more);
    SpBtLast->setEnabled(more);
    SpBtAll->setEnabled(more);
    SpBtFirst->setEnabled(false);
    SpBtPrior->setEnabled(false);
}

void PagedListFrame::updateRowPanels()
{
    StatusBar1->setPanelText(3, QStringLiteral("当前行：%1").arg(CurrentRow));
    if (config_.checkable)
        StatusBar1->setPanelText(4, QStringLiteral("已勾选：%1").arg(TickedCount()));
}

// A new condition starts at page 1, as the old page number may lie beyond the new result. It also
// ends the "all rows" mode.
void PagedListFrame::ApplyListCondition(const QString &condition)
{
    ListCondition = condition;
    CurrentPage = 1;
    PagingMode = 1;
    LoadListPage();
}

// The flag is set before FormShow, so a show event arriving during the load does not start it
// twice. Hiding and showing the frame again keeps its rows.
void PagedListFrame::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void PagedListFrame::FormShow()
{
    // Assigns the condition directly, since ApplyListCondition would start the same load.
    CurrentPage = 1;
    PagingMode = 1;
    ListCondition = config_.showCondition;
    LoadListPage();
    if (config_.rememberQueryField && ComboBox1->count() > 0) {
        // The stored index may come from a longer list of fields; one outside the present list
        // falls back to the first field.
        const int index = RememberQueryField(0, config_.caption, 0);
        ComboBox1->setCurrentIndex(index >= 0 && index < ComboBox1->count() ? index : 0);
    }
    Edit1->setFocus();
}

// Stores the search field under the caption, the same key FormShow reads, so a changed caption
// loses the remembered choice.
void PagedListFrame::closeEvent(QCloseEvent *event)
{
    if (config_.rememberQueryField && ComboBox1->count() > 0)
        RememberQueryField(1, config_.caption, ComboBox1->currentIndex());
    SelectOrCloseNavTab(0, config_.caption);
    QWidget::closeEvent(event);
}

// Escape ends here and is not passed on, so the parent widget does not act on it too.
void PagedListFrame::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool PagedListFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == ListView1 && key->key() == Qt::Key_Space && config_.checkable) {
            // Space ticks or unticks the selected row; without one it does nothing.
            const int row = selectedRow();
            if (row >= 0)
                setTicked(row, !isTicked(row));
            // Swallows the key even without a selected row, so that the table does not apply its
            // own meaning of Space.
            return true;
        }
        // Enter in the field box moves on to the keyword and goes no further.
        if (watched == ComboBox1 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            Edit1->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PagedListFrame::SpBtCloseClick()
{
    close();
}

// The reload of page 1 sets the buttons again from the fresh page count.
void PagedListFrame::SpBtFirstClick()
{
    CurrentPage = 1;
    PagingMode = 1;
    SpBtFirst->setEnabled(false);
    SpBtPrior->setEnabled(false);
    if (1 < PageCount) {
        SpBtNext->setEnabled(true);
        SpBtLast->setEnabled(true);
    }
    LoadListPage();
}

// From page 3 of 5 this loads page 2 and leaves both directions open; reaching page 1 closes the
// way back. A step below 1 is undone without a load.
void PagedListFrame::SpBtPriorClick()
{
    PagingMode = 1;
    --CurrentPage;
    if (CurrentPage <= 1) {
        SpBtFirst->setEnabled(false);
        SpBtPrior->setEnabled(false);
        if (CurrentPage < 1) {
            CurrentPage = 1;
            return;
        }
    }
    if (CurrentPage < PageCount) {
        SpBtNext->setEnabled(true);
        SpBtLast->setEnabled(true);
    }
    LoadListPage();
}

// From page 4 of 5 this loads page 5, closes the way forward and opens the way back. A step past
// the end is undone without a load.
void PagedListFrame::SpBtNextClick()
{
    PagingMode = 1;
    ++CurrentPage;
    if (CurrentPage >= PageCount) {
        SpBtNext->setEnabled(false);
        SpBtLast->setEnabled(false);
        if (CurrentPage > PageCount) {
            // PageCount is 0 when everything is shown as one list, but CurrentPage must not fall
            // below 1 because ListView1SelectItem counts from it.
            CurrentPage = qMax(1, PageCount);
            return;
        }
    }
    if (CurrentPage > 1) {
        SpBtFirst->setEnabled(true);
        SpBtPrior->setEnabled(true);
    }
    LoadListPage();
}

// Relies on the PageCount of the last load; with a count of 0 it loads page 1.
void PagedListFrame::SpBtLastClick()
{
    PagingMode = 1;
    CurrentPage = qMax(1, PageCount);
    SpBtNext->setEnabled(false);
    SpBtLast->setEnabled(false);
    if (CurrentPage > 1) {
        SpBtFirst->setEnabled(true);
        SpBtPrior->setEnabled(true);
    }
    LoadListPage();
}

// Page 1 is needed here for the row numbers, which then run on from 1. The paging buttons stay
// off, also after a refresh, until ApplyListCondition returns to pages.
void PagedListFrame::SpBtAllClick()
{
    CurrentPage = 1;
    PagingMode = 0;
    LoadListPage();
    for (QToolButton *b : {SpBtFirst, SpBtPrior, SpBtNext, SpBtLast})
        b->setEnabled(false);
}

// The root node, with id -1 and levelcode "-1", counts as no category, just like an empty
// selection or a frame without a tree.
std::optional<NODEDATA> PagedListFrame::SelectedCategory() const
{
    if (config_.categoryTable.isEmpty())
        return std::nullopt;
    std::optional<NODEDATA> node = SelectedNode(TreeView1);
    if (!node || (node->id == -1 && node->levelcode == QLatin1String("-1")))
        return std::nullopt;
    return node;
}

QString PagedListFrame::TreeCondition(const NODEDATA &node, bool root) const
{
    if (root)
        return config_.rootCondition;
    // Matches by prefix, so a node with levelcode 01 finds rows with 01 and also with 0102.
    return QStringLiteral(" (levelcode like '%1%')").arg(QuoteSql(node.levelcode));
}

void PagedListFrame::TreeView1Click()
{
    const std::optional<NODEDATA> node = SelectedNode(TreeView1);
    if (!node)
        return;
    // A node is selected but is no category, so it must be the root.
    const std::optional<NODEDATA> category = SelectedCategory();
    ApplyListCondition(TreeCondition(*node, !category));
}

// Nothing means that no query is to be made: no field is chosen, or the chosen one is the "show
// all" entry, which has no condition.
std::optional<QString> PagedListFrame::QueryCondition() const
{
    const int index = ComboBox1->currentIndex();
    if (index < 0 || index >= config_.searchFields.size() || !config_.searchFields[index].condition)
        return std::nullopt;
    const QString t = QuoteSql(Edit1->text());
    // The builder gets text that QuoteSql has already treated and must not quote it again. An
    // empty keyword becomes a condition that holds for every row.
    QString condition = t.isEmpty() ? QStringLiteral(" 1=1") : config_.searchFields[index].condition(t);
    // Narrows the search to the chosen category; with levelcode 01 and no keyword the result is "
    // 1=1 and a.levelcode like '01%'". The text is appended without brackets, so a field condition
    // with "or" must bring its own.
    if (const std::optional<NODEDATA> node = SelectedCategory())
        condition += QStringLiteral(" and a.levelcode like '%1%'").arg(QuoteSql(node->levelcode));
    return condition;
}

void PagedListFrame::SpeedButton3Click()
{
    const std::optional<QString> condition = QueryCondition();
    if (!condition)
        return;
    ApplyListCondition(*condition);
    Edit1->setFocus();
    // Puts the cursor behind the keyword without selecting it, so that typing goes on adding to
    // it.
    Edit1->end(false);
}

void PagedListFrame::ComboBox1Change(int index)
{
    // An entry without a condition shows all rows at once, kept to the selected category if there
    // is one. Other fields wait for the query button or Enter.
    if (index >= 0 && index < config_.searchFields.size() && !config_.searchFields[index].condition) {
        const std::optional<NODEDATA> node = SelectedCategory();
        ApplyListCondition(node ? QStringLiteral("%1 like '%2%'").arg(config_.showAllLevelField, QuoteSql(node->levelcode)) : QString());
    }
    Edit1->setFocus();
}

// An empty selection leaves CurrentRow as it was; LoadListPage sets it to 0 itself for an empty
// list.
void PagedListFrame::ListView1SelectItem()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // Numbers the row over all pages from 1: with 50 rows a page, the third row of page 3 has row
    // 2 and gives 2 + 100 + 1 = 103.
    CurrentRow = row + (CurrentPage - 1) * signIn().PageSize + 1;
    updateRowPanels();
}

// The header reports the logical column, which is also the index into ColumnSlots, so the right
// field is sorted even if columns were moved.
void PagedListFrame::ListView1ColumnClick(int column)
{
    if (column < 0 || column >= ColumnSlots.count())
        return;
    // Columns with alignment 0 are compared as text.
    SortAsText = ColumnSlots.at(column).alignment == 0;
    SortColumn = column;
    // Turns the direction round on each click, also when another column is clicked. Qt is
    // therefore always asked for ascending order below, and SortFlip carries the direction.
    SortFlip = 1 - SortFlip;
    // Each click sorts again: the sort model compares with the flag of this click.
    sorted_->sort(-1);
    sorted_->sort(column, Qt::AscendingOrder);
    updateRowPanels();
}

// Does nothing here; a subclass overrides it to act on the row.
void PagedListFrame::ListView1DblClick() {}

// Loads the same page again under the same condition and mode. A successful load drops the ticks
// and the sort order.
void PagedListFrame::RefreshClick()
{
    LoadListPage();
}

// Runs over model_ directly, so no row mapping is needed. It reaches the loaded rows only, not
// those on other pages.
void PagedListFrame::TickAllClick()
{
    for (int r = 0; r < model_->rowCount(); ++r)
        model_->setChecked(r, true);
}

void PagedListFrame::ClearTicksClick()
{
    for (int r = 0; r < model_->rowCount(); ++r)
        model_->setChecked(r, false);
}

void PagedListFrame::InvertTicksClick()
{
    for (int r = 0; r < model_->rowCount(); ++r)
        model_->setChecked(r, !model_->isChecked(r));
}

// An empty exportRight means that no right is asked for. The export reads sorted_, so it holds the
// loaded rows in the order shown.
void PagedListFrame::ExportClick()
{
    if (!config_.exportRight.isEmpty() && !HasRight(config_.exportRight)) {
        ShowInfo(config_.exportRefusal);
        return;
    }
    ExportList(*sorted_, ExportColumnsOf(ColumnSlots));
}

void PagedListFrame::GridConfigClick()
{
    // Changing the columns empties the list, so the page must be loaded again right after.
    if (OpenGridConfig(config_.gridName) != 0) {
        LoadListColumns();
        LoadListPage();
    }
}

// Inserts before the close button, which thus stays last, while added buttons keep the order of
// the calls. The caller connects the click.
QToolButton *PagedListFrame::AddToolButton(const QString &name, const QString &caption)
{
    QToolButton *b = TextToolButton(name, caption, Panel3);
    auto *layout = static_cast<QHBoxLayout *>(Panel3->layout());
    layout->insertWidget(layout->indexOf(SpBtClose), b);
    return b;
}

// Entries line up in the order of the calls, before the export group. The menu owns the action,
// and the caller connects it.
QAction *PagedListFrame::AddPopupEntry(const QString &name, const QString &caption)
{
    auto *a = new QAction(caption, AutoResfreshPop1);
    a->setObjectName(name);
    AutoResfreshPop1->insertAction(ownEntriesEnd_, a);
    return a;
}

// Splits a subclass's own entries into groups; it lands after those added so far.
void PagedListFrame::AddPopupSeparator()
{
    AutoResfreshPop1->insertSeparator(ownEntriesEnd_);
}

} // namespace xh::client
