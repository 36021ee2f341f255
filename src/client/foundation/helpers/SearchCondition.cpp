/*
 * Adds a bracketed search over several columns to a base condition.
 */
#include "client/foundation/helpers/SearchCondition.h"

#include "client/foundation/helpers/SqlValues.h"

namespace xh::client {

QString SearchCondition(const QString &base, const QString &typed, const QStringList &columns, bool evenWhenEmpty)
{
    if ((typed.isEmpty() && !evenWhenEmpty) || columns.isEmpty())
        return base;
    const QString quoted = QuoteSql(typed);
    QStringList parts;
    // Both arguments go in at once, so a %1 in the typed text stays as typed: ab gives name like
    // '%ab%'.
    for (const QString &c : columns)
        parts << QStringLiteral("%1 like '%%2%'").arg(c, quoted);
    const QString search = QLatin1Char('(') + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
    return base.isEmpty() ? search : base + QStringLiteral(" and ") + search;
}

} // namespace xh::client
