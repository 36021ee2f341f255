/*
 * Builds an order list from a descriptor: the frame's list with its search, action buttons and
 * menu entries, a colour legend, and tabs below that show the rows of the selected order. A
 * selection change sets SelectedOrderId, clears the tabs and reads the one in front; another tab
 * is read when it is shown. Actions and printing work on the batch rows and then bring list and
 * tabs up to date through afterRowsChanged. During a batch, batchRunning_ holds back the reads of
 * the tabs, so it must be cleared before the closing refresh.
 */
#include "client/orders/common/OrderListWindow.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/forms/SharedForms.h"
#include "client/foundation/forms/Xt_sharecontrol.h"
#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/frames/lists/GridTableView.h"
#include "client/frames/lists/ListColumnLayout.h"
#include "client/frames/lists/ListExport.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/frames/lists/Xt_gridconfig.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

// A tab is one of two kinds. A list tab has spec, list and rows and an empty load; a page of the
// window's own has load, while list and rows stay null. Test load before touching rows.
struct OrderListWindow::LowerTab {
    OrderLowerTab spec;
    QWidget *page = nullptr;
    QTableView *list = nullptr;
    ListRowsModel *rows = nullptr;
    QString fieldList;
    bool columnsRead = false; // the operator's columns (read when the tab first shows)
    std::function<void(qint64)> load; // a page of the window's own
};

namespace {

// The frame's settings: the descriptor's own, and what follows from the order list's: the
// read ahead's scope, the lower tabs' layouts read with the list's, the rows' colours and
// images, the quick search.
ListFrameConfig orderListConfig(const OrderListDescriptor &d)
{
    // Takes over the frame's part of the descriptor; the lines below add what is derived from the
    // order list's own settings.
    ListFrameConfig c = d;
    // One set shared by pointer: PrintOrders inserts keys and the icon function below reads them.
    // It must exist before that function captures it.
    c.printedRows = std::make_shared<QSet<qint64>>();
    // The scope is worked out once, at construction, while ScopeCondition asks for it at each
    // call.
    if (d.readAhead && d.scope)
        c.aheadScope = d.scope();
    for (const OrderLowerTab &tab : d.lowerTabs)
        if (!tab.gridName.isEmpty())
            c.companionGrids << tab.gridName;
    if (!d.stateField.isEmpty() && d.stateColour) {
        c.rowTextColour = [field = d.stateField, colour = d.stateColour](const ListRowsModel &rows, int row) {
            // A null state is told apart first, because toInt would turn it into 0 and give the
            // row the colour of state 0.
            const QVariant v = rows.value(row, field);
            return v.isNull() ? QColor() : colour(v.toInt());
        };
    }
    if (!d.printCounters.isEmpty() || d.rowImage) {
        // A row counts as printed when its key is in the shared set or one of its counters is
        // above 0. rowImage, if given, picks the image from that; otherwise printed rows get image
        // 1 and the rest -1, which means no icon. For example, counters 0 and 2 give image 1.
        c.rowIcon = [printed = c.printedRows, counters = d.printCounters, key = d.keyField, image = d.rowImage](const ListRowsModel &rows, int row) {
            bool shown = printed->contains(rows.value(row, key).toLongLong());
            for (const QString &counter : counters)
                shown = shown || rows.value(row, counter).toLongLong() > 0;
            const int index = image ? image(rows, row, shown) : shown ? 1 : -1;
            if (index < 0 || !Form_XT_ShareControl)
                return QIcon();
            return Form_XT_ShareControl->ImgBillState1.images.value(index);
        };
    }
    // Without a search line no fields are kept; with one, the descriptor's own fields win over the
    // standard ones.
    if (!d.searchLine)
        c.searchFields.clear();
    else if (d.searchFields.isEmpty())
        c.searchFields = OrderSearchFields();
    return c;
}

QPixmap legendSwatch(const QColor &colour)
{
    QPixmap p(14, 13);
    p.fill(colour);
    return p;
}

} // namespace

