// One page of a paged list with its page counts, read in one call: an AA_GetDataSet page
// read (mode 1) that asks for the counts of the same rows beside them. The server counts
// exactly the rows the page is cut from (its table, condition and the operator's row
// scopes), as AA_GetRowsPages would. Implemented in RowFetching.cpp beside FetchDataSet and
// FetchPageInfo, whose failure rules it follows.
#pragma once

#include "client/foundation/helpers/RowFetching.h"

#include "platform/transport/ServerConnection.h"

#include <QJsonArray>
#include <QString>
#include <memory>
#include <optional>

namespace xh::client {

struct CountedPage {
    xh::DataSet rows;
    qint64 pages = 0;
    qint64 records = 0;
};

// The request: TableQuery(1, ...) with the seventh element "1".
QJsonArray CountedPageQuery(const QString &table, const QString &fields, const QString &orderBy, int page,
                            const QString &where);

// The page (1-based, the server's page size) and its counts; nothing when the call failed,
// the failure handed back in *failure (as FetchDataSet does). A reply without the counts
// or rows is a failure. Through ShareDM1's proxy: nothing, and no failure, without one.
std::optional<CountedPage> FetchCountedPage(xh::transport::TServerMethods1Client &proxy, const QString &table,
                                            const QString &fields, const QString &orderBy, int page,
                                            const QString &where, std::optional<FetchFailure> *failure);
std::optional<CountedPage> FetchCountedPage(const QString &table, const QString &fields, const QString &orderBy,
                                            int page, const QString &where, std::optional<FetchFailure> *failure);

// The same read sent ahead through ShareDM1's connection (ServerConnection::sendAhead):
// nothing when there is no proxy or it could not be sent. Its params() are
// {CountedPageQuery(...)}.
std::unique_ptr<xh::transport::CallAhead> SendCountedPageAhead(const QString &table, const QString &fields,
                                                               const QString &orderBy, int page, const QString &where);
// Its answer, as FetchCountedPage gives it.
std::optional<CountedPage> TakeCountedPage(xh::transport::CallAhead &ahead, std::optional<FetchFailure> *failure);

// Shows the counts as FetchPageInfo does (panels 0 to 2; the page shown as 0 without rows)
// and gives the page count; without counts (a failed read) panels 1 and 2 show 0, panel 0
// keeps its text, and the page count is 0.
int ShowPageCounts(PanelStatusBar &statusBar, const std::optional<CountedPage> &counts, int page);

} // namespace xh::client
