/*
 * Turns figures into rounded decimal text and line amounts. Plain doubles are split into decimal
 * digits, rounded as a string and, where a number is wanted, parsed back, so that no binary
 * arithmetic takes part in the rounding. Bill lines go another way: reckonLine cuts each double to
 * its field's places, converts it to Money and hands it to reckonExactly, which multiplies exactly
 * and rounds each product once. settingPlaces decides the places on that path.
 */
#include "reckoning.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace xh::money {

namespace {

// The whole text must be a number: an empty text, trailing characters or a value out of range give
// the fallback. std::from_chars ignores the locale, so the point is the decimal sign everywhere.
double parseC(const std::string &text, double fallback)
{
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && end == text.data() + text.size() ? v : fallback;
}

} // namespace

namespace {

// The decimal digits of a magnitude and the exponent of the first: 2.675 with digits "2675" and
// exponent 0.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

// At 18 significant digits, nearest to the binary value (2.675: 2.67499999999999982), or the
// fewest digits that read back as the same double (2.675: 2.675).
DecimalDigits decimalDigits(double magnitude, bool shortest)
{
    char buf[64];
    // Precision 17 counts the digits after the point, which with the one before it makes 18.
    // Either form is far shorter than the buffer, so the result code needs no check.
    const auto res = shortest ? std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific)
                              : std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 17);
    const std::string sci(buf, res.ptr);
    const auto ePos = sci.find('e');
    const std::string mantissa = sci.substr(0, ePos);
    DecimalDigits out;
    for (const char c : mantissa)
        if (c != '.')
            out.digits += c;
    // The exponent follows the 'e' with its sign, "e-03" giving -3; std::atoi takes the leading
    // plus and zeros too.
    out.exponent = std::atoi(sci.c_str() + ePos + 1);
    return out;
}

// The digits rounded at the last kept decimal, halves away from zero, as fixed-point text.
QString roundedDigitsText(const DecimalDigits &d, bool negative, int places)
{
    // The bounds keep the size_t conversions below from ever seeing a negative number of places.
    places = qBound(0, places, 30);
    // Digits kept: those of the integer part and of the wanted decimals.
    const int keep = d.exponent + 1 + places;
    std::string kept;
    bool roundUp = false;
    // Too few digits are filled up with zeros: 2.5 to three places keeps 4, so "25" becomes "2500"
    // and reads 2.500.
    if (keep >= int(d.digits.size())) {
        // Nothing is dropped here, so there is nothing to round.
        kept = d.digits + std::string(size_t(keep - int(d.digits.size())), '0');
    } else if (keep >= 0) {
        // The first dropped digit alone decides. 2.675 to two places keeps 3: "2675" gives "267"
        // and a dropped 5, so 2.68, while "267499999999999982" drops a 4 and stays 2.67. With keep
        // at 0 the first digit itself is dropped, so 0.005 still rounds up to 0.01; below 0 the
        // value is under a tenth of the last place and becomes zero.
        kept = d.digits.substr(0, size_t(keep));
        roundUp = d.digits[size_t(keep)] >= '5';
    }
    if (roundUp) {
        // The carry runs left through the nines. 9.995 to two places has "999", which turns into
        // "000" and gets a 1 in front: "1000", read as 10.00.
        int i = int(kept.size()) - 1;
        for (; i >= 0 && kept[size_t(i)] == '9'; --i)
            kept[size_t(i)] = '0';
        if (i >= 0)
            ++kept[size_t(i)];
        else
            kept.insert(kept.begin(), '1');
    }
    // At least one digit must stand before the decimals, or the split below would start before the
    // text: 0.01 arrives as "1" and is padded to "001".
    if (int(kept.size()) < places + 1)
        kept.insert(0, size_t(places + 1 - int(kept.size())), '0');
    // Tested after rounding, so that -0.001 to two places reads "0.00" and not "-0.00".
    const bool zero = kept.find_first_not_of('0') == std::string::npos;

    std::string intPart = kept.substr(0, kept.size() - size_t(places));
    const auto lead = intPart.find_first_not_of('0');
    intPart = lead == std::string::npos ? "0" : intPart.substr(lead);
    std::string out = (negative && !zero ? "-" : "") + intPart;
    if (places > 0)
        out += '.' + kept.substr(kept.size() - size_t(places));
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

} // namespace

