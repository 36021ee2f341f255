/*
 * Runs a paged list of bills with the selected bill's lines below it, as a query window or as a
 * modal line picker, from one descriptor. billListConfig turns the descriptor into the frame's
 * settings, and the constructor then adds scope box, menus, line tabs and totals. Selecting a bill
 * sets CurrentBillId, which the line reads and the editor use. Searches combine the query field's
 * condition with the chosen scope into one SQL condition. Actions go through RunAction, which
 * tests the right and then sends one request per bill, or one for the selected line, and reads the
 * changed rows again. While batchRunning_ is set, selection changes read no lines.
 */
#include "client/frames/BillListWindow.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/forms/SharedForms.h"
#include "client/foundation/forms/Xt_sharecontrol.h"
#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/frames/lists/GridTableView.h"
#include "client/frames/lists/ListColumnLayout.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/frames/lists/Xt_gridconfig.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace xh::client {

namespace {

// The text the bill list keeps of a state: the field's value as an integer, -1 for none.
int billRowState(const ListRowsModel &rows, int row, const QString &field)
{
    // -1 stands for no state. An action that requires state 0 or 1 therefore takes no bill from a
    // list without a state field, while one with requiredState -1 takes them all.
    if (field.isEmpty())
        return -1;
    const QVariant v = rows.value(row, field);
    bool ok = false;
    const int state = v.toInt(&ok);
    // A null or a text that is no integer must not pass for 0, which would paint the bill red as
    // not yet audited.
    return v.isNull() || !ok ? -1 : state;
}

// The frame's settings: the descriptor's own, and what follows from the bill list's: the
// state's colour and icons, the search line of the query fields (a picker: its keyword box).
ListFrameConfig billListConfig(const BillListDescriptor &d)
{
    // Copies just the ListFrameConfig part of the descriptor; what the bill list adds has to be
    // carried over by hand below, as captures or search fields.
    ListFrameConfig c = d;
    // One set shared by the icon function and the window: a key that PrintCheckedBills inserts
    // through config() is seen by rowIcon at the next paint.
    c.printedRows = std::make_shared<QSet<qint64>>();
    if (!d.stateField.isEmpty()) {
        // Bills not audited yet are written in red.
        c.rowTextColour = [field = d.stateField](const ListRowsModel &rows, int row) {
            return billRowState(rows, row, field) == 0 ? QColor(Qt::red) : QColor();
        };
        // The captures are copies, so the function does not depend on the descriptor, which the
        // constructor moves away afterwards. With a print counter, state 0 gives icon 0 whatever
        // was printed; state 1 with counter 2 gives icon 1; state 1 with counter 0 gives icon 1
        // only if its key is in the printed set.
        c.rowIcon = [printed = c.printedRows, field = d.stateField, counter = d.printCounter,
                     key = d.keyField](const ListRowsModel &rows, int row) {
            if (!Form_XT_ShareControl)
                return QIcon();
            // value() below gives an empty icon when the image list is shorter than expected, so a
            // missing image costs the icon and nothing else.
            const QList<QIcon> &icons = Form_XT_ShareControl->ImgBillState1.images;
            const int state = billRowState(rows, row, field);
            if (state == 0)
                return icons.value(0);
            const bool wasPrinted = printed->contains(rows.value(row, key).toLongLong()) ||
                                    (!counter.isEmpty() && rows.value(row, counter).toLongLong() > 0);
            return wasPrinted ? icons.value(1) : QIcon();
        };
    }
    // Search fields set in the inherited part of the descriptor are dropped here; a bill list
    // states its own through queryFields or keywordColumns.
    c.searchFields.clear();
    if (d.dialog) {
        c.searchLabel = QStringLiteral("请输入查询关键词：");
        if (!d.keywordColumns.isEmpty())
            c.searchFields = {ListSearchField{QStringLiteral("关键词"), [](const QString &) { return QString(); }}};
        c.rememberQueryField = false;
    } else {
        c.searchLabel = QStringLiteral("条件：");
        for (const BillQueryField &f : d.queryFields) {
            // The condition function stays unset for a field with an empty condition (显示全部); the
            // others get a placeholder, because the real text also needs the scope, which
            // QueryCondition() adds.
            ListSearchField field{f.caption, {}, f.figure};
            if (!f.condition.isEmpty())
                field.condition = [](const QString &) { return QString(); }; // QueryCondition() composes it
            c.searchFields << field;
        }
    }
    return c;
}

} // namespace