// Defaults that a descriptor may replace. A view put in place of this one needs the alias a as
// well if the standard search fields are used, since their columns are written with it.
OrderListDescriptor::OrderListDescriptor()
{
    minimumSize = QSize(835, 500);
    view = QStringLiteral("v_ss_service a");
    keyField = QStringLiteral("serviceid");
    codeField = QStringLiteral("billcode");
    orderBy = QStringLiteral("serviceid desc");
    countOrderBy = QStringLiteral("serviceid asc");
    showCondition.clear();
    sortStyle = ListSortStyle::TextAscendingFirst;
}

// The base class is initialised before d_, so the configuration is made from the descriptor while
// it is still whole; only then is it moved.
OrderListWindow::OrderListWindow(OrderListDescriptor descriptor, QWidget *parent)
    : ListFrame(orderListConfig(descriptor), parent), d_(std::move(descriptor))
{
    // The frame's category tabs are not used here; PageControl1 is the lower tabs.
    NameBillListControls("OrderListWindow");
    Named(SpBtClose, "SpeedButton2");
    Named(ExportAction, "Excel1");
    Named(GridConfigAction, "N7");
    ExportAction->setVisible(d_.exportable);

    if (d_.advancedSearch) {
        SpeedButton4 = AddSearchButton(QStringLiteral("SpeedButton4"), QStringLiteral("高级查询"));
        connect(SpeedButton4, &QToolButton::clicked, this, &OrderListWindow::SpeedButton4Click);
    }
    if (!d_.printStyles.isEmpty()) {
        SpdPrint1 = AddToolButton(QStringLiteral("SpdPrint1"), QStringLiteral("打印"));
        connect(SpdPrint1, &QToolButton::clicked, this, &OrderListWindow::BuildPrintMenu);
    }
    SpdOperator = AddToolButton(QStringLiteral("SpdOperator"), QStringLiteral("其它操作"));
    connect(SpdOperator, &QToolButton::clicked, this, &OrderListWindow::SpdOperatorClick);

    buildActions();
    if (d_.logFlag > 0)
        AddLogEntry(d_.logFlag);
    buildLegend();
    buildLowerTabs();

    // Bound to the selection model the list has now. Giving ListView1 another model would create a
    // new selection model, and this connection would no longer report the selected order.
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &OrderListWindow::orderSelected);
    // With false, a selection that is already there leaves the tabs as they are; a list without
    // one gets its first row selected.
    connect(this, &ListFrame::rowsLoaded, this, [this] { afterRowsChanged(false); });
    // The last order gone from the list however it went (settled here, a record that changed,
    // a load): nothing is selected, and the lists below show no order's rows.
    connect(rowsModel(), &QAbstractItemModel::modelReset, this, [this] {
        if (rowsModel()->rowCount() == 0) {
            SelectedOrderId = 0;
            clearLowerLists();
        }
    });
}

// Defined here because lowerTabs_ owns LowerTab objects, and their type is complete only in this
// file.
OrderListWindow::~OrderListWindow() = default;

// Null for an index out of range, including the -1 that a tab widget gives as its current index
// when it has no tabs.
OrderListWindow::LowerTab *OrderListWindow::lowerTab(int i) const
{
    return i >= 0 && i < int(lowerTabs_.size()) ? lowerTabs_[size_t(i)].get() : nullptr;
}

void OrderListWindow::buildActions()
{
    // Each connection holds its own copy of the action, so the handler does not depend on the
    // loop's reference.
    for (const OrderListAction &a : d_.actions) {
        if (a.button)
            connect(AddActionButton(a.name, a.caption), &QPushButton::clicked, this, [this, a] { RunOrderAction(a); });
        else
            connect(AddPopupEntry(a.name, a.caption), &QAction::triggered, this, [this, a] { RunOrderAction(a); });
    }
}

