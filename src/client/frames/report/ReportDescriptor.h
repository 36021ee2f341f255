// What one report window is: a configuration of the report frame (ReportFrame.h). A window
// names its report (family and code of RE_AllReport), its grid, its key fields, its
// conditions and what its rows open; the frame does the rest (docs/REPORTS.md).
#pragma once

#include "client/foundation/helpers/Rights.h"
#include "client/frames/conditions/PanelCondition.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace xh::client {

class ReportFrame;

// An entry of the list's pop-up menu of its own: what it does with the selected row's keys
// (never the total row's).
struct ReportRowAction {
    QString objectName;
    QString caption;
    std::function<void(ReportFrame &frame, const QStringList &keys)> run;
};

// A node of a report's own tree (员工工资汇总's 部门): its text and the fragment it makes
// condition 1 (" and a.departmentid=3").
struct ReportTreeNode {
    QString text;
    QString fragment;
};

// The period the report sends as date from and date to.
enum class ReportPeriod {
    None,   // none: the dates are conditions of their own
    Days,   // 单据日期 from and to, "yyyy-mm-dd"
    Months, // years and months, the month texts of MonthPeriod
};

// A bill behind a row: its header table and id.
struct ReportBill {
    QString table;
    qint64 id = 0;
};

struct ReportDescriptor {
    QString caption;            // the window's caption and its tab
    QString objectName;         // "Form_RE_AC_Day"
    int family = 0;
    int code = 0;
    QString gridName;
    // 统计类型: a choice of groupings; the chosen index is added to the code and appended to the
    // grid name (收支分布表0, 收支分布表1), and the columns are read again at every load.
    QString groupingCaption = QStringLiteral("统计类型");
    QStringList grouping;
    // The columns are read again before every load (as with a grouping), so that a layout
    // saved meanwhile shows at the next 查询 or 刷新; false: at opening and after 表格列配置.
    bool columnsAtEveryLoad = false;
    QStringList keyFields;      // read after the columns, in order, as the row's keys
    QString totalKey;           // the total row's text for each key
    bool totalRow = true;       // the ledger has none
    int sortFlip = 1;           // 1: the first header click sorts text Z to A and numbers up; 0 the other way
    bool conditionSecond = false; // the conditions travel as condition 2, condition 1 stays empty
    // What condition 1 always begins with, before the panel's fragments (the purchase reports'
    // kind: " and a.billtype=0").
    QString wherePrefix;
    ReportPeriod period = ReportPeriod::None;
    QString periodCaption = QStringLiteral("单据日期："); // the period's tick box
    // The period and 查询 (SpeedButton5) in the bar above the list, where the window has no
    // condition panel; the period's caption a label there.
    bool periodInBar = false;
    // Condition 2 made of the period, before the panel's: "%1" the first day, "%2" the last.
    QString periodWhere2;
    // A tree in place of the condition panel, on a page control of one tab (treeCaption): the
    // root "全部" (no condition) and these nodes, read when the window is made; a click on a
    // node loads with its fragment as condition 1, 查询 with the node selected.
    QString treeCaption;
    std::function<QList<ReportTreeNode>()> tree;
    // The buttons 其它操作 (SpdOperator: the pop-up menu below it) and 退出 (SpeedButton2) in
    // place of 明细, 导出 and 退出; 明细 (N9, detailCaption) and 导出Excel (Excel1) are entries
    // of the pop-up, 表格列配置 named N7 (the office lists' names).
    bool operatorMenu = false;
    bool timePoint = false;     // 统计时间点: 开单日期 (0) or 审核日期 (1), element 6 of the request
    // Element 6 carries the index of 统计类型 instead (客户业务汇总表: its periods are in the
    // condition).
    bool groupingInTimePoint = false;
    // The panel's conditions (PanelCondition.h), in the order their fragments join condition 1
    // (or 2: second). A date range adds " and D>='from' and D<='to'" (D the day text of the
    // field, convert(nvarchar,F,23): DaysBetween), a text " and (F1 like '%t%' or F2 like '%t%')"
    // (within wrap), a record " and F=id" (the pattern with %1 for it), a code " and F=code",
    // a text of the list " and F='text'", a choice its fragment; the blank entry, an empty box
    // adds nothing. The ticked texts of consecutive lists of ticks make one list,
    // " and ( F='t1' or F='t2')".
    QList<PanelCondition> conditions;
    // The months' year lists: from the first year of the data, which the report of this code
    // (same family) gives in its field firstyear, or from the year before this one when that
    // is earlier, to the year after this one; -1: no such report.
    int yearsCode = -1;

    // A drill-down: a modal window of its own without a condition panel, given its condition
    // by its opener.
    bool drillDown = false;
    // A drill-down opens maximized; false: at its design size (the least size of a report
    // window), in the middle of the screen.
    bool maximized = true;
    QString detailCaption = QStringLiteral("明细"); // the first button: 明细 or 单据
    bool detailVisible = true;
    // 导出: the right it needs and where the refusal says it is granted ("办公管理->员工工资汇总");
    // empty: none.
    QString exportRight;
    QString exportPlace;
    // 明细: the condition of the drill-down of a row (its keys), nothing when the row opens
    // none; and the drill-down's descriptor.
    std::function<std::optional<QString>(const ReportFrame &frame, const QStringList &keys)> drillCondition;
    std::function<ReportDescriptor()> drillTarget;
    // Or a drill-down that is a window of its own, not a report (员工工资汇总 opens 提成奖惩明细):
    // opened for the selected row's keys (never the total row's), modally over the frame.
    std::function<void(ReportFrame &frame, const QStringList &keys)> drillOpen;
    // 单据: the bill behind a row, nothing when there is none.
    std::function<std::optional<ReportBill>(const QStringList &keys)> bill;
    // Rows read from a view instead of RE_AllReport (业务明细: "v_ss_service a"): all the rows
    // of the condition, with the keys and the columns' fields, in viewOrder.
    QString view;
    QString viewOrder;
    // Right-aligned columns of these fields are not summed: "-" in the total row (an order's
    // figures that repeat on each of its lines).
    QStringList unsummedFields;
    // The columns that carry a figure an operator may be kept from (应收余额, what a partner
    // owes: 查看往来余款): while it is hidden from the operator signed in, its rows read blank
    // (the server's) and so does its total.
    QList<FigureColumn> figureColumns;
    // Money of fields that are not named as money (IsAmountField): shown, like the costs and
    // amounts, with the account's amount decimals (员工工资汇总's pay).
    QStringList amountFields;
    // Entries of the pop-up menu of its own, before 表格列配置.
    QList<ReportRowAction> rowActions;
    // 更多条件... beside 查询: a dialog of combined conditions (owned by the frame) giving the
    // condition, nothing when cancelled. Its condition replaces the panel's (" and " + it), the
    // period is the panel's, not checked. None by default: no button.
    std::function<std::optional<QString>(QWidget *owner)> moreConditions;
    // Opening: the rows are read at once, or (false) the list stays empty until 查询 or 刷新,
    // with the period of today alone and condition 2 as given here (库存汇总表).
    bool loadOnShow = true;
    QString openingWhere2;
    // A cell's background beyond the banding, from the row's keys and the column (出入库明细:
    // the third column tells stock-in from stock-out; an invalid colour: the list's own); none
    // for the total row. None by default.
    std::function<QColor(const QStringList &keys, int column)> cellBackground;
};

} // namespace xh::client
