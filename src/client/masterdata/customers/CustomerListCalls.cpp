/*
 * Turns a customer's id and changed columns into the text arrays of a delete and an update.
 */
#include "client/masterdata/customers/CustomerListCalls.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "platform/transport/ServerProxy.h"

namespace xh::client {

using xh::transport::textArray;

QJsonArray CustomerDeleteRequest(qint64 companyId)
{
    return textArray({CustomerTable, Equals(QStringLiteral("companyid"), companyId)});
}

QJsonArray CustomerUpdateRequest(qint64 companyId, const SetList &set, const QDateTime &now, int operatorId)
{
    // Works on a copy, so the caller can use one SET list for a whole batch without the time and
    // operator piling up in it.
    SetList stamped = set;
    stamped.dateTime(QStringLiteral("updatetime"), now).number(QStringLiteral("updateopid"), qint64(operatorId));
    const QString key = Equals(QStringLiteral("companyid"), companyId);
    return textArray({CustomerTable, stamped.text(), key, Equals(QStringLiteral("companyid"), 0), key});
}

} // namespace xh::client
