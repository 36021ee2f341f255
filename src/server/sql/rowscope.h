// Row scopes: tables and views of which an operator who is no administrator may read only
// some rows (the orders of his own departments, his own orders as salesman, designer, maker
// or deliverer, ...). Whatever statement a client's fragments make, every table the statement
// reads that has a scope is read as the subquery of the rows in scope: the SQLite writer puts
// "(select * from main.<table> where <condition>) <alias>" in the table's place, in the main
// query and in every subquery alike. The condition decides at run time, through the caller
// functions below, for the operator whose call the thread serves; an administrator's
// statements are written without the subqueries.
#pragma once

#include <QString>

struct sqlite3;

namespace xh::server::sql {

// Gives the table (or view) a scope: condition is SQLite SQL over the table's own columns,
// unqualified, that may call xh_caller() and xh_caller_restricted(code, ...). Called when the
// server is set up; a later call for the same table replaces the condition.
void setRowScope(const QString &table, const QString &condition);

// Gives the table (or view) a scope that holds for administrators as well: rows of one
// operator each that nobody else reads (his mail, his private notes). The condition may call
// xh_session().
void setPrivateRowScope(const QString &table, const QString &condition);

// Counts the calls of setRowScope: what was written with the scopes of one count (a translated
// statement) stands as long as the count does.
quint64 rowScopeGeneration();

// The tables with a scope, lower case.
QStringList scopedTables();

// The text that stands for a table of a statement read on this thread: the subquery
// "select * from main.<table> where <condition>", or empty when the table has no scope or the
// thread's caller is an administrator. table is the name as the client wrote it (brackets,
// quotes and case do not matter).
QString scopedTableSource(const QString &table);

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
