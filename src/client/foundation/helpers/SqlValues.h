// Literal values inside the SQL fragments the client composes: texts through the one
// quoting helper, numbers formatted from parsed values in the C locale, never pasted
// from what the user typed.
#pragma once

#include <QString>
#include <optional>

namespace xh::client {

// Every single quote doubled; no quotes are put around the text.
QString QuoteSql(const QString &text);

// Decimal text of a number for a fragment: "12", "-0.5", "1234567.89".
QString SqlNumber(qint64 value);
QString SqlNumber(double value);


// A number in the general float-to-text form the bills show and send (totals, amounts):
// at most 15 significant digits, no trailing zeros, no grouping; "0" for zero (and for a
// value that is no finite number); very large or small values in exponent form ("1E20").
QString FloatToText(double value);

} // namespace xh::client
