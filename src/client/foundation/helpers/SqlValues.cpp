/*
 * Turns values into text for SQL fragments and for display. The quoting and SqlNumber functions
 * delegate to the common SQL text helpers, while FloatToText lays out its digits itself.
 */
#include "client/foundation/helpers/SqlValues.h"

#include "common/sqltext.h"

#include <charconv>
#include <cmath>
#include <string>

namespace xh::client {

QString QuoteSql(const QString &text)
{
    return xh::quoteSql(text);
}

QString SqlNumber(qint64 value)
{
    return xh::sqlNumber(value);
}

QString SqlNumber(double value)
{
    return xh::sqlNumber(value);
}

QString FloatToText(double value)
{
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0");
    // 15 significant digits, d.dddddddddddddde±x.
    char buf[64];
    // Precision 14 plus the leading digit gives 15 digits. The sign is dropped here and put back
    // below, so the digit positions are fixed.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string sci(buf, res.ptr);
    const auto ePos = sci.find('e');
    // Skips the point at index 1: "1.23450000000000e+03" gives "123450000000000", trimmed below to
    // "12345".
    std::string digits = sci.substr(0, 1) + sci.substr(2, ePos - 2);
    // The exponent to_chars wrote: its sign, then its digits.
    int exponent = 0;
    for (std::size_t at = ePos + 2; at < sci.size(); ++at)
        exponent = exponent * 10 + (sci[at] - '0');
    if (sci[ePos + 1] == '-')
        exponent = -exponent;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out = value < 0 ? "-" : "";
    if (exponent >= 15 || exponent < -5) {
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += '.' + digits.substr(1);
        out += 'E' + std::to_string(exponent);
    } else if (exponent < 0) {
        // 0.00001234 has exponent -5, so four zeros go between the point and "1234".
        out += "0." + std::string(size_t(-exponent - 1), '0') + digits;
    } else if (int(digits.size()) <= exponent + 1) {
        // 1200 leaves "12" with exponent 3, so two zeros restore its size.
        out += digits + std::string(size_t(exponent + 1 - int(digits.size())), '0');
    } else {
        // The whole part has exponent + 1 digits: "12345" with exponent 3 becomes "1234.5".
        out += digits.substr(0, size_t(exponent + 1)) + '.' + digits.substr(size_t(exponent + 1));
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

} // namespace xh::client