// These are set at construction, so a descriptor that assigns any of them afterwards keeps its own
// value.
BillListDescriptor::BillListDescriptor()
{
    minimumSize = QSize(835, 500);
    sortStyle = ListSortStyle::TextAscendingFirst;
    codeField = QStringLiteral("billcode");
    showCondition.clear();
    busyHint = false;
}

// The alias goes into the appended forms of the first four scopes, not into the alone forms. The
// last scope is taken as given, so a caller with an alias writes it into allAppended itself.
QList<BillListScope> StandardBillScopes(const QString &allAlone, const QString &allAppended, const QString &dateField,
                                        const QString &alias)
{
    // Both sides become yyyy-mm-dd text by style 23, so the time of day drops out and the server's
    // clock decides what today is.
    const auto today = [](const QString &date) { return QStringLiteral("convert(nvarchar,%1,23)=convert(nvarchar,getdate(),23)").arg(date); };
    // The year is compared as well, or the same month of earlier years would count. With the alias
    // "a" the appended form is " and Year(a.billdate)=Year(getdate()) and
    // Month(a.billdate)=Month(getdate())".
    const auto month = [](const QString &date) { return QStringLiteral("Year(%1)=Year(getdate()) and Month(%1)=Month(getdate())").arg(date); };
    const auto state = [](const QString &field, int n) { return QStringLiteral("%1=%2").arg(field).arg(n); };
    const QString prefix = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    const auto scope = [&](const QString &caption, const std::function<QString(const QString &)> &condition, const QString &field) {
        return BillListScope{caption, condition(field), QStringLiteral(" and ") + condition(prefix + field)};
    };
    const QString billState = QStringLiteral("billstate");
    // The order is part of the contract: openingScope is an index into this list, and ScopeAlone()
    // and ScopeAppended() fall back on the last entry, so the widest scope has to stay last.
    return {scope(QStringLiteral("今日业务"), today, dateField), scope(QStringLiteral("本月业务"), month, dateField),
            scope(QStringLiteral("待审核业务"), [&](const QString &f) { return state(f, 0); }, billState),
            scope(QStringLiteral("已审核业务"), [&](const QString &f) { return state(f, 1); }, billState),
            BillListScope{QStringLiteral("全部业务"), allAlone, allAppended}};
}

// The wording follows requiredState, the state the action needs, so the bill is in the other one:
// an action for state 0 says the bill is already audited, one for state 1 that it is not.
QString NotInStateText(const BillListAction &action)
{
    if (action.requiredState == 0)
        return action.caption == QStringLiteral("审核") ? QStringLiteral("单据已审核，不能重复审核！")
                                                        : QStringLiteral("单据已审核，不能%1！").arg(action.caption);
    if (action.requiredState == 1)
        return QStringLiteral("单据未审核，不能%1！").arg(action.caption);
    return QStringLiteral("单据状态不符，不能%1！").arg(action.caption);
}

QString BillQueryNameOrCode(const char *name, const char *code)
{
    // Pasted, not arg(): the field names must not take the place of the typed value's %1.
    return QStringLiteral(" (a.") + QLatin1String(name) + QStringLiteral(" like '%%1%' or a.") + QLatin1String(code) +
           QStringLiteral(" like '%%1%')");
}

