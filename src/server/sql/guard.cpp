#include "guard.h"

#include <sqlite3.h>

namespace xh::server::sql {

namespace {
// The innermost scope open on this thread.
thread_local GuardScope *innermost = nullptr;

int authorizerCallback(void *self, int action, const char *a, const char *b, const char *db, const char *trigger)
{
    return static_cast<GuardScope *>(self)->authorize(action, a, b, db, trigger);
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

GuardScope::GuardScope(sqlite3 *db, GuardPolicy policy) : db_(db), policy_(std::move(policy)), outer_(innermost)
{
    policy_.writeTable = policy_.writeTable.toLower();
    // Looked up before the authorizer is in place: it may not run statements itself.
    sqlite3_set_authorizer(db_, nullptr, nullptr);
    hidden_ = &callerHiddenColumns(db_);
    sqlite3_set_authorizer(db_, authorizerCallback, this);
    innermost = this;
}

GuardScope::~GuardScope()
{
    innermost = outer_;
    if (outer_ && outer_->db_ == db_)
        sqlite3_set_authorizer(db_, authorizerCallback, outer_);
    else
        sqlite3_set_authorizer(db_, nullptr, nullptr);
}

int GuardScope::authorize(int action, const char *a, const char *b, const char *, const char *trigger)
{
    auto deny = [this](const QString &why) {
        if (denial_.isEmpty())
            denial_ = why;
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
        if (hidden_->refusesTable(table) || (action == SQLITE_UPDATE && hidden_->refusesWrite(table, lower(b))))
            return deny(priceRefusal());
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
