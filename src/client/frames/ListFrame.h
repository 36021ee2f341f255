// The list window of the client: every list, picker and query window is a configuration of
// this frame plus what is its own (docs/LIST_WINDOWS.md shows how to set one up).
//
// What the frame does for every list:
// - rows: one page (or all rows) of a view read with FetchDataSet into a ListRowsModel,
//   fields addressed by name; a failed read is reported (reportCallFailure) and leaves
//   the rows on screen as they were;
// - columns: the operator's layout of the grid (the pop-up's 表格列配置), or fixed columns;
// - sorting by a header click (ListSort.h: one rule for every list), ticks (the check box,
//   Space, 全选, 全清, 反选), row colours (ticked and selected aqua, every second row on
//   the tooltip colour, a text colour of the list's choice);
// - status panels "总记录：", ["总页数：", "当前页：",] "当前行：", ["已勾选："], kept up to
//   date after loads, 全部, deletes and added rows;
// - paging (首页, 上一页, 下一页, 尾页, 全部) when the list is paged;
// - the search line: a keyword box, or a field chooser and its box; a category tree;
// - 导出Excel (the rows as shown, or the ticked ones), 刷新 (F5), Escape and 退出 close;
// - the batch-action pattern over ticked rows (BatchRows, RunBatch, RemoveRows,
//   RewriteRecord) and what an editor sees of its list (ListCaller);
// - change notices of its record kind (ChangeNotice.h): a saved record's row is read
//   again, a deleted record's row leaves.
//
// A list gives its settings (ListFrameConfig) and adds its own buttons, pop-up entries and
// handlers; the frame's controls are public members under the names the windows use, and a
// window renames those it names differently (Named(RefreshAction, "N6")).
// A picker opens modally with ExecModal(); MDI lists are opened by the main window.
#pragma once

#include "client/foundation/helpers/RowFetching.h"
#include "client/frames/lists/ListColumnLayout.h"
#include "client/frames/lists/ListSort.h"
#include "client/foundation/helpers/ChangeNotice.h"
#include "client/frames/ListCaller.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace xh::transport {
class CallAhead;
}

class QAbstractItemModel;
class QAction;
class QComboBox;
class QDateEdit;
class QEventLoop;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QTabWidget;
class QTableView;
class QToolButton;
class QTreeView;

namespace xh::client {

class BatchFailures;
class ListFrameSortModel;
class ListRowsModel;
class ListTotalsBar;
class PanelStatusBar;

// One entry of the search line: its caption in the field chooser and the condition it
// makes of the typed text (as typed: the condition quotes it). An entry without a
// condition is 显示全部: choosing it loads at once, 查询 then does nothing.
struct ListSearchField {
    QString caption;
    std::function<QString(const QString &typed)> condition;
};

// The search field of the master-data lists: an empty text gives " 1=1"; otherwise a blank
// and the LIKE over the columns, in parentheses when grouped ("(a.name like '%t%' or
// a.namecode like '%t%')", "(a.by_area like '%t%')") or bare for one column
// ("a.tablecode like '%t%'").
ListSearchField LikeSearchField(const QString &caption, const QStringList &columns, bool grouped);
// 显示全部.
ListSearchField ShowAllSearchField();

// A node of a fixed tree (ListFrameConfig::fixedTree): its caption and the condition of the
// rows it stands for ("a.customer=1").
struct ListTreeNode {
    QString caption;
    QString condition;
};

// A status panel of a sum: its caption ("合计应收款：") and the field summed, exactly, over the
// rows shown.
struct ListTotalPanel {
    QString caption;
    QString field;
};

struct ListFrameConfig {
    // The window.
    QString caption;                // window caption; the key of the remembered search field
    QSize minimumSize{800, 500};    // never smaller; the main window's client size at creation
    bool dialog = false;            // a window of its own (a picker, a modal list), not an MDI child

