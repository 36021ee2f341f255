#include "rowscope.h"

#include "rights.h"

#include <QHash>
#include <QSet>
#include <QReadWriteLock>
#include <QStringList>
#include <atomic>
#include <sqlite3.h>

namespace xh::server::sql {

namespace {

struct RowScopeRegistry {
    QReadWriteLock lock;
    QHash<QString, QString> conditions; // table (lower case) -> condition
    QSet<QString> privateTables;        // scoped for administrators too
    std::atomic<quint64> generation{0};
};

RowScopeRegistry &rowScopeRegistry()
{
    static RowScopeRegistry r;
    return r;
}

qint64 restrictedCallerId()
{
    const CallerScope *caller = threadCaller();
    return caller && !caller->admin && caller->operatorId > 0 ? caller->operatorId : 0;
}

void callerFunction(sqlite3_context *ctx, int, sqlite3_value **)
{
    sqlite3_result_int64(ctx, restrictedCallerId());
}

void sessionFunction(sqlite3_context *ctx, int, sqlite3_value **)
{
    const CallerScope *caller = threadCaller();
    sqlite3_result_int64(ctx, caller && caller->operatorId > 0 ? caller->operatorId : 0);
}

void callerRestrictedFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const qint64 caller = restrictedCallerId();
    if (caller == 0 || argc == 0) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    QString sqlText = QStringLiteral("select 1 from main.aa_staffauthority a join main.xt_authoritydetail d on d.authorityid = a.authorityid "
                                     "where a.staffid = ?1 and d.tablecode in (");
    for (int i = 0; i < argc; ++i)
        sqlText += (i ? QStringLiteral(", ?") : QStringLiteral("?")) + QString::number(i + 2);
    sqlText += QStringLiteral(") limit 1");
    sqlite3 *db = sqlite3_context_db_handle(ctx);
    sqlite3_stmt *st = nullptr;
    const QByteArray text = sqlText.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        sqlite3_result_error(ctx, "xh_caller_restricted: no permission tables", -1);
        return;
    }
    sqlite3_bind_int64(st, 1, caller);
    for (int i = 0; i < argc; ++i)
        sqlite3_bind_value(st, i + 2, argv[i]);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        sqlite3_result_error(ctx, "xh_caller_restricted: lookup failed", -1);
        return;
    }
    sqlite3_result_int(ctx, rc == SQLITE_ROW ? 1 : 0);
}

} // namespace

QString bareTableName(const QString &written)
{
    QString s = written.trimmed();
    if (s.size() >= 2
        && ((s.front() == u'[' && s.back() == u']') || (s.front() == u'"' && s.back() == u'"') || (s.front() == u'`' && s.back() == u'`')))
        s = s.mid(1, s.size() - 2);
    return s.toLower();
}

void setRowScope(const QString &table, const QString &condition)
{
    RowScopeRegistry &r = rowScopeRegistry();
    QWriteLocker locker(&r.lock);
    r.conditions.insert(table.toLower(), condition);
    r.privateTables.remove(table.toLower());
    ++r.generation;
}

void setPrivateRowScope(const QString &table, const QString &condition)
{
    RowScopeRegistry &r = rowScopeRegistry();
    QWriteLocker locker(&r.lock);
    r.conditions.insert(table.toLower(), condition);
    r.privateTables.insert(table.toLower());
    ++r.generation;
}

quint64 rowScopeGeneration()
{
    return rowScopeRegistry().generation.load();
}

QStringList scopedTables()
{
    RowScopeRegistry &r = rowScopeRegistry();
    QReadLocker locker(&r.lock);
    QStringList out = r.conditions.keys();
    out.sort();
    return out;
}

QString scopedTableSource(const QString &table)
{
    // An administrator reads every row but the private ones of others; a statement translated
    // outside any call is scoped, and its condition decides when it runs.
    const CallerScope *caller = threadCaller();
    const QString name = bareTableName(table);
    RowScopeRegistry &r = rowScopeRegistry();
    QReadLocker locker(&r.lock);
    const auto it = r.conditions.constFind(name);
    if (it == r.conditions.constEnd())
        return {};
    if (caller && caller->admin && !r.privateTables.contains(name))
        return {};
    return QStringLiteral("select * from main.%1 where %2").arg(name, it.value());
}

void registerRowScopeFunctions(sqlite3 *db)
{
    // Deterministic: SQLite works each out once per run of a statement (their arguments are
    // constants), not once per row.
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "xh_caller", 0, flags, nullptr, callerFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "xh_session", 0, flags, nullptr, sessionFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "xh_caller_restricted", -1, flags, nullptr, callerRestrictedFunction, nullptr, nullptr, nullptr);
}

} // namespace xh::server::sql