QString formatFixed(double value, int places)
{
    if (!std::isfinite(value))
        return {};
    return roundedDigitsText(decimalDigits(std::fabs(value), false), value < 0, places);
}

QString formatDecimal(double value, int places)
{
    if (!std::isfinite(value))
        return {};
    return roundedDigitsText(decimalDigits(std::fabs(value), true), value < 0, places);
}

double roundToSetting(int setting, double value)
{
    if (!std::isfinite(value))
        return value;
    // The value goes through text at 15 significant digits, which drops the noise binary sums
    // leave in the last digits.
    if (setting == -1) {
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
        return parseC(std::string(buf, res.ptr), value);
    }
    if (setting < 0 || setting > 4)
        setting = 2;
    return parseC(formatFixed(value, setting).toStdString(), value);
}

double keepPlaces(double value, int places)
{
    if (places < 0 || !std::isfinite(value))
        return value;
    return parseC(formatDecimal(value, places).toStdString(), value);
}

// The numbers are those reckonExactly switches on; a new type needs a case in both.
QString calcTypeCaption(int calcType)
{
    switch (calcType) {
    case 0: return QStringLiteral("数量x单价");
    case 1: return QStringLiteral("份数x单价");
    case 2: return QStringLiteral("面积x数量x单价");
    case 3: return QStringLiteral("长边x数量x单价");
    default: return {};
    }
}

int settingPlaces(int setting)
{
    if (setting == -1)
        return Money::kScale;
    return setting >= 0 && setting <= 4 ? setting : 2;
}

Money lineAmount(Money qty, Money price, int amtPoint)
{
    return Money::product({qty, price}, settingPlaces(amtPoint));
}

ExactLineAmounts reckonExactly(const ExactLineFigures &l, int amtPoint, int acreagePoint)
{
    ExactLineAmounts out;
    const int places = settingPlaces(amtPoint);
    // The area, square millimetres to square metres, as its field keeps it.
    if (l.calcType == 2)
        out.acreage = Money::product({l.width, l.height}, settingPlaces(acreagePoint), 6);
    switch (l.calcType) {
    case 0:
        out.amt = Money::product({l.qty, l.price}, places);
        break;
    case 1:
        out.amt = Money::product({l.number, l.price}, places);
        break;
    case 2:
        out.amt = Money::product({out.acreage, l.qty, l.price}, places);
        break;
    case 3:
        out.amt = Money::product({l.width >= l.height ? l.width : l.height, l.qty, l.price}, places);
        break;
    // The amount stays without a value, which is not the same as an amount of 0.
    default:
        break;
    }
    return out;
}

LineAmounts reckonLine(const LineFigures &l, int amtPoint, int acreagePoint)
{
    // The figures as their fields keep them (sizes, counts and quantities two places, prices
    // four): read exactly from their decimal texts.
    const auto exact = [](double v, int places) { return Money::fromDouble(keepPlaces(v, places)).value_or(Money()); };
    // The order follows the members of ExactLineFigures; the five figures share one type, so the
    // compiler would not notice two of them swapped.
    const ExactLineAmounts e = reckonExactly({l.calcType, exact(l.width, 2), exact(l.height, 2), exact(l.number, 2), exact(l.qty, 2),
                                              exact(l.price, 4)},
                                             amtPoint, acreagePoint);
    LineAmounts out;
    out.acreage = e.acreage.toDouble();
    if (e.amt)
        out.amt = e.amt->toDouble();
    return out;
}

} // namespace xh::money
