#include "client/frames/bill/BillCalls.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/RowFetching.h"

#include "platform/transport/ServerProxy.h"

namespace xh::client {

QJsonArray EmptyLinesRequest(const QString &view, const QString &keyColumn, const QString &parentKeyColumn)
{
    return TableQuery(0, view, QStringLiteral("*"), keyColumn + QStringLiteral(" asc"), 1, Equals(parentKeyColumn, 0));
}

BillSaveReply ReadBillSaveReply(const QJsonArray &reply)
{
    BillSaveReply out;
    out.error = xh::transport::replyText(reply, 0);
    if (!out.error.isEmpty())
        return out;
    bool ok = false;
    const qint64 id = xh::transport::replyText(reply, 1).toLongLong(&ok);
    if (!ok || id <= 0)
        out.malformed = true;
    else
        out.billId = id;
    return out;
}

bool NothingToSave(const BillHeaderLists &header, const DetailChanges &lines)
{
    return header.values.isEmpty() && lines.InsertRowCount == 0 && lines.UpdateRowCount == 0 && lines.DeleteRowCount == 0;
}

} // namespace xh::client
