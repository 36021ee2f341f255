/*
 * Pins down how figures are rounded and written, where two rules live side by side. RoundMoney and
 * keepPlaces round the decimal as typed, so 2.675 becomes 2.68, while RoundToConfigured and
 * FormatFixed go by the double's binary value and give 2.67. FigureText does neither: it shows the
 * stored figure without its binary tail. RoundToConfigured takes its places from the shared
 * sign-in state, which is reset before each row. Fixed tables cover the known edges, and two
 * generated tests compare results with whole-number arithmetic.
 */
#include "client/foundation/helpers/Rounding.h"
#include "client/foundation/helpers/SignInState.h"
#include "common/money.h"
#include "common/reckoning.h"

#include <QRandomGenerator>
#include <QTest>

#include <charconv>
#include <limits>
#include <string>

using namespace xh::client;

namespace {

// Exact text of a double, so that 0.30000000000000004 and 0.3 never pass for each other.
QString exact(double v)
{
    // Seventeen significant digits are enough to tell two different doubles apart. QCOMPARE on
    // doubles is fuzzy and would accept a result that is off in its last bits, hence the
    // comparison of texts throughout.
    return QString::number(v, 'g', 17);
}

} // namespace

class TestRounding : public QObject {
    Q_OBJECT

private slots:
    // AmtPoint and AcreagePoint set by a roundToConfigured row would otherwise carry over into
    // later rows and tests.
    void init() { signIn() = SignInState(); }
    void cleanupTestCase() { signIn() = SignInState(); }

    void roundMoney_data();
    void roundMoney();
    void roundToConfigured_data();
    void roundToConfigured();
    void formatFixed_data();
    void formatFixed();
    void keepPlacesRoundsTheDecimalTyped_data();
    void keepPlacesRoundsTheDecimalTyped();
    void keepPlacesOfAnyTypedDecimal();
    void figureText_data();
    void figureText();
    void figureTextOfSumsMadeInDoubles();
};

void TestRounding::roundMoney_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    QTest::newRow("zero") << 0.0 << 0.0;
    // The double nearest 2.675 lies slightly below the half, so rounding its binary value would
    // give 2.67. RoundMoney must still answer 2.68.
    QTest::newRow("2.675 up") << 2.675 << 2.68;
    QTest::newRow("-2.675 away from zero") << -2.675 << -2.68;
    QTest::newRow("1.005 up") << 1.005 << 1.01;
    QTest::newRow("1.115 up") << 1.115 << 1.12;
    QTest::newRow("0.125") << 0.125 << 0.13;
    QTest::newRow("-0.125") << -0.125 << -0.13;
    QTest::newRow("below half") << 0.1249 << 0.12;
    QTest::newRow("-0.004 to zero") << -0.004 << 0.0;
    // In hundredths this is 2147483647.5, which rounds to 2147483648, one more than a signed
    // 32-bit count can hold.
    QTest::newRow("above 32-bit hundredths") << 21474836.475 << 21474836.48;
    QTest::newRow("large amount") << 123456789012.345 << 123456789012.35;
    // 1e19 is 1e21 hundredths, beyond a 64-bit integer, so the value has to come back unchanged
    // instead of overflowing.
    QTest::newRow("too large for the count") << 1e19 << 1e19;
}

void TestRounding::roundMoney()
{
    QFETCH(double, value);
    QFETCH(double, expected);
    QCOMPARE(exact(RoundMoney(2, value)), exact(expected));
}

