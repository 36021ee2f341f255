// What configures a paged bill list (BillListWindow.h): its descriptor, the list frame's
// settings with what the bill list adds, and the pieces of it (scopes, query fields, actions,
// lines). A calls unit that describes a query window or a line picker needs only this, no
// widgets.
#pragma once

#include "client/frames/ListFrameConfig.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace xh {
struct DataSet;
}

namespace xh::client {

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
// A field whose value must be an amount names it (SearchedAmount("总金额")): the figure read
// goes in, written in the C locale, so nothing typed around it reaches the server, and a text
// that is no figure the amount takes is refused in its words ("总金额应为数字，请重新输入！")
// where it was typed and nothing is read (ListSearchField's figure).
struct BillQueryField {
    QString caption;
    QString condition;
    std::optional<SearchFigure> figure = std::nullopt;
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
    // The rows refused are sent again while a round takes one of them: 反审核 of bills that move
    // stock, which the server refuses while a later bill of the same products stands, a bill the
    // same batch may take back.
    bool againWhileTaken = false;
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

// The window's settings: the list frame's (ListFrameConfig: caption, view, orders, own fields,
// key, code, layout, the first condition, a fixed tree, the hint around a read, the export's
// right, the cells' colours; dialog: a modal line picker with 确定 / 退出 rather than an MDI query
// window) and what the bill list adds. The frame takes them as they are; the window adds to
// them only what follows from its own (the rows' state and printed icons, the search line of
// its query fields or keyword).
struct BillListDescriptor : ListFrameConfig {
    // A bill list's own defaults of the frame's settings: at least 835 by 500, the first click
    // sorting text A to Z and numbers from the largest down (every click turning the order,
    // numbers compared by the sign of their difference with a tolerance of 0.0001), rows named
    // by billcode, no first condition, no hint around a read.
    BillListDescriptor();

    // Rows: the state (empty: no icon, no red text) and the print counter.
    QString stateField;    // "billstate"
    QString printCounter;  // "printqty": an audited bill shows the printed icon once printed
    // The scope box (empty: none, a picker), the entry at opening (the one showCondition
    // loads), the query fields of a query window.
    QList<BillListScope> scopes;
    int openingScope = 0;
    QList<BillQueryField> queryFields;
    // A picker's keyword: "<showCondition, else 1=1> and (a.billcode like '%v%' or ...)".
    QStringList keywordColumns; // "a.billcode", "a.by_provider", ...
    // The lines of the selected bill (empty view: none).
    BillListLines lines;
    // 打印: the print-style query of print.mdb; empty: no 打印.
    QString printStyles;
    QString printRight;
    QString printRefusal;
    // 操作日志 of the selected bill (0: no entry).
    int logFlag = 0;
    // 修改单据 (and a double click): the bill opened in its editor by the kind's header table,
    // the name its family registered its window under (FormRegistry::open, docs/BILL_FORMS.md);
    // its rows read again when the editor stored a save. Empty: no 修改单据.
    QString billTable;
    QList<BillListAction> actions;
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

} // namespace xh::client
