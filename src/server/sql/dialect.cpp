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

namespace {
// A column as SQLite names it: without the brackets or quotes around it, any case.
QString bareColumn(const QString &written)
{
    QString c = written.trimmed();
    if (c.size() >= 2 && ((c.front() == u'[' && c.back() == u']') || (c.front() == u'"' && c.back() == u'"')))
        c = c.mid(1, c.size() - 2);
    return c.toLower();
}
} // namespace

QList<WrittenValue> writtenValues(const QString &tsql)
{
    const syntax::Statement s = dialect::parseStatement(tsql);
    QList<WrittenValue> out;
    if (s.kind == syntax::Statement::Kind::Update) {
        for (const syntax::Assignment &a : s.assignments)
            out.append({bareColumn(a.column), 0, a.written});
    } else if (s.kind == syntax::Statement::Kind::Insert) {
        if (s.query && s.columns.empty())
            out.append({QString(), -1, s.queryWritten});
        else if (s.query)
            for (const QString &c : s.columns)
                out.append({bareColumn(c), 0, s.queryWritten});
        // Values beyond the columns named make the statement fail as it runs.
        for (const std::vector<QString> &row : s.rowsWritten)
            for (size_t i = 0; i < row.size() && (s.columns.empty() || i < s.columns.size()); ++i)
                out.append({s.columns.empty() ? QString() : bareColumn(s.columns[i]), int(i), row[i]});
    }
    return out;
}

QString bracketedCondition(const QString &condition, QStringList *tables)
{
    const syntax::ExprPtr e = dialect::parseExpression(condition);
    if (tables)
        dialect::writeSqlite(*e, tables);
    return u'(' + condition + u')';
}

} // namespace xh::server::sql
