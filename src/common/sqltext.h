// Building literal values for SQL fragments: the one quoting helper and numbers
// formatted from parsed values in the C locale (never the user's own text).
#pragma once

#include <QString>

namespace xh {

// Every single quote doubled; no quotes are added around the text.
QString quoteSql(const QString &text);
// The reverse of quoteSql: every doubled single quote made one (a text a client sent quoted).
QString unquoteSql(const QString &text);
// The text quoted and enclosed in single quotes: 'it''s'.
QString sqlLiteral(const QString &text);
// Decimal text of an integer.
QString sqlNumber(qint64 value);
// Shortest exact decimal text of a double in the C locale (no exponent for ordinary magnitudes).
QString sqlNumber(double value);

} // namespace xh
