// The order list window: the six stage windows (业务确认 .. 业务审核), the order query, the
// quote query and the historical order picker are this one window, configured by an
// OrderListDescriptor, on the list frame (ListFrame.h): a paged, tickable, sortable list of
// orders with the 17-field quick search, 高级查询, lower tabs that show the selected order's
// details, batch actions on the ticked orders with their failure list, the print-style menu,
// the stage colours and their legend.
//
// A window gives its descriptor and adds only what is its own (its editing dialogs, SMS,
// the order viewer); docs/ORDER_LISTS.md shows how.
//
// Every read of the list appends the window's scope (what a restricted operator may see) to
// the list condition; an action's order id is always the row's serviceid (keyField), its
// code in the failure list the row's billcode (codeField).
#pragma once

#include "client/frames/ListFrame.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QPushButton;
class QTabWidget;
class QTableView;

namespace xh::client {

class ListRowsModel;

// A command that sends one request per batch row (the ticked rows, else the selected one).
struct OrderListAction {
    QString name;           // objectName of its control: "BitBtn2"
    QString caption;        // "通过"
    bool button = true;     // a button beside the list (Panel5); else an entry of the pop-up menu
    QString right;          // tested when used; empty: none
    QString refusal;        // shown without the right
    QString question;       // asked once (询问, Yes/No): "是否确定确认通过？"
    QString failedCallText; // after the row's code when the call fails: "确认通过失败！"
    bool rowLeaves = true;  // a row the server accepted leaves the list
    bool lastToFirst = true;
    // Afterwards the first row is selected and the acted-on rows are read again in place
    // (their new state shows); ticks stay.
    bool readAgain = false;
    // With readAgain: the order selected before stays the selected one (found by its key, its
    // lower tab read again) instead of the first row.
    bool keepSelection = false;
    // Sends the request for the row's key and gives the server's error text ("" on success);
    // a failed call raises.
    std::function<QString(qint64 key)> send;
};

// A lower tab that lists rows of the selected order.
struct OrderLowerTab {
    QString pageName;   // "TabSheet2"
    QString caption;    // "项目"
    QString listName;   // "ListView2"
    QString gridName;   // "业务确认明细1": the operator's columns
    QString view;       // "v_ss_servicedetail"
    QString ownFields;  // "serviceid,servicedetailid"
    QString orderBy;    // "servicedetailid asc"
    // The condition with %1 for the order's id: "serviceid=%1", "typeflag=2 and serviceid=%1".
    QString condition = QStringLiteral("serviceid=%1");
    QString exportRight; // 导出Excel in the tab's pop-up (with exportable)
    QString exportRefusal;
    bool exportable = false;
};

// The window's settings: the list frame's (ListFrameConfig: caption, view, key, code, orders,
// own fields, layout, the first condition, paging, ticks, a window of its own, the search
// fields and their label, the first page read ahead, the export's right) and what the order
// list adds. The frame takes them as they are; the window adds only what follows from its own
// (the rows' colours and images, the quick search, the lower tabs' layouts read with the list's).
struct OrderListDescriptor : ListFrameConfig {
    // An order list's own defaults of the frame's settings: the orders (v_ss_service a by
    // serviceid, newest first, counted oldest first), rows named by billcode, at least 835 by
    // 500, the first click sorting text A to Z and numbers from the largest down (a cell
    // without a number before the numbers), no first condition. showCondition is the first load
    // ("billstate=0"); searchFields empty with searchLine: the 17 fields.
    OrderListDescriptor();

