// The money rules both programs reckon by: amounts and areas rounded as the account set's
// settings say (amtpoint, acreagepoint; -1 unrounded), the fixed-point text they round
// through, and what a sized bill line's calculation type makes of its own figures (an order's,
// a quote's or an outsourcing bill's line). The client posts its lines by them; the server
// checks what a save sends against them.
#pragma once

#include "money.h"

#include <QString>
#include <optional>

namespace xh::money {

// Fixed-point text with the given decimals, "-" for a negative value that does not round to
// zero, no grouping. It rounds the value's decimal expansion at 18 significant digits (2.675
// is 2.67499999999999982) at the last kept decimal, halves away from zero. An infinite or
// undefined value gives an empty text.
QString formatFixed(double value, int places);

// The same rounding of the decimal a double stands for: the fewest digits that read back as the
// double (2.675 is 2.675, 0.1 + 0.2 is 0.30000000000000004). A figure typed as a decimal of at
// most 15 significant digits reads as a double whose decimal is the one typed, so this rounds
// what the user typed: 2.675 gives 2.68 with 2, 1.005 gives 1.01.
QString formatDecimal(double value, int places);

// The settings rule for one setting: -1 keeps 15 significant digits (0.1 + 0.2 gives 0.3); 0
// to 4 format with that many decimals and parse back (formatFixed), so 2.675 gives 2.67 with
// 2; any other setting uses 2.
double roundToSetting(int setting, double value);

// A value cut to the places a line field keeps (2 or 4): the decimal it stands for
// (formatDecimal) rounded half away from zero, so a quantity typed as 2.675 is kept as 2.68; a
// negative number of places keeps it.
double keepPlaces(double value, int places);

// The caption of a calculation type: "数量x单价" .. "长边x数量x单价", "" for others.
QString calcTypeCaption(int calcType);

// The places a setting rounds to, exactly: -1 (unrounded) keeps the four places a field holds,
// 0 to 4 that many, any other setting 2.
int settingPlaces(int setting);

// A plain line's amount (a stock, purchase or purchase order line): quantity × price, exactly,
// rounded half away from zero at the amount places of the setting.
Money lineAmount(Money qty, Money price, int amtPoint);

// The figures of a line its area and amount are made of (empty ones are 0).
struct LineFigures {
    int calcType = 0;   // 0 数量x单价, 1 份数x单价, 2 面积x数量x单价, 3 长边x数量x单价
    double width = 0;   // mm
    double height = 0;  // mm
    double number = 0;  // 份数
    double qty = 0;
    double price = 0;
};

struct LineAmounts {
    double acreage = 0;        // m² of one piece: type 2 only, else 0
    std::optional<double> amt; // none for a type the rule does not know: the line keeps its own
};

// The area (type 2: width × height / 1000 / 1000 rounded at the area places, else 0) and the
// amount (0 qty × price, 1 number × price, 2 area × qty × price with the rounded area, 3 long
// side × qty × price, the long side in mm), rounded at the amount places; both cut to the four
// places their fields keep. Worked out exactly (reckonExactly) from the figures as their fields
// keep them, so that the client posting a line and the server checking it agree to the last
// place: 1 × 2.675 at two places is 2.68.
LineAmounts reckonLine(const LineFigures &line, int amtPoint, int acreagePoint);

// The same rule on exact figures: what the server checks a saved line by.
struct ExactLineFigures {
    int calcType = 0;
    Money width, height, number, qty, price;
};
struct ExactLineAmounts {
    Money acreage;
    std::optional<Money> amt; // none for a type the rule does not know
};
ExactLineAmounts reckonExactly(const ExactLineFigures &line, int amtPoint, int acreagePoint);

} // namespace xh::money
