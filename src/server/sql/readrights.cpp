/*
 * Judges the thread's caller by the rights cached on his CallerScope, to refuse a read or choose a
 * refusal's wording.
 */
#include "readrights.h"

#include "guard.h"
#include "rights.h"

namespace xh::server::sql {

QString readRefusal(sqlite3 *db, const QStringList &tables)
{
    const CallerScope *caller = threadCaller();
    // An operator id of 0 or less also passes, as in callerHiddenColumns.
    if (tables.isEmpty() || !caller || caller->admin || caller->operatorId <= 0)
        return {};
    const HiddenColumns &rights = callerHiddenColumns(db);
    // The first unreadable table is named; one without a declaration counts as unreadable.
    for (const QString &table : tables)
        if (!rights.mayRead(table))
            return readRefusalText(table);
    return {};
}

QString figureWords(sqlite3 *db, const std::vector<rights::Figure> &figures, const QString &full, const QString &plain)
{
    const HiddenColumns &rights = callerHiddenColumns(db);
    // An empty list gives full.
    for (const rights::Figure f : figures)
        if (rights.hidesFigure(f))
            return plain;
    return full;
}

} // namespace xh::server::sql
