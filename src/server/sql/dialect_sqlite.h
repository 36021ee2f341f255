// Writes SQLite SQL from the syntax tree of the client's dialect. The SQL calls the
// functions that registerDialectFunctions() puts on the connection.
#pragma once

#include "dialect_syntax.h"

#include <QHash>
#include <QString>

namespace xh::server::sql::dialect {

QString writeSqlite(const syntax::Statement &statement);
// dayTexts: columns that are the day text of another (sql::DayTextColumns, lower case).
QString writeSqlite(const syntax::Statement &statement, const QHash<QString, QString> &dayTexts);
QString writeSqlite(const syntax::Expr &expression);

} // namespace xh::server::sql::dialect
