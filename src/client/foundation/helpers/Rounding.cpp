/*
 * Rounds figures and turns them into text, with the number of places either given by the caller or
 * taken from the sign-in settings. ShownAmount joins the two: AmountPlacesShown supplies the least
 * number of places and FigureText pads to it, without cutting longer figures.
 */
#include "client/foundation/helpers/Rounding.h"

#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/SqlValues.h"
#include "common/reckoning.h"

#include <algorithm>
#include <cmath>

namespace xh::client {

double RoundMoney(int places, double value)
{
    places = qBound(0, places, 15);
    const double scale = std::pow(10.0, places);
    double scaled = value * scale;
    // Adds a half away from zero, and the cast below drops the fraction. The extra 0.000000001
    // makes up for binary error: 1.005 at 2 places scales to 100.49999999999999, becomes just over
    // 101 and gives 1.01.
    scaled += value > 0 ? 0.500000001 : -0.500000001;
    // A qint64 ends near 9.22e18 and casting beyond it is undefined, so such values come back
    // unrounded.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18)
        return value;
    return double(static_cast<qint64>(scaled)) / scale;
}

QString FormatFixed(double value, int places)
{
    return xh::money::formatFixed(value, places);
}

int AmountPlacesShown()
{
    const int setting = signIn().AmtPoint;
    if (setting == -1)
        return -1;
    // Settings outside 0 to 4 fall back to 2; -1, handled above, means no padding.
    return setting >= 0 && setting <= 4 ? setting : 2;
}

QString FigureText(double value, int minPlaces)
{
    if (!std::isfinite(value))
        return {};
    // 15 significant digits: a sum or a difference made in doubles loses its binary tail.
    QString text = FloatToText(value);
    // What a difference of figures leaves over is nothing at the four places a figure keeps
    // (0.3 − (0.1 + 0.2) is 5.55E-17 in doubles); a figure of more places stays as it is.
    const double kept = xh::money::keepPlaces(value, xh::Money::kScale);
    // The margin is 1e-9 up to a figure of 1 and grows with it beyond, as the error of a double
    // does.
    if (kept != value && std::fabs(value - kept) <= 1e-9 * std::max(1.0, std::fabs(value)))
        text = FloatToText(kept);
    if (minPlaces <= 0 || text.contains(QLatin1Char('E')))
        return text;
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const qsizetype places = point < 0 ? 0 : text.size() - point - 1;
    if (point < 0)
        text += QLatin1Char('.');
    // For 2 places, 12.5 has one and becomes 12.50, 12 becomes 12.00, and 12.345 stays.
    if (places < minPlaces)
        text += QString(minPlaces - places, QLatin1Char('0'));
    return text;
}

QString ShownAmount(double value)
{
    return FigureText(value, AmountPlacesShown());
}

bool IsAmountField(const QString &field)
{
    const QString name = field.trimmed().toLower();
    // A leading by_ is dropped first, so by_ar counts as ar.
    const QString bare = name.startsWith(QLatin1String("by_")) ? name.mid(3) : name;
    return bare.endsWith(QLatin1String("amt")) || bare == QLatin1String("costprice") || bare == QLatin1String("balance")
           || bare == QLatin1String("ar") || bare == QLatin1String("ap");
}

double RoundToSetting(int setting, double value)
{
    return xh::money::roundToSetting(setting, value);
}

double RoundToConfigured(int isArea, double value)
{
    const SignInState &s = signIn();
    return RoundToSetting(isArea != 0 ? s.AcreagePoint : s.AmtPoint, value);
}

} // namespace xh::client
