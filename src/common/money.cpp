/*
 * Does decimal arithmetic on a 64-bit count of ten-thousandths. Text, doubles and database values
 * enter through parse, fromDouble and fromStored, which answer an unusable value with an empty
 * optional. Sums, products and quotients are worked out in 128 bits and clamped to 64 by
 * saturated. A clamped result lies outside kBound, so inRange reports it.
 */
#include "money.h"

#include <cmath>
#include <limits>

namespace xh {

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

qint64 saturated(__int128 v)
{
    return v > kMax ? kMax : v < kMin ? kMin : qint64(v);
}

// a / b rounded half away from zero; b is not zero.
__int128 roundedQuotient(__int128 a, __int128 b)
{
    const bool negative = (a < 0) != (b < 0);
    const __int128 ua = a < 0 ? -a : a, ub = b < 0 ? -b : b;
    // On magnitudes this is the whole part of a / b + 1/2: 5 / 2 gives (10 + 2) / 4 = 3. The sign
    // is put back afterwards, so -5 / 2 gives -3.
    const __int128 q = (2 * ua + ub) / (2 * ub);
    return negative ? -q : q;
}

} // namespace

std::optional<Money> Money::parse(QStringView text, ParseError *why)
{
    const auto fail = [why](ParseError e) -> std::optional<Money> {
        if (why)
            *why = e;
        return std::nullopt;
    };
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    // The digits of the mantissa without its point, and how many followed the point.
    QString digits;
    qsizetype fraction = 0;
    bool point = false, any = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            any = true;
            digits += c;
            if (point)
                ++fraction;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            // A second point or any other character ends the mantissa. What follows must be an
            // exponent, or the test of i against n below refuses the text.
            break;
        }
    }
    if (!any)
        return fail(ParseError::NotANumber);
    qint64 exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            expNegative = text[i++] == u'-';
        bool expAny = false;
        for (; i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9'; ++i) {
            expAny = true;
            // The cap keeps a long run of digits from overflowing the exponent; the loop still
            // consumes the rest of them.
            if (exponent < 1'000'000) // far beyond any scale or bound either way
                exponent = exponent * 10 + (text[i].unicode() - '0');
        }
        if (!expAny)
            return fail(ParseError::NotANumber);
        if (expNegative)
            exponent = -exponent;
    }
    if (i != n)
        return fail(ParseError::NotANumber);
    // value = digits × 10^(exponent - fraction), digits without leading zeros.
    qint64 power = exponent - fraction;
    qsizetype first = 0;
    while (first < digits.size() && digits[first] == u'0')
        ++first;
    digits = digits.mid(first);
    // Trailing zeros move into the power, so "1.50000" becomes "15" with power -1 and is not taken
    // for a value of five decimals.
    while (!digits.isEmpty() && digits.back() == u'0') {
        digits.chop(1);
        ++power;
    }
    // A zero leaves before the range tests, so "0e99" reads as 0.
    if (digits.isEmpty())
        return Money();
    // Its size is 10^(places - 1) or more, places the digits before the point.
    const qint64 places = qint64(digits.size()) + power;
    // "99999999999" has 11 places and passes; "1e11" has 1 + 11 = 12 and is refused. This also
    // keeps the multiplications below within 64 bits.
    if (places > 11)
        return fail(ParseError::OutOfRange);
    // The last digit is not zero here, so a power below -4 means a real digit beyond the fourth
    // decimal.
    if (power < -kScale)
        return fail(ParseError::TooManyDecimals);
    // At most 15 digits now (11 before the point, 4 after): an exact integer of units.
    qint64 units = 0;
    for (const QChar c : digits)
        units = units * 10 + (c.unicode() - '0');
    for (qint64 p = power + kScale; p > 0; --p)
        units *= 10;
    const Money m = fromUnits(negative ? -units : units);
    if (!m.inRange())
        return fail(ParseError::OutOfRange);
    if (why)
        *why = ParseError::None;
    return m;
}

std::optional<Money> Money::fromDouble(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    const double scaled = v * double(kUnit);
    // 9.2e18 lies just below 2^63, so llround gets only values that a 64-bit integer holds.
    if (!(std::fabs(scaled) < 9.2e18))
        return std::nullopt;
    return fromUnits(std::llround(scaled));
}

