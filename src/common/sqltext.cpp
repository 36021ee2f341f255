/*
 * Turns texts and numbers into pieces of SQL text; sqlLiteral gets its inner quotes doubled by
 * quoteSql, and no function keeps state.
 */
#include "sqltext.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace xh {

QString quoteSql(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return out;
}

QString unquoteSql(const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("''"), QStringLiteral("'"));
    return out;
}

QString sqlLiteral(const QString &text)
{
    return QLatin1Char('\'') + quoteSql(text) + QLatin1Char('\'');
}

QString sqlNumber(qint64 value)
{
    return QString::number(value);
}

QString sqlNumber(double value)
{
    // NaN and the infinities have no SQL numeral, so 0 is written.
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // QString::number always uses the C locale; 'g' with the shortest round-trip precision.
    QString s = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // 1000000 comes out of 'g' as 1e+06; the fixed form 1000000.000000 then loses its point and
    // zeros.
    if (s.contains(QLatin1Char('e')) && std::fabs(value) < 1e15 && std::fabs(value) >= 1e-6)
        s = QString::number(value, 'f', 6).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    return s;
}

} // namespace xh
