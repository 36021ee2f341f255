// The dialect adapter: the SQL fragments the client composes are written in the
// SQL Server dialect; this rewrites the subset the client uses into SQLite SQL and
// registers the functions the rewritten SQL calls. Unsupported syntax raises a
// DialectError with a clear message, never a silently different statement.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

struct sqlite3;

namespace xh::server::sql {

struct DialectError : std::runtime_error {
    explicit DialectError(const QString &msg) : std::runtime_error(msg.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

// Rewrites one statement (select, insert, update, delete) or one fragment into SQLite SQL.
// A statement longer than the parser reads, or nested deeper, is refused with a DialectError
// like any other statement the adapter cannot take.
// tables, when given, gets every table and view the statement reads from (bare names, lower
// case, subqueries included, each once): what the caller's read rights are held to.
QString translate(const QString &tsql, QStringList *tables = nullptr);

// Columns that hold the day text of another column of the same row source, as the statement
// defines them: "a.by_billdate" → "a.billdate" when by_billdate is convert(nvarchar(10),billdate,
// 23). A comparison of such a column with days gets the range of the other that a comparison of
// the other's day text would (dialect_dayrange.h); the comparison itself stays as written.
using DayTextColumns = QHash<QString, QString>;
QString translate(const QString &tsql, const DayTextColumns &dayTexts, QStringList *tables = nullptr);

// The condition in parentheses, to be joined with other conditions of a statement that is
// translated afterwards. Throws DialectError unless the text is exactly one complete
// expression of the dialect, so that nothing in it can reach outside its parentheses.
// tables, when given, gets the tables its subqueries read from, as translate() names them.
QString bracketedCondition(const QString &condition, QStringList *tables = nullptr);

// What an insert or an update writes: each column it names (bare, lower case: "[SPrice]" is
// "sprice") with its value as the client wrote it ("1e308", "viewcnt+1", "'abc'"), an insert's
// rows one after another. An insert without a column list leaves the column empty and names
// its values by place (position 0, 1, ...); an insert from a select gives each column the
// select as its value (without a column list: one value at position -1, for every column). Nothing for any other statement. Throws DialectError as translate() does.
struct WrittenValue {
    QString column;
    int position = 0;
    QString written;
};
QList<WrittenValue> writtenValues(const QString &tsql);

struct DialectFunctions {
    // Pinyin initials of a text (dbo.aa_getnamecode).
    std::function<QString(const QString &)> nameCode;
    // The server's local date and time (getdate()); the system clock when empty.
    std::function<QDateTime()> now;
};

// Registers the functions that translated SQL calls. Must be called on every connection
// that runs translated SQL.
void registerDialectFunctions(sqlite3 *db, const DialectFunctions &functions);

} // namespace xh::server::sql
