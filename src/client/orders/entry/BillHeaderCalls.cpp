#include "client/orders/entry/BillHeaderCalls.h"


namespace xh::client {

QString CustomerOpenCondition(qint64 customerId)
{
    return PartnerOpenCondition(QStringLiteral("customer"), customerId);
}

QString CustomerSearchCondition(const QString &typed)
{
    return PartnerSearchCondition(QStringLiteral("customer"), typed);
}

QString GeneralDecimal(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'g', 15);
}

} // namespace xh::client
