// Row scopes: tables and views of which an operator who is no administrator may read only
// some rows (the orders of his own departments, his own orders as salesman, designer, maker
// or deliverer, ...). Whatever statement a client's fragments make, every table the statement
// reads that has a scope is read as the subquery of the rows in scope: the SQLite writer puts
// "(select * from main.<table> where <condition>) <alias>" in the table's place, in the main
// query and in every subquery alike. The condition decides at run time, through the caller
// functions below, for the operator whose call the thread serves; an administrator's
// statements are written without the subqueries.
#pragma once

#include <QHash>
#include <QReadWriteLock>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>

struct sqlite3;

namespace xh::server::sql {

class CallerScope;

// The scopes of one server (its Registries hold them): set while the server is set up, read
// by every call the server answers, through the caller the call sets (CallerScope).
class RowScopes {
public:
    RowScopes() = default;
    RowScopes(const RowScopes &) = delete;
    RowScopes &operator=(const RowScopes &) = delete;

    // Gives the table (or view) a scope: condition is SQLite SQL over the table's own columns,
    // unqualified, that may call xh_caller() and xh_caller_restricted(code, ...). A later call
    // for the same table replaces the condition.
    void set(const QString &table, const QString &condition);
    // Gives the table (or view) a scope that holds for administrators as well: rows of one
    // operator each that nobody else reads (his mail, his private notes). The condition may
    // call xh_session().
    void setPrivate(const QString &table, const QString &condition);

    // Changes with every set: what was written with the scopes of one generation (a translated
    // statement) stands as long as it does. Unique in the process, so that statements written
    // with the scopes of one server are never taken for another's.
    quint64 generation() const { return generation_.load(); }
    // The tables with a scope, lower case, in order.
    QStringList tables() const;
    // The tables the scope's condition of the table reads (bare, lower case): the server's to
    // read in whatever statement the table stands, whoever calls.
    QStringList reads(const QString &table) const;
    // The text that stands for the table in a statement the caller's call runs: the subquery
    // "select * from main.<table> where <condition>", or empty when the table has no scope or
    // the caller is an administrator (and the scope is not a private one). table is the name
    // as the client wrote it (brackets, quotes and case do not matter).
    QString source(const QString &table, const CallerScope *caller) const;

private:
    mutable QReadWriteLock lock_;
    QHash<QString, QString> conditions_; // table (lower case) -> condition
    QHash<QString, QStringList> reads_;  // table (lower case) -> what its condition reads
    QSet<QString> privateTables_;        // scoped for administrators too
    std::atomic<quint64> generation_{0};
};

// The generation of the scopes this thread's caller is held to; 0 when it serves no call or
// its server has no scopes.
quint64 rowScopeGeneration();

// The source of the table (RowScopes::source) for the call this thread serves: empty when it
// serves none or its server gives the table no scope.
QString scopedTableSource(const QString &table);
// What the scope of the table reads (RowScopes::reads) for the call this thread serves.
QStringList scopeReads(const QString &table);

// A table name as a statement writes it ([name], "name", `name`, any case) as the one name
// the scopes and the read rights know it by: bare, lower case.
QString bareTableName(const QString &written);

// Registers on a connection the caller functions the conditions use:
// - xh_caller(): the staffid of the operator whose call the thread serves when he is no
//   administrator, else 0 (also when the thread serves no call);
// - xh_caller_restricted(code, ...): 1 when xh_caller() is not 0 and one of his permission
//   groups holds one of the codes, else 0.
// - xh_session(): the staffid of the operator whose call the thread serves, administrator or
//   not, else 0.
// All give one value for the whole run of a statement.
void registerRowScopeFunctions(sqlite3 *db);

} // namespace xh::server::sql
