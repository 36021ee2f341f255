// The paged master-data list: the one frame of the customer, supplier, product and staff
// lists and of their pickers. A list gives only its settings (PagedListConfig: caption,
// grid name, view, key and code fields, order, conditions, category table, search fields,
// rights) and its own buttons, pop-up entries and handlers; paging, the operator's
// columns, the category tree, the search line, ticks, sorting, row colours, the status
// bar, refresh, export, column configuration and the batch-action pattern live here.
//
// Rows are a ListRowsModel (the fetched page, fields by name) shown through a sorting
// model in a QTableView. The ticks live in the rows model, so the ticked count is always
// read from the marks themselves and a batch action takes exactly the ticked rows, in
// whatever order the page is sorted.
//
// Setting up a list:
//
//     PagedListConfig c;
//     c.caption = "厂商/外协目录"; c.gridName = c.caption;
//     c.view = "v_aa_providerlist a"; c.ownFields = "useflag,companyid,tablecode";
//     c.keyField = "companyid"; c.codeField = "tablecode"; c.stoppedField = "useflag";
//     c.orderBy = "companyid asc"; c.showCondition = "";
//     c.categoryTable = "aa_providertype"; c.categoryKey = "providertypeid";
//     c.searchFields = {{"按编号查询", [](const QString &t) { return " a.tablecode like '%" + t + "%'"; }}, ...};
//     class TForm_AA_Provider : public PagedListFrame { ... AddToolButton("SpBtAdd", "新增") ... };
#pragma once

#include "client/foundation/lists/ListColumnLayout.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/masterdata/ListCaller.h"

#include <QList>
#include <QSet>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QAbstractItemModel;
class QAction;
class QComboBox;
class QFrame;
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
class ListRowsModel;
class PanelStatusBar;
class PagedListSortModel;

// How two cells of one column compare when the list is sorted by it, negative when a
// comes first (before the list's sort direction is applied). Text columns: the negated
// case-insensitive comparison (A-Z folded, otherwise UTF-16 code units, no locale).
// Number columns: the sign of a - b truncated to units of 0.0001, computed in floating
// point so that no amount overflows; a cell that holds no number (an empty cell) comes
// before every number, and two such cells are equal.
int CompareListCells(const QString &a, const QString &b, bool asText);

// One entry of the search-field chooser: its caption and the condition it makes of the
// typed text (quotes already doubled). An entry without a condition is 显示全部.
struct PagedListSearchField {
    QString caption;
    std::function<QString(const QString &quoted)> condition;
};

struct PagedListConfig {
    QString caption;        // window caption; also the key of the remembered search field
    QString gridName;       // column layout and column dialog
    QString view;           // table or view with its alias: "v_aa_customerlist a"
    QString ownFields;      // fields before the layout's: "useflag,companyid,tablecode"
    QString keyField;       // record key: "companyid"
    QString codeField;      // names a row in messages: "tablecode"
    QString stoppedField;   // yes/no field of a stopped record (magenta text); empty: none
    QString orderBy;        // "companyid asc"
    QString showCondition = QStringLiteral("1=1"); // condition of the first load
    QString rootCondition;  // condition of a click on the tree root 全部
    QString categoryTable;  // empty: no category tree
    QString categoryKey;
    // The level field of the 显示全部 condition ("a.levelcode"; the product list has none).
    QString showAllLevelField = QStringLiteral("a.levelcode");
    QList<PagedListSearchField> searchFields; // empty: no field chooser
    bool checkable = true;          // ticks, the tick entries and the panel "已勾选："
    bool rememberQueryField = true; // the chosen search field is kept per operator
    bool busyHint = true;           // the wait hint around a load
    QSize minimumSize{800, 500};
    QString exportRight;            // empty: export needs no right
    QString exportRefusal;
};

class PagedListFrame : public QWidget, public ListCaller {
    Q_OBJECT
public:
    explicit PagedListFrame(PagedListConfig config, QWidget *parent = nullptr);
    ~PagedListFrame() override;

    const PagedListConfig &config() const { return config_; }

    // Search line and buttons
    QFrame *Panel1;
    QLabel *Label6;
    QComboBox *ComboBox1;
    QLabel *Label7;
    QLineEdit *Edit1;
    QToolButton *SpeedButton3; // 查询
    QToolButton *SpeedButton4; // 高级查询, hidden until a list connects it
    QFrame *Panel3;
    QToolButton *SpBtClose;
    // Category tree and list
    QSplitter *Splitter1;
    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QTreeView *TreeView1;
    QFrame *Panel2;
    QTableView *ListView1;
    QFrame *Panel4;
    PanelStatusBar *StatusBar1;
    QFrame *Panel7;
    QToolButton *SpBtFirst;
    QToolButton *SpBtPrior;
    QToolButton *SpBtNext;
    QToolButton *SpBtLast;
    QToolButton *SpBtAll;
    // Pop-up menu of the list: 刷新, 全选, 全清, 反选, the list's own entries, 导出Excel, 表格列配置
    QMenu *AutoResfreshPop1;
    QAction *RefreshAction;
    QAction *TickAllAction;
    QAction *ClearTicksAction;
    QAction *InvertTicksAction;
    QAction *ExportAction;
    QAction *GridConfigAction;

