/*
 * Decides visibility by counting the row of the given id under the scope condition that
 * sql/access.h supplies, so a missing id and a row out of scope both answer false.
 */
#include "order_scopes.h"

#include "core/database.h"
#include "sql/access.h"

namespace xh::server {

bool orderVisible(Database &db, qint64 serviceId)
{
    return db.scalar(QStringLiteral("select count(*) from main.ss_service s where s.serviceid = ?1 and %1").arg(sql::orderInScope()),
                     {serviceId})
               .toInt()
           > 0;
}

bool quoteVisible(Database &db, qint64 quoteId)
{
    return db.scalar(QStringLiteral("select count(*) from main.ss_quote q where q.quoteid = ?1 and %1").arg(sql::quoteInScope()), {quoteId})
               .toInt()
           > 0;
}

} // namespace xh::server