    // Rows.
    QString view;                   // table or view with its alias: "v_aa_customerlist a"
    QString ownFields;              // fields before the columns': "useflag,companyid,tablecode"
    QString keyField;               // record key: "companyid"
    QString codeField;              // names a row in messages: "tablecode"
    QString orderBy;                // "companyid asc"
    QString countOrderBy;           // order of the count request; empty: orderBy
    QString showCondition = QStringLiteral("1=1"); // the condition of the first load
    bool paged = true;              // pages of the server's page size, paging buttons and page panels
    bool checkable = true;          // ticks and the panel "已勾选："
    bool busyHint = true;           // the wait hint around a load
    bool loadOnShow = true;         // false: no rows until the first search
    // The first page asked for as the window is made, on a connection of its own, so that the
    // server reads it while the window is built and shown; the first show takes the answer
    // when its read is that one (else it reads as usual). For a list whose first read is
    // known from this configuration: showCondition and aheadScope (what ScopeCondition()
    // will append).
    bool readAhead = false;
    QString aheadScope;

    // Costs and amounts (by field name) shown with the account's amount decimals
    // (AmountPlacesShown()); the rows keep them as read.
    QStringList amountFields;

    // Columns: the operator's layout of gridName, or fixedColumns when gridName is empty.
    QString gridName;
    // The grids of the window's other lists: their operator layouts come in the first read
    // of gridName's (CompanionColumns), one request for the window's lists.
    QStringList companionGrids;
    ListColumnLayouts fixedColumns;

    // Looks.
    ListSortStyle sortStyle = ListSortStyle::TextDescendingFirst;
    QString stoppedField;           // a yes/no field: set means a stopped record (magenta text)
    // The text colour of a row of the rows model (invalid for the default); after stoppedField.
    std::function<QColor(const ListRowsModel &rows, int row)> rowTextColour;
    // The background of a cell of the rows model in a shown column (invalid for the default);
    // before the ticked and alternating colours.
    std::function<QColor(const ListRowsModel &rows, int row, int column)> cellBackground;
    // The text colour of such a cell (invalid for the row's); before stoppedField and
    // rowTextColour, so that a text stays readable on the cell's own background.
    std::function<QColor(const ListRowsModel &rows, int row, int column)> cellTextColour;
    // The small image in the first column of a row (a null icon for none).
    std::function<QIcon(const ListRowsModel &rows, int row)> rowIcon;

    // Search line: a keyword box for one field, a field chooser before the box for more.
    QString searchLabel = QStringLiteral("条件："); // the box's label
    QList<ListSearchField> searchFields; // empty: no search line
    bool rememberQueryField = true; // the chosen field is kept per operator and caption

    // Category tree (empty table: none).
    QString categoryTable;
    QString categoryKey;
    QString rootCondition;          // condition of the root 全部
    QString showAllLevelField = QStringLiteral("a.levelcode"); // 显示全部 within a category
    // A fixed tree instead of a category table: these nodes under the root 全部 (whose
    // condition is rootCondition), fully expanded. A node's condition is what a click on it
    // loads, what 显示全部 loads within it and what a search adds to its field's condition
    // (the root's, rootCondition, when no node or the root is selected).
    QList<ListTreeNode> fixedTree;
    QString treeCaption = QStringLiteral("类别"); // the tree's tab

    // Totals of the rows shown: a bar under the list (ListTotalsBar: "-" under a left-aligned
    // column, the sum under a right-aligned one, "0" under totalsZeroFields), and status panels
    // after the frame's own, each with the sum of a field.
    bool totalsRow = false;
    QStringList totalsZeroFields;
    QList<ListTotalPanel> totalPanels;

    // 导出Excel: the right it needs (empty: none) and the refusal without it.
    QString exportRight;
    QString exportRefusal;

    // The kind (table) of the rows' records in change notices; empty: notices are ignored.
    QString changeKind;
};

class ListFrame : public QWidget, public ListCaller {
    Q_OBJECT
public:
    explicit ListFrame(ListFrameConfig config, QWidget *parent = nullptr);
    ~ListFrame() override;

    const ListFrameConfig &config() const { return config_; }

