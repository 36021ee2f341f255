/*
 * Builds the argument arrays for reading, adding, renaming, copying and deleting permission
 * groups, and leaves sending them to the caller. The values carry no names, so their order in each
 * array is part of the contract with the server call.
 */
#include "AuthorityCalls.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SetList.h"
#include "client/foundation/helpers/SqlValues.h"
#include "platform/transport/ServerProxy.h"

namespace xh::client {

using xh::transport::textArray;

namespace {
const QString GroupTable = QStringLiteral("xt_authority");
const QString GroupKey = QStringLiteral("authorityid");
} // namespace

QJsonArray GroupRightsRequest(int groupId)
{
    return TableQuery(0, QStringLiteral("xt_authoritydetail"), QStringLiteral("*"), QStringLiteral("authoritydetailid asc"), 1,
                      Equals(GroupKey, groupId));
}

QJsonArray GroupDeleteRequest(int groupId)
{
    return textArray({GroupTable, Equals(GroupKey, groupId)});
}

QJsonArray GroupInsertRequest(const QString &name, const QString &nameCode)
{
    // QuoteSql treats only the content, so the surrounding quotes are added here. The values must
    // stay in the order of the column list "name,namecode".
    const QString values = QLatin1Char('\'') + QuoteSql(name) + QStringLiteral("','") + QuoteSql(nameCode) + QLatin1Char('\'');
    return textArray({GroupTable, QStringLiteral("name,namecode"), values, EqualsText(QStringLiteral("name"), name),
                      QStringLiteral("名称"), GroupKey});
}

QJsonArray GroupRenameRequest(int groupId, const QString &name, const QString &nameCode)
{
    // The same key text fills the third and the fifth position, so both refer to the group being
    // renamed.
    const QString key = Equals(GroupKey, groupId);
    const SetList set = SetList().text(QStringLiteral("name"), name).text(QStringLiteral("namecode"), nameCode);
    return textArray({GroupTable, set.text(), key, EqualsText(QStringLiteral("name"), name), key});
}

QJsonArray GroupCopyRequest(int sourceId, int targetId, int operatorId)
{
    // Source comes before target; swapping them would copy the rights the wrong way.
    return textArray({QString::number(sourceId), QString::number(targetId), QString::number(operatorId)});
}

} // namespace xh::client