void OrderListWindow::buildLegend()
{
    if (d_.legend.isEmpty())
        return;
    Panel17 = new QFrame(this);
    Panel17->setObjectName(QStringLiteral("Panel17"));
    Panel17->setFixedHeight(30);
    auto *layout = new QHBoxLayout(Panel17);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(4);
    for (const auto &[colour, caption] : d_.legend) {
        auto *swatch = new QLabel(Panel17);
        // An entry without a valid colour is drawn in the window's text colour.
        swatch->setPixmap(legendSwatch(colour.isValid() ? colour : palette().color(QPalette::WindowText)));
        auto *label = new QLabel(caption, Panel17);
        layout->addWidget(swatch);
        layout->addWidget(label);
        layout->addSpacing(14);
    }
    layout->addStretch(1);
    AddBelowList(Panel17, false);
}

void OrderListWindow::buildLowerTabs()
{
    for (const OrderLowerTab &spec : d_.lowerTabs)
        AddLowerTab(spec);
    // LowerPages exists only once a tab was added. The columns of the first tab are read here
    // unless its being added has already done so.
    if (LowerPages) {
        LowerPages->setCurrentIndex(0);
        ensureLowerColumns(0);
    }
}

// Creates the tab widget at the first tab or page, so a window without any has none.
void OrderListWindow::ensureLowerPages()
{
    if (LowerPages)
        return;
    LowerPages = new QTabWidget(this);
    LowerPages->setObjectName(QStringLiteral("PageControl1"));
    // Each page holds a framed list or a framed page of its own: the pane needs no frame of
    // its own around them (it would be painted with every first show of the window).
    LowerPages->setDocumentMode(true);
    // The columns come first: they fill fieldList, which the read of the rows sends.
    connect(LowerPages, &QTabWidget::currentChanged, this, [this](int index) {
        ensureLowerColumns(index);
        LoadLowerTab();
    });
    AddBelowList(LowerPages, true);
}

// Adds a list tab and returns its index. lowerTabs_ and LowerPages grow together at the end, so
// one index serves both; inserting or removing a tab in only one of them would pair pages with the
// wrong rows.
int OrderListWindow::AddLowerTab(const OrderLowerTab &spec)
{
    ensureLowerPages();
    const int i = int(lowerTabs_.size());
    lowerTabs_.push_back(std::make_unique<LowerTab>());
    // The handlers below keep this pointer. It stays valid when lowerTabs_ grows, as the vector
    // moves only the owning pointers and not the objects.
    LowerTab *tab = lowerTabs_.back().get();
    tab->spec = spec;
    tab->page = new QWidget;
    tab->page->setObjectName(tab->spec.pageName);
    auto *layout = new QVBoxLayout(tab->page);
    layout->setContentsMargins(0, 0, 0, 0);
    tab->list = new GridTableView(tab->page);
    tab->list->setObjectName(tab->spec.listName);
    tab->rows = new ListRowsModel(tab->list);
    tab->list->setModel(tab->rows);
    ApplyListLook(tab->list);
    // Every second row on the tooltip colour; no ticks, no sorting.
    tab->list->setAlternatingRowColors(true);
    tab->list->setWordWrap(false);
    tab->list->verticalHeader()->hide();
    tab->list->verticalHeader()->setDefaultSectionSize(tab->list->fontMetrics().height() + 6);
    tab->list->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(tab->list);

    auto *menu = new QMenu(tab->list);
    // The menu's number is the tab's index plus 2: tab 0 has PopupMenu2, tab 1 has PopupMenu3.
    // PopupMenu1 is the menu of the upper list.
    menu->setObjectName(i == 0 ? QStringLiteral("PopupMenu2") : QStringLiteral("PopupMenu%1").arg(i + 2));
    if (tab->spec.exportable) {
        QAction *exportEntry = menu->addAction(QStringLiteral("导出Excel"));
        exportEntry->setObjectName(i == 0 ? QStringLiteral("Excel2") : QStringLiteral("LowerExcel%1").arg(i));
        connect(exportEntry, &QAction::triggered, this, [this, tab] {
            // The right is asked at the click, and an empty exportRight leaves the export open to
            // everyone.
            if (!tab->spec.exportRight.isEmpty() && !HasRight(tab->spec.exportRight)) {
                ShowInfo(tab->spec.exportRefusal);
                return;
            }
            ExportList(*tab->rows, ExportColumnsOf(tab->list), config().caption);
        });
        menu->addSeparator();
    }
    // From here on the local name hides the member function config() that the export handler above
    // calls.
    QAction *config = menu->addAction(QStringLiteral("表格列配置"));
    config->setObjectName(i == 0 ? QStringLiteral("MenuItem12") : QStringLiteral("LowerGridConfig%1").arg(i));
    connect(config, &QAction::triggered, this, [this, i, tab] {
        // Reading the columns again empties the rows, so the rows must be loaded after it.
        if (OpenGridConfig(tab->spec.gridName) != 0) {
            loadLowerColumns(i);
            LoadLowerTab();
        }
    });
    connect(tab->list, &QTableView::customContextMenuRequested, this,
            [tab, menu](const QPoint &pos) { menu->popup(tab->list->viewport()->mapToGlobal(pos)); });
    // The columns of a tab not shown yet are read when it first shows.
    return LowerPages->addTab(tab->page, tab->spec.caption);
}

