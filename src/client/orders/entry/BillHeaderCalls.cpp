/*
 * Builds the customer lookup's conditions by passing the kind "customer" to the shared partner
 * condition builders.
 */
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

} // namespace xh::client
