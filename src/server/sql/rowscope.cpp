#include "rowscope.h"

#include "rights.h"

#include <QReadLocker>
#include <QRegularExpression>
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

// The codes of the caller, as his call looked them up once (callerHiddenColumns): the scopes ask
// while the guarded statement runs, and read no table of their own.
void callerRestrictedFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (restrictedCallerId() == 0 || argc == 0) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const HiddenColumns &rights = callerHiddenColumns(sqlite3_context_db_handle(ctx));
    if (!rights.restricted()) {
        sqlite3_result_error(ctx, "xh_caller_restricted: no permission tables", -1);
        return;
    }
    for (int i = 0; i < argc; ++i) {
        const unsigned char *code = sqlite3_value_text(argv[i]);
        if (code && rights.holds(QString::fromUtf8(reinterpret_cast<const char *>(code)))) {
            sqlite3_result_int(ctx, 1);
            return;
        }
    }
    sqlite3_result_int(ctx, 0);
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

namespace {
// The tables a condition reads: a scope names each as main.<table>.
QStringList tablesRead(const QString &condition)
{
    static const QRegularExpression named(QStringLiteral("\\bmain\\.([A-Za-z_][A-Za-z0-9_]*)"));
    QStringList out;
    for (auto it = named.globalMatch(condition); it.hasNext();)
        if (const QString t = it.next().captured(1).toLower(); !out.contains(t))
            out << t;
    return out;
}
} // namespace

void RowScopes::set(const QString &table, const QString &condition)
{
    QWriteLocker locker(&lock_);
    conditions_.insert(table.toLower(), condition);
    reads_.insert(table.toLower(), tablesRead(condition));
    privateTables_.remove(table.toLower());
    generation_ = ++scopeChanges;
}

void RowScopes::setPrivate(const QString &table, const QString &condition)
{
    QWriteLocker locker(&lock_);
    conditions_.insert(table.toLower(), condition);
    reads_.insert(table.toLower(), tablesRead(condition));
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

QStringList RowScopes::reads(const QString &table) const
{
    QReadLocker locker(&lock_);
    return reads_.value(bareTableName(table));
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

QStringList scopeReads(const QString &table)
{
    const CallerScope *caller = threadCaller();
    return caller && caller->rowScopes ? caller->rowScopes->reads(table) : QStringList();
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
