#include "client/orders/entry/BillHeaderCalls.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/RowFetching.h"

namespace xh::client {

QString CustomerOpenCondition(qint64 customerId)
{
    return PartnerOpenCondition(QStringLiteral("customer"), customerId);
}

QString CustomerSearchCondition(const QString &typed)
{
    return PartnerSearchCondition(QStringLiteral("customer"), typed);
}

QJsonArray CustomerFetchRequest(qint64 companyId)
{
    return TableQuery(0, QStringLiteral("v_aa_customerlist"), CustomerFetchFields, QStringLiteral("companyid asc"), 1,
                      Equals(QStringLiteral("companyid"), companyId));
}

QString GeneralDecimal(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'g', 15);
}

} // namespace xh::client
