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
// A list gives its settings (ListFrameConfig, ListFrameConfig.h) and adds its own buttons, pop-up entries and
// handlers; the frame's controls are public members under the names the windows use, and a
// window renames those it names differently (Named(RefreshAction, "N6")).
// A picker opens modally with ExecModal(); MDI lists are opened by the main window.
#pragma once

#include "client/foundation/helpers/ChangeNotice.h"
#include "client/foundation/helpers/NodeData.h"
#include "client/frames/ListCaller.h"
#include "client/frames/ListFrameConfig.h"
#include "client/frames/lists/ListColumnLayout.h"
#include "client/frames/lists/PickerChoice.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace xh {
struct DataSet;
}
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
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableView;
class QToolButton;
class QTreeView;

namespace xh::client {

class BatchFailures;
class ListSortModel;
class ListFrameSortModel;
class ListRowsModel;
class ListTotalsBar;
class PanelStatusBar;

class ListFrame : public QWidget, public ListCaller {
    Q_OBJECT
public:
    explicit ListFrame(ListFrameConfig config, QWidget *parent = nullptr);
    ~ListFrame() override;

    const ListFrameConfig &config() const { return config_; }
    // The button of that name beside the list (AddActionButton); nullptr for none.
    QPushButton *ActionButton(const QString &name) const;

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
    // The action buttons beside the list (AddActionButton); nullptr without.
    QFrame *Panel5 = nullptr;
    // 操作日志 (N9) of the pop-up menu (AddLogEntry); nullptr without.
    QAction *LogAction = nullptr;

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
    // againWhileTaken: the rows refused are sent again while a round takes one (RunBillBatch).
    BatchFailures RunBatch(bool lastToFirst, const std::function<QString(const RowRef &)> &request,
                           const QString &failedCallText, const std::function<void(const RowRef &)> &done,
                           bool againWhileTaken = false);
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
    // Prints the ticked rows, else the selected one, first to last, each as its record
    // (PrintBill of the row's key, no text, the style). A print that fails is reported
    // ("打印失败！") and ends the run. Gives the keys printed.
    QList<qint64> PrintBatchRows(int recId);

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
    // The names a bill or order list window (windowName) knows itself and the frame's controls
    // by: its lower tabs instead of the category tabs, the list's pop-up and its refresh and
    // tick entries.
    void NameBillListControls(const char *windowName);
    // A button of the column beside the list (Panel5, framed, made with its first button),
    // after those made before: at least 90 wide, never the default. A stretch stays under them.
    QPushButton *AddActionButton(const QString &name, const QString &caption);
    // 操作日志 (LogAction, an entry of the pop-up menu): the operation log of the selected row's
    // record, of the kind logFlag (ShowOperatorLog).
    void AddLogEntry(int logFlag);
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
    // The same period at the head of the tree's tab, above the tree, for a list whose tree and
    // period make its condition together (员工借款查询): the top bar stays the one every query
    // window has, and fits the narrowest window.
    PeriodBar AddTreePeriod(const QString &caption);
    void AddPopupSeparator();

    // --- Pickers ---------------------------------------------------------------------------
    // Shows the frame as an application-modal window and returns when it closes; true
    // when it was closed by accept().
    bool ExecModal();
    // 确定 of a picker of one row takes what the operator did last (PickerChoice.h): true when
    // the selected row is the choice (a row he chose, the row a search or a load left selected,
    // or the one row the keyword he typed and did not search found, now selected; none selected
    // in an empty list); false when that keyword found no row (said with missingText, the rows
    // as they were, the focus in the box) or several (listed, the picker waits for his pick).
    // nameField: the field holding a row's name (a row of the keyword's very name is the one
    // meant among several found).
    bool TakeChoice(const QString &nameField, const QString &missingText);
    // 确定 of a picker that ticks, by the same rule: a keyword typed after the ticks is searched
    // first (the one row it finds ticked and taken alone; none said, the rows shown again with
    // their ticks; several listed); else the rows he ticked are the choice; else the row he chose
    // last, now ticked; else none. True when the ticked rows are the choice; false as
    // TakeChoice's.
    bool TakeTicks(const QString &nameField, const QString &missingText);
    // What the operator did last, of typing into the keyword box and choosing rows.
    PickerChoice *Choice() const { return choice_; }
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
    // The condition of 查询; nothing when 查询 does nothing (显示全部 chosen, or a figure the
    // search field takes refused where it was typed).
    virtual std::optional<QString> QueryCondition() const;
    // What the search line searches for the field chosen: the keyword as typed; for a field of a
    // figure the figure read (Money::toString, "" for an empty box), or nothing when the box
    // holds a text its rule does not take (refused in the field's caption, the focus in the box).
    std::optional<QString> SearchedText() const;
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
    // The period's controls, children of parent, not laid out.
    PeriodBar makePeriod(QWidget *parent);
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
    // The rows as PickerChoice searches and chooses among them; a row's name is in nameField.
    PickerChoice::Rows choiceRows(const QString &nameField);
    // The keyword box as the search field chosen reads it: a figure box of the field's figure, or
    // a box of any text.
    void followSearchField();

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
    // The first page asked for ahead (ListFrameConfig::readAhead) until the first load, and
    // when it was sent (config_.clockMs).
    std::unique_ptr<xh::transport::CallAhead> firstPageAhead_;
    qint64 firstPageAheadSentMs_ = 0;
    // The companion grids' layouts of the first read, until each is taken.
    QHash<QString, ListColumnLayouts> companionLayouts_;
    int batchDepth_ = 0;
    bool countsStale_ = false;
    // What the operator did last, of typing into the keyword box and choosing rows.
    PickerChoice *choice_ = nullptr;
};

} // namespace xh::client
