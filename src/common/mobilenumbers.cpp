/*
 * Finds mobile numbers in a phone text by cutting it, blanks removed, into pieces of eleven
 * characters and testing each piece on its own.
 */
#include "mobilenumbers.h"

namespace xh {

namespace {

constexpr int MobileLength = 11;

bool IsDecimalDigit(QChar c)
{
    // QChar::isDigit would also accept the decimal digits of other scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

QString FilterMobileNumber(const QString &text)
{
    if (text.size() < MobileLength)
        return {};
    static const QStringList prefixes{QStringLiteral("13"), QStringLiteral("15"), QStringLiteral("17"), QStringLiteral("18")};
    if (!prefixes.contains(text.left(2)))
        return {};
    // Digits only: no sign, no blank, no hexadecimal prefix.
    for (int i = 2; i < MobileLength; ++i)
        if (!IsDecimalDigit(text[i]))
            return {};
    return text.left(MobileLength);
}

QStringList MobileNumbersOf(const QString &phone)
{
    QString digits = phone.trimmed();
    digits.remove(QLatin1Char(' '));
    QStringList numbers;
    // The cuts fall at 0, 11, 22 and so on whatever the pieces hold: with "/" between two numbers
    // the second piece begins at the slash and is refused.
    for (qsizetype at = 0; at + MobileLength <= digits.size(); at += MobileLength)
        if (const QString n = FilterMobileNumber(digits.mid(at, MobileLength)); !n.isEmpty())
            numbers << n;
    return numbers;
}

} // namespace xh
