#include "fragments.h"

#include "database.h"
#include "jsonwriter.h"
#include "sql/dialect.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace xh::server {

TopSplit splitTop(const QString &fieldsIn)
{
    static const QRegularExpression re(QStringLiteral("^\\s*top\\s+(\\d+)\\b\\s*(.*)$"),
                                       QRegularExpression::CaseInsensitiveOption
                                           | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(fieldsIn);
    if (!m.hasMatch())
        return {std::nullopt, fieldsIn};
    bool ok = false;
    const qint64 n = m.captured(1).toLongLong(&ok);
    if (!ok)
        throw FragmentError(QStringLiteral("top 后的行数不正确"));
    return {n, m.captured(2)};
}

bool isPlainIdentifier(const QString &name)
{
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*")));
    return re.match(name).hasMatch();
}

namespace {
QString translateOrThrow(const QString &clientSql)
{
    try {
        return sql::translate(clientSql);
    } catch (const sql::DialectError &e) {
        throw FragmentError(e.text());
    }
}

Statement prepareGuarded(Database &db, const QString &sqlText, sql::GuardPolicy policy)
{
    sql::GuardScope guard(db.handle(), std::move(policy));
    try {
        return db.prepare(sqlText);
    } catch (const DbError &e) {
        if (!guard.denial().isEmpty())
            throw FragmentError(guard.denial());
        // SQLite's own limits on how deep a statement nests and how long a chain of operators
        // it takes are worded as such already (sqliteUserText).
        const QString text = e.text();
        if (text.startsWith(QLatin1String("SQL语句")))
            throw FragmentError(text);
        throw FragmentError(QStringLiteral("SQL语句错误：%1").arg(text));
    }
}

// Reads every row, or ends with the words of the failure.
DataSet readRows(Statement &st)
{
    try {
        return st.readAll();
    } catch (const StatementTimeout &e) {
        throw FragmentError(e.text());
    } catch (const DbError &e) {
        throw FragmentError(QStringLiteral("查询失败：%1").arg(e.text()));
    }
}
} // namespace

QString bracketed(const QString &condition)
{
    try {
        return sql::bracketedCondition(condition);
    } catch (const sql::DialectError &e) {
        throw FragmentError(QStringLiteral("条件不正确：%1").arg(e.text()));
    }
}

Translated translated(const QString &clientSql)
{
    return {translateOrThrow(clientSql)};
}

namespace {
Statement prepareRead(Database &db, const Translated &statement, const ReadOptions &options)
{
    QString text = statement.sql;
    if (options.limit >= 0 || options.offset > 0)
        text += QStringLiteral(" limit %1 offset %2").arg(options.limit).arg(options.offset);
    Statement st = prepareGuarded(db, text, {options.access, {}, {}, {}, {}});
    if (!st.readOnly())
        throw FragmentError(QStringLiteral("查询中不允许修改数据！"));
    return st;
}
} // namespace

DataSet runRead(Database &db, const QString &clientSql, const ReadOptions &options)
{
    return runRead(db, translated(clientSql), options);
}

DataSet runRead(Database &db, const Translated &statement, const ReadOptions &options)
{
    Statement st = prepareRead(db, statement, options);
    return readRows(st);
}

qint64 streamRead(Database &db, const QString &clientSql, const ReadOptions &options, JsonBuffer &out)
{
    return streamRead(db, translated(clientSql), options, out);
}

qint64 streamRead(Database &db, const Translated &statement, const ReadOptions &options, JsonBuffer &out)
{
    Statement st = prepareRead(db, statement, options);
    try {
        return appendStatementJson(out, st);
    } catch (const StatementTimeout &e) {
        throw FragmentError(e.text());
    } catch (const DbError &e) {
        throw FragmentError(QStringLiteral("查询失败：%1").arg(e.text()));
    }
}

qint64 runCount(Database &db, const QString &clientSql, sql::Access access)
{
    return runCount(db, translated(clientSql), access);
}

qint64 runCount(Database &db, const Translated &statement, sql::Access access)
{
    // The rows are counted through an inner query that is not merged into the count: that
    // way SQLite leaves out the joins of a view whose columns nobody reads (it does not for
    // an aggregate), and a count costs what the filter costs.
    const QString text = QStringLiteral("select count(*) from (select * from (%1) limit -1)").arg(statement.sql);
    Statement st = prepareGuarded(db, text, {access, {}, {}, {}, {}});
    if (!st.readOnly())
        throw FragmentError(QStringLiteral("查询中不允许修改数据！"));
    const DataSet rows = readRows(st);
    return rows.rows.isEmpty() ? 0 : rows.rows[0].value(0).toLongLong();
}

namespace {
// Tables whose foreign keys delete or update their rows along with the table's.
QSet<QString> cascadeTablesOf(Database &db, const QString &table)
{
    QSet<QString> out;
    QStringList todo{table.toLower()};
    while (!todo.isEmpty()) {
        const QString t = todo.takeFirst();
        const DataSet refs = db.query(QStringLiteral(
            "select m.name from sqlite_master m join pragma_foreign_key_list(m.name) p "
            "where m.type='table' and lower(p.\"table\")=?1 and (p.on_delete in ('CASCADE','SET NULL','SET DEFAULT') "
            "or p.on_update in ('CASCADE','SET NULL','SET DEFAULT'))"), {t});
        for (const QVariantList &r : refs.rows) {
            const QString name = r.value(0).toString().toLower();
            if (!out.contains(name)) {
                out.insert(name);
                todo << name;
            }
        }
    }
    return out;
}
} // namespace

int runWrite(Database &db, const QString &clientSql, const QString &table, const sql::Writer &writer, const sql::ColumnLimit &changeable)
{
    sql::GuardPolicy policy{sql::Access::Write, table, cascadeTablesOf(db, table), writer, changeable};
    Statement st = prepareGuarded(db, translateOrThrow(clientSql), policy);
    sql::WriterScope scope(writer);
    try {
        while (st.step()) {
        }
    } catch (const StatementTimeout &e) {
        throw FragmentError(e.text());
    } catch (const DbError &e) {
        if (e.text() == sql::rightsRefusal())
            throw FragmentError(e.text());
        throw FragmentError(QStringLiteral("保存失败：%1").arg(e.text()));
    }
    return db.changes();
}

bool duplicateFound(Database &db, const QString &table, const QString &condition)
{
    if (condition.trimmed().isEmpty())
        return false;
    return runCount(db, QStringLiteral("select 1 from %1 where %2").arg(table, bracketed(condition))) > 0;
}

QStringList splitList(const QString &text)
{
    QStringList out;
    QString cur;
    int depth = 0;
    bool inString = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inString) {
            cur += c;
            if (c == QLatin1Char('\'')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\'')) {
                    cur += text[++i];
                } else {
                    inString = false;
                }
            }
            continue;
        }
        if (c == QLatin1Char('\''))
            inString = true;
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        if (c == QLatin1Char(',') && depth == 0) {
            out << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!cur.trimmed().isEmpty() || !out.isEmpty())
        out << cur.trimmed();
    return out;
}

