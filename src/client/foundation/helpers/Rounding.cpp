#include "client/foundation/helpers/Rounding.h"

#include "client/foundation/helpers/SignInState.h"
#include "common/reckoning.h"

#include <cmath>

namespace xh::client {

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
    return xh::money::formatFixed(value, places);
}

int AmountPlacesShown()
{
    const int setting = signIn().AmtPoint;
    if (setting == -1)
        return -1;
    return setting >= 0 && setting <= 4 ? setting : 2;
}

bool IsAmountField(const QString &field)
{
    const QString name = field.trimmed().toLower();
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
