// Reading rows from the server: a table or view, all rows or one page (FetchDataSet);
// the page and record counts shown in a list form's status bar (FetchPageInfo); and a
// whole category table as a tree (LoadTreeTable, FillTreeFromDataSet).
//
// The fetched rows belong to the caller: FetchDataSet gives them back, so a later call
// of any other caller cannot take them away. A read the server refuses (a condition it
// cannot run, a missing right) or that cannot be made is never passed off as an empty
// result: FetchDataSet reports it (ReadFailedText with the server's text as details, and
// an entry in the error log) and gives nothing; a caller that reports in its own words or
// at its own moment takes the failure back instead.
//
// Trees are QTreeViews over a QStandardItemModel (made for the view when it has none);
// every item carries its NODEDATA under NodeDataRole.
#pragma once

#include "client/foundation/helpers/NodeData.h"
#include "client/foundation/helpers/PanelStatusBar.h"

#include "common/dataset.h"
#include "platform/transport/ServerProxy.h"

#include <QMetaType>
#include <QModelIndex>
#include <QString>
#include <memory>
#include <optional>

class QTreeView;

namespace xh::client {

// The six-element request of a table query (AA_GetDataSet, AA_GetRowsPages and
// AA_GetPackData): [mode, table, fields, orderBy, page, where], numbers as decimal text.
QJsonArray TableQuery(int mode, const QString &table, const QString &fields, const QString &orderBy, int page,
                      const QString &where);

// A read that failed: its error-log code and the failure's text (CallFailure.h).
struct FetchFailure {
    QString code;
    QString text;
    // Shows the words with the text as details and writes the error log.
    void report(const QString &formWords) const;
    // Writes the error log only.
    void log(const QString &formWords) const;
};

// What a failed read tells the operator unless its caller has words of its own.
inline const QString ReadFailedText = QStringLiteral("读取数据失败！");

// The rows of a table or view: mode 0 all rows, 1 the 1-based page (the server's page
// size); table may carry an alias ("v_aa_company a"); fields a column list or "*";
// orderBy and where without their keywords ("" for none). Nothing when the call failed,
// which is reported; it never raises.
std::optional<xh::DataSet> FetchDataSet(xh::transport::TServerMethods1Client &proxy, int mode, const QString &table,
                                        const QString &fields, const QString &orderBy, int page, const QString &where);
// The same through ShareDM1's proxy (nothing, and nothing reported, when there is none).
std::optional<xh::DataSet> FetchDataSet(int mode, const QString &table, const QString &fields, const QString &orderBy,
                                        int page, const QString &where);
// The same, but a failure is handed back in *failure (set when the call failed, reset
// otherwise) for the caller to report or log; nothing is shown.
std::optional<xh::DataSet> FetchDataSet(xh::transport::TServerMethods1Client &proxy, int mode, const QString &table,
                                        const QString &fields, const QString &orderBy, int page, const QString &where,
                                        std::optional<FetchFailure> *failure);
std::optional<xh::DataSet> FetchDataSet(int mode, const QString &table, const QString &fields, const QString &orderBy,
                                        int page, const QString &where, std::optional<FetchFailure> *failure);

// The same read sent ahead through ShareDM1's connection (ServerConnection::sendAhead), for a
// window that reads other things meanwhile: nothing when there is no proxy or it could not
// be sent (the caller then reads with FetchDataSet). Its params() are {TableQuery(...)}.
std::unique_ptr<xh::transport::CallAhead> SendDataSetAhead(int mode, const QString &table, const QString &fields,
                                                           const QString &orderBy, int page, const QString &where);
// Its answer, as FetchDataSet gives it: nothing when the call failed, the failure handed back
// in *failure.
std::optional<xh::DataSet> TakeDataSet(xh::transport::CallAhead &ahead, std::optional<FetchFailure> *failure);

// The page and record counts of a page query (mode 2), shown in panels 0 to 2:
// "总记录：" records, "总页数：" pages, "当前页：" page (0 when there are no rows). Gives
// the page count. After a failure panels 1 and 2 show 0, panel 0 keeps its text, the
// result is the page count read before the failure, and the failure goes to the error
// log (the rows' own read reports it to the operator). Never raises.
int FetchPageInfo(xh::transport::TServerMethods1Client &proxy, int mode, const QString &view, const QString &fields,
                  const QString &orderBy, int page, const QString &where, PanelStatusBar &statusBar);
int FetchPageInfo(int mode, const QString &view, const QString &fields, const QString &orderBy, int page,
                  const QString &where, PanelStatusBar &statusBar);

// Reads the whole category table (columns "*", order "tablecode asc") and fills the tree;
// withRoot 1 puts the rows under the root "全部". The tree stays as it was when the rows
// cannot be read.
void LoadTreeTable(xh::transport::TServerMethods1Client &proxy, int withRoot, QTreeView *tree, const QString &table,
                   const QString &idField);
void LoadTreeTable(int withRoot, QTreeView *tree, const QString &table, const QString &idField);

// Fills the tree from the rows: one node per row captioned with its name, each moved under
// the node whose id is its parentid (siblings keep the row order). A row whose parent is
// not loaded stays at the top level; so does a row whose parentid would make a cycle
// (itself or one of its own descendants). Raises xh::data::DataSetError when an id or
// parentid is not an integer or a column is missing; the tree then keeps the nodes made
// so far, unparented.
void FillTreeFromDataSet(const xh::DataSet &dataSet, int withRoot, QTreeView *tree, const QString &idField);

// The record of a node, nothing for an invalid index.
std::optional<NODEDATA> NodeDataOf(const QModelIndex &index);
// The record of the tree's current node.
std::optional<NODEDATA> SelectedNode(const QTreeView *tree);

} // namespace xh::client