// The base class is built first, so billListConfig reads the descriptor before it is moved into
// d_; from then on only d_ may be used. The pop-up entries appear in the order of the calls here:
// bill actions, 修改单据, then the log entry.
BillListWindow::BillListWindow(BillListDescriptor descriptor, QWidget *parent)
    : ListFrame(billListConfig(descriptor), parent), d_(std::move(descriptor))
{
    // The frame's category tabs are not used; PageControl1 is the lines' tab.
    NameBillListControls("BillListWindow");
    // 导出Excel is offered by a list that names its export right (the money queries), under it.
    Named(ExportAction, "Excel1");
    ExportAction->setVisible(!d_.exportRight.isEmpty());

    if (d_.dialog) {
        Named(Edit1, "Edit3");
        Named(Label7, "Label4");
        Named(SpeedButton3, "SpeedButton1");
        QStringList searched;
        // Shows the bare column names: "a.billcode" becomes "billcode", and a column without an
        // alias stays whole.
        for (const QString &column : d_.keywordColumns)
            searched << column.section(QLatin1Char('.'), -1);
        Edit1->setToolTip(searched.join(QLatin1Char(',')));
        Named(SpBtClose, "ToolButton4");
        SpBtClose->setText(QStringLiteral("    退出    "));
        ToolButton1 = AddToolButton(QStringLiteral("ToolButton1"), QStringLiteral("确定"));
        // 确定 takes something only from a list that holds rows.
        connect(ToolButton1, &QToolButton::clicked, this, [this] {
            if (listRowCount() > 0)
                accept();
            else
                reject();
        });
        Named(GridConfigAction, "N8");
    } else {
        Named(SpBtClose, "SpeedButton2");
        Named(GridConfigAction, "N5");
        buildScopeBox();
        SpdOperator = AddToolButton(QStringLiteral("SpdOperator"), QStringLiteral("其它操作"));
        connect(SpdOperator, &QToolButton::clicked, this, &BillListWindow::SpdOperatorClick);
        if (!d_.printStyles.isEmpty()) {
            SpdPrint1 = AddToolButton(QStringLiteral("SpdPrint1"), QStringLiteral("打印"));
            connect(SpdPrint1, &QToolButton::clicked, this, &BillListWindow::BuildPrintMenu);
        }
        ListView1->setToolTip(QStringLiteral("单击右键操作"));
    }
    buildActions();
    if (!d_.billTable.isEmpty() || d_.logFlag > 0)
        AddPopupSeparator();
    if (!d_.billTable.isEmpty()) {
        EditAction = AddPopupEntry(QStringLiteral("N8"), QStringLiteral("修改单据"));
        connect(EditAction, &QAction::triggered, this, &BillListWindow::EditClick);
    }
    if (d_.logFlag > 0)
        AddLogEntry(d_.logFlag);
    buildLines();
    buildPageTotals();

    // Qt gives a view a new selection model with each setModel, so replacing the model of
    // ListView1 later would silently lose this connection.
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &BillListWindow::billSelected);
    connect(this, &ListFrame::rowsLoaded, this, [this] {
        // With no rows there is nothing to select, and billSelected() leaves CurrentBillId alone
        // without a selection; the old bill's id and lines would otherwise outlive the page.
        if (rowsModel()->rowCount() == 0) {
            CurrentBillId = 0;
            if (lines_)
                lines_->clearRows();
        }
    });
}

BillListWindow::~BillListWindow() = default;

