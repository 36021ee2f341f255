// Running statements composed from client fragments: translated from the client's
// dialect, prepared under the guard, one statement only.
#pragma once

#include "common/dataset.h"
#include "jsonwriter.h"
#include "sql/dialect.h"
#include "sql/guard.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <stdexcept>
#include <string>

namespace xh::server {

class Database;

// A fragment that was refused or failed; the text is for the user.
struct FragmentError : std::runtime_error {
    explicit FragmentError(const QString &msg) : std::runtime_error(msg.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

// A statement refused because it reads a table the caller may not read (sql/readrights.h).
struct ReadRefusal : FragmentError {
    using FragmentError::FragmentError;
};

struct TopSplit {
    std::optional<qint64> top;
    QString fields;
};
// Splits a leading "top N" off a column list ("top 1 staffdepartmentid", "top 10 *", "top 50").
TopSplit splitTop(const QString &fields);

// A table name that may be written: letters, digits and underscores.
bool isPlainIdentifier(const QString &name);

// A statement composed from client fragments, translated from the client's dialect. A call
// translates (and refuses) what it was sent before it takes a connection of the account
// set, so that a costly or refused statement never holds one.
//
// A statement read from the client's text is held to the caller's read rights
// (sql/access.h): every table and view it names, subqueries included, is in tables, and a
// read refuses the whole statement when the caller may not read one of them; the guard then
// holds every read of the statement, while it is prepared and while it runs, to the same
// rights (sql/guard.h). A statement the server writes itself (a report's row source, a count of
// the navigation page) names tables the caller reads only through it: it is translated as the
// server's own (no tables, serverOwn), and the client's conditions it holds are held to the
// rights where they are bracketed (bracketed() with its tables, requireReadable()).
struct Translated {
    QString sql;
    QStringList tables;
    // Read under another right than the caller's read rights (the table a write writes).
    QStringList besides = {};
    // The server's own statement: its tables are open under the right tested before it.
    bool serverOwn = false;
};
// Throws FragmentError when the statement is not of the client's dialect (or too long or deep).
Translated translated(const QString &clientSql);
Translated serverStatement(const QString &serverSql);
// A read the server makes of the table a call writes, under the rights of that write (the rows
// a condition of the client reaches): the table itself is the write's to judge, what else the
// statement reads (the condition's subqueries) the caller's read rights. A duplicate condition is
// no such read (duplicateFound).
Translated translatedBesides(const QString &clientSql, const QString &writtenTable);

// Throws FragmentError (the refusal in the system's words) unless the caller of this thread may
// read every one of the tables (sql/readrights.h).
void requireReadable(Database &db, const QStringList &tables);
// The same for a statement that defines columns as the day text of others (sql::DayTextColumns).
Translated translated(const QString &clientSql, const sql::DayTextColumns &dayTexts);

struct ReadOptions {
    sql::Access access = sql::Access::Read;
    qint64 limit = -1;
    qint64 offset = 0;
    // streamRead: stops after this many rows without a LIMIT in the statement (SQLite sorts
    // many rows under ORDER BY several times slower with one); -1: every row.
    qint64 maxRows = -1;
    // streamRead: columns (lower case) written as nulls, figures the caller may not see.
    QSet<QString> nulled = {};
};
DataSet runRead(Database &db, const QString &clientSql, const ReadOptions &options = {});
DataSet runRead(Database &db, const Translated &statement, const ReadOptions &options = {});
// The same read written as dataset JSON text straight onto out (see jsonwriter.h); returns
// the number of rows.
qint64 streamRead(Database &db, const QString &clientSql, const ReadOptions &options, JsonBuffer &out);
qint64 streamRead(Database &db, const Translated &statement, const ReadOptions &options, JsonBuffer &out);
// Counts rows of a read; the statement is wrapped as select count(*) from (...).
qint64 runCount(Database &db, const QString &clientSql, sql::Access access = sql::Access::Read);
qint64 runCount(Database &db, const Translated &statement, sql::Access access = sql::Access::Read);
// The same counting no further than atMost rows: what it costs is bounded by what it counts.
qint64 runCount(Database &db, const Translated &statement, sql::Access access, qint64 atMost);
// Runs one insert/update/delete on the named table for the writer, under the rules of what
// the writer may change (sql/rights.h); an update sets no column of the table beyond those
// of changeable (when it names any). What it writes into a number column is held to the one
// rule of numbers (numberrule.h). Returns the number of changed rows.
int runWrite(Database &db, const QString &clientSql, const QString &table, const sql::Writer &writer,
             const sql::ColumnLimit &changeable = {});
// The same for an insert that adds one row: what is checked after an add is the row of its id
// (lastInsertId), so a statement that adds several ("values (...),(...)") is refused whole
// (FragmentError; the caller's transaction drops what it added).
void runInsertOfOneRow(Database &db, const QString &clientSql, const QString &table, const sql::Writer &writer);

// True when the caller of this thread reads the row of the table whose key column holds id (the
// table's row scope, sql/rowscope.h); always for a table without a scope. A row he does not read
// is not there for him: no action by id reaches it.
bool rowInScope(Database &db, const QString &table, const QString &keyColumn, qint64 id);

// The condition in parentheses, ready to be joined with others into a statement; throws
// FragmentError unless it is exactly one complete expression of the client's dialect. tables,
// when given, gets the tables its subqueries read from.
QString bracketed(const QString &condition, QStringList *tables = nullptr);

// True when some row of the table matches the condition (an empty condition matches nothing).
// The condition is the writer's: it reads under his read rights like any read of his (a table
// he may not read refuses it, ReadRefusal; a value hidden from him is null in it), the table
// written included, whatever right he writes it under.
bool duplicateFound(Database &db, const QString &table, const QString &condition);

// Splits a column or value list at the commas that stand outside quotes and parentheses.
QStringList splitList(const QString &text);

// The id of a condition of the exact form "keycolumn=123"; nullopt for anything else.
std::optional<qint64> keyConditionId(const QString &condition, const QString &keyColumn);

// Parses a comma-separated list of SQL literals: 'text' (with doubled quotes, N'' allowed),
// numbers and null. Throws FragmentError for anything else.
QVariantList parseValueList(const QString &text);

} // namespace xh::server
