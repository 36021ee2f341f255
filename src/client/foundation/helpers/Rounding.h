// The two rounding rules of amounts and areas, and the fixed-point formatting that
// amounts in reports share with them. All text here is in the C locale. The settings rule and
// the formatting are the ones the server checks saves by (common/reckoning.h).
#pragma once

#include <QString>

namespace xh::client {

// Money rule: value × 10^places plus 0.500000001 away from zero, truncated to a 64-bit
// count and divided back; so 2.675 gives 2.68 and 1.005 gives 1.01. Callers pass 2.
// Values too large for the count have no hundredths and come back unchanged.
double RoundMoney(int places, double value);

// The settings rule for one setting: -1 keeps 15 significant digits (0.1 + 0.2 gives
// 0.3); 0 to 4 format with that many decimals and parse back (FormatFixed), so 2.675
// gives 2.67 with 2; any other setting uses 2.
double RoundToSetting(int setting, double value);

// RoundToSetting with AcreagePoint when isArea is not 0, else with AmtPoint.
double RoundToConfigured(int isArea, double value);

// Fixed-point text with the given decimals, "-" for a negative value that does not
// round to zero, no grouping. It rounds the value's decimal expansion at 18 significant
// digits (2.675 is 2.67499999999999982) at the last kept decimal, halves away from
// zero. An infinite or undefined value gives an empty text.
QString FormatFixed(double value, int places);

// The decimals costs and amounts are shown with in lists, reports, line grids and the windows'
// totals: at least the account's amount decimals (AmtPoint 0 to 4: 12.5 shows 12.50 at 2); -1
// (自动) none added; any other setting 2. A figure stored with more places shows them all
// (88.885 shows 88.885 at 2): what is shown is what is stored, never rounded by the text.
int AmountPlacesShown();

// A figure as it is stored, for showing: its decimal of at most 15 significant digits, so that a
// sum or a difference made in doubles loses its binary tail (0.1 + 0.2 shows 0.3,
// 1.6620000000000001 shows 1.662), and what a difference of figures leaves over shows as nothing
// at the four places a figure keeps (0.3 − (0.1 + 0.2) shows 0); a value of more places shows
// them (FloatToText: 3.33333333333333, "1E20"). No trailing zeros but to pad minPlaces decimals
// (none for -1 or 0), no grouping. "" for a value that is no finite number.
QString FigureText(double value, int minPlaces = -1);
// A cost or an amount as it is stored, with at least the decimals AmountPlacesShown gives.
QString ShownAmount(double value);

// Whether a figure a list or a report shows is a cost or an amount, shown with
// AmountPlacesShown(): told by its field's name, as the books name money: a name ending in
// "amt" (amt, totalamt, by_shouldamt, openamt, ...), a balance (balance, by_balance, ar, ap)
// or the books' cost price (costprice, by_costprice). Quantities, sizes, counts, ratios and the
// prices a bill or a product is given keep what was read. A list or report whose money goes
// by other names lists those fields too.
bool IsAmountField(const QString &field);

} // namespace xh::client
