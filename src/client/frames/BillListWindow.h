// The paged bill list: the query windows of purchase, outsourcing and stock bills (采购订单查询,
// 采购查询, 外协查询, the stock bill queries) and the line pickers (引用采购订单, 引用采购单) are
// this one window, configured by a BillListDescriptor, on the list frame (ListFrame.h).
//
// What the frame gives every member: the operator's column layout, paging (首页 .. 全部), the
// one sort rule (ListSort.h: numbers compared with a tolerance, never by an overflowing
// difference), ticks counted from the check marks themselves (so a sort never leaves the count
// behind), the alternating and aqua rows, the status panels. This window adds:
// - the state of a row: the state icon (not audited / printed) and red text while not audited;
// - the scope box 查询范围 (今日业务 .. 全部业务) and the query-field box, whose condition is the
//   entry's with the typed value (quotes doubled) followed by the scope's appended form;
//   a picker's one keyword box instead;
// - the lines of the selected bill in a second list under a splitter;
// - batch actions over the ticked rows in the state they require, else over the selected
//   row; a bill in another state is not sent but named with the reason, and each failure is
//   listed by bill code; the rows read again afterwards, or taken out (删除), and the page's
//   totals made again;
// - actions on the selected line (中止明细), 修改单据 through the window's editor, 操作日志,
//   the print-style menu of 打印;
// - 导出Excel (Excel1) of the frame where the descriptor names an export right (the money
//   queries), refused without it; hidden elsewhere.
//
// A member gives its descriptor (BillListDescriptor.h; docs/BILL_LISTS.md lists what each row
// of it means) and adds only what is its own.
#pragma once

#include "client/frames/BillListDescriptor.h"
#include "client/frames/ListFrame.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace xh::client {

class ListRowsModel;

class BillListWindow : public ListFrame {
    Q_OBJECT
public:
    explicit BillListWindow(BillListDescriptor descriptor, QWidget *parent = nullptr);
    ~BillListWindow() override;

    const BillListDescriptor &descriptor() const { return d_; }

    QLabel *Label1 = nullptr;        // "查询范围："
    QComboBox *ComboBox2 = nullptr;  // the scope box
    QToolButton *SpdPrint1 = nullptr;   // 打印
    QToolButton *SpdOperator = nullptr; // 其它操作
    QToolButton *ToolButton1 = nullptr; // 确定 (a picker)
    QTabWidget *LinePages = nullptr;    // the lines' tab (objectName PageControl1)
    QTableView *ListView2 = nullptr;    // the lines
    QAction *EditAction = nullptr;      // 修改单据 (N8)
    QMenu *LineMenu = nullptr;          // the lines' pop-up (lines.menuName)
    QAction *LineGridConfigAction = nullptr; // its 表格列配置 (lines.gridConfigEntry)

    // The id of the bill row last selected; 0 after a load until a row is selected.
    qint64 CurrentBillId = 0;

    ListRowsModel *lineRows() const { return lines_; }
    int selectedLine() const;
    qint64 lineKeyAt(int line) const;
    int stateAt(int shownRow) const; // -1 when the list keeps no state
    bool RowShowsPrinted(int shownRow) const;

    // The control of an action, by its name (a button: ActionButton).
    QAction *ActionEntry(const QString &name) const;

    // The condition of the scope box's entry alone, and its appended form.
    QString ScopeAlone() const;
    QString ScopeAppended() const;

    // Reads the lines of CurrentBillId.
    void LoadBillLines();
    // Reads rows again in place: mode 1 the ticked rows (the selected one when none is
    // ticked), mode 0 the selected row. A row that no longer comes back stays as it was.
    void RefreshListRows(int mode);
    // A bill action over the batch rows in its state, or a line action on the selected line.
    void RunAction(const BillListAction &action);
    // 打印: the print-style menu under the button; prints the batch rows with a style.
    void BuildPrintMenu();
    // Prints the batch rows with a style, each bill whatever its kind (a list of several kinds
    // offers the styles of them all, and the server prints any bill under any of them).
    void PrintCheckedBills(int recId);

public slots:
    void ComboBox2Change(int index);
    void SpdOperatorClick();
    void EditClick();
    void LineGridConfigClick();
    void ListView1DblClick() override;

protected:
    std::optional<QString> QueryCondition() const override;
    QString ShowAllCondition() const override;
    // The condition of the scope box's entry chosen (a window keeps more of what was chosen
    // beside it: 员工借款查询's employee).
    virtual QString ScopeChosenCondition() const;

private:
    void buildScopeBox();
    void buildActions();
    void buildLines();
    void loadLineColumns();
    void billSelected();
    void runBillAction(const BillListAction &action);
    void runLineAction(const BillListAction &action);
    void readRowsAgain(const QList<qint64> &keys);

    BillListDescriptor d_;
    ListRowsModel *lines_ = nullptr;
    QString lineFieldList_;

public:
    // The lists of the further tabs of lines (descriptor().moreLines), in order, their rows and
    // pop-ups; the tab of lines shown (0 the first, 1.. the further ones).
    QList<QTableView *> MoreLineViews;
    QList<QMenu *> MoreLineMenus;
    ListRowsModel *moreLineRows(int tab) const;
    int shownLinesTab() const;

    // The line of the page totals (descriptor's pageTotals, objectName "Panel5"); null without.
    QLabel *PageTotalsPanel = nullptr;
    // Writes the totals of the rows shown into it.
    void ShowPageTotals();

private:
    void buildMoreLines();
    // Reads the lines of CurrentBillId into the further tab shown; false when the first tab
    // shows (it is the lines' own).
    bool loadShownMoreLines();
    void clearMoreLines();
    QList<ListRowsModel *> moreLines_;
    QStringList moreLineFields_;
    void buildPageTotals();
};

} // namespace xh::client
