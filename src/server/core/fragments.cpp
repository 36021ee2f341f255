#include "fragments.h"

#include "database.h"
#include "jsonwriter.h"
#include "numberrule.h"
#include "sql/dialect.h"
#include "sql/readrights.h"
#include "sql/rowscope.h"

#include <QHash>
#include <QRegularExpression>
#include <mutex>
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
// Statements the server translated, by their client text and what the translation depends on
// besides: whether the caller reads the row scopes' tables whole (an administrator) or through
// their subqueries, and the scopes themselves (their generation). Statements a list sends
// again and again (its pages, its counts) are translated once. Texts above
// kTranslatedTextMax are translated each time; when the cache holds kTranslationsMax
// characters it starts empty again.
class TranslationCache {
public:
    static constexpr qsizetype kTranslatedTextMax = 16 * 1024;
    static constexpr qsizetype kTranslationsMax = 2 * 1024 * 1024;

    std::optional<Translated> find(const QString &key, quint64 generation)
    {
        std::lock_guard lock(mutex_);
        if (generation != generation_)
            return std::nullopt;
        const auto it = translations_.constFind(key);
        if (it == translations_.constEnd())
            return std::nullopt;
        return it.value();
    }
    void add(const QString &key, quint64 generation, const Translated &translation)
    {
        std::lock_guard lock(mutex_);
        if (generation != sql::rowScopeGeneration())
            return; // a scope was set while it was translated
        if (generation != generation_) {
            translations_.clear();
            size_ = 0;
            generation_ = generation;
        }
        if (size_ > kTranslationsMax) {
            translations_.clear();
            size_ = 0;
        }
        size_ += key.size() + translation.sql.size();
        translations_.insert(key, translation);
    }

private:
    std::mutex mutex_;
    QHash<QString, Translated> translations_;
    qsizetype size_ = 0;
    quint64 generation_ = 0;
};

TranslationCache &translationCache()
{
    static TranslationCache cache;
    return cache;
}

Translated translateOrThrow(const QString &clientSql, const sql::DayTextColumns &dayTexts = {})
{
    const auto translate = [&] {
        Translated t;
        try {
            t.sql = dayTexts.isEmpty() ? sql::translate(clientSql, &t.tables) : sql::translate(clientSql, dayTexts, &t.tables);
        } catch (const sql::DialectError &e) {
            throw FragmentError(e.text());
        }
        return t;
    };
    if (clientSql.size() > TranslationCache::kTranslatedTextMax)
        return translate();
    const sql::CallerScope *caller = sql::threadCaller();
    QString key = ((caller && caller->admin) ? u'a' : u's') + clientSql;
    for (auto it = dayTexts.cbegin(); it != dayTexts.cend(); ++it)
        key += u'\n' + it.key() + u'=' + it.value();
    // Read before the translation: a scope set meanwhile makes this one count as older.
    const quint64 generation = sql::rowScopeGeneration();
    if (std::optional<Translated> known = translationCache().find(key, generation))
        return *known;
    Translated text = translate();
    translationCache().add(key, generation, text);
    return text;
}

// The guard's refusal, when it refused something of the statement (while it was prepared, or
// what a server function it calls prepared while it ran).
void throwDenial(const sql::GuardScope &guard)
{
    if (guard.readRefused())
        throw ReadRefusal(guard.denial());
    if (!guard.denial().isEmpty())
        throw FragmentError(guard.denial());
}

// Prepares the statement under the guard in place.
Statement prepareUnder(const sql::GuardScope &guard, Database &db, const QString &sqlText)
{
    try {
        return db.prepare(sqlText);
    } catch (const DbError &e) {
        throwDenial(guard);
        // SQLite's own limits on how deep a statement nests and how long a chain of operators
        // it takes are worded as such already (sqliteUserText).
        const QString text = e.text();
        if (text.startsWith(QLatin1String("SQL语句")))
            throw FragmentError(text);
        throw FragmentError(QStringLiteral("SQL语句错误：%1").arg(text));
    }
}

