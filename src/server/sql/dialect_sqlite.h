// Writes SQLite SQL from the syntax tree of the client's dialect. The SQL calls the
// functions that registerDialectFunctions() puts on the connection.
#pragma once

#include "dialect_syntax.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace xh::server::sql::dialect {

// tables, when given, gets the name (bare, lower case) of every table and view the statement
// reads from, in subqueries too, once each, in the order they come.
QString writeSqlite(const syntax::Statement &statement, QStringList *tables = nullptr);
// dayTexts: columns that are the day text of another (sql::DayTextColumns, lower case).
QString writeSqlite(const syntax::Statement &statement, const QHash<QString, QString> &dayTexts, QStringList *tables = nullptr);
QString writeSqlite(const syntax::Expr &expression, QStringList *tables = nullptr);

} // namespace xh::server::sql::dialect