std::optional<qint64> keyConditionId(const QString &condition, const QString &keyColumn)
{
    static const QRegularExpression re(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*(-?\\d+)\\s*$"));
    const QRegularExpressionMatch m = re.match(condition);
    if (!m.hasMatch() || m.captured(1).compare(keyColumn, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return m.captured(2).toLongLong();
}

QVariantList parseValueList(const QString &text)
{
    QVariantList out;
    int i = 0;
    const int n = int(text.size());
    auto skipBlanks = [&] {
        while (i < n && text[i].isSpace())
            ++i;
    };
    skipBlanks();
    if (i >= n)
        return out;
    for (;;) {
        skipBlanks();
        if (i < n && (text[i] == QLatin1Char('N') || text[i] == QLatin1Char('n')) && i + 1 < n && text[i + 1] == QLatin1Char('\''))
            ++i;
        if (i < n && text[i] == QLatin1Char('\'')) {
            QString s;
            ++i;
            bool closed = false;
            while (i < n) {
                if (text[i] == QLatin1Char('\'')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('\'')) {
                        s += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                s += text[i++];
            }
            if (!closed)
                throw FragmentError(QStringLiteral("值列表中的文字没有结束引号"));
            out.append(s);
        } else {
            const int start = i;
            while (i < n && text[i] != QLatin1Char(',') && !text[i].isSpace())
                ++i;
            const QString tok = text.mid(start, i - start);
            if (tok.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) {
                out.append(QVariant());
            } else {
                bool ok = false;
                const qint64 v = tok.toLongLong(&ok);
                if (ok) {
                    out.append(v);
                } else {
                    const double d = tok.toDouble(&ok);
                    if (!ok)
                        throw FragmentError(QStringLiteral("值列表中有无法识别的值：%1").arg(tok));
                    out.append(d);
                }
            }
        }
        skipBlanks();
        if (i >= n)
            break;
        if (text[i] != QLatin1Char(','))
            throw FragmentError(QStringLiteral("值列表格式不正确"));
        ++i;
    }
    return out;
}

} // namespace xh::server