void BillListWindow::buildScopeBox()
{
    if (d_.scopes.isEmpty())
        return;
    Label1 = new QLabel(QStringLiteral("查询范围："), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setEditable(false);
    for (const BillListScope &s : d_.scopes)
        ComboBox2->addItem(s.caption);
    // Setting the index does not emit activated, which is kept for the user's choice, so opening
    // the window runs no scope search from here.
    ComboBox2->setCurrentIndex(d_.openingScope);
    // The cast is unchecked: Panel1 must keep a horizontal box layout.
    auto *top = static_cast<QHBoxLayout *>(Panel1->layout());
    // Both go in at position 0, so the one inserted last comes first: label, box, then what the
    // panel already held.
    top->insertWidget(0, ComboBox2);
    top->insertWidget(0, Label1);
    connect(ComboBox2, &QComboBox::activated, this, &BillListWindow::ComboBox2Change);
}

void BillListWindow::buildActions()
{
    // The separator is wanted only when at least one bill entry follows it, hence the pass over
    // the actions before any is added.
    bool billEntries = false;
    for (const BillListAction &a : d_.actions)
        billEntries = billEntries || a.place == BillListAction::Place::BillMenu;
    if (billEntries)
        AddPopupSeparator();
    for (const BillListAction &a : d_.actions) {
        switch (a.place) {
        case BillListAction::Place::Button:
            // Each handler holds its own copy of the action, so it does not rely on the storage of
            // d_.actions.
            connect(AddActionButton(a.name, a.caption), &QPushButton::clicked, this, [this, a] { RunAction(a); });
            break;
        case BillListAction::Place::BillMenu: {
            QAction *entry = AddPopupEntry(a.name, a.caption);
            connect(entry, &QAction::triggered, this, [this, a] { RunAction(a); });
            break;
        }
        case BillListAction::Place::LineMenu:
            break; // the lines' menu is made with the lines
        }
    }
}

// Without a view for the first list no tab is made at all, and lines_, LinePages and LineMenu stay
// null; the descriptor's moreLines then have no effect either, since their tabs are added from
// here.
void BillListWindow::buildLines()
{
    if (d_.lines.view.isEmpty())
        return;
    LinePages = new QTabWidget(this);
    LinePages->setObjectName(QStringLiteral("PageControl1"));
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    ListView2 = new GridTableView(page);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    lines_ = new ListRowsModel(ListView2);
    ListView2->setModel(lines_);
    ApplyListLook(ListView2);
    // Every second row on the tooltip colour; no ticks, no sorting; rows as high as the bills'.
    ListView2->setAlternatingRowColors(true);
    ListView2->setWordWrap(false);
    ListView2->verticalHeader()->hide();
    if (Form_XT_ShareControl)
        Form_XT_ShareControl->useImageList(ListView2, Form_XT_ShareControl->ImgBasicGrid_20);
    layout->addWidget(ListView2);
    LinePages->addTab(page, d_.lines.caption);

    LineMenu = new QMenu(ListView2);
    LineMenu->setObjectName(d_.lines.menuName);
    for (const BillListAction &a : d_.actions) {
        if (a.place != BillListAction::Place::LineMenu)
            continue;
        QAction *entry = LineMenu->addAction(a.caption);
        entry->setObjectName(a.name);
        connect(entry, &QAction::triggered, this, [this, a] { RunAction(a); });
    }
    if (!d_.lines.gridConfigEntry.isEmpty()) {
        if (!LineMenu->isEmpty())
            LineMenu->addSeparator();
        LineGridConfigAction = LineMenu->addAction(QStringLiteral("表格列配置"));
        LineGridConfigAction->setObjectName(d_.lines.gridConfigEntry);
        connect(LineGridConfigAction, &QAction::triggered, this, &BillListWindow::LineGridConfigClick);
    }
    // The custom menu policy is set just for a menu with entries, so a right click on a list
    // without line actions opens no empty pop-up.
    if (!LineMenu->isEmpty()) {
        ListView2->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(ListView2, &QTableView::customContextMenuRequested, this,
                [this](const QPoint &pos) { LineMenu->popup(ListView2->viewport()->mapToGlobal(pos)); });
    }
    // The columns need the view and model made above. The further tabs come next and connect to
    // the tab change after all pages are added, so building them triggers no read.
    loadLineColumns();
    buildMoreLines();
    AddBelowList(LinePages, true);
}

// Gets the layout and the field list that LoadBillLines() asks the server for. It leaves the list
// empty, since rows read with the former fields do not fit the new columns; the caller reads the
// lines again if a bill is selected.
void BillListWindow::loadLineColumns()
{
    const ListColumns cols = xh::client::LoadListColumns(d_.lines.gridName, d_.lines.ownFields);
    lineFieldList_ = cols.fieldList;
    lines_->clearRows();
    lines_->setColumns(cols.columns);
    ApplyListColumns(ListView2, cols.columns);
}

// ------------------------------------------------------------------------ rows

int BillListWindow::stateAt(int shownRow) const
{
    // The shown position differs from the model's once the list is sorted, so the row is
    // translated before the state is read.
    const int source = sourceRow(shownRow);
    return source < 0 ? -1 : billRowState(*rowsModel(), source, d_.stateField);
}

// Follows the same rule as rowIcon in billListConfig, here by shown row; a change to one has to be
// made in the other.
bool BillListWindow::RowShowsPrinted(int shownRow) const
{
    if (stateAt(shownRow) == 0)
        return false;
    return config().printedRows->contains(keyAt(shownRow)) ||
           (!d_.printCounter.isEmpty() && fieldValue(shownRow, d_.printCounter).toLongLong() > 0);
}

// Looks at the first list of lines alone, the one whose menu holds the line actions; -1 means no
// line to act on.
int BillListWindow::selectedLine() const
{
    if (!ListView2 || lines_->rowCount() == 0)
        return -1;
    const QModelIndexList rows = ListView2->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

qint64 BillListWindow::lineKeyAt(int line) const
{
    return lines_ ? lines_->value(line, d_.lines.keyField).toLongLong() : 0;
}

void BillListWindow::billSelected()
{
    // The selection may become empty for a moment; CurrentBillId then keeps its value.
    const int row = selectedRow();
    if (row < 0)
        return;
    CurrentBillId = keyAt(row);
    // In a batch, each removed row can move the selection, and each move would cost a server read.
    // The key is still noted, and runBillAction() reads the lines once at the end.
    if (!batchRunning_)
        LoadBillLines();
}

// Reads just the tab that shows: loadShownMoreLines() answers true when a further tab is in front
// and has been dealt with, and the first list is then left as it was.
void BillListWindow::LoadBillLines()
{
    if (!lines_)
        return;
    if (loadShownMoreLines())
        return;
    if (rowsModel()->rowCount() == 0 || CurrentBillId == 0) {
        lines_->clearRows();
        return;
    }
    const std::optional<xh::DataSet> rows = FetchDataSet(0, d_.lines.view, lineFieldList_, d_.lines.orderBy, 1,
                                                         d_.lines.condition.arg(SqlNumber(CurrentBillId)));
    if (!rows)
        return; // the lines on screen stay
    // Painting is held back until the rows are in and the first is current, so the list redraws
    // once.
    ListView2->setUpdatesEnabled(false);
    lines_->setRows(*rows);
    // The first line is selected so that a line action has a target. Without rows or columns
    // index(0, 0) would be invalid.
    if (lines_->rowCount() > 0 && lines_->columnCount() > 0)
        ListView2->selectionModel()->setCurrentIndex(lines_->index(0, 0),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ListView2->setUpdatesEnabled(true);
}

void BillListWindow::readRowsAgain(const QList<qint64> &keys)
{
    RewriteRecords(keys);
}

// Mode 1 takes the ticked rows when there are any, else the selected one; mode 0 takes the
// selected row whatever is ticked. With three bills ticked, mode 1 reads three rows again and mode
// 0 one.
void BillListWindow::RefreshListRows(int mode)
{
    QList<qint64> keys;
    if (mode == 1 && TickedCount() > 0) {
        for (int r : tickedRows())
            keys << keyAt(r);
    } else if (const int row = selectedRow(); row >= 0) {
        keys << keyAt(row);
    }
    readRowsAgain(keys);
}

// ------------------------------------------------------------------------ search and scope

QString BillListWindow::ScopeAlone() const
{
    // A list without scopes adds no condition; this test also guards last() below, which may not
    // be called on an empty list.
    if (d_.scopes.isEmpty())
        return {};
    const int i = ComboBox2 ? ComboBox2->currentIndex() : -1;
    // Any other text is the last scope (every row).
    return (i >= 0 && i < d_.scopes.size() ? d_.scopes[i] : d_.scopes.last()).alone;
}

QString BillListWindow::ScopeAppended() const
{
    if (d_.scopes.isEmpty())
        return {};
    const int i = ComboBox2 ? ComboBox2->currentIndex() : -1;
    return (i >= 0 && i < d_.scopes.size() ? d_.scopes[i] : d_.scopes.last()).appended;
}

// Composes the condition of a search. No value means that there is nothing to search: the entry is
// 显示全部, or the amount typed was refused.
std::optional<QString> BillListWindow::QueryCondition() const
{
    const QString v = QuoteSql(Edit1->text());
    if (d_.dialog) {
        // One LIKE per searched column, all in one bracket, after the rows the picker offers at
        // all (its opening condition, else every row).
        const QString base = d_.showCondition.isEmpty() ? QStringLiteral("1=1") : d_.showCondition;
        // The bracket is needed because AND binds tighter than OR. With the opening condition
        // "billstate=1", the keyword A1 and two columns the result is "billstate=1 and (a.billcode
        // like '%A1%' or a.by_provider like '%A1%')"; unbracketed, the second column would let in
        // bills of other states.
        QStringList terms;
        for (const QString &column : d_.keywordColumns)
            terms << column + QStringLiteral(" like '%") + v + QStringLiteral("%'");
        if (terms.isEmpty())
            return base;
        return base + QStringLiteral(" and (") + terms.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    QString where;
    if (v.isEmpty()) {
        where = QStringLiteral("1=1");
    } else {
        const int i = ComboBox1->currentIndex();
        if (i < 0 || i >= d_.queryFields.size())
            return ListCondition + ScopeAppended(); // no entry: the condition stays, the scope follows
        // The typed value replaces each %1 of the condition and leaves the other percent signs as
        // wildcards: "billcode like '%%1%'" with A1 becomes "billcode like '%A1%'".
        const BillQueryField &field = d_.queryFields[i];
        if (field.condition.isEmpty())
            return std::nullopt; // 显示全部: nothing to search
        // An amount goes in as the figure read, or the search is refused where it was typed.
        const std::optional<QString> searched = SearchedText();
        if (!searched)
            return std::nullopt;
        // Blanks alone are no figure to search: every row.
        if (field.figure && searched->isEmpty())
            where = QStringLiteral("1=1");
        else
            where = QString(field.condition).replace(QStringLiteral("%1"), field.figure ? *searched : v);
    }
    // The appended scope starts with " and ", so the part before it must never be empty; that is
    // what 1=1 is for. An empty search box with the scope 待审核业务 gives "1=1 and billstate=0".
    return where + ScopeAppended();
}

// Showing all lifts the typed search but stays within the chosen scope.
QString BillListWindow::ShowAllCondition() const
{
    return ScopeAlone();
}

QString BillListWindow::ScopeChosenCondition() const
{
    return ScopeAlone();
}

// A newly chosen scope replaces the whole condition, typed search included; the focus moves to the
// query fields for the next search.
void BillListWindow::ComboBox2Change(int)
{
    ApplyListCondition(ScopeChosenCondition());
    ComboBox1->setFocus();
}

// ------------------------------------------------------------------------ actions

QAction *BillListWindow::ActionEntry(const QString &name) const
{
    // The bill menu is searched first, so it wins when both menus hold an entry of the same name.
    // The result is null when neither has it.
    if (QAction *a = PopupMenu1->findChild<QAction *>(name))
        return a;
    return LineMenu ? LineMenu->findChild<QAction *>(name) : nullptr;
}

// The common entry of buttons and both menus. The right is tested before anything else, so a user
// without it gets the refusal even when no row is selected.
void BillListWindow::RunAction(const BillListAction &action)
{
    if (!action.right.isEmpty() && !HasRight(action.right)) {
        ShowInfo(action.refusal);
        return;
    }
    if (!action.send)
        return;
    if (action.place == BillListAction::Place::LineMenu)
        runLineAction(action);
    else
        runBillAction(action);
}

// Sorts the rows into those to send and those in the wrong state, asks once, runs the batch, then
// brings list, lines and totals up to date.
void BillListWindow::runBillAction(const BillListAction &action)
{
    // The rows: the ticked ones, else the selected row. The check marks themselves say which
    // rows are ticked, so a sort or a page of another size never makes the walk miss one. A
    // bill not in the action's state is not sent: it is named with the reason among the
    // failures, and alone it is told without the question.
    const auto inState = [&](int shownRow) { return action.requiredState < 0 || stateAt(shownRow) == action.requiredState; };
    const QString notInState = NotInStateText(action);
    // Keys are kept rather than row numbers, because rows shift as the batch removes them.
    QSet<qint64> acting;
    BatchFailures refused;
    const auto take = [&](int shownRow) {
        if (inState(shownRow))
            acting.insert(keyAt(shownRow));
        else
            refused.add(codeAt(shownRow), notInState);
    };
    const QList<int> ticked = tickedRows();
    if (!ticked.isEmpty()) {
        for (int r : ticked)
            take(r);
    } else {
        const int r = selectedRow();
        if (r < 0 || rowsModel()->rowCount() == 0)
            return;
        take(r);
    }
    // This list of refusals is shown only when no bill can be sent. With three bills ticked and
    // one in the wrong state, the question is asked for the other two, and the batch names the
    // third, because its callback returns notInState for it.
    if (acting.isEmpty()) {
        refused.show(this);
        return;
    }
    if (!AskQuestion(action.question))
        return;
    // Gathered before the batch starts, so that the rows to read again are known whatever the
    // batch changes.
    QList<qint64> walked;
    for (const RowRef &r : BatchRows(false))
        if (acting.contains(r.key))
            walked << r.key;
    batchRunning_ = true;
    try {
        // An empty reply counts as success. Removal walks from the last row up: taking out row 4
        // leaves rows 0 to 3 in place, whereas starting at row 0 would shift every row still to
        // come.
        RunBatch(
            action.removesRows || action.lastToFirst,
            [&](const RowRef &row) { return acting.contains(row.key) ? action.send(row.key) : notInState; },
            action.failedCallText,
            [&](const RowRef &row) {
                if (action.removesRows && acting.contains(row.key))
                    RemoveRows({row.key});
            },
            action.againWhileTaken);
    } catch (...) {
        // If the flag stayed set after an exception, selecting a bill would no longer read its
        // lines for as long as the window lives.
        batchRunning_ = false;
        throw;
    }
    // Must be cleared before billSelected() below, which reads no lines while it is set.
    batchRunning_ = false;
    if (action.removesRows) {
        // The first row that remains is the selected one; its lines show.
        if (rowsModel()->rowCount() == 0) {
            CurrentBillId = 0;
            CurrentRow = 0;
            if (lines_)
                lines_->clearRows();
        } else {
            billSelected();
        }
        ShowPageTotals();
        return;
    }
    // Every row acted on is read again, each showing what the server made of it, and so are
    // the lines of the selected bill when it was one of them (an audit fills their 出入库数量).
    readRowsAgain(walked);
    // Tested against the keys that were sent: if the selected bill was not among them, its lines
    // on screen stay and a server read is saved.
    if (walked.contains(CurrentBillId))
        LoadBillLines();
    ShowPageTotals();
}

// Acts on one line, the selected one of the first list, and sends the line's key rather than the
// bill's.
void BillListWindow::runLineAction(const BillListAction &action)
{
    if (selectedRow() < 0 || selectedLine() < 0)
        return;
    if (!AskQuestion(action.question))
        return;
    QString reply;
    try {
        reply = action.send(lineKeyAt(selectedLine()));
    } catch (const std::exception &e) {
        // A refusal is the server's own text; a call that failed otherwise, the action's words.
        logCallFailure(action.failedCallText, e);
        reply = IsServerRefusal(e) ? CallFailureText(e) : action.failedCallText;
    }
    // Any text means the action did not go through, so nothing is read again; on success the row
    // of the selected bill is refreshed.
    if (!reply.isEmpty()) {
        ShowInfo(reply);
        return;
    }
    RefreshListRows(0);
}

// ------------------------------------------------------------------------ printing and the rest

void BillListWindow::BuildPrintMenu()
{
    if (SpdPrint1)
        PopupPrintStyles(SpdPrint1, d_.printStyles, [this](int recId) { PrintCheckedBills(recId); });
}

void BillListWindow::PrintCheckedBills(int recId)
{
    if (!d_.printRight.isEmpty() && !HasRight(d_.printRight)) {
        ShowInfo(d_.printRefusal);
        return;
    }
    // An audited bill shows the printed icon at once, without reading the counters again.
    for (qint64 key : PrintBatchRows(recId))
        config().printedRows->insert(key);
    // Inserting keys into the printed set changes nothing in the model, so the view has to be told
    // to repaint.
    ListView1->viewport()->update();
}

void BillListWindow::SpdOperatorClick()
{
    PopupMenuBelow(SpdOperator, PopupMenu1);
}

void BillListWindow::EditClick()
{
    // Also reached by a double click, hence the tests: a list without an editor, without a
    // selection or without a bill id does nothing.
    if (d_.billTable.isEmpty() || selectedRow() < 0 || CurrentBillId <= 0)
        return;
    // 1 is the editor's answer that a save was stored; on any other the list is left alone and no
    // call is spent.
    if (OpenRecord(d_.billTable, this, CurrentBillId, OpenMode::Edit) == 1) {
        RefreshListRows(0);
        LoadBillLines();
        ShowPageTotals();
    }
}

void BillListWindow::LineGridConfigClick()
{
    // The columns come first, because LoadBillLines() asks for the fields that loadLineColumns()
    // stores.
    if (OpenGridConfig(d_.lines.gridName) != 0) {
        loadLineColumns();
        LoadBillLines();
    }
}

// In a picker the double click is left to the frame; in a query window it opens the bill's editor.
void BillListWindow::ListView1DblClick()
{
    if (d_.dialog)
        ListFrame::ListView1DblClick();
    else
        EditClick();
}

// ------------------------------------------------------------------------ page totals

void BillListWindow::buildPageTotals()
{
    if (!d_.pageTotals)
        return;
    // A line of its own above the status panels, as wide as the list: every figure can be read
    // at the smallest window, wrapped rather than cut where even that is too narrow.
    PageTotalsPanel = new QLabel(this);
    PageTotalsPanel->setObjectName(QStringLiteral("Panel5"));
    PageTotalsPanel->setFrameShape(QFrame::Panel);
    PageTotalsPanel->setFrameShadow(QFrame::Sunken);
    PageTotalsPanel->setWordWrap(true);
    PageTotalsPanel->setContentsMargins(4, 1, 4, 1);
    AddStatusLine(PageTotalsPanel);
    // Fills the line at once, so it is not blank until the first page arrives; rowsLoaded keeps it
    // current from then on.
    ShowPageTotals();
    connect(this, &ListFrame::rowsLoaded, this, &BillListWindow::ShowPageTotals);
}

// Also runs after the last row has been removed, so the descriptor's function has to cope with a
// data set without rows. Without a totals line it does nothing, which lets the actions call it
// unconditionally.
void BillListWindow::ShowPageTotals()
{
    if (PageTotalsPanel && d_.pageTotals)
        PageTotalsPanel->setText(d_.pageTotals(rowsModel()->rows()));
}

} // namespace xh::client
