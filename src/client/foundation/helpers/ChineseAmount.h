// Amounts in Chinese capital numerals for printed bills, and the digit-by-digit forms a
// template prints one decimal position at a time. Pure functions; the report engine
// offers them to templates under these names.
#pragma once

#include <QString>

namespace xh::client {

// 1234567.89 -> 壹佰贰拾叁万肆仟伍佰陆拾柒元捌角玖分, 0 -> 零元整, -12.3 -> 负壹拾贰元叁角.
// The amount is rounded to two decimals first (RoundMoney). Empty for an amount whose
// integer part has more than 20 digits.
QString AmtToCN(double amount);

// "0".."9" -> 零..玖, "-" -> 负, "" -> "&#9447;", anything else -> "".
QString NumToCN(const QString &text);

// One character of the amount written with two decimals, counted from the end:
// 0 hundredths, 1 tenths, 2 units, 3 tens ... 8 millions; 9 everything up to and
// including the ten-millions digit. Empty when the text is too short or flag is outside 0..9.
QString AmtToNum(int flag, double amount);

} // namespace xh::client
