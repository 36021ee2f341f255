// translate(): the parser reads the statement into a syntax tree, the SQLite writer writes
// the statement from the tree. Whatever the parser does not know is refused with a
// DialectError; nothing is passed on unread.
#include "dialect.h"

#include "dialect_parser.h"
#include "dialect_sqlite.h"

namespace xh::server::sql {

QString translate(const QString &tsql)
{
    return dialect::writeSqlite(dialect::parseStatement(tsql));
}

QString translate(const QString &tsql, const DayTextColumns &dayTexts)
{
    return dialect::writeSqlite(dialect::parseStatement(tsql), dayTexts);
}

QString bracketedCondition(const QString &condition)
{
    dialect::parseExpression(condition);
    return u'(' + condition + u')';
}

} // namespace xh::server::sql
