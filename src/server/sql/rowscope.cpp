#include "rowscope.h"

#include "rights.h"

#include <QReadLocker>
#include <QWriteLocker>
#include <sqlite3.h>

namespace xh::server::sql {

namespace {

// Generations of every server's scopes come from one count, so that no two states of scopes
// share one.
std::atomic<quint64> scopeChanges{0};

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

void RowScopes::set(const QString &table, const QString &condition)
{
    QWriteLocker locker(&lock_);
    conditions_.insert(table.toLower(), condition);
    privateTables_.remove(table.toLower());
    generation_ = ++scopeChanges;
}

void RowScopes::setPrivate(const QString &table, const QString &condition)
{
    QWriteLocker locker(&lock_);
    conditions_.insert(table.toLower(), condition);
    privateTables_.insert(table.toLower());
    generation_ = ++scopeChanges;
}

QStringList RowScopes::tables() const
{
    QReadLocker locker(&lock_);
    QStringList out = conditions_.keys();
    out.sort();
    return out;
}

QString RowScopes::source(const QString &table, const CallerScope *caller) const
{
    // An administrator reads every row but the private ones of others.
    const QString name = bareTableName(table);
    QReadLocker locker(&lock_);
    const auto it = conditions_.constFind(name);
    if (it == conditions_.constEnd())
        return {};
    if (caller && caller->admin && !privateTables_.contains(name))
        return {};
    return QStringLiteral("select * from main.%1 where %2").arg(name, it.value());
}

quint64 rowScopeGeneration()
{
    const CallerScope *caller = threadCaller();
    return caller && caller->rowScopes ? caller->rowScopes->generation() : 0;
}

QString scopedTableSource(const QString &table)
{
    const CallerScope *caller = threadCaller();
    return caller && caller->rowScopes ? caller->rowScopes->source(table, caller) : QString();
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