    // List state
    ListColumnSlots ColumnSlots;
    QString ListFieldList;
    QString ListCondition;
    int CurrentPage = 1;
    int PageCount = 0;
    int PagingMode = 1; // 1 one page, 0 all rows
    int CurrentRow = 0; // number of the selected row over all pages
    int SortColumn = -1;
    bool SortAsText = true;
    int SortFlip = 1;
    // The ticked rows of the page, counted from the marks.
    int TickedCount() const;

    // The operator's columns (or the shipped defaults) and the field list; rows are dropped.
    void LoadListColumns();
    // Rows of CurrentPage (all rows when PagingMode is 0) under ListCondition, then the
    // status bar and the paging buttons.
    void LoadListPage();
    // A new condition: page 1 of the paged state.
    void ApplyListCondition(const QString &condition);

    // Rows as fetched, and as shown (sorted).
    ListRowsModel *rowsModel() const { return model_; }
    QAbstractItemModel *shownModel() const;
    int sourceRow(int shownRow) const;
    int shownRow(int sourceRow) const;
    int selectedRow() const; // as shown, -1 for none
    void selectRow(int shownRow);
    qint64 keyAt(int shownRow) const;
    QString codeAt(int shownRow) const;
    QString fieldText(int shownRow, const QString &field) const;
    bool isTicked(int shownRow) const;
    void setTicked(int shownRow, bool ticked);

    // The selected category node, nothing for no node or the root 全部.
    std::optional<NODEDATA> SelectedCategory() const;

    // A batch action's rows: the ticked rows, else the selected row, in shown order
    // (reversed when lastToFirst).
    struct RowRef {
        qint64 key = 0;
        QString code;
    };
    QList<RowRef> BatchRows(bool lastToFirst) const;
    // True when a batch action has something to act on.
    bool HasBatchRows() const;
    // Runs the request for each batch row under the progress form. The request returns the
    // failure text of the row ("" on success); a request that raises fails the row with
    // failedCallText. done is called for each row that succeeded. The failures are shown
    // in the failure list; they are also returned.
    BatchFailures RunBatch(bool lastToFirst, const std::function<QString(const RowRef &)> &request,
                           const QString &failedCallText, const std::function<void(const RowRef &)> &done);
    // Takes the rows of these keys out of the page (ticks of the others stay); selects the
    // first row that remains.
    void RemoveRows(const QSet<qint64> &keys);
    // Reads the record again and rewrites its row in place (ticks, order and selection
    // stay); appends it when the page does not hold it and append is set. False when the
    // record could not be read.
    bool RewriteRecord(qint64 key, bool append);

    // A button of the list, placed before 退出.
    QToolButton *AddToolButton(const QString &name, const QString &caption);
    // An entry of the pop-up menu, placed before 导出Excel.
    QAction *AddPopupEntry(const QString &name, const QString &caption);
    void AddPopupSeparator();

    // ListCaller
    int listRowCount() const override;
    int listCurrentRow() const override;
    void setListCurrentRow(int row) override;
    int listKeyAt(int row) const override;
    void listRefreshRecord(int key) override;

public slots:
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
    // What a double click on a row does; the lists open their editor, the pickers confirm.
    virtual void ListView1DblClick();
    void RefreshClick();
    void TickAllClick();
    void ClearTicksClick();
    void InvertTicksClick();
    void ExportClick();
    void GridConfigClick();

protected:
    // The condition of a click on a tree node (root: the root node 全部).
    virtual QString TreeCondition(const NODEDATA &node, bool root) const;
    // The condition of 查询, nothing when 查询 does nothing (显示全部 chosen).
    virtual std::optional<QString> QueryCondition() const;

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void updateRowPanels();
    void enableFirstPageButtons();
    void setRowsKeepingMarks(xh::DataSet rows, const QSet<int> &ticked, qint64 selectedKey);
    int sourceRowOfKey(qint64 key) const;

    PagedListConfig config_;
    ListRowsModel *model_;
    PagedListSortModel *sorted_;
    QAction *ownEntriesEnd_ = nullptr;
    bool shown_ = false;
};

} // namespace xh::client