void TestRounding::roundToConfigured_data()
{
    QTest::addColumn<int>("amtPoint");
    QTest::addColumn<int>("acreagePoint");
    QTest::addColumn<int>("isArea");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    QTest::newRow("0.125 amt 2") << 2 << 3 << 0 << 0.125 << 0.13;
    QTest::newRow("-0.125 amt 2") << 2 << 3 << 0 << -0.125 << -0.13;
    // Same input as in roundMoney but the opposite answer: this function sees the double just
    // below the half and rounds down. Swapping one function for the other changes amounts by a
    // cent.
    QTest::newRow("2.675 amt 2 down") << 2 << 3 << 0 << 2.675 << 2.67;
    QTest::newRow("1.115 amt 2 down") << 2 << 3 << 0 << 1.115 << 1.11;
    // Amount settings outside the supported range fall back to two places. The rows show it for 7,
    // 5 and -2, while 0, 1 and 4 are obeyed and -1 has a meaning of its own.
    QTest::newRow("amt 7 uses 2") << 7 << 3 << 0 << 2.675 << 2.67;
    QTest::newRow("amt 5 uses 2") << 5 << 3 << 0 << 1.23456 << 1.23;
    QTest::newRow("amt -2 uses 2") << -2 << 3 << 0 << 1.23456 << 1.23;
    // With -1 no fixed number of places applies. The value is cleaned to 15 significant digits,
    // which turns 0.30000000000000004 into 0.3 and leaves 1.23456789 as it is.
    QTest::newRow("amt -1 15 digits") << -1 << 3 << 0 << 0.1 + 0.2 << 0.3;
    QTest::newRow("amt -1 keeps decimals") << -1 << 3 << 0 << 1.23456789 << 1.23456789;
    QTest::newRow("amt 0") << 0 << 3 << 0 << 2.5 << 3.0;
    QTest::newRow("amt 0 negative") << 0 << 3 << 0 << -2.5 << -3.0;
    QTest::newRow("amt 1") << 1 << 3 << 0 << 0.05 << 0.1;
    QTest::newRow("amt 4") << 4 << 3 << 0 << 1.23455 << 1.2346;
    // The double for 1.2345 is a little below the half and goes down to 1.234, whereas the one for
    // 0.0005 in the next row is a little above and goes up to 0.001.
    QTest::newRow("area 3 1.2345") << 2 << 3 << 1 << 1.2345 << 1.234;
    QTest::newRow("area 3 0.0005") << 2 << 3 << 1 << 0.0005 << 0.001;
    // The area flag is an int, and a value other than 1 must select the area places too: -5 gives
    // three places here, not the two for amounts.
    QTest::newRow("area flag any non-zero") << 2 << 3 << -5 << 1.2345 << 1.234;
    QTest::newRow("amount ignores area setting") << 2 << 3 << 0 << 1.2345 << 1.23;
    QTest::newRow("area ignores amount setting") << 3 << 1 << 1 << 1.2345 << 1.2;
    // 1234 mm by 567 mm is 699678 square millimetres, or 0.699678 square metres, which is 0.700 at
    // three places.
    QTest::newRow("area from mm") << 2 << 3 << 1 << 1234.0 * 567.0 / 1000 / 1000 << 0.7;
    // Zero in both settings means whole numbers, not a fallback to two places, so 12.5 becomes 13.
    QTest::newRow("settings not read yet") << 0 << 0 << 0 << 12.5 << 13.0;
}

void TestRounding::roundToConfigured()
{
    QFETCH(int, amtPoint);
    QFETCH(int, acreagePoint);
    QFETCH(int, isArea);
    QFETCH(double, value);
    QFETCH(double, expected);
    // The two places settings are deliberately different in most rows, so reading the wrong one
    // shows up in the result.
    signIn().AmtPoint = amtPoint;
    signIn().AcreagePoint = acreagePoint;
    QCOMPARE(exact(RoundToConfigured(isArea, value)), exact(expected));
}

void TestRounding::formatFixed_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("text");
    // The text follows the binary value, as RoundToConfigured does, so 2.675 is written 2.67 and
    // not the 2.68 that RoundMoney gives.
    QTest::newRow("2.675") << 2.675 << 2 << QStringLiteral("2.67");
    QTest::newRow("-0.125") << -0.125 << 2 << QStringLiteral("-0.13");
    QTest::newRow("0.0005") << 0.0005 << 3 << QStringLiteral("0.001");
    QTest::newRow("0.00049") << 0.00049 << 3 << QStringLiteral("0.000");
    QTest::newRow("tiny") << 1e-20 << 2 << QStringLiteral("0.00");
    // A negative figure that rounds to nothing loses its minus sign, so "-0.00" is never the
    // expected text here.
    QTest::newRow("negative to zero") << -0.001 << 2 << QStringLiteral("0.00");
    // The carry runs through both nines before the point and adds a digit to the whole part.
    QTest::newRow("carry") << 99.995 << 2 << QStringLiteral("100.00");
    QTest::newRow("9.995 below half") << 9.995 << 2 << QStringLiteral("9.99");
    QTest::newRow("no decimals") << 123.456 << 0 << QStringLiteral("123");
    QTest::newRow("half no decimals") << 0.5 << 0 << QStringLiteral("1");
    QTest::newRow("zero") << 0.0 << 2 << QStringLiteral("0.00");
    QTest::newRow("no grouping") << 1234567.891 << 2 << QStringLiteral("1234567.89");
    // 1e19 is larger than a signed 64-bit integer can hold, so the digits can't simply come from a
    // cast to qint64.
    QTest::newRow("20 digits") << 1e19 << 2 << QStringLiteral("10000000000000000000.00");
    // Eighteen significant digits are written and the rest filled with zeros. The digits 684 where
    // the literal has 678 come from the nearest double, not from the formatting.
    QTest::newRow("past 18 digits") << 123456789012345678901.0 << 2
                                    << QStringLiteral("123456789012345684000.00");
    // Infinity and NaN have no fixed form, and the caller gets an empty string for them.
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 2 << QString();
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 2 << QString();
}

