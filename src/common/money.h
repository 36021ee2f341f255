// The exact numbers of bills and the books: quantities, prices and amounts held as whole
// numbers of ten-thousandths, so that sums, settlements and reversals come out to the last
// decimal and are compared exactly, never within a tolerance.
//
// The scale and the bound are what the stored columns keep exactly: the bill lines keep at
// most four decimals, and a value of at most four decimals whose size is below 10^11 has at
// most 15 significant digits, which SQLite's REAL (a double) holds as its nearest value and
// gives back as the same decimal. Such a value is read from its text (never through a
// double), read back from a stored double by rounding to the scale (exact within the bound),
// and stored as the double nearest to it (a whole number as an integer). Products and
// quotients are rounded half away from zero to the scale; arithmetic saturates, so that a
// result beyond every bound can never wrap into a plausible value (inRange() tells).
#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <compare>
#include <initializer_list>
#include <optional>

namespace xh {

class Money {
public:
    static constexpr int kScale = 4;              // decimals kept
    static constexpr qint64 kUnit = 10'000;       // units in one
    static constexpr qint64 kBound = 100'000'000'000; // every value lies strictly between -kBound and kBound

    enum class ParseError {
        None,
        NotANumber,     // no decimal literal: a text, "inf", "nan", an expression
        TooManyDecimals, // a non-zero digit beyond the fourth decimal
        OutOfRange,     // its size is kBound or more
    };

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 units)
    {
        Money m;
        m.units_ = units;
        return m;
    }
    static constexpr Money whole(qint64 n) { return fromUnits(n * kUnit); }
    // A decimal literal ("12", "-0.5", "1.25e3", ".5"), read exactly; nothing (and why) when
    // it is none or lies beyond the scale or the bound.
    static std::optional<Money> parse(QStringView text, ParseError *why = nullptr);
    // The value at the scale nearest to a double (half away from zero): exact for a double
    // that stands for a value within the bound. Nothing for an infinite or not-a-number value
    // or one whose units no 64-bit integer holds.
    static std::optional<Money> fromDouble(double v);
    // A value as SQLite gives it back (integer, real, a numeric text; null reads as 0).
    static std::optional<Money> fromStored(const QVariant &v);

    constexpr qint64 units() const { return units_; }
    bool inRange() const { return units_ > -kBound * kUnit && units_ < kBound * kUnit; }
    bool isZero() const { return units_ == 0; }
    // The value to bind for a numeric column: a whole number as an integer, else the double
    // nearest to the decimal.
    QVariant stored() const;
    double toDouble() const { return double(units_) / double(kUnit); }
    // The decimal text, without trailing zeros or exponent: "10000000000.01", "-0.5", "3".
    QString toString() const;

    Money operator-() const;
    Money operator+(Money o) const;
    Money operator-(Money o) const;
    Money &operator+=(Money o) { return *this = *this + o; }
    Money &operator-=(Money o) { return *this = *this - o; }
    // The product rounded to the scale (quantity × price).
    Money times(Money o) const;
    // The quotient rounded to the scale (value ÷ stock); the divisor is not zero.
    Money over(Money divisor) const;
    // The share of this that part carries of whole (value × quantity ÷ stock), from the exact
    // product, rounded once to the scale; whole is not zero. A part no larger than the whole
    // in size never carries more than this in size, nor a sign of its own.
    Money share(Money part, Money whole) const;
    // The exact product of the factors divided by 10^shift, rounded half away from zero at
    // places decimals (0 to kScale): a line's amount (quantity × price) or area (width ×
    // height ÷ 10^6) at the places an account set rounds them to. Saturates like the rest.
    static Money product(std::initializer_list<Money> factors, int places, int shift = 0);

    friend constexpr bool operator==(Money, Money) = default;
    friend constexpr std::strong_ordering operator<=>(Money a, Money b) { return a.units_ <=> b.units_; }

private:
    qint64 units_ = 0;
};

// The sum of figures as the books add them: exactly, when each is a decimal of at most four
// places (every stored figure is; a double summed in doubles drifts: 0.1 + 0.7 is 0.7999…);
// nothing when one is not, or the sum leaves the bound.
std::optional<Money> exactSum(const QList<double> &values);

// The bounds of stock and of the prices stock enters at, the same on both sides: the server's
// books hold a product's stock below kStockBound in size and every price a bill brings stock in
// at (a stock-in's price, a new cost price) below kPriceBound (server/books/books.h says why),
// and the client's figure boxes and line columns of such quantities and prices refuse what
// reaches either before anything is sent.
inline constexpr Money kStockBound = Money::whole(1'000'000);
inline constexpr Money kPriceBound = Money::whole(50'000);

} // namespace xh
