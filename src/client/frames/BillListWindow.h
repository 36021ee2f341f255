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
//   the print-style menu of 打印.
//
// A member gives its descriptor (docs/BILL_LISTS.md lists what each row of it means) and adds
// only what is its own.
#pragma once

#include "client/frames/ListFrame.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace xh::client {

class ListRowsModel;

// One entry of the scope box: the condition alone (a scope change) and the form a search
// appends to the query field's condition.
struct BillListScope {
    QString caption;
    QString alone;    // "billstate=0"
    QString appended; // " and billstate=0"
};

// The five scopes of a query window: 今日业务, 本月业务, 待审核业务, 已审核业务 and 全部业务,
// the last one "every row" by the bill key: allAlone ("orderid>0") and allAppended
// (" and orderid>0"). The date scopes test dateField ("billdate"); with an alias ("a") the
// forms a search appends name the view's columns under it (" and a.billstate=0").
QList<BillListScope> StandardBillScopes(const QString &allAlone, const QString &allAppended,
                                        const QString &dateField = QStringLiteral("billdate"), const QString &alias = QString());

// A query field of the query-field box: the caption and the condition with %1 where the typed
// value goes (quotes doubled): "billcode like '%%1%'". An empty condition is 显示全部.
// A field whose value must be an amount names its refusal ("总金额应为数字，请重新输入！"):
// the number read goes in written again, so nothing typed around it reaches the server, and a
// text that is none is told and nothing is read.
struct BillQueryField {
    QString caption;
    QString condition;
    QString amountRefusal = QString();
};

// The condition of a query field over a name and its code under the alias a, with %1 where the
// typed value goes: " (a.by_op like '%%1%' or a.by_opcode like '%%1%')".
QString BillQueryNameOrCode(const char *name, const char *code);

// A command of the window: one request per row acted on.
struct BillListAction {
    enum class Place { Button, BillMenu, LineMenu };
    QString name;           // objectName of its control: "BitBtn1", "N7", "N12"
    QString caption;        // "审核"
    Place place = Place::Button;
    QString right;          // tested first; empty: none
    QString refusal;        // shown without the right
    int requiredState = -1; // the bills it acts on are in this state (-1: any)
    QString question;       // asked once (询问, Yes/No): "是否确定审核？"
    // A bill action: listed after the row's bill code and "：" when its call fails ("审核失败！");
    // a line action: shown when its call fails ("中止明细失败！").
    QString failedCallText;
    bool removesRows = false; // 删除: walked from the last row up, a row the server took leaves
    bool lastToFirst = false; // walked from the last row up whatever it does
    // Sends the request for the bill's (a line action: the line's) key and gives the
    // server's error text ("" on success); a failed call raises.
    std::function<QString(qint64 key)> send;
};

// What a bill action says of a bill not in the state it acts on: "单据已审核，不能删除！",
// "单据未审核，不能反审核！", "单据已审核，不能重复审核！".
QString NotInStateText(const BillListAction &action);

// The second list: the lines of the selected bill.
struct BillListLines {
    QString caption = QStringLiteral("明细"); // the tab of the lines
    QString gridName;   // "采购订单查询明细"
    QString view;       // "v_pp_orderdetail"
    QString ownFields;  // "orderid,orderdetailid"
    QString keyField;   // "orderdetailid"
    QString orderBy;    // "orderdetailid asc"
    QString condition;  // with %1 for the bill's id: "orderid=%1"
    // The lines' pop-up: its name, and the name of its 表格列配置 entry (empty: none), which
    // opens the column dialog of gridName and reads the lines again in the new columns.
    QString menuName = QStringLiteral("PopupMenu1");
    QString gridConfigEntry;
};