void TestRounding::formatFixed()
{
    QFETCH(double, value);
    QFETCH(int, places);
    QFETCH(QString, text);
    QCOMPARE(FormatFixed(value, places), text);
}

// A figure cut to the places its field keeps is the decimal typed rounded half away from zero,
// not the double's binary expansion: 2.675 and 1.005 lie a hair below the half as doubles.
void TestRounding::keepPlacesRoundsTheDecimalTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("kept");
    QTest::newRow("2.675 at 2") << "2.675" << 2 << "2.68";
    QTest::newRow("1.005 at 2") << "1.005" << 2 << "1.01";
    QTest::newRow("-2.675 at 2") << "-2.675" << 2 << "-2.68";
    QTest::newRow("1.115 at 2") << "1.115" << 2 << "1.12";
    QTest::newRow("1.00005 at 4") << "1.00005" << 4 << "1.0001";
    QTest::newRow("1.23455 at 4") << "1.23455" << 4 << "1.2346";
    QTest::newRow("below the half") << "1.00499" << 2 << "1";
    QTest::newRow("carry") << "99.995" << 2 << "100";
    QTest::newRow("kept as it is") << "12.5" << 2 << "12.5";
    QTest::newRow("to nothing") << "-0.004" << 2 << "0";
    // A negative number of places switches rounding off; it does not round to tens.
    QTest::newRow("negative places keep it") << "1.23456789" << -1 << "1.23456789";
    // A tail left by adding doubles disappears too, because it lies far beyond the fourth place.
    QTest::newRow("a sum's tail") << "0.30000000000000004" << 4 << "0.3";
}

void TestRounding::keepPlacesRoundsTheDecimalTyped()
{
    QFETCH(QString, typed);
    QFETCH(int, places);
    QFETCH(QString, kept);
    // The expected text is parsed back to a double, so "1" or "100" stand for the value and say
    // nothing about trailing zeros.
    QCOMPARE(exact(xh::money::keepPlaces(typed.toDouble(), places)), exact(kept.toDouble()));
}

// Over generated decimals of up to six places, as a user might type them: the figure kept is the
// decimal typed, rounded half away from zero at two and at four places, worked out here on its
// digits as whole numbers.
void TestRounding::keepPlacesOfAnyTypedDecimal()
{
    // The fixed seed gives the same sequence on each run, so a failing figure can be reproduced.
    QRandomGenerator rnd(20261216);
    for (int i = 0; i < 20000; ++i) {
        const bool negative = rnd.bounded(4) == 0;
        const qint64 millionths = rnd.bounded(qint64(0), qint64(1'000'000'000'000)); // below 10^6, six places
        // The fraction is padded to six digits. Without that, 5 millionths would be written as 0.5
        // instead of 0.000005.
        const std::string typed = (negative ? "-" : "") + std::to_string(millionths / 1'000'000) + '.'
                                  + QStringLiteral("%1").arg(millionths % 1'000'000, 6, 10, QLatin1Char('0')).toStdString();
        double value = 0;
        // Reads the text as the nearest double without regard to the locale, the way a typed
        // figure becomes a value.
        std::from_chars(typed.data(), typed.data() + typed.size(), value);
        for (const int places : {2, 4}) {
            // Becomes the number of millionths in one unit of the last place kept: 10000 at two
            // places, 100 at four.
            qint64 divisor = 1;
            for (int d = places; d < 6; ++d)
                divisor *= 10;
            // For 2.675 at two places, 2675000 + 5000 is 2680000, and dividing by 10000 gives 268.
            // The sign is held apart in negative, so adding half and truncating moves halves away
            // from zero on both sides.
            const qint64 units = (millionths + divisor / 2) / divisor; // halves away from zero
            // Splits the units into whole part and fraction: with a scale of 100, 268 becomes 2
            // and 68. The fraction is padded below, or 1.05 would read as 1.5.
            qint64 scale = 1;
            for (int d = 0; d < places; ++d)
                scale *= 10;
            // The minus is left out when nothing remains, so -0.004 at two places expects 0.00, in
            // line with the "to nothing" row above.
            const QString expectedText = QStringLiteral("%1%2.%3")
                                             .arg(negative && units != 0 ? QStringLiteral("-") : QString())
                                             .arg(units / scale)
                                             .arg(units % scale, places, 10, QLatin1Char('0'));
            QVERIFY2(exact(xh::money::keepPlaces(value, places)) == exact(expectedText.toDouble()),
                     qPrintable(QStringLiteral("%1 at %2: %3, not %4")
                                    .arg(QString::fromStdString(typed))
                                    .arg(places)
                                    .arg(exact(xh::money::keepPlaces(value, places)), expectedText)));
        }
    }
}

