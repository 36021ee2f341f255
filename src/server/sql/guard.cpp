#include "guard.h"

#include "access.h"
#include "rowscope.h"

#include <mutex>
#include <stdexcept>
#include <sqlite3.h>
#include <unordered_set>

namespace xh::server::sql {

namespace {
// The guard this thread has in place, for the connection it names; the statements of a call
// are prepared on the thread that runs the call.
thread_local GuardScope *activeGuard = nullptr;
// How many server SQL functions the thread is running the statements of.
thread_local int functionDepth = 0;

// The authorizer stays on a connection from the first guarded statement on, and asks the
// guard in place, if any: outside a guard the server prepares its own statements, which it
// lets through as without an authorizer. Putting an authorizer in place expires every
// statement the connection holds prepared (SQLite prepares them again at their next step), so
// it is put in place once per connection and not around every guarded statement: the
// statements the connection keeps stay prepared.
int authorizerCallback(void *connection, int action, const char *a, const char *b, const char *db, const char *trigger)
{
    GuardScope *guard = activeGuard;
    if (!guard || guard->connection() != connection)
        return SQLITE_OK;
    return guard->authorize(action, a, b, db, trigger);
}

// The connections whose authorizer is in place; a connection leaves the set when it closes
// (SQLite drops its functions then, the marker among them), before its address can be reused.
struct GuardedConnections {
    std::mutex mutex;
    std::unordered_set<void *> connections;
};

GuardedConnections &guardedConnections()
{
    static GuardedConnections *g = new GuardedConnections; // outlives connections closed at exit
    return *g;
}

void guardedConnectionClosed(void *connection)
{
    GuardedConnections &g = guardedConnections();
    std::lock_guard lock(g.mutex);
    g.connections.erase(connection);
}

void guardMarkFunction(sqlite3_context *ctx, int, sqlite3_value **)
{
    sqlite3_result_null(ctx);
}

void putAuthorizerInPlace(sqlite3 *db)
{
    GuardedConnections &g = guardedConnections();
    std::lock_guard lock(g.mutex);
    if (g.connections.count(db))
        return;
    if (sqlite3_create_function_v2(db, "xh_guard_mark", 0, SQLITE_UTF8, db, guardMarkFunction, nullptr, nullptr,
                                   guardedConnectionClosed)
        != SQLITE_OK)
        throw std::runtime_error("无法为数据库连接设置语句检查");
    sqlite3_set_authorizer(db, authorizerCallback, db);
    g.connections.insert(db);
}

QString lower(const char *s)
{
    return s ? QString::fromUtf8(s).toLower() : QString();
}

const QSet<QString> &preLoginStaffColumns()
{
    static const QSet<QString> cols = {QStringLiteral("staffid"), QStringLiteral("name"), QStringLiteral("tablecode"),
                                       QStringLiteral("loginflag"), QStringLiteral("useflag")};
    return cols;
}
} // namespace

bool isSecretColumn(const QString &table, const QString &column)
{
    return table.compare(QLatin1String("aa_staff"), Qt::CaseInsensitive) == 0
           && column.compare(QLatin1String("pwdhash"), Qt::CaseInsensitive) == 0;
}

GuardScope::GuardScope(sqlite3 *db, GuardPolicy policy) : db_(db), policy_(std::move(policy)), previous_(activeGuard)
{
    policy_.writeTable = policy_.writeTable.toLower();
    // Looked up with no guard in place (a scope opened inside another, such as a guarded read
    // of a print data set, must not have its lookups judged by the outer one).
    activeGuard = nullptr;
    try {
        hidden_ = &callerHiddenColumns(db_);
        putAuthorizerInPlace(db_);
    } catch (...) {
        activeGuard = previous_;
        throw;
    }
    // What the statement reads besides his read rights: the table a write writes and the tables
    // its foreign keys change, and what the row scopes of the tables it names read.
    if (hidden_->restricted() && !policy_.tablesOpen) {
        if (!policy_.writeTable.isEmpty())
            open_.insert(bareTableName(policy_.writeTable));
        open_.unite(policy_.cascadeTables);
        for (const QString &t : policy_.besides)
            open_.insert(bareTableName(t));
        for (const QString &t : policy_.named)
            for (const QString &read : scopeReads(t))
                open_.insert(read);
    }
    activeGuard = this;
}

GuardScope::~GuardScope()
{
    activeGuard = previous_;
}

bool guardInPlace(sqlite3 *db)
{
    GuardedConnections &g = guardedConnections();
    std::lock_guard lock(g.mutex);
    return g.connections.count(db) > 0;
}

QString GuardScope::decisionKey(const GuardPolicy &policy, const HiddenColumns &hidden)
{
    // What authorize() decides on for a read: the access, whether the tables are the server's to
    // read, what is read under another right, and which of the hidden values the caller reads as
    // null. Which tables he reads is held to his rights again at every run (fragments.h).
    QString key(1, QChar(u'0' + int(policy.access)));
    key += policy.tablesOpen ? u'o' : u'c';
    if (!policy.besides.isEmpty())
        key += policy.besides.join(u',');
    key += u'/';
    return key + hidden.key();
}

QString readRefusalText(const QString &table)
{
    return QStringLiteral("操作被阻止！\r\n原因：您没有查看%1的权限！\r\n建议：请联系管理员在权限组中添加相应窗口的【浏览】权限！").arg(table);
}

QString GuardScope::readRefusal(const QString &table, const QString &column, const char *context) const
{
    if (!hidden_->restricted() || policy_.tablesOpen)
        return {};
    const bool inFunction = functionDepth > 0;
    if (!context) {
        // What the statement reads itself. A table read for its rows alone (count(*)) is held to
        // the names the statement gives before it is prepared: SQLite reports it so after it has
        // put a view's tables in the view's place, where their view no longer shows.
        if (column.isEmpty() && !inFunction)
            return {};
        if (open_.contains(table))
            return {};
        if (inFunction && !scopedTableSource(table).isEmpty())
            return readRefusalText(table);
        return hidden_->mayRead(table) ? QString() : readRefusalText(table);
    }
    // What a view reads inside it is the view's: the view, or one of the views that read it, must
    // be his. A trigger's program and the schema's helper views (no declaration) are the schema's.
    const QString view = QString::fromUtf8(context).toLower();
    const TableAccess *declared = tableAccess(view);
    if (!declared || hidden_->mayRead(view))
        return {};
    for (const QString &outer : declared->readThrough)
        if (hidden_->mayRead(outer))
            return {};
    return readRefusalText(view);
}

ServerFunctionScope::ServerFunctionScope()
{
    ++functionDepth;
}

ServerFunctionScope::~ServerFunctionScope()
{
    --functionDepth;
}

QString ServerFunctionScope::refusal(sqlite3 *db)
{
    GuardScope *guard = activeGuard;
    return guard && guard->connection() == db ? guard->denial() : QString();
}

GuardSuspended::GuardSuspended() : previous_(activeGuard)
{
    activeGuard = nullptr;
}

GuardSuspended::~GuardSuspended()
{
    activeGuard = previous_;
}

int GuardScope::authorize(int action, const char *a, const char *b, const char *, const char *trigger)
{
    auto deny = [this](const QString &why) {
        if (denial_.isEmpty())
            denial_ = why;
        return SQLITE_DENY;
    };
    auto denyRead = [this](const QString &why) {
        if (denial_.isEmpty()) {
            denial_ = why;
            readRefused_ = true;
        }
        return SQLITE_DENY;
    };
    if (policy_.access == Access::ServerOwn && action != SQLITE_READ)
        return SQLITE_OK;
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_READ: {
        const QString table = lower(a);
        const QString column = lower(b);
        // Read through a view (named v_...) or directly; the schema's own triggers read the real
        // value, and so do the schema's own helper views (not named v_...: ac_openitem), which
        // hand on no hidden value.
        const bool kept = isSecretColumn(table, column)
                          || (hidden_->hides(table, column) && (!trigger || QString::fromUtf8(trigger).startsWith(QLatin1String("v_"))));
        if (policy_.access == Access::ServerOwn)
            return kept ? SQLITE_IGNORE : SQLITE_OK;
        if (policy_.access == Access::PreLoginStaff) {
            if (trigger || table != QLatin1String("aa_staff") || !preLoginStaffColumns().contains(column))
                return deny(QStringLiteral("未登录，不能读取此数据！"));
        }
        if (table.startsWith(QLatin1String("pragma_")) || table.startsWith(QLatin1String("sqlite_")))
            return deny(QStringLiteral("不允许读取数据库的内部信息！"));
        if (const QString refusal = readRefusal(table, column, trigger); !refusal.isEmpty())
            return denyRead(refusal);
        return kept ? SQLITE_IGNORE : SQLITE_OK;
    }
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE: {
        if (trigger)
            return SQLITE_OK; // the schema's own triggers
        const QString table = lower(a);
        if (table.startsWith(QLatin1String("sqlite_")))
            return deny(QStringLiteral("不允许修改系统表！"));
        if (policy_.access != Access::Write)
            return deny(QStringLiteral("查询中不允许修改数据！"));
        if (table != policy_.writeTable && !(action != SQLITE_INSERT && policy_.cascadeTables.contains(table)))
            return deny(QStringLiteral("不允许修改其它数据表：%1").arg(table));
        // Rows that foreign keys delete along with a permitted delete follow it.
        if (table == policy_.writeTable && !policy_.writer.admin && isAdminOnlyTable(table))
            return deny(rightsRefusal());
        if (action == SQLITE_UPDATE && isSecretColumn(table, lower(b)))
            return deny(QStringLiteral("不允许直接修改登录密码！"));
        if (action == SQLITE_UPDATE) {
            if (const QString kept = keptColumnRefusal(table, lower(b)); !kept.isEmpty())
                return deny(kept);
            if (table == policy_.writeTable && !policy_.changeable.columns.isEmpty() && !policy_.changeable.columns.contains(lower(b)))
                return deny(policy_.changeable.refusal.isEmpty() ? QStringLiteral("不允许修改此列：%1").arg(lower(b)) : policy_.changeable.refusal);
        }
        if (const QString refusal = hidden_->writeRefusal(table, action == SQLITE_UPDATE ? lower(b) : QString()); !refusal.isEmpty())
            return deny(refusal);
        return SQLITE_OK;
    }
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        return deny(QStringLiteral("不允许附加数据库！"));
    case SQLITE_PRAGMA:
        return deny(QStringLiteral("不允许执行PRAGMA语句！"));
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        return deny(QStringLiteral("不允许控制事务！"));
    default:
        // create, drop, alter, analyze, reindex, virtual tables, ...
        return deny(QStringLiteral("不允许修改数据库结构！"));
    }
}

} // namespace xh::server::sql
