// translate(): the parser reads the statement into a syntax tree, the SQLite writer writes
// the statement from the tree. Whatever the parser does not know is refused with a
// DialectError; nothing is passed on unread.
#include "dialect.h"

#include "dialect_parser.h"
#include "dialect_sqlite.h"

namespace xh::server::sql {

QString translate(const QString &tsql, QStringList *tables)
{
    return dialect::writeSqlite(dialect::parseStatement(tsql), tables);
}

QString translate(const QString &tsql, const DayTextColumns &dayTexts, QStringList *tables)
{
    return dialect::writeSqlite(dialect::parseStatement(tsql), dayTexts, tables);
}

QString bracketedCondition(const QString &condition, QStringList *tables)
{
    const syntax::ExprPtr e = dialect::parseExpression(condition);
    if (tables)
        dialect::writeSqlite(*e, tables);
    return u'(' + condition + u')';
}

} // namespace xh::server::sql