    QString showAllCondition; // 显示全部: " a.billstate=0"
    QString searchSuffix;     // appended by 查询: " and a.billstate=0"
    bool searchLine = true;   // the quick search with 查询: the 17 fields, or searchFields
    // A row shows the printed image when one of these counters is above 0.
    QStringList printCounters;
    // The image of a row (index into the bill-state images, -1 none), told whether it was
    // printed (a counter above 0 or printed since the load); empty: the printed image of a
    // printed row.
    std::function<int(const ListRowsModel &rows, int row, bool printed)> rowImage;
    // The rows' font colour follows this field (billstate), through stateColour; empty: none.
    QString stateField;
    std::function<QColor(int state)> stateColour;
    // The colour legend under the list, left to right (empty: none).
    QList<std::pair<QColor, QString>> legend;
    QList<OrderLowerTab> lowerTabs;
    // What the operator may see, appended to every read (OrderScopeCondition of the window);
    // with readAhead (the first page asked for as the window is made: a window whose first
    // read is showCondition and scope, no condition of its own) what the read ahead appends.
    std::function<QString()> scope;
    // 打印: the print styles of print.mdb (RecID, stylename, flag2); empty: no 打印 button.
    QString printStyles;
    QString printRight;
    QString printRefusal;
    bool readAgainAfterPrint = false; // else the printed rows show the printed image
    QList<OrderListAction> actions;
    // 高级查询: the combined conditions, or nothing when the operator cancelled; empty: no button.
    std::function<std::optional<QString>(QWidget *owner)> advancedSearch;
    // 导出Excel of the list (with the frame's exportRight and exportRefusal).
    bool exportable = false;
    int logFlag = 3;          // 操作日志 of the selected order (ShowOperatorLog); 0: no entry
};

// The 17 fields of the quick search, in the field chooser's order: 按开单人查询 .. 模糊查询,
// 显示全部 last (it has no condition). Each gives " 1=1" for an empty text, else its
// condition over the typed text (single quotes doubled, % and _ kept).
QList<ListSearchField> OrderSearchFields();

class OrderListWindow : public ListFrame {
    Q_OBJECT
public:
    explicit OrderListWindow(OrderListDescriptor descriptor, QWidget *parent = nullptr);
    ~OrderListWindow() override;

    const OrderListDescriptor &descriptor() const { return d_; }

    QToolButton *SpeedButton4 = nullptr; // 高级查询
    QToolButton *SpdPrint1 = nullptr;    // 打印
    QToolButton *SpdOperator;            // 其它操作
    QFrame *Panel17 = nullptr;           // the colour legend
    QTabWidget *LowerPages = nullptr;    // the lower tabs (objectName PageControl1)

    // The serviceid of the row last selected; 0 after a load until a row is selected.
    qint64 SelectedOrderId = 0;

    // The control of an action, by its name (a button: ActionButton, or a pop-up entry).
    QAction *ActionEntry(const QString &name) const;

    // The list of a lower tab, and its rows.
    QTableView *LowerList(int tab) const;
    ListRowsModel *LowerRows(int tab) const;
    // Reads the active lower tab's rows for the selected order (clears it without one).
    void LoadLowerTab();
    // A lower tab of the window's own (图文): its page, and what fills it for an order id
    // (0: clear it). Returns the tab's index.
    int AddLowerPage(QWidget *page, const QString &caption, std::function<void(qint64 orderId)> load);
    // A further lower tab read as the descriptor's are (a window whose own pages lie between
    // them adds its tabs in page order). Returns the tab's index.
    int AddLowerTab(const OrderLowerTab &spec);

    // Reads rows again and rewrites them in place: mode 1 the ticked rows (the selected one
    // when none is ticked), mode 0 the selected row. A row that no longer comes back stays.
    void RefreshOrderRows(int mode);
    // The batch action: right, question, one request per row, the rows that succeeded
    // leave (or are read again), the failure list.
    void RunOrderAction(const OrderListAction &action);
    // 打印: the print-style menu under the button.
    void BuildPrintMenu();
    // Prints the batch rows with the style (the print right first).
    void PrintOrders(int recId);
    // True when the row shows the printed image.
    bool RowShowsPrinted(int shownRow) const;

public slots:
    void SpeedButton4Click();
    void SpdOperatorClick();

protected:
    std::optional<QString> QueryCondition() const override;
    QString ShowAllCondition() const override;
    QString ScopeCondition() const override;
    // The suffix 查询 appends: the stage's (the order query: its range's).
    virtual QString SearchSuffix() const;

private:
    struct LowerTab;
    void buildActions();
    void buildLowerTabs();
    void ensureLowerPages();
    void ensureLowerColumns(int tab);
    void buildLegend();
    void orderSelected();
    void clearLowerLists();
    void loadLowerColumns(int tab);
    // After a load (the lower tab was read for the row selected) or a batch (read it now).
    void afterRowsChanged(bool readLowerTab);
    LowerTab *lowerTab(int i) const;
    void readRowsAgain(const QList<qint64> &keys);

    OrderListDescriptor d_;
    std::vector<std::unique_ptr<LowerTab>> lowerTabs_;
};

} // namespace xh::client
