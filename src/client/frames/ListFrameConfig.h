// The settings of a list window (ListFrame.h): what a list, picker or query window gives the
// frame, and the pieces of its search line, tree and status panels. Kept apart from the frame
// so that what only describes a list (a descriptor, a calls unit) needs no widgets.
#pragma once

#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/TypedFigures.h"
#include "client/frames/lists/ListColumnLayout.h"
#include "client/frames/lists/ListSort.h"
#include "common/steadyclock.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QSize>
#include <QString>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace xh::client {

class ListRowsModel;

// The figure a search line's entry searches (按应收款查询, 按总金额查询): the caption a refusal
// names it by ("应收款": "应收款应为数字，请重新输入！") and the rule its figure is read by.
struct SearchFigure {
    QString caption;
    FigureRule rule;
};
// An amount not below 0 searched as it is written ("实收款"), or of either sign (往来余款).
SearchFigure SearchedAmount(const QString &caption, bool signedAmount = false);

// One entry of the search line: its caption in the field chooser and the condition it
// makes of the typed text (as typed: the condition quotes it). An entry without a
// condition is 显示全部: choosing it loads at once, 查询 then does nothing. An entry of a
// figure makes the keyword box a figure box while it is chosen (refused in its caption when
// left for another field, its field chooser aside, and when the search runs) and hands its
// condition the figure read, in the C locale ("1,000" typed is "1000"), or nothing when the box
// is empty, never the text typed.
struct ListSearchField {
    QString caption;
    std::function<QString(const QString &typed)> condition;
    std::optional<SearchFigure> figure = std::nullopt;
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
// rows shown; blank after its caption when the field is hidden from the operator
// (ListFrameConfig::figureColumns).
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
    // The clock of that first page's age: an answer older than two seconds at the first show
    // is read again (the window was made and then kept hidden). Empty: the system's monotonic
    // clock.
    xh::SteadyClockMs clockMs;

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
    // The keys of the rows printed here since the rows were last read (a window's rowIcon
    // shows them printed at once); the frame empties it with every read. None by default.
    std::shared_ptr<QSet<qint64>> printedRows;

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
    // The columns that carry a figure an operator may be kept from (the server's catalogue of
    // figures, docs/RIGHTS.md): while it is hidden from the operator signed in, its rows read
    // blank and so does its total, in the bar, the status panels and the export.
    QList<FigureColumn> figureColumns;

    // 导出Excel: the right it needs (empty: none) and the refusal without it.
    QString exportRight;
    QString exportRefusal;

    // The kind (table) of the rows' records in change notices; empty: notices are ignored.
    QString changeKind;
};

} // namespace xh::client
