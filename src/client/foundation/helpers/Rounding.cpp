#include "client/foundation/helpers/Rounding.h"

#include "client/foundation/helpers/SignInState.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace xh::client {

namespace {

double parseC(const std::string &text, double fallback)
{
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && end == text.data() + text.size() ? v : fallback;
}

} // namespace

double RoundMoney(int places, double value)
{
    places = qBound(0, places, 15);
    const double scale = std::pow(10.0, places);
    double scaled = value * scale;
    scaled += value > 0 ? 0.500000001 : -0.500000001;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18)
        return value;
    return double(static_cast<qint64>(scaled)) / scale;
}

QString FormatFixed(double value, int places)
{
    if (!std::isfinite(value))
        return {};
    places = qBound(0, places, 30);

    // d.ddddddddddddddddde±x: 18 significant digits, nearest to the binary value.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                   std::chars_format::scientific, 17);
    const std::string sci(buf, res.ptr);
    const auto ePos = sci.find('e');
    std::string digits = sci.substr(0, 1) + sci.substr(2, ePos - 2);
    const int exponent = std::atoi(sci.c_str() + ePos + 1);

    // Digits kept: those of the integer part and of the wanted decimals.
    const int keep = exponent + 1 + places;
    std::string kept;
    bool roundUp = false;
    if (keep >= int(digits.size())) {
        kept = digits + std::string(size_t(keep - int(digits.size())), '0');
    } else if (keep >= 0) {
        kept = digits.substr(0, size_t(keep));
        roundUp = digits[size_t(keep)] >= '5';
    }
    if (roundUp) {
        int i = int(kept.size()) - 1;
        for (; i >= 0 && kept[size_t(i)] == '9'; --i)
            kept[size_t(i)] = '0';
        if (i >= 0)
            ++kept[size_t(i)];
        else
            kept.insert(kept.begin(), '1');
    }
    if (int(kept.size()) < places + 1)
        kept.insert(0, size_t(places + 1 - int(kept.size())), '0');
    const auto firstNonZero = kept.find_first_not_of('0');
    const bool zero = firstNonZero == std::string::npos;

    std::string intPart = kept.substr(0, kept.size() - size_t(places));
    const auto lead = intPart.find_first_not_of('0');
    intPart = lead == std::string::npos ? "0" : intPart.substr(lead);
    std::string out = (value < 0 && !zero ? "-" : "") + intPart;
    if (places > 0)
        out += '.' + kept.substr(kept.size() - size_t(places));
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

double RoundToSetting(int setting, double value)
{
    if (!std::isfinite(value))
        return value;
    if (setting == -1) {
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
        return parseC(std::string(buf, res.ptr), value);
    }
    if (setting < 0 || setting > 4)
        setting = 2;
    return parseC(FormatFixed(value, setting).toStdString(), value);
}

double RoundToConfigured(int isArea, double value)
{
    const SignInState &s = signIn();
    return RoundToSetting(isArea != 0 ? s.AcreagePoint : s.AmtPoint, value);
}

} // namespace xh::client