// Reads a list tab's columns once; later changes come through the column configuration. Pages with
// a load of their own have no columns here.
void OrderListWindow::ensureLowerColumns(int i)
{
    LowerTab *tab = lowerTab(i);
    if (tab && !tab->load && !tab->columnsRead)
        loadLowerColumns(i);
}

// Adds a page that fills itself: load gets the selected order's id, or 0 when there is nothing to
// show. It must be set before addTab, because the first tab added becomes current at once and
// currentChanged already looks it up. The tab widget becomes the page's parent.
int OrderListWindow::AddLowerPage(QWidget *page, const QString &caption, std::function<void(qint64 orderId)> load)
{
    ensureLowerPages();
    lowerTabs_.push_back(std::make_unique<LowerTab>());
    LowerTab *tab = lowerTabs_.back().get();
    tab->page = page;
    tab->load = std::move(load);
    return LowerPages->addTab(page, caption);
}

void OrderListWindow::loadLowerColumns(int i)
{
    LowerTab *tab = lowerTab(i);
    if (!tab || tab->load)
        return;
    const ListColumns cols = CompanionColumns(tab->spec.gridName, tab->spec.ownFields);
    tab->columnsRead = true;
    tab->fieldList = cols.fieldList;
    // The old rows were read for the old field list, so they go before the new columns are set.
    tab->rows->clearRows();
    tab->rows->setColumns(cols.columns);
    ApplyListColumns(tab->list, cols.columns);
}

// Null for an index out of range and also for a page added by AddLowerPage; LowerRows does the
// same.
QTableView *OrderListWindow::LowerList(int tab) const
{
    const LowerTab *t = lowerTab(tab);
    return t ? t->list : nullptr;
}

ListRowsModel *OrderListWindow::LowerRows(int tab) const
{
    const LowerTab *t = lowerTab(tab);
    return t ? t->rows : nullptr;
}

void OrderListWindow::clearLowerLists()
{
    for (const auto &tab : lowerTabs_) {
        // A page of its own has no rows model, so it is told with id 0 to show no order.
        if (tab->load)
            tab->load(0);
        else
            tab->rows->clearRows();
    }
}