    // Top bar: the search line, the list's own buttons, 退出.
    QFrame *Panel1;
    QLabel *Label6;       // "字段名：" (with a field chooser)
    QComboBox *ComboBox1; // the field chooser
    QLabel *Label7;       // the box's label
    QLineEdit *Edit1;     // the search text
    QToolButton *SpeedButton3; // 查询
    QFrame *Panel3;       // the list's own buttons and 退出
    QToolButton *SpBtClose;
    // Category tree and list.
    QSplitter *Splitter1;
    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QTreeView *TreeView1;
    QFrame *Panel2;
    QTableView *ListView1;
    QFrame *Panel4;
    PanelStatusBar *StatusBar1;
    QFrame *Panel7;       // paging buttons
    QToolButton *SpBtFirst;
    QToolButton *SpBtPrior;
    QToolButton *SpBtNext;
    QToolButton *SpBtLast;
    QToolButton *SpBtAll;
    // Pop-up menu: 刷新, 全选, 全清, 反选, the list's own entries, 导出Excel, 表格列配置.
    QMenu *PopupMenu1;
    QAction *RefreshAction;
    QAction *TickAllAction;
    QAction *ClearTicksAction;
    QAction *InvertTicksAction;
    QAction *ExportAction;
    QAction *GridConfigAction;
    // The totals under the list (ListFrameConfig::totalsRow); nullptr without.
    ListTotalsBar *TotalsBar = nullptr;

    // List state.
    ListColumnSlots ColumnSlots;
    QString ListFieldList;
    QString ListCondition;
    int CurrentPage = 1;
    int PageCount = 0;
    int PagingMode = 1; // 1 one page, 0 all rows (after 全部; always 0 when not paged)
    int CurrentRow = 0; // number of the selected row over all pages, 0 for none
    int TickedCount() const;
    // Set by accept() (确定 of a picker); false at construction and at each ExecModal().
    bool Accepted = false;

    // The columns (the operator's layout or the fixed ones) and the field list; rows are dropped.
    void LoadListColumns();
    // Rows of CurrentPage (all rows when PagingMode is 0) under ListCondition, then the
    // status panels and the paging buttons.
    void LoadListPage();
    // A new condition: page 1 of the paged state (all rows when not paged).
    void ApplyListCondition(const QString &condition);

    // Rows as read, and as shown (sorted).
    ListRowsModel *rowsModel() const { return model_; }
    QAbstractItemModel *shownModel() const;
    ListSortModel *sortModel() const;
    int sourceRow(int shownRow) const;
    int shownRow(int sourceRow) const;
    int selectedRow() const; // as shown, -1 for none
    void selectRow(int shownRow);
    qint64 keyAt(int shownRow) const;
    QString codeAt(int shownRow) const;
    QString fieldText(int shownRow, const QString &field) const;
    QVariant fieldValue(int shownRow, const QString &field) const;
    bool isTicked(int shownRow) const;
    void setTicked(int shownRow, bool ticked);
    // The ticked rows as shown, top to bottom.
    QList<int> tickedRows() const;

    // The selected category node (or node of the fixed tree); nothing for no node, the root
    // 全部 or no tree.
    std::optional<NODEDATA> SelectedCategory() const;

    // --- The batch-action pattern ---------------------------------------------------------
    struct RowRef {
        qint64 key = 0;
        QString code;
        int row = -1; // as shown when BatchRows() gave it (-1 in the calls of RunBatch)
    };
    // A batch action's rows: the ticked rows, else the selected row, in shown order
    // (reversed when lastToFirst).
    QList<RowRef> BatchRows(bool lastToFirst) const;
    // True when a batch action has something to act on.
    bool HasBatchRows() const;
    // Runs the request for each batch row under the progress form. The request returns the
    // row's failure text ("" on success); a request that raises fails the row with the
    // server's refusal or failedCallText (and leaves a trace in the error log). done is
    // called for each row that succeeded. The failures are shown in the failure list and
    // returned. Rows removed or added meanwhile bring the counts up to date once, at the end.
    BatchFailures RunBatch(bool lastToFirst, const std::function<QString(const RowRef &)> &request,
                           const QString &failedCallText, const std::function<void(const RowRef &)> &done);
    // Takes the rows of these keys out (ticks of the others stay), selects the first row
    // that remains and brings the counts up to date.
    void RemoveRows(const QSet<qint64> &keys);
    // Reads the record again and rewrites its row in place (ticks, order and selection
    // stay); appends it (and counts it) when the list does not hold it and append is set.
    // False when the record could not be read or is not in the list.
    bool RewriteRecord(qint64 key, bool append);
    // The same with the record's values at hand (fields by name, case-insensitive; a field
    // the values lack stays null): rewrites the row of the key, or appends it when append is
    // set; the row becomes the selected one. False when there was no row to rewrite.
    bool PutRecord(qint64 key, const xh::DataSet &record, bool append);
    // Reads the records of these keys again as one batch (RewriteRecord each, the list
    // repainted once at the end); batchRunning_ is set meanwhile, so a window's handling of
    // the selection waits for the end of the batch.
    void RewriteRecords(const QList<qint64> &keys);
    // Reads the record and page counts again (the paged state), or counts the rows (all rows).
    void UpdateCounts();

