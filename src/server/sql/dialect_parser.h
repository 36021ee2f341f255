// The parser of the client's dialect: tokens in, syntax tree out. Whatever it does not
// know is refused with a DialectError; nothing is passed on unread. It never recurses
// deeper than kMaxNesting levels and reads a statement in time linear in its length.
#pragma once

#include "dialect_syntax.h"

#include <QString>

namespace xh::server::sql::dialect {

// Longest statement or fragment read, in characters.
inline constexpr qsizetype kMaxStatementLength = 1'000'000;
// Deepest nesting of parentheses, subqueries, function calls, case, not and signs.
inline constexpr int kMaxNesting = 64;

// One statement (select, insert, update, delete) or one fragment (a condition or a list of
// expressions on its own).
syntax::Statement parseStatement(const QString &sql);

// Exactly one expression, nothing before or after it.
syntax::ExprPtr parseExpression(const QString &sql);

} // namespace xh::server::sql::dialect