void OrderListWindow::LoadLowerTab()
{
    // With no orders there is nothing to read; emptying the tabs is left to afterRowsChanged and
    // the modelReset handler.
    if (!LowerPages || rowsModel()->rowCount() == 0)
        return;
    LowerTab *tab = lowerTab(LowerPages->currentIndex());
    if (!tab)
        return;
    ensureLowerColumns(LowerPages->currentIndex());
    if (tab->load) {
        tab->load(SelectedOrderId);
        return;
    }
    // The %1 in the tab's condition takes the selected order's key, which limits the rows to that
    // order.
    const std::optional<xh::DataSet> rows =
        FetchDataSet(0, tab->spec.view, tab->fieldList, tab->spec.orderBy, 1, tab->spec.condition.arg(SqlNumber(SelectedOrderId)));
    // A failed read leaves the list as it is. After orderSelected that means empty, so rows of the
    // previous order do not remain under the new one.
    if (!rows)
        return;
    // Painting is held until both the rows and the selection are set, so the list is drawn once.
    tab->list->setUpdatesEnabled(false);
    tab->rows->setRows(*rows);
    if (tab->rows->rowCount() > 0 && tab->rows->columnCount() > 0)
        tab->list->selectionModel()->setCurrentIndex(tab->rows->index(0, 0),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    tab->list->setUpdatesEnabled(true);
}

void OrderListWindow::orderSelected()
{
    const int row = selectedRow();
    // A lost selection is ignored, so SelectedOrderId keeps the last order until another is
    // selected or the list is empty.
    if (row < 0)
        return;
    // Kept up to date even during a batch; only the clearing and reading below are put off.
    SelectedOrderId = keyAt(row);
    if (batchRunning_)
        return;
    // The lists below belong to the order selected before: each shows this one's rows when
    // its tab is shown.
    clearLowerLists();
    LoadLowerTab();
}

// Brings selection and tabs in line with the rows. If nothing is selected, selecting row 0
// triggers orderSelected through the selection signal. If a row is still selected no signal comes,
// so readLowerTab decides whether it is read again.
void OrderListWindow::afterRowsChanged(bool readLowerTab)
{
    if (rowsModel()->rowCount() == 0) {
        SelectedOrderId = 0;
        clearLowerLists();
        return;
    }
    if (selectedRow() < 0)
        selectRow(0); // reads the lower tab
    else if (readLowerTab)
        orderSelected();
}

void OrderListWindow::readRowsAgain(const QList<qint64> &keys)
{
    // One lower-tab read at the end, not one per row rewritten.
    RewriteRecords(keys);
    afterRowsChanged(true);
}

// ------------------------------------------------------------------------ search

std::optional<QString> OrderListWindow::QueryCondition() const
{
    // No condition from the frame is passed on as none. Otherwise the suffix is appended directly,
    // so it must bring its own leading blank and joining word.
    const std::optional<QString> condition = ListFrame::QueryCondition();
    if (!condition)
        return std::nullopt;
    return *condition + SearchSuffix();
}

QString OrderListWindow::SearchSuffix() const
{
    return d_.searchSuffix;
}

QString OrderListWindow::ShowAllCondition() const
{
    return d_.showAllCondition;
}

QString OrderListWindow::ScopeCondition() const
{
    return d_.scope ? d_.scope() : QString();
}

void OrderListWindow::SpeedButton4Click()
{
    if (!d_.advancedSearch)
        return;
    const std::optional<QString> condition = d_.advancedSearch(this);
    // Both no answer and an empty condition leave the list as it stands.
    if (condition && !condition->isEmpty())
        ApplyListCondition(*condition);
}

// ------------------------------------------------------------------------ rows and actions

void OrderListWindow::RefreshOrderRows(int mode)
{
    QList<qint64> keys;
    // Mode 1 reads the batch rows again, any other mode the selected row alone. With no such row
    // nothing happens.
    if (mode == 1) {
        for (const RowRef &r : BatchRows(false))
            keys << r.key;
    } else if (const int row = selectedRow(); row >= 0) {
        keys << keyAt(row);
    }
    if (!keys.isEmpty())
        readRowsAgain(keys);
}

// Runs an action in a fixed order: right, rows to act on, question, then the batch. A refusal at
// any of these steps returns before anything is sent.
void OrderListWindow::RunOrderAction(const OrderListAction &action)
{
    if (!action.right.isEmpty() && !HasRight(action.right)) {
        ShowInfo(action.refusal);
        return;
    }
    if (!HasBatchRows() || !action.send)
        return;
    if (!AskQuestion(action.question))
        return;
    // The rows are those ticked when the action starts (their check marks, not a count kept
    // by the handlers), else the selected one.
    QList<qint64> acted;
    for (const RowRef &r : BatchRows(action.lastToFirst))
        acted << r.key;
    // Removing rows moves the selection. Without the flag, ten orders leaving the list could read
    // the lower tab up to ten times; with it, one read follows at the end.
    batchRunning_ = true;
    try {
        RunBatch(
            action.lastToFirst, [&action](const RowRef &row) { return action.send(row.key); }, action.failedCallText,
            [this, &action](const RowRef &row) {
                if (action.rowLeaves)
                    RemoveRows({row.key});
            });
    } catch (...) {
        // The flag is cleared before the exception goes on; left set, it would keep the lower tabs
        // from following the selection.
        batchRunning_ = false;
        throw;
    }
    if (action.readAgain) {
        // The rows stay where they were, each showing what the server made of it; the first
        // row is the selected one, unless the action keeps the order selected before.
        if (!action.keepSelection && rowsModel()->rowCount() > 0)
            selectRow(0);
        // Cleared after the selection was moved and before the rows are read again, because
        // orderSelected skips the lower tab while the flag is set.
        batchRunning_ = false;
        readRowsAgain(acted);
        return;
    }
    // The first row that remains is the selected one.
    if (rowsModel()->rowCount() > 0)
        selectRow(0);
    // The same order as above: select first, clear the flag, then one read of the lower tab, or
    // its clearing if no order is left.
    batchRunning_ = false;
    afterRowsChanged(true);
}

// ------------------------------------------------------------------------ printing

void OrderListWindow::BuildPrintMenu()
{
    // The button exists only when the descriptor has print styles.
    if (!SpdPrint1)
        return;
    PopupPrintStyles(SpdPrint1, d_.printStyles, [this](int recId) { PrintOrders(recId); });
}

void OrderListWindow::PrintOrders(int recId)
{
    if (!d_.printRight.isEmpty() && !HasRight(d_.printRight)) {
        ShowInfo(d_.printRefusal);
        return;
    }
    const QList<qint64> printed = PrintBatchRows(recId);
    // Either the printed records are read from the server again, or their keys are noted in the
    // shared set, which marks them without a read.
    if (d_.readAgainAfterPrint) {
        readRowsAgain(printed);
        return;
    }
    // The printed rows show it at once, without reading the counters again.
    for (qint64 key : printed)
        config().printedRows->insert(key);
    // The model does not know of the change in the set, so the view has to be told to repaint its
    // icons.
    ListView1->viewport()->update();
}

// The same rule as the row icon: noted as printed in this window, or a counter above 0. A row just
// printed whose loaded counter is still 0 therefore counts. Keep the two in step.
bool OrderListWindow::RowShowsPrinted(int shownRow) const
{
    if (config().printedRows->contains(keyAt(shownRow)))
        return true;
    for (const QString &counter : d_.printCounters)
        if (fieldValue(shownRow, counter).toLongLong() > 0)
            return true;
    return false;
}

// ------------------------------------------------------------------------ other commands

void OrderListWindow::SpdOperatorClick()
{
    PopupMenuBelow(SpdOperator, PopupMenu1);
}

// Searches by object name and gives null when the menu has no such entry. Actions with button set
// are made as push buttons, not as entries here.
QAction *OrderListWindow::ActionEntry(const QString &name) const
{
    return PopupMenu1->findChild<QAction *>(name);
}

} // namespace xh::client
