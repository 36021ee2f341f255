#include "client/foundation/helpers/SqlValues.h"

#include "common/sqltext.h"

#include <charconv>
#include <cmath>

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

std::optional<double> ParseNumber(const QString &text)
{
    QByteArray bytes = text.trimmed().toLatin1();
    if (bytes.startsWith('+')) {
        bytes.remove(0, 1);
        if (bytes.startsWith('+') || bytes.startsWith('-'))
            return std::nullopt;
    }
    if (bytes.isEmpty())
        return std::nullopt;
    // from_chars would also take "inf", "nan" and hexadecimal forms; only plain decimals pass.
    for (const char c : bytes) {
        const bool allowed = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E'
            || c == '+';
        if (!allowed)
            return std::nullopt;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value,
                                           std::chars_format::general);
    if (ec != std::errc() || end != bytes.constData() + bytes.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace xh::client