std::optional<Money> Money::fromStored(const QVariant &v)
{
    if (v.isNull())
        return Money();
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool: {
        const qint64 n = v.toLongLong();
        // whole multiplies by kUnit unchecked, so an integer that would overflow there is turned
        // away first.
        if (n > kMax / kUnit || n < kMin / kUnit)
            return std::nullopt;
        return whole(n);
    }
    case QMetaType::Double:
        return fromDouble(v.toDouble());
    default:
        // parse accepts no blanks, hence the trimming; an empty text gives nothing, unlike null.
        return parse(v.toString().trimmed());
    }
}

QVariant Money::stored() const
{
    if (units_ % kUnit == 0)
        return QVariant(units_ / kUnit);
    return QVariant(double(units_) / double(kUnit));
}

QString Money::toString() const
{
    const bool negative = units_ < 0;
    // The magnitude as unsigned: the smallest 64-bit value has no positive counterpart.
    const quint64 u = negative ? quint64(0) - quint64(units_) : quint64(units_);
    QString text = QString::number(u / quint64(kUnit));
    quint64 rest = u % quint64(kUnit);
    if (rest != 0) {
        // Padding to four digits keeps the zeros after the point: 30500 units leave a rest of 500,
        // which becomes "0500", then "05", and the text is "3.05".
        QString decimals = QStringLiteral("%1").arg(rest, kScale, 10, QLatin1Char('0'));
        while (decimals.endsWith(QLatin1Char('0')))
            decimals.chop(1);
        text += QLatin1Char('.') + decimals;
    }
    return negative ? QLatin1Char('-') + text : text;
}

Money Money::operator-() const
{
    // Widened before negating, because the negative of kMin does not fit 64 bits; it saturates to
    // kMax.
    return fromUnits(saturated(-__int128(units_)));
}

Money Money::operator+(Money o) const
{
    return fromUnits(saturated(__int128(units_) + o.units_));
}

Money Money::operator-(Money o) const
{
    return fromUnits(saturated(__int128(units_) - o.units_));
}

Money Money::times(Money o) const
{
    // Both factors carry kUnit, so one is divided out: 1.5 × 0.3333 is 15000 × 3333 / 10000 =
    // 4999.5, rounded to 5000 units, 0.5.
    return fromUnits(saturated(roundedQuotient(__int128(units_) * o.units_, kUnit)));
}

Money Money::product(std::initializer_list<Money> factors, int places, int shift)
{
    places = places < 0 ? 0 : places > kScale ? kScale : places;
    bool negative = false;
    // The sign is settled before multiplying, so that an overflow can saturate to the proper side.
    // A zero factor ends the work here, whatever the size of the others.
    for (const Money f : factors) {
        if (f.units_ == 0)
            return Money();
        negative = negative != (f.units_ < 0);
    }
    const Money beyond = fromUnits(negative ? kMin : kMax);
    // The product in units of 10^-(kScale × factors): three factors within the bound fit in
    // 128 bits; a product that does not is beyond every bound.
    __int128 acc = 1;
    int scale = 0;
    for (const Money f : factors) {
        if (__builtin_mul_overflow(acc, __int128(f.units_), &acc))
            return beyond;
        scale += kScale;
    }
    // For 2.5 × 3.333 at 2 places, acc is 25000 × 33330 = 833,250,000 and scale is 8. Divided by
    // 10^6 and rounded that is 833 hundredths, which the loop below brings to 83300 units, 8.33.
    __int128 divisor = 1;
    for (int i = 0; i < scale + shift - places; ++i)
        divisor *= 10;
    __int128 units = roundedQuotient(acc, divisor);
    for (int i = places; i < kScale; ++i)
        if (__builtin_mul_overflow(units, __int128(10), &units))
            return beyond;
    return fromUnits(saturated(units));
}

Money Money::over(Money divisor) const
{
    // The dividend is scaled up first to keep four decimals: 1 over 3 is 10000 × 10000 / 30000, or
    // 3333 units.
    return fromUnits(saturated(roundedQuotient(__int128(units_) * kUnit, divisor.units_)));
}

Money Money::share(Money part, Money whole) const
{
    // part and whole carry the same kUnit, which cancels, so no scaling is needed.
    return fromUnits(saturated(roundedQuotient(__int128(units_) * part.units_, whole.units_)));
}

std::optional<Money> exactSum(const QList<double> &values)
{
    Money sum;
    for (const double v : values) {
        const std::optional<Money> m = Money::fromDouble(v);
        // A double with more than four decimals does not survive the way to units and back, and
        // this comparison catches it.
        if (!m || m->toDouble() != v)
            return std::nullopt;
        sum += *m;
    }
    if (!sum.inRange())
        return std::nullopt;
    return sum;
}

} // namespace xh
