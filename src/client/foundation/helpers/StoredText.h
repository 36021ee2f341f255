// Numbers read from texts that nobody types into a box: a server's reply element, a setting
// the server or a local file keeps, the key of a report's row, a line of an imported file, the
// command line. What a user types into a box, a cell or a condition is read by the one reader
// of typed figures (TypedFigures.h, through the figure boxes and the line grid); no box's text
// is handed to these.
#pragma once

#include <QString>
#include <optional>

namespace xh::client {

// A whole number: an optional sign and digits, blanks around it allowed; nothing for any other
// text or one no 64-bit integer holds.
std::optional<qint64> StoredWhole(const QString &text);
// A decimal number in the C locale as stored values are written: an optional sign, digits with
// an optional point, an optional exponent ("1E20"), blanks around it allowed; no grouping, no
// decimal comma. Nothing for an empty text, any other text, or an infinite value.
std::optional<double> StoredNumber(const QString &text);
// What a number reads back as once written with 15 significant digits (as FloatToText writes it):
// the sum of a column of figures shown as the figures it stands for, without a binary tail.
double ReadAsWritten(double value);

} // namespace xh::client