struct BillListDescriptor {
    // The window: caption, and whether it is a modal line picker (确定 / 退出) rather than an
    // MDI query window.
    QString caption;
    bool picker = false;
    // Rows: source, order of the page read and of the page count, the fields read before the
    // layout's columns, the key, the bill code that names a row in the failure list, the state.
    QString view;          // "v_pp_order a"
    QString orderBy;       // "orderid desc"
    QString countOrderBy;  // "orderid asc"
    QString ownFields;     // "billstate,orderid,printqty,billcode"; empty: "*" is read
    QString keyField;      // "orderid"
    QString codeField = QStringLiteral("billcode");
    QString stateField;    // "billstate"; empty: no icon, no red text
    QString printCounter;  // "printqty": an audited bill shows the printed icon once printed
    // The layout of the bill list.
    QString gridName;      // "采购订单查询主项"
    // The condition of the first load; the scope box (empty: none, a picker); the query fields
    // (a query window) or the picker's keyword columns.
    QString openingCondition;
    QList<BillListScope> scopes;
    // A tree beside the list: its nodes under 全部 and its tab's caption (none: no tree); a
    // click loads the node's condition (the window may add to it: TreeCondition).
    QList<ListTreeNode> tree;
    QString treeCaption;
    int openingScope = 0; // the scope box's entry at opening, the one openingCondition loads
    QList<BillQueryField> queryFields;
    // A picker's keyword: "<opening condition, else 1=1> and (a.billcode like '%v%' or ...)".
    QStringList keywordColumns; // "a.billcode", "a.by_provider", ...
    // The lines of the selected bill (empty view: none).
    BillListLines lines;
    // 打印: the print-style query of print.mdb; empty: no 打印.
    QString printStyles;
    // A list of bills of several kinds (receipts and returns) whose styles each print one kind:
    // the field of a row's kind ("billtype") and, per value of it, the styles' kind (flag2) put
    // for %1 into printStyles. The menu then offers the styles of the selected bill's kind (the
    // first ticked bill's when none is selected), or with printStylesOfEveryKind the styles of
    // every kind at once (printStyles as it stands, each style's kind its flag2); a style prints
    // the batch rows of its kind and names the others in the failure list. Empty: every style
    // of printStyles prints every row.
    QString printKindField;
    QHash<int, int> printKinds;
    bool printStylesOfEveryKind = false;
    QString printRight;
    QString printRefusal;
    // 导出Excel: the right it needs (empty: none) and the refusal without it.
    QString exportRight;
    QString exportRefusal;
    // 操作日志 of the selected bill (0: no entry).
    int logFlag = 0;
    // 修改单据 (and a double click): the bill opened in its editor by the kind's header table,
    // the name its family registered its window under (FormRegistry::open, docs/BILL_FORMS.md);
    // its rows read again when the editor stored a save. Empty: no 修改单据.
    QString billTable;
    QList<BillListAction> actions;
    // The hint "正在加载数据，请稍候......" around every page read.
    bool loadingHint = false;
    // The background of a cell by its row (the kind of bill in a column of its own); none: the
    // list's colours.
    std::function<QColor(const ListRowsModel &rows, int row, int column)> cellBackground;
    // The text colour of such a cell (invalid: the row's, red while not audited).
    std::function<QColor(const ListRowsModel &rows, int row, int column)> cellTextColour;
    // Further tabs of lines after the one of lines (应收应付对冲查询: 应收明细, then 应付明细), each
    // its own list (ListView3, ListView4, ...) in its page (TabSheet2, ...) with its pop-up
    // (menuName). Only the list of the tab shown is read: when a bill is selected, and when its
    // tab comes to show; a hidden list keeps what it showed. A page of bills read empties them
    // all. Their layouts are read once, when the window is made.
    QList<BillListLines> moreLines;
    // The totals of the rows shown (the rows the server gave, summed exactly), in a line of
    // their own above the status panels: made again after a page load and after every action
    // and editor's save that changes the rows; none: no such line.
    std::function<QString(const xh::DataSet &rows)> pageTotals;
};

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
    QFrame *Panel5 = nullptr;           // the action buttons beside the list
    QTabWidget *LinePages = nullptr;    // the lines' tab (objectName PageControl1)
    QTableView *ListView2 = nullptr;    // the lines
    QAction *EditAction = nullptr;      // 修改单据 (N8)
    QAction *LogAction = nullptr;       // 操作日志 (N9)
    QMenu *LineMenu = nullptr;          // the lines' pop-up (lines.menuName)
    QAction *LineGridConfigAction = nullptr; // its 表格列配置 (lines.gridConfigEntry)

    // The id of the bill row last selected; 0 after a load until a row is selected.
    qint64 CurrentBillId = 0;

    ListRowsModel *lineRows() const { return lines_; }
    int selectedLine() const;
    qint64 lineKeyAt(int line) const;
    int stateAt(int shownRow) const; // -1 when the list keeps no state
    bool RowShowsPrinted(int shownRow) const;

    // The control of an action, by its name.
    QPushButton *ActionButton(const QString &name) const;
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
    // Prints the batch rows with a style; with printKindField, those whose kind prints with
    // styles of styleKind (the flag2 of the style).
    void PrintCheckedBills(int recId, int styleKind = -1);
    // The styles' kind (flag2) of the row's bill; -1 when the list keeps no kinds or knows not
    // the row's.
    int printKindAt(int shownRow) const;

public slots:
    void ComboBox2Change(int index);
    void SpdOperatorClick();
    void EditClick();
    void LogClick();
    void LineGridConfigClick();
    void ListView1DblClick() override;

protected:
    std::optional<QString> QueryCondition() const override;
    QString ShowAllCondition() const override;
    // The condition of the scope box's entry chosen (a window keeps more of what was chosen
    // beside it: 员工借款查询's employee).
    virtual QString ScopeChosenCondition() const;

private:
    BillListWindow(BillListDescriptor descriptor, std::shared_ptr<QSet<qint64>> printed, QWidget *parent);
    void buildScopeBox();
    void buildActions();
    void buildLines();
    void loadLineColumns();
    void billSelected();
    void runBillAction(const BillListAction &action);
    void runLineAction(const BillListAction &action);
    void readRowsAgain(const QList<qint64> &keys);

    BillListDescriptor d_;
    std::shared_ptr<QSet<qint64>> printed_;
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
