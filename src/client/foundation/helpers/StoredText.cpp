#include "client/foundation/helpers/StoredText.h"

#include <charconv>
#include <cmath>

namespace xh::client {

namespace {

// The stored text without blanks around it and without a plus before it (from_chars reads
// none); nothing when it is empty or signed twice ("+-5").
std::optional<QByteArray> unsignedOrMinus(const QString &text)
{
    QByteArray bytes = text.trimmed().toLatin1();
    if (bytes.startsWith('+')) {
        bytes.remove(0, 1);
        if (bytes.startsWith('+') || bytes.startsWith('-'))
            return std::nullopt;
    }
    if (bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

} // namespace

std::optional<qint64> StoredWhole(const QString &text)
{
    const std::optional<QByteArray> digits = unsignedOrMinus(text);
    if (!digits)
        return std::nullopt;
    const QByteArray &bytes = *digits;
    qint64 value = 0;
    const auto [end, ec] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    if (ec != std::errc() || end != bytes.constData() + bytes.size())
        return std::nullopt;
    return value;
}

std::optional<double> StoredNumber(const QString &text)
{
    const std::optional<QByteArray> digits = unsignedOrMinus(text);
    if (!digits)
        return std::nullopt;
    const QByteArray &bytes = *digits;
    // from_chars would also take "inf", "nan" and hexadecimal forms; only plain decimals pass.
    for (const char c : bytes) {
        const bool allowed = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+';
        if (!allowed)
            return std::nullopt;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != bytes.constData() + bytes.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double ReadAsWritten(double value)
{
    if (value == 0 || !std::isfinite(value))
        return 0;
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    double read = 0;
    std::from_chars(buf, written.ptr, read, std::chars_format::scientific);
    return read;
}

} // namespace xh::client