// The guard's policy of a read of the statement.
sql::GuardPolicy readPolicy(const Translated &statement, sql::Access access)
{
    sql::GuardPolicy policy{access, {}, {}, {}, {}};
    policy.named = statement.tables + statement.besides;
    policy.besides = statement.besides;
    policy.tablesOpen = statement.serverOwn;
    return policy;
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

QString bracketed(const QString &condition, QStringList *tables)
{
    try {
        return sql::bracketedCondition(condition, tables);
    } catch (const sql::DialectError &e) {
        throw FragmentError(QStringLiteral("条件不正确：%1").arg(e.text()));
    }
}

Translated translated(const QString &clientSql)
{
    return translateOrThrow(clientSql);
}

Translated serverStatement(const QString &serverSql)
{
    Translated t = translateOrThrow(serverSql);
    t.tables.clear();
    t.serverOwn = true;
    return t;
}

Translated translatedBesides(const QString &clientSql, const QString &writtenTable)
{
    Translated t = translateOrThrow(clientSql);
    const QString written = sql::bareTableName(writtenTable);
    t.tables.removeAll(written);
    t.besides = {written};
    return t;
}

void requireReadable(Database &db, const QStringList &tables)
{
    if (const QString refusal = sql::readRefusal(db.handle(), tables); !refusal.isEmpty())
        throw ReadRefusal(refusal);
}

Translated translated(const QString &clientSql, const sql::DayTextColumns &dayTexts)
{
    return translateOrThrow(clientSql, dayTexts);
}

namespace {
// How often a kept read that SQLite prepared again by itself is prepared anew under its guard
// and run again before the call gives up (the schema changing under every try).
constexpr int kReadTries = 4;

// A read of client fragments prepared under the guard in place, or the one the connection keeps
// for the same text under the same decisions of the guard (Database::keptRead); key is set to
// its key.
KeptStatement guardedRead(Database &db, const sql::GuardScope &guard, const sql::GuardPolicy &policy, const QString &text, QString &key)
{
    key = sql::GuardScope::decisionKey(policy, sql::callerHiddenColumns(db.handle())) + u'\n' + text;
    if (std::optional<KeptStatement> kept = db.keptRead(key))
        return std::move(*kept);
    Statement st = prepareUnder(guard, db, text);
    if (!st.readOnly())
        throw FragmentError(QStringLiteral("查询中不允许修改数据！"));
    return db.keepRead(key, std::move(st));
}

int timesPrepared(const Statement &st)
{
    return sqlite3_stmt_status(st.handle(), SQLITE_STMTSTATUS_REPREPARE, 0);
}

void bindPage(Statement &st, const ReadOptions &options);

// Runs run(statement) on the read's kept statement, under the guard for as long as it runs: what
// a server function prepares while the statement steps is judged by the caller's guard too. A
// statement that SQLite prepared again while it ran (the schema changed under it) was prepared
// by a guard that may not have been its own: what it gave is not used, the statement goes, and
// the read runs again prepared anew under its guard (run starts over each time).
template <typename Run>
auto runGuardedRead(Database &db, const QString &text, const Translated &statement, const ReadOptions &options, Run run)
{
    // The tables first: a read of a table the caller may not read is refused whole, before
    // anything is prepared or counted.
    requireReadable(db, statement.tables);
    const sql::GuardPolicy policy = readPolicy(statement, options.access);
    for (int attempt = 1;; ++attempt) {
        QString key;
        std::optional<decltype(run(std::declval<Statement &>()))> result;
        {
            const sql::GuardScope guard(db.handle(), policy);
            KeptStatement st = guardedRead(db, guard, policy, text, key);
            bindPage(*st, options);
            const int prepared = timesPrepared(*st);
            try {
                auto r = run(*st);
                if (timesPrepared(*st) == prepared)
                    result.emplace(std::move(r));
            } catch (const FragmentError &) {
                throwDenial(guard);
                throw;
            }
        } // reset here
        if (result)
            return std::move(*result);
        db.dropKeptRead(key);
        if (attempt >= kReadTries)
            throw FragmentError(QStringLiteral("查询失败：数据库结构正在变化，请稍后再试！"));
    }
}

// The statement of a read with its page: the rows limit and offset are bound, so that every page
// of a list is read by one kept statement.
QString pagedText(const Translated &statement, const ReadOptions &options)
{
    if (options.limit >= 0 || options.offset > 0)
        return statement.sql + QStringLiteral(" limit @xh_limit offset @xh_offset");
    return statement.sql;
}

void bindPage(Statement &st, const ReadOptions &options)
{
    if (options.limit < 0 && options.offset <= 0)
        return;
    sqlite3_stmt *h = st.handle();
    st.bind(sqlite3_bind_parameter_index(h, "@xh_limit"), QVariant(options.limit));
    st.bind(sqlite3_bind_parameter_index(h, "@xh_offset"), QVariant(options.offset));
}
} // namespace

DataSet runRead(Database &db, const QString &clientSql, const ReadOptions &options)
{
    return runRead(db, translated(clientSql), options);
}

DataSet runRead(Database &db, const Translated &statement, const ReadOptions &options)
{
    return runGuardedRead(db, pagedText(statement, options), statement, options, [](Statement &st) { return readRows(st); });
}

qint64 streamRead(Database &db, const QString &clientSql, const ReadOptions &options, JsonBuffer &out)
{
    return streamRead(db, translated(clientSql), options, out);
}

qint64 streamRead(Database &db, const Translated &statement, const ReadOptions &options, JsonBuffer &out)
{
    const size_t start = out.size();
    return runGuardedRead(db, pagedText(statement, options), statement, options, [&out, start, &options](Statement &st) {
        out.truncate(start);
        try {
            return appendStatementJson(out, st, options.maxRows, options.nulled);
        } catch (const StatementTimeout &e) {
            throw FragmentError(e.text());
        } catch (const DbError &e) {
            throw FragmentError(QStringLiteral("查询失败：%1").arg(e.text()));
        }
    });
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
    ReadOptions options;
    options.access = access;
    const DataSet rows = runGuardedRead(db, text, statement, options, [](Statement &st) { return readRows(st); });
    return rows.rows.isEmpty() ? 0 : rows.rows[0].value(0).toLongLong();
}

qint64 runCount(Database &db, const Translated &statement, sql::Access access, qint64 atMost)
{
    const QString text = QStringLiteral("select count(*) from (select 1 from (%1) limit %2)").arg(statement.sql, QString::number(atMost));
    ReadOptions options;
    options.access = access;
    const DataSet rows = runGuardedRead(db, text, statement, options, [](Statement &st) { return readRows(st); });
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

// The tables SQLite reads to hold the foreign keys of a write of the tables: those they refer
// to, and those that refer to them.
QStringList keyTablesOf(Database &db, const QSet<QString> &tables)
{
    QStringList out;
    for (const QString &t : tables) {
        const DataSet refs = db.query(QStringLiteral("select lower(p.\"table\") from pragma_foreign_key_list(?1) p union "
                                                     "select lower(m.name) from sqlite_master m join pragma_foreign_key_list(m.name) p "
                                                     "where m.type='table' and lower(p.\"table\")=?1"),
                                      {t});
        for (const QVariantList &r : refs.rows)
            if (const QString name = r.value(0).toString(); !out.contains(name))
                out << name;
    }
    return out;
}
} // namespace

int runWrite(Database &db, const QString &clientSql, const QString &table, const sql::Writer &writer, const sql::ColumnLimit &changeable)
{
    sql::GuardPolicy policy{sql::Access::Write, table, cascadeTablesOf(db, table), writer, changeable};
    const Translated statement = translateOrThrow(clientSql);
    checkWrittenNumbers(db, table, clientSql);
    // What the write reads besides the table it writes (a value or a condition's subquery) is
    // held to the caller's read rights as a read is; the table itself to its write rights.
    QStringList read = statement.tables;
    const QString written = sql::bareTableName(table);
    read.removeIf([&](const QString &t) { return t == written || policy.cascadeTables.contains(t); });
    requireReadable(db, read);
    policy.named = statement.tables;
    // What SQLite reads to hold the foreign keys (that a line's bill is there, that no row still
    // refers to a deleted one) is the schema's, whoever writes.
    if (sql::callerHiddenColumns(db.handle()).restricted()) {
        QSet<QString> written{sql::bareTableName(table)};
        written.unite(policy.cascadeTables);
        policy.besides = keyTablesOf(db, written);
    }
    // Prepared and run under the guard: what a server function the write calls reads is the
    // writer's to read.
    const sql::GuardScope guard(db.handle(), std::move(policy));
    Statement st = prepareUnder(guard, db, statement.sql);
    sql::WriterScope scope(writer);
    try {
        while (st.step()) {
        }
    } catch (const StatementTimeout &e) {
        throw FragmentError(e.text());
    } catch (const RuleRefusal &e) {
        throw FragmentError(e.text());
    } catch (const DbError &e) {
        throwDenial(guard);
        throw FragmentError(QStringLiteral("保存失败：%1").arg(e.text()));
    }
    return db.changes();
}

void runInsertOfOneRow(Database &db, const QString &clientSql, const QString &table, const sql::Writer &writer)
{
    if (runWrite(db, clientSql, table, writer) != 1)
        throw FragmentError(QStringLiteral("一次只能新增一条记录！"));
}

bool rowInScope(Database &db, const QString &table, const QString &keyColumn, qint64 id)
{
    if (sql::scopedTableSource(table).isEmpty())
        return true;
    return runCount(db, serverStatement(QStringLiteral("select 1 from %1 where %2=%3").arg(table, keyColumn).arg(id))) > 0;
}

bool duplicateFound(Database &db, const QString &table, const QString &condition)
{
    if (condition.trimmed().isEmpty())
        return false;
    // The answer tells whether a row meets the writer's condition: it is read as his read, the
    // written table too.
    return runCount(db, translated(QStringLiteral("select 1 from %1 where %2").arg(table, bracketed(condition)))) > 0;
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
