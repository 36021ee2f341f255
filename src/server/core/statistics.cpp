/*
 * Fills the gaps in SQLite's planner statistics, over the whole database at first and later table
 * by table, and lets SQLite refresh them.
 */
#include "statistics.h"

#include "database.h"

namespace xh::server {

namespace {

QString quoted(const QString &identifier)
{
    // An identifier cannot be a bound parameter, so embedded quotes are doubled: a"b becomes
    // "a""b".
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace

void analyzeUnanalyzed(Database &db)
{
    // SQLite creates sqlite_stat1 at the first ANALYZE; until then the query below, which names
    // it, would fail.
    if (!db.tableExists(QStringLiteral("sqlite_stat1"))) {
        db.execScript(QStringLiteral("ANALYZE"));
        return;
    }
    // An empty table gets no statistics; it is looked at again next time, at no cost.
    const DataSet tables = db.query(QStringLiteral(
        "select distinct i.tbl_name from sqlite_master i where i.type='index' and i.tbl_name not like 'sqlite_%' "
        "and not exists (select 1 from sqlite_stat1 s where s.idx=i.name) order by i.tbl_name"));
    for (const QVariantList &t : tables.rows)
        db.execScript(QStringLiteral("ANALYZE ") + quoted(t.value(0).toString()));
}

void optimizeStatistics(Database &db)
{
    try {
        db.execScript(QStringLiteral("PRAGMA optimize"));
    } catch (const DbError &) {
    }
}

} // namespace xh::server