    // --- Printing the rows ------------------------------------------------------------------
    // The print-style menu, made anew at each use: one entry per row the query reads from
    // print.mdb (RecID, stylename, ...), named "MyItemName" + RecID, with the RecID as its
    // data; choosing one calls print(RecID). An empty menu when there is no style.
    QMenu *PM_Print = nullptr;
    // Fills PM_Print and pops it up under the control; a print.mdb that cannot be read is
    // told and nothing pops up.
    void PopupPrintStyles(QWidget *under, const QString &stylesQuery, const std::function<void(int recId)> &print);
    // The same for styles of several kinds: the query's third column (flag2) is the kind a
    // chosen style prints, handed to print with its RecID.
    void PopupPrintStylesOfKinds(QWidget *under, const QString &stylesQuery, const std::function<void(int recId, int styleKind)> &print);
    // Prints the ticked rows, else the selected one, first to last, each as its record
    // (PrintBill of the row's key, no text, the style); when which is given, only the rows it
    // takes. A print that fails is reported ("打印失败！") and ends the run. Gives the keys printed.
    QList<qint64> PrintBatchRows(int recId, const std::function<bool(const RowRef &)> &which = {});

    // --- Around the list ---------------------------------------------------------------------
    // A widget at the right of the list (a window's action buttons).
    void AddBesideList(QWidget *widget);
    // A widget under the list, above the status bar: at a fixed height (a legend), or below
    // a splitter that the operator drags (a window's lower tabs).
    void AddBelowList(QWidget *widget, bool resizable);
    // A line of its own above the status panels, as wide as the list and its neighbours (a
    // window's totals).
    void AddStatusLine(QWidget *widget);
    // The splitter between the list and the widgets added below it; nullptr before one is.
    QSplitter *ListSplitter() const { return listSplitter_; }

    // --- The list's own controls -----------------------------------------------------------
    // Gives one of the frame's controls the name the window knows it by; returns it.
    template <class T>
    static T *Named(T *object, const char *name)
    {
        object->setObjectName(QString::fromLatin1(name));
        return object;
    }
    // The names a bill or order list window knows the frame's controls by: its lower tabs
    // instead of the category tabs, the list's pop-up and its refresh and tick entries.
    void NameBillListControls();
    // A button of the top bar, placed before 退出.
    QToolButton *AddToolButton(const QString &name, const QString &caption);
    // A button right after 查询 (高级查询).
    QToolButton *AddSearchButton(const QString &name, const QString &caption);
    // An entry of the pop-up menu, placed before 导出Excel.
    QAction *AddPopupEntry(const QString &name, const QString &caption);
    // A period at the head of the top panel: "<caption>" from (DateTimePicker1, the first day
    // of this month) 至 to (DateTimePicker2, today) and 查询 (SpeedButton5), after the widgets
    // given in leading (each a child of Panel1).
    struct PeriodBar {
        QDateEdit *from;
        QDateEdit *to;
        QToolButton *query;
    };
    PeriodBar AddPeriodBar(const QString &caption, const QList<QWidget *> &leading = {});
    void AddPopupSeparator();

    // --- Pickers ---------------------------------------------------------------------------
    // Shows the frame as an application-modal window and returns when it closes; true
    // when it was closed by accept().
    bool ExecModal();
    // Closes the window, or its sub-window when it is an MDI child.
    void CloseWindow();

