// The books' exact numbers: literals read exactly or refused with the reason, values stored
// as doubles and read back unchanged up to the bound, products and quotients rounded half
// away from zero, arithmetic that saturates instead of wrapping.
#include "common/money.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>

using xh::Money;

// A slot with a _data companion runs once for each row the companion adds, and it fetches the
// columns by name, so a renamed column has to change in both. Money counts in units of a
// ten-thousandth: "12" is 120000 units.
class TstMoney : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("units");
        QTest::addColumn<int>("error");
        // The reasons travel as plain int, so the column needs no type of Money's own and a failed
        // comparison prints a number.
        const int none = int(Money::ParseError::None), nan = int(Money::ParseError::NotANumber),
                  decimals = int(Money::ParseError::TooManyDecimals), range = int(Money::ParseError::OutOfRange);
        QTest::newRow("whole") << "12" << qint64(120000) << none;
        QTest::newRow("cents") << "10000000000.01" << qint64(100000000000100) << none;
        QTest::newRow("negative") << "-0.5" << qint64(-5000) << none;
        QTest::newRow("plus") << "+3" << qint64(30000) << none;
        QTest::newRow("point first") << ".25" << qint64(2500) << none;
        QTest::newRow("point last") << "7." << qint64(70000) << none;
        // The exponent moves the point before the scale is applied: 1.25e3 is 1250, or 12500000
        // units.
        QTest::newRow("exponent") << "1.25e3" << qint64(12500000) << none;
        QTest::newRow("negative exponent") << "125E-4" << qint64(125) << none;
        // Digits past the fourth decimal are accepted as long as they are zeros, since nothing is
        // lost by dropping them; compare 1.23456 below.
        QTest::newRow("trailing zeros past the scale") << "1.230000" << qint64(12300) << none;
        QTest::newRow("leading zeros") << "000.0001" << qint64(1) << none;
        // Zero stays zero whatever its exponent, so neither the range nor the decimals may be
        // blamed here.
        QTest::newRow("zero with a huge exponent") << "0e99999" << qint64(0) << none;
        // One unit below the bound: 10^15 - 1 units is the largest accepted value, and 10^11
        // itself is already refused.
        QTest::newRow("the largest") << "99999999999.9999" << qint64(999999999999999) << none;
        QTest::newRow("the bound") << "100000000000" << qint64(0) << range;
        QTest::newRow("the bound below") << "-100000000000" << qint64(0) << range;
        QTest::newRow("1e308") << "1e308" << qint64(0) << range;
        // Read through a double this would become infinity, and 1e-400 would become zero. Both
        // have to be judged by their digits and exponent, one as out of range, the other as too
        // many decimals.
        QTest::newRow("1e400") << "1e400" << qint64(0) << range;
        QTest::newRow("a fifth decimal") << "1.23456" << qint64(0) << decimals;
        QTest::newRow("1e-5") << "1e-5" << qint64(0) << decimals;
        QTest::newRow("1e-400") << "1e-400" << qint64(0) << decimals;
        QTest::newRow("inf") << "inf" << qint64(0) << nan;
        QTest::newRow("nan") << "nan" << qint64(0) << nan;
        QTest::newRow("hex") << "0x10" << qint64(0) << nan;
        QTest::newRow("empty") << "" << qint64(0) << nan;
        QTest::newRow("a sign alone") << "-" << qint64(0) << nan;
        QTest::newRow("a point alone") << "." << qint64(0) << nan;
        QTest::newRow("an exponent without digits") << "1e" << qint64(0) << nan;
        QTest::newRow("two points") << "1.2.3" << qint64(0) << nan;
        QTest::newRow("a blank inside") << "1 2" << qint64(0) << nan;
        // These are digits to QChar::isDigit, so a parser that relied on it would let them
        // through; only the ASCII ones count.
        QTest::newRow("full-width digits") << "１２" << qint64(0) << nan;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(qint64, units);
        QFETCH(int, error);
        // Starts at None, so an accepted row passes whether or not parse writes a reason on
        // success.
        Money::ParseError why = Money::ParseError::None;
        const std::optional<Money> m = Money::parse(text, &why);
        QCOMPARE(int(why), error);
        // A value is there exactly when no reason is given. Refused rows carry 0 in the units
        // column only as a filler that is not compared.
        QCOMPARE(m.has_value(), error == int(Money::ParseError::None));
        if (m)
            QCOMPARE(m->units(), units);
    }

    // Every value of the scale within the bound comes back from the double it is stored as,
    // and its text is its decimal: the largest values, cents, and random ones of every size.
    void storedValuesComeBack()
    {
        QList<qint64> units{1, -1, 999999999999999, -999999999999999, 100000000000100, 33333333333333, 1234567};
        // The fixed seed gives the same values on every run, so a failure can be repeated.
        QRandomGenerator rnd(17);
        // bounded() excludes its upper end, so the draw is 0 to 1999999999999998, and the
        // subtraction moves it to -999999999999999 to 999999999999999: the whole accepted range,
        // both ends included.
        for (int i = 0; i < 20000; ++i)
            units << qint64(rnd.bounded(Q_INT64_C(1999999999999999))) - Q_INT64_C(999999999999999);
        for (const qint64 u : units) {
            const Money m = Money::fromUnits(u);
            const std::optional<Money> back = Money::fromStored(m.stored());
            QVERIFY2(back && *back == m, qPrintable(m.toString()));
            QCOMPARE(Money::parse(m.toString()), std::optional<Money>(m));
            // A value has at most 15 significant digits, which a double keeps apart, so even the
            // nearest double of the text still points to one value only.
            QCOMPARE(Money::fromDouble(m.toString().toDouble()), std::optional<Money>(m));
        }
        QCOMPARE(Money::fromUnits(100000000000100).toString(), QStringLiteral("10000000000.01"));
        QCOMPARE(Money::fromUnits(-5000).toString(), QStringLiteral("-0.5"));
        // A whole amount is stored as an integer variant, not as a double.
        QCOMPARE(Money::whole(3).stored().typeId(), QMetaType::LongLong);
        // Reading is wider than writing: text is accepted as a number, and an invalid variant
        // counts as zero rather than as an error.
        QCOMPARE(Money::fromStored(QVariant(QStringLiteral("2.5"))), std::optional<Money>(Money::fromUnits(25000)));
        QCOMPARE(Money::fromStored(QVariant()), std::optional<Money>(Money()));
        // Beyond the bound, infinite or not a number at all: each gives no value instead of a
        // clamped or zero one.
        QVERIFY(!Money::fromStored(QVariant(1e308)));
        QVERIFY(!Money::fromStored(QVariant(std::numeric_limits<double>::infinity())));
        QVERIFY(!Money::fromStored(QVariant(QStringLiteral("abc"))));
    }

    void roundingIsHalfAwayFromZero_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("quotient");
        // 10000000000.03 ÷ 3 is 3333333333.34333…, so the fifth decimal, a 3, is dropped.
        QTest::newRow("a third") << "10000000000.03" << "3" << "30000000000.09" << "3333333333.3433";
        // The exact product is 0.00005, half a unit, and goes up to 0.0001; the next row mirrors
        // it, so a half moves away from zero and not towards the larger number.
        QTest::newRow("a half up") << "0.0001" << "0.5" << "0.0001" << "0.0002";
        QTest::newRow("a half down, negative") << "-0.0001" << "0.5" << "-0.0001" << "-0.0002";
        // The product is 0.0004938, or 4.938 units, and becomes 5 units; the quotient is exact.
        QTest::newRow("below a half") << "1.2345" << "0.0004" << "0.0005" << "3086.25";
        QTest::newRow("two thirds") << "2" << "3" << "6" << "0.6667";
        QTest::newRow("negative divisor") << "2" << "-3" << "-6" << "-0.6667";
    }
    void roundingIsHalfAwayFromZero()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, product);
        QFETCH(QString, quotient);
        // The results are dereferenced unchecked, so every row's a and b must be text that parse
        // accepts.
        const Money x = *Money::parse(a), y = *Money::parse(b);
        // Results are compared as text, which drops trailing zeros: the product of 2 and 3 has to
        // be written "6", not "6.0000".
        QCOMPARE(x.times(y).toString(), product);
        QCOMPARE(x.over(y).toString(), quotient);
    }

    // A line's amount and area at the places an account set rounds them to: the exact product,
    // rounded once, half away from zero; what a double gives for 1 × 2.675 (2.67) is not it.
    void productsAreRoundedOnceAtThePlaces_data()
    {
        QTest::addColumn<QStringList>("factors");
        QTest::addColumn<int>("places");
        // The shift divides the product by a power of ten before the rounding; 0 leaves it as it
        // is.
        QTest::addColumn<int>("shift");
        QTest::addColumn<QString>("product");
        QTest::newRow("a half at two places") << QStringList{"1", "2.675"} << 2 << 0 << "2.68";
        QTest::newRow("a half, negative") << QStringList{"-1", "2.675"} << 2 << 0 << "-2.68";
        // 3 × 1.2345 is 3.7035, which is 3.70 at two places and is written without its last zero.
        QTest::newRow("below a half") << QStringList{"3", "1.2345"} << 2 << 0 << "3.7";
        QTest::newRow("no decimals") << QStringList{"2.5", "1"} << 0 << 0 << "3";
        // 0.333 × 3 × 1.0005 is 0.9994995, so the fifth decimal carries the fourth up to 0.9995.
        QTest::newRow("three factors, once") << QStringList{"0.333", "3", "1.0005"} << 4 << 0 << "0.9995";
        // 1234.56 × 789.01 is 974080.1856; shifted by six places it is 0.9740801856, and three
        // places leave 0.974.
        QTest::newRow("an area in square metres") << QStringList{"1234.56", "789.01"} << 3 << 6 << "0.974";
        QTest::newRow("a factor of nothing") << QStringList{"0", "99999999999"} << 2 << 0 << "0";
        QTest::newRow("ten billions with cents") << QStringList{"10000000000.01", "3"} << 2 << 0 << "30000000000.03";
    }
    void productsAreRoundedOnceAtThePlaces()
    {
        QFETCH(QStringList, factors);
        QFETCH(int, places);
        QFETCH(int, shift);
        QFETCH(QString, product);
        // A row may have two or three factors: f holds three, and the braced lists below have a
        // length fixed in the source, hence one call for each case.
        Money f[3];
        for (qsizetype i = 0; i < factors.size(); ++i)
            f[i] = *Money::parse(factors[i]);
        const Money p = factors.size() == 2 ? Money::product({f[0], f[1]}, places, shift) : Money::product({f[0], f[1], f[2]}, places, shift);
        QCOMPARE(p.toString(), product);
    }

    // Beyond every bound the result stays beyond it: it never wraps into a value in range.
    void arithmeticSaturates()
    {
        // The largest qint64 lies far beyond the bound already, and adding 10000 units to it would
        // wrap to a negative number if the sum did not saturate.
        const Money top = Money::fromUnits(std::numeric_limits<qint64>::max());
        QVERIFY(!(top + Money::whole(1)).inRange());
        QVERIFY((top + Money::whole(1)) > Money());
        QVERIFY((-top - Money::whole(2)) < Money());
        // The square of this is about 10^26 units, while 64 bits end near 9.2 × 10^18. Divided by
        // one unit it is just under 10^19 units, which is also too much.
        const Money big = *Money::parse(u"99999999999");
        QVERIFY(!big.times(big).inRange());
        QVERIFY(big.times(big) > Money());
        QVERIFY(!big.over(Money::fromUnits(1)).inRange());
        // This sum fits 64 bits easily; it is out of range only because inRange checks the bound
        // and not just overflow.
        QVERIFY((big + big).inRange() == false);
        // The smallest qint64 has no positive counterpart, so text made by negating it first could
        // lose its sign.
        QVERIFY(Money::fromUnits(std::numeric_limits<qint64>::min()).toString().startsWith(QLatin1Char('-')));
        // Three factors of nearly 10^15 units multiply to about 10^45, more than even 128 bits
        // hold. The next line asks that the sign still follows the factors when the size is lost.
        QVERIFY(!Money::product({big, big, big}, 2).inRange());
        QVERIFY(Money::product({big, -big, big}, 2) < Money());
    }

    // The share a quantity carries of a stock's value (value × quantity ÷ stock): the exact
    // product divided once, rounded half away from zero; beyond 64 bits on the way.
    void sharesAreRoundedOnce_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("share");
        QTest::newRow("a third of 105") << "105" << "3000" << "9000" << "35";
        // 35 × 2999 ÷ 3000 is 34.98833…, so 34.9883 is carried and the rest stays with the last
        // piece.
        QTest::newRow("the last but one piece") << "35" << "2999" << "3000" << "34.9883";
        QTest::newRow("four-decimal quantities") << "2000" << "2999.9999" << "3000" << "1999.9999";
        QTest::newRow("a half up") << "0.0001" << "1" << "2" << "0.0001";
        QTest::newRow("a half, negative value") << "-0.0001" << "1" << "2" << "-0.0001";
        // Two negatives cancel: -347.06 × 50 ÷ -100 is 173.53.
        QTest::newRow("negative stock") << "-347.06" << "50" << "-100" << "173.53";
        QTest::newRow("the whole") << "49999999999.9999" << "999999.9999" << "999999.9999" << "49999999999.9999";
        // In units the product is about 5 × 10^24, so it needs a wider type before the division
        // brings it back into range.
        QTest::newRow("beyond 64 bits on the way") << "49999999999.9999" << "999999.9998" << "999999.9999" << "49999999994.9999";
    }
    void sharesAreRoundedOnce()
    {
        QFETCH(QString, value);
        QFETCH(QString, part);
        QFETCH(QString, whole);
        QFETCH(QString, share);
        QCOMPARE(Money::parse(value)->share(*Money::parse(part), *Money::parse(whole)).toString(), share);
    }

    // For every value and every part no larger than its whole: the share lies between 0 and the
    // value (it never carries more, nor a sign of its own), grows with the part, and the whole
    // carries the value exactly. Seeded, reproducible.
    void aShareNeverCarriesMoreThanTheValue()
    {
        QRandomGenerator rnd(20260512u);
        // Gives 0 to bound - 1; the cast to quint64 selects the 64-bit overload, as the larger
        // bounds do not fit 32 bits.
        const auto units = [&](qint64 bound) { return qint64(rnd.bounded(quint64(bound))); };
        for (int i = 0; i < 20000; ++i) {
            // Signs alternate. Two rounds in three stay below 1000, where rounding weighs most;
            // the third reaches up to 5 × 10^10.
            const Money value = Money::fromUnits((i % 2 ? -1 : 1) * units(i % 3 ? 10'000'000 : 500'000'000'000'000LL));
            // The added 1 keeps the divisor from being zero, and every fifth whole is negative.
            const Money whole = Money::fromUnits((i % 5 ? 1 : -1) * (1 + units(i % 4 ? 100'000 : 10'000'000'000LL)));
            const qint64 size = whole.units() < 0 ? -whole.units() : whole.units();
            // part runs from 0 to the whole's size, both included. more is at least one unit
            // larger, unless part is the whole already and std::min holds it there.
            const Money part = Money::fromUnits(units(size + 1)), more = Money::fromUnits(std::min(size, part.units() + 1 + units(size)));
            // The divisor is made positive, so with a part of zero or more the share can only take
            // the value's sign.
            const Money share = value.share(part, whole < Money() ? -whole : whole);
            const QString at = QStringLiteral("%1 × %2 ÷ %3").arg(value.toString(), part.toString(), whole.toString());
            QVERIFY2(value >= Money() ? share >= Money() && share <= value : share <= Money() && share >= value, qPrintable(at));
            const Money larger = value.share(more, whole < Money() ? -whole : whole);
            QVERIFY2(value >= Money() ? larger >= share : larger <= share, qPrintable(at));
            // Here the whole keeps its sign, so a negative stock carried off entirely has to
            // return the value unchanged too.
            QCOMPARE(value.share(whole, whole), value);
        }
    }

    // Stored figures add up exactly; a figure that is no decimal of four places, or a sum
    // beyond the bound, gives nothing rather than a drifted double.
    void exactSums_data()
    {
        QTest::addColumn<QList<double>>("values");
        // An empty text stands for no result; an empty list, by contrast, sums to "0".
        QTest::addColumn<QString>("sum");
        QTest::newRow("0.1 + 0.7") << QList<double>{0.1, 0.7} << "0.8";
        QTest::newRow("0.1 + 0.2") << QList<double>{0.1, 0.2} << "0.3";
        QTest::newRow("0.1 + 0.015") << QList<double>{0.1, 0.015} << "0.115";
        QTest::newRow("thirds of 10^10 with cents") << QList<double>{3333333333.3367, 3333333333.3367, 3333333333.3366} << "10000000000.01";
        QTest::newRow("none") << QList<double>{} << "0";
        QTest::newRow("five places") << QList<double>{0.00001, 1} << "";
        // The sum is 10^11, the bound itself, which is already outside.
        QTest::newRow("beyond the bound") << QList<double>{99999999999, 1} << "";
    }
    void exactSums()
    {
        QFETCH(QList<double>, values);
        QFETCH(QString, sum);
        const std::optional<Money> s = xh::exactSum(values);
        // A null QString equals an empty one, so a missing sum matches the "" rows.
        QCOMPARE(s ? s->toString() : QString(), sum);
        // The sum must also be the very double its text reads as; plain addition of 0.1 and 0.7
        // gives 0.7999999999999999.
        if (s)
            QCOMPARE(s->toDouble(), sum.toDouble());
    }
};

// No application object is created, as nothing here needs an event loop. The moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(TstMoney)
#include "tst_money.moc"