// A figure shown as it is stored: no binary tail, at least the decimals asked for, never rounded
// to fewer places than it keeps.
void TestRounding::figureText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("minPlaces");
    QTest::addColumn<QString>("text");
    QTest::newRow("a sum's tail") << 0.1 + 0.2 << -1 << QStringLiteral("0.3");
    QTest::newRow("an area's tail") << 1.6620000000000001 << -1 << QStringLiteral("1.662");
    QTest::newRow("a difference's tail") << 200.29999999999998 << 2 << QStringLiteral("200.30");
    // The subtraction leaves about -5.6e-17 instead of zero. It must read 0.00, with neither a
    // minus nor an exponent.
    QTest::newRow("what a difference leaves") << 0.3 - (0.1 + 0.2) << 2 << QStringLiteral("0.00");
    // The number of places asked for is a minimum: the third decimal stays, where FormatFixed
    // would have cut it.
    QTest::newRow("an amount of three places") << 88.885 << 2 << QStringLiteral("88.885");
    QTest::newRow("padded to two") << 12.5 << 2 << QStringLiteral("12.50");
    QTest::newRow("a whole amount") << 3.0 << 2 << QStringLiteral("3.00");
    QTest::newRow("no places asked") << 3.0 << 0 << QStringLiteral("3");
    QTest::newRow("negative") << -40.5 << 2 << QStringLiteral("-40.50");
    QTest::newRow("four places kept") << 1.1111 << -1 << QStringLiteral("1.1111");
    // A quotient with no end is shown with 15 significant digits, one before the point and
    // fourteen after.
    QTest::newRow("a quotient of more places") << 10.0 / 3.0 << -1 << QStringLiteral("3.33333333333333");
    // Small but real figures survive. This one must not be swallowed as noise the way the leftover
    // of a difference is.
    QTest::newRow("a figure of more places than kept") << 0.00003 << -1 << QStringLiteral("0.00003");
    // At this size the text turns to exponent form, and the two places asked for are not added to
    // it.
    QTest::newRow("huge") << 1e20 << 2 << QStringLiteral("1E20");
    // Eleven digits before the point and four after make exactly 15, so nothing is lost.
    QTest::newRow("large") << 99999999999.9999 << 2 << QStringLiteral("99999999999.9999");
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 2 << QString();
}

void TestRounding::figureText()
{
    QFETCH(double, value);
    QFETCH(int, minPlaces);
    QFETCH(QString, text);
    QCOMPARE(FigureText(value, minPlaces), text);
}

// Over generated columns of figures of at most four places: their sum made in doubles, as a
// list's totals or a view's sum makes it, is shown as their exact sum.
void TestRounding::figureTextOfSumsMadeInDoubles()
{
    // Seeded with a constant so that each run adds up the same columns.
    QRandomGenerator rnd(1662);
    for (int i = 0; i < 2000; ++i) {
        double inDoubles = 0;
        // The exact sum, counted in ten-thousandths. Fifty figures of at most 10^10 units stay
        // within 5 x 10^11, far from overflowing.
        qint64 units = 0;
        const int count = 1 + rnd.bounded(50);
        for (int n = 0; n < count; ++n) {
            const qint64 u = rnd.bounded(qint64(-10'000'000'000), qint64(10'000'000'000)); // below 10^6, four places
            units += u;
            inDoubles += double(u) / 10000.0; // the double nearest to the figure, as a row holds it
        }
        // The total has at most eight digits before the point and four after, twelve in all, which
        // leaves the error gathered by adding doubles beyond the digits shown. The local name
        // hides the helper exact() inside this loop.
        const QString exact = xh::Money::fromUnits(units).toString();
        // FigureText is called without a minimum here, so its text must match Money's with no
        // padding zeros added.
        QVERIFY2(FigureText(inDoubles) == exact, qPrintable(QStringLiteral("%1 shown as %2").arg(exact, FigureText(inDoubles))));
    }
}

QTEST_APPLESS_MAIN(TestRounding)
#include "tst_rounding.moc"