    // ListCaller
    int listRowCount() const override;
    int listCurrentRow() const override;
    void setListCurrentRow(int row) override;
    int listKeyAt(int row) const override;
    void listRefreshRecord(int key) override;

signals:
    // After every successful load (rows replaced).
    void rowsLoaded();

public slots:
    // As a picker's 确定 and 退出: accept() sets Accepted and closes, reject() closes.
    void accept();
    void reject();
    void FormShow();
    void SpBtCloseClick();
    void SpBtFirstClick();
    void SpBtPriorClick();
    void SpBtNextClick();
    void SpBtLastClick();
    void SpBtAllClick();
    void TreeView1Click();
    void ComboBox1Change(int index);
    void SpeedButton3Click();
    void ListView1SelectItem();
    void ListView1ColumnClick(int column);
    // What a double click on a row does: the lists open their editor, the pickers confirm.
    virtual void ListView1DblClick();
    void RefreshClick();
    void TickAllClick();
    void ClearTicksClick();
    void InvertTicksClick();
    void ExportClick();
    void GridConfigClick();

protected:
    bool batchRunning_ = false; // a batch of rows is being read or acted on
    // The condition of a click on a tree node (root: the root node 全部).
    virtual QString TreeCondition(const NODEDATA &node, bool root) const;
    // The condition of 查询; nothing when 查询 does nothing (显示全部 chosen).
    virtual std::optional<QString> QueryCondition() const;
    // The condition of the first load (config().showCondition unless the list knows better).
    virtual QString ShowCondition() const;
    // The condition of 显示全部 chosen in the field chooser (the selected category's subtree,
    // or every row).
    virtual QString ShowAllCondition() const;
    // A change notice of the list's kind from another window: a saved record's row is read
    // again, a deleted record's row leaves.
    virtual void RecordChanged(qint64 id, RecordChange change);
    // What every read of the rows and of their counts appends to ListCondition: what the
    // operator may see (a restricted operator's scope); empty for most lists.
    virtual QString ScopeCondition() const;
    // A list that shows one of several tables in turn (系统字典): changes where its rows come
    // from (view, ownFields, keyField, orderBy, fixedColumns, ...) and loads its columns again;
    // the rows are dropped until the next load (ApplyListCondition).
    void ChangeRowSource(const std::function<void(ListFrameConfig &)> &change);
    // The condition of the fixed tree's selected node (rootCondition for the root or none).
    QString FixedTreeCondition() const;
    // The columns of a companion grid: from the layouts read with the list's own the first
    // time, else (another time, another grid, that read failed) read now.
    ListColumns CompanionColumns(const QString &gridName, const QString &ownFields);

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Panel { Records, Pages, Page, Row, Ticked, Totals };
    void buildForm();
    void FillFixedTree();
    void updateTotalPanels();
    // LoadListColumns in its two steps: the columns and field list (the operator's layout
    // read from the server), then put on the model and the list.
    ListColumns readListColumns();
    void applyListColumns(const ListColumns &cols);
    void buildPopup();
    void connectControls();
    int panelIndex(Panel p) const;
    void updateRowPanels();
    void enableFirstPageButtons();
    void setRowsKeepingMarks(xh::DataSet rows, const QSet<int> &ticked, qint64 selectedKey);
    int sourceRowOfKey(qint64 key) const;
    void countsChanged();
    void stepPage(int delta);
    QString readCondition() const;
    void makeListArea();

    ListFrameConfig config_;
    ListRowsModel *model_;
    ListFrameSortModel *sorted_;
    QHBoxLayout *searchLayout_ = nullptr;
    QAction *ownEntriesEnd_ = nullptr;
    QWidget *listArea_ = nullptr;
    QHBoxLayout *listRow_ = nullptr;
    QSplitter *listSplitter_ = nullptr;
    QEventLoop *modalLoop_ = nullptr;
    bool shown_ = false;
    // The first page asked for ahead (ListFrameConfig::readAhead) until the first load.
    std::unique_ptr<xh::transport::CallAhead> firstPageAhead_;
    // The companion grids' layouts of the first read, until each is taken.
    QHash<QString, ListColumnLayouts> companionLayouts_;
    int batchDepth_ = 0;
    bool countsStale_ = false;
};

} // namespace xh::client
