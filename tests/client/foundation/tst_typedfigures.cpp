// A figure typed into a box or a cell: read as meant (thousands separators between groups of
// three, rounded as typed where the field keeps fewer places), or refused in the box's caption
// with why (no number, a comma that groups no thousands, an exponent or a percentage, a fraction
// in a whole-number box, a sign where the field takes none, more than four places, beyond the
// field's bound); a table of cases and, over generated figures, the same figure whether it is
// typed grouped in thousands or not.
#include "client/foundation/helpers/TypedFigures.h"

#include <QRandomGenerator>
#include <QTest>

using namespace xh::client;
using V = TypedFigure::Verdict;

// Lets addColumn<FigureRule> and QFETCH carry a rule through the test tables. The macro
// specialises a Qt template, so it has to stand outside any namespace, with the type's full name.
Q_DECLARE_METATYPE(xh::client::FigureRule)

class TstTypedFigures : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot first, then calls reading() once for each row. The values streamed
    // into a row must follow the order and the types of the columns below; a mismatch shows only
    // when the test runs.
    void reading_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<FigureRule>("rule");
        // The verdict travels as an int, cast in the rows and again in reading(), so the enum
        // needs no metatype of its own; a failed row therefore prints the verdict's number.
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("value"); // the figure taken, at the places the field keeps
        // These rules are const and shared by the rows. A call such as two.signedFigures() or
        // stock.keeping(2) gives that row an altered rule and leaves the shared one as it was for
        // the rows after it.
        const FigureRule d = FigureRule::amount(), w = FigureRule::wholeNumber(), s = FigureRule::number().signedFigures();
        const FigureRule two = FigureRule::number().keeping(2), stock = FigureRule::number().below(xh::Money::whole(1'000'000));
        QTest::newRow("empty") << "" << d << int(V::Empty) << "" << "";
        QTest::newRow("blanks") << "  " << d << int(V::Empty) << "" << "";
        QTest::newRow("a figure") << "12.5" << d << int(V::Taken) << "12.5" << "12.5";
        QTest::newRow("0.1") << "0.1" << d << int(V::Taken) << "0.1" << "0.1";
        QTest::newRow("blanks around") << " 12.5 " << d << int(V::Taken) << "12.5" << "12.5";
        // The plain text and the value differ on purpose: plain is the typed text without blanks
        // around it and commas, so ".5" stays ".5", while the value is written in its usual form,
        // "0.5".
        QTest::newRow("a point first") << ".5" << d << int(V::Taken) << ".5" << "0.5";
        QTest::newRow("a point last") << "5." << d << int(V::Taken) << "5." << "5";
        QTest::newRow("a lone point") << "." << d << int(V::NotANumber) << "" << "";
        QTest::newRow("a lone sign") << "-" << s << int(V::NotANumber) << "" << "";
        QTest::newRow("an exponent") << "1e3" << d << int(V::NotANumber) << "" << "";
        QTest::newRow("an exponent, signed") << "1E-2" << s << int(V::NotANumber) << "" << "";
        QTest::newRow("1,000") << "1,000" << d << int(V::Taken) << "1000" << "1000";
        QTest::newRow("1,235.5") << "1,235.5" << d << int(V::Taken) << "1235.5" << "1235.5";
        QTest::newRow("12,345,678.9") << "12,345,678.9" << d << int(V::Taken) << "12345678.9" << "12345678.9";
        QTest::newRow("a sign before groups") << "-1,000" << s << int(V::Taken) << "-1000" << "-1000";
        QTest::newRow("1,5") << "1,5" << d << int(V::NotANumber) << "" << "";
        QTest::newRow("1,00") << "1,00" << d << int(V::NotANumber) << "" << "";
        // The first group may hold one to three digits and each later one exactly three. Here
        // "1000" is too long and "5" too short; in "1234,567" below only the first group breaks
        // the rule.
        QTest::newRow("1000,5") << "1000,5" << d << int(V::NotANumber) << "" << "";
        QTest::newRow("1,000,5") << "1,000,5" << d << int(V::NotANumber) << "" << "";
        QTest::newRow("1234,567") << "1234,567" << d << int(V::NotANumber) << "" << "";
        QTest::newRow("a comma first") << ",500" << d << int(V::NotANumber) << "" << "";
        QTest::newRow("a comma last") << "1," << d << int(V::NotANumber) << "" << "";
        QTest::newRow("a comma after the point") << "1.000,5" << d << int(V::NotANumber) << "" << "";
        QTest::newRow("a percentage") << "95%" << d << int(V::NotANumber) << "" << "";
        QTest::newRow("a percentage, signed") << "95%" << s << int(V::NotANumber) << "" << "";
        QTest::newRow("letters") << "abc" << d << int(V::NotANumber) << "" << "";
        QTest::newRow("a fragment") << "0;delete from aa_staff" << d << int(V::NotANumber) << "" << "";
        // These are digits to Unicode, so a test such as QChar::isDigit would let them in; the row
        // holds the reader to ASCII digits.
        QTest::newRow("full-width digits") << "１２" << d << int(V::NotANumber) << "" << "";
        QTest::newRow("infinity") << "inf" << s << int(V::NotANumber) << "" << "";
        QTest::newRow("negative") << "-5" << d << int(V::Negative) << "" << "";
        QTest::newRow("negative grouped") << "-1,000" << d << int(V::Negative) << "" << "";
        // The figure breaks two rules, the sign and the bound. The sign is reported first, so the
        // user is told of the minus and not of the range.
        QTest::newRow("negative beyond the bound") << "-100000000000" << d << int(V::Negative) << "" << "";
        // A minus is refused only where the figure is below zero. "-0" is taken even without
        // signed figures; plain keeps the minus, the value drops it.
        QTest::newRow("negative zero") << "-0" << d << int(V::Taken) << "-0" << "0";
        QTest::newRow("a plus where no sign is taken") << "+5" << d << int(V::NotANumber) << "" << "";
        QTest::newRow("signed, negative") << "-5" << s << int(V::Taken) << "-5" << "-5";
        QTest::newRow("signed, a plus") << "+5" << s << int(V::Taken) << "+5" << "5";
        QTest::newRow("five places") << "1.23456" << d << int(V::TooManyPlaces) << "" << "";
        // The limit of four places holds for the text as typed, whatever the field keeps. 1.2345
        // would be rounded into this field, 1.23456 is refused.
        QTest::newRow("five places where two are kept") << "1.23456" << two << int(V::TooManyPlaces) << "" << "";
        // Zeros past the fourth place change nothing in the figure, so they don't count as places;
        // plain still shows them.
        QTest::newRow("five places, zeros past them") << "1.23450" << d << int(V::Taken) << "1.23450" << "1.2345";
        // The nearest double to 2.675 lies slightly below it and would round to 2.67. Getting 2.68
        // takes rounding on the decimal digits; 1.005 in the next row is the same trap.
        QTest::newRow("2.675 kept at two") << "2.675" << two << int(V::Taken) << "2.675" << "2.68";
        QTest::newRow("1.005 kept at two") << "1.005" << two << int(V::Taken) << "1.005" << "1.01";
        // Halves round away from zero, so a negative figure mirrors the positive one: -2.68, not
        // -2.67.
        QTest::newRow("-2.675 kept at two") << "-2.675" << two.signedFigures() << int(V::Taken) << "-2.675" << "-2.68";
        QTest::newRow("2.675 kept at four") << "2.675" << d << int(V::Taken) << "2.675" << "2.675";
        QTest::newRow("the bound") << "100,000,000,000" << d << int(V::OutOfRange) << "" << "";
        QTest::newRow("the bound, signed") << "-100000000000" << s << int(V::OutOfRange) << "" << "";
        // The largest figure of four places under the default bound; one ten-thousandth more is
        // the bound itself, which is refused above.
        QTest::newRow("below the bound") << "99,999,999,999.9999" << d << int(V::Taken) << "99999999999.9999" << "99999999999.9999";
        QTest::newRow("99999999999") << "99999999999" << d << int(V::Taken) << "99999999999" << "99999999999";
        QTest::newRow("99999999999 of stock") << "99999999999" << stock << int(V::OutOfRange) << "" << "";
        QTest::newRow("a million of stock") << "1,000,000" << stock << int(V::OutOfRange) << "" << "";
        QTest::newRow("below a million of stock") << "999999.9999" << stock << int(V::Taken) << "999999.9999" << "999999.9999";
        // The bound is checked after rounding. 999999.995 is below 1000000 as typed, but at two
        // places it becomes 1000000.00, which below() excludes.
        QTest::newRow("rounded up to the bound") << "999999.995" << stock.keeping(2) << int(V::OutOfRange) << "" << "";
        // atMost() includes its bound where below() excludes it: 50000 is taken, and 50000.0001 in
        // the next row is not.
        QTest::newRow("a cost price at the bound") << "50000" << FigureRule::number().atMost(xh::kPriceBound) << int(V::Taken) << "50000" << "50000";
        QTest::newRow("a cost price beyond it") << "50000.0001" << FigureRule::number().atMost(xh::kPriceBound) << int(V::OutOfRange) << "" << "";
        QTest::newRow("whole") << "30" << w << int(V::Taken) << "30" << "30";
        QTest::newRow("whole grouped") << "1,000" << w << int(V::Taken) << "1000" << "1000";
        QTest::newRow("a fraction of a whole") << "2.5" << w << int(V::NotANumber) << "" << "";
        // A whole-number field refuses the point itself, not just a fraction: 2.0 is whole in
        // value and still no number here.
        QTest::newRow("a point in a whole") << "2.0" << w << int(V::NotANumber) << "" << "";
        QTest::newRow("an exponent in a whole") << "1e3" << w << int(V::NotANumber) << "" << "";
        QTest::newRow("a negative whole") << "-3" << w << int(V::Negative) << "" << "";
        // A quantity a bill moves: only figures above 0; 0 however written, or rounded to it at the
        // places kept, is none.
        const FigureRule moved = stock.aboveZero();
        QTest::newRow("0 moved") << "0" << moved << int(V::Zero) << "" << "";
        QTest::newRow("0.00 moved") << "0.00" << moved << int(V::Zero) << "" << "";
        // Minus zero is reported as zero, not as negative, since the verdict follows the value and
        // not the sign typed.
        QTest::newRow("-0 moved") << "-0" << moved << int(V::Zero) << "" << "";
        QTest::newRow("0.004 moved at two places") << "0.004" << moved.keeping(2) << int(V::Zero) << "" << "";
        // Zero is judged after rounding: 0.005 goes up to 0.01 and is taken, while 0.004 above
        // falls to 0.00 and is refused.
        QTest::newRow("0.005 moved at two places") << "0.005" << moved.keeping(2) << int(V::Taken) << "0.005" << "0.01";
        QTest::newRow("0.0001 moved") << "0.0001" << moved << int(V::Taken) << "0.0001" << "0.0001";
        QTest::newRow("-5 moved") << "-5" << moved << int(V::Negative) << "" << "";
        // Too many places wins over zero: rounded to four places this would be 0, yet the places
        // are what gets reported.
        QTest::newRow("0.00001 moved") << "0.00001" << moved << int(V::TooManyPlaces) << "" << "";
        QTest::newRow("above 0: 3 whole") << "3" << w.aboveZero() << int(V::Taken) << "3" << "3";
        QTest::newRow("above 0: 0.01 kept at two") << "0.01" << two.aboveZero() << int(V::Taken) << "0.01" << "0.01";
    }
    void reading()
    {
        QFETCH(QString, typed);
        QFETCH(FigureRule, rule);
        QFETCH(int, verdict);
        QFETCH(QString, plain);
        QFETCH(QString, value);
        const TypedFigure f = ReadTypedFigure(typed, rule);
        QCOMPARE(int(f.verdict), verdict);
        // Compared for refused rows too, which pins plain to empty whenever a figure isn't taken.
        // The value is compared only for taken figures, so its column says nothing in the other
        // rows.
        QCOMPARE(f.plain, plain);
        if (f.taken())
            QCOMPARE(f.value.toString(), value);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<FigureRule>("rule");
        QTest::addColumn<QString>("refusal");
        // The rule also picks the wording. The field wording uses one sentence for "no number" and
        // "negative", where the others have a sentence for each.
        const FigureRule amount = FigureRule::amount(), field = FigureRule{}.inWords(FigureWords::Field);
        const FigureRule number = FigureRule::number(), whole = FigureRule::wholeNumber();
        QTest::newRow("an amount taken") << "1,000.5" << amount << "";
        // An empty box gives no refusal, just like a figure taken, so an empty refusal alone
        // doesn't prove that there is a figure.
        QTest::newRow("an empty amount") << "" << amount << "";
        QTest::newRow("no amount") << "1,00" << amount << "金额不是有效的金额，请重新输入！";
        QTest::newRow("a negative amount") << "-5" << amount << "金额不能小于0，请重新输入！";
        QTest::newRow("an amount of five places") << "0.00001" << amount << "金额最多保留4位小数，请重新输入！";
        QTest::newRow("an amount beyond the bound") << "100000000000" << amount << "金额超出范围（须小于100000000000），请重新输入！";
        QTest::newRow("an exponent") << "1e3" << amount << "金额不是有效的金额，请重新输入！";
        QTest::newRow("no number") << "95%" << field << "金额必须是不小于0的数字！";
        QTest::newRow("a negative number") << "-5" << field << "金额必须是不小于0的数字！";
        QTest::newRow("a number of five places") << "0.00001" << field << "金额最多保留4位小数，请重新输入！";
        QTest::newRow("no whole number") << "2.5" << field.whole() << "金额必须是不小于0的整数！";
        QTest::newRow("a negative whole number") << "-2" << field.whole() << "金额必须是不小于0的整数！";
        QTest::newRow("no signed number") << "abc" << field.signedFigures() << "金额必须是数字！";
        QTest::newRow("a figure") << "1,5" << number << "金额不是有效的数字，请重新输入！";
        QTest::newRow("a negative figure") << "-5" << number << "金额不能小于0，请重新输入！";
        QTest::newRow("no whole figure") << "2.5" << whole << "金额不是有效的整数，请重新输入！";
        // The message is built from the rule: it names the rule's own bound without separators,
        // and its phrase differs for below(), for atMost() and, further down, for signed figures,
        // where the bound limits the absolute value.
        QTest::newRow("beyond a stock's bound") << "99999999999" << number.below(xh::Money::whole(1'000'000))
                                                << "金额超出范围（须小于1000000），请重新输入！";
        QTest::newRow("beyond a cost price's bound") << "50000.0001" << number.atMost(xh::kPriceBound)
                                                     << "金额超出范围（不能大于50000），请重新输入！";
        QTest::newRow("0 where a whole number above 0 is taken") << "0" << field.whole().aboveZero() << "金额必须是大于0的整数！";
        QTest::newRow("2.5 where a whole number above 0 is taken") << "2.5" << field.whole().aboveZero() << "金额必须是大于0的整数！";
        QTest::newRow("-1 where a number above 0 is taken") << "-1" << field.aboveZero() << "金额必须是大于0的数字！";
        QTest::newRow("0 where a figure above 0 is taken") << "0" << number.aboveZero() << "金额必须大于0，请重新输入！";
        // Zero and negative are separate verdicts but share one sentence once only figures above 0
        // are taken, because "not below 0" would wrongly allow 0.
        QTest::newRow("-5 where a figure above 0 is taken") << "-5" << number.aboveZero() << "金额必须大于0，请重新输入！";
        QTest::newRow("beyond a price's bound, signed") << "-50000" << number.below(xh::Money::whole(50'000)).signedFigures()
                                                        << "金额超出范围（绝对值须小于50000），请重新输入！";
        QTest::newRow("0 where only more is taken") << "0" << number.aboveZero() << "金额必须大于0，请重新输入！";
        QTest::newRow("0 of an amount where only more is taken") << "0" << amount.aboveZero() << "金额必须大于0，请重新输入！";
        QTest::newRow("0 of a field where only more is taken") << "0" << field.aboveZero() << "金额必须是大于0的数字！";
        QTest::newRow("0 of a whole field where only more is taken") << "0" << field.whole().aboveZero() << "金额必须是大于0的整数！";
            }
    void refusals()
    {
        QFETCH(QString, typed);
        QFETCH(FigureRule, rule);
        QFETCH(QString, refusal);
        QCOMPARE(TypedFigureRefusal(QStringLiteral("金额"), typed, rule), refusal);
    }

    // A figure the program holds is judged as the same figure typed: a double that is no
    // decimal of four places has too many, one at the bound is out of range.
    void heldFigures_data()
    {
        QTest::addColumn<double>("held");
        QTest::addColumn<FigureRule>("rule");
        QTest::addColumn<int>("verdict");
        const FigureRule s = FigureRule::number().signedFigures();
        // 1.2345 has no exact binary form, so judging the stored bits digit by digit would find
        // too many places. It must be judged as the short decimal it stands for, whereas 0.1 + 0.2
        // in the next row really is 0.30000000000000004.
        QTest::newRow("a decimal of four places") << 1.2345 << s << int(V::Taken);
        QTest::newRow("0.1 + 0.2 in doubles") << 0.1 + 0.2 << s << int(V::TooManyPlaces);
        QTest::newRow("a third") << 1.0 / 3 << s << int(V::TooManyPlaces);
        QTest::newRow("negative where none is taken") << -2.0 << FigureRule::number() << int(V::Negative);
        QTest::newRow("a stock at its bound") << 1e6 << s.below(xh::Money::whole(1'000'000)) << int(V::OutOfRange);
        // Out of range, not "no number": a typed exponent is refused, so a held double must not be
        // judged by a text like "1e+20". Counted in ten-thousandths it would also be far past a
        // qint64.
        QTest::newRow("beyond every bound") << 1e20 << s << int(V::OutOfRange);
        QTest::newRow("2.675 where two are kept") << 2.675 << s.keeping(2) << int(V::Taken);
    }
    void heldFigures()
    {
        QFETCH(double, held);
        QFETCH(FigureRule, rule);
        QFETCH(int, verdict);
        QCOMPARE(int(HeldFigure(held, rule).verdict), verdict);
    }

    // An emptied box shows its blank text once left, a grouped figure its plain form, anything
    // else stays as typed.
    void leaving_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("blank");
        QTest::addColumn<QString>("left");
        QTest::newRow("emptied") << "" << "0" << "0";
        // QCOMPARE treats a null QString and an empty one as equal, so this row doesn't tell the
        // two apart.
        QTest::newRow("emptied, no blank text") << "" << QString() << "";
        QTest::newRow("grouped") << "1,000" << "0" << "1000";
        QTest::newRow("plain") << "2.675" << "0" << "2.675";
        // A refused figure has an empty plain form; showing that instead would wipe what the user
        // typed.
        QTest::newRow("refused stays") << "1,5" << "0" << "1,5";
        QTest::newRow("a sign stays") << "-5" << "0" << "-5";
    }
    void leaving()
    {
        QFETCH(QString, typed);
        QFETCH(QString, blank);
        QFETCH(QString, left);
        QCOMPARE(LeftFigureText(typed, FigureRule::amount(), blank), left);
    }

    // Over generated figures of up to four places below the bound: grouped in thousands as a
    // user writes them, a figure reads as the same figure written plainly; a comma moved one
    // digit off its place makes it none.
    void groupedFiguresReadAsMeant()
    {
        // The fixed seed gives the same 5000 figures on each run, so a failure can be repeated.
        QRandomGenerator rnd(20261216);
        for (int i = 0; i < 5000; ++i) {
            // The upper end is excluded, so even 99999999999 with four decimals stays below the
            // bound. Both arguments are qint64 because the range doesn't fit in 32 bits.
            const qint64 whole = rnd.bounded(qint64(0), qint64(100'000'000'000));
            const int places = rnd.bounded(5);
            QString decimals;
            for (int p = 0; p < places; ++p)
                decimals += QChar(u'0' + rnd.bounded(10));
            const QString plain = QString::number(whole) + (places ? QLatin1Char('.') + decimals : QString());
            QString grouped = QString::number(whole);
            // Commas go in from the right, so an insertion never shifts the places still to come:
            // 1234567 becomes 1234,567 and then 1,234,567. The index has to be signed, as it
            // starts at -1 for "12"; stopping at 0 keeps a comma from leading "123".
            for (qsizetype at = grouped.size() - 3; at > 0; at -= 3)
                grouped.insert(at, QLatin1Char(','));
            grouped += places ? QLatin1Char('.') + decimals : QString();

            const TypedFigure read = ReadTypedFigure(grouped);
            QVERIFY2(read.taken(), qPrintable(grouped));
            QCOMPARE(read.plain, plain);
            QCOMPARE(read.value, *xh::Money::parse(plain));
            const qsizetype comma = grouped.indexOf(QLatin1Char(','));
            // Leaves out figures without a comma (-1) and those with a single digit before it,
            // where the moved comma would come first in the text, a case the table already holds.
            if (comma > 1) {
                QString moved = grouped;
                // With the comma taken out, the same index less one puts it back a digit to the
                // left: 12,345 becomes 12345 and then 1,2345, whose last group has four digits.
                moved.remove(comma, 1).insert(comma - 1, QLatin1Char(','));
                QVERIFY2(!ReadTypedFigure(moved).taken(), qPrintable(moved));
            }
        }
    }

    // Over generated figures of four places, typed into fields keeping 0 to 4: the figure taken
    // is the typed one rounded half away from zero on its digits (whole numbers of
    // ten-thousandths divided here), never what a double makes of it.
    void figuresAreRoundedAsTyped()
    {
        QRandomGenerator rnd(20261218);
        for (int i = 0; i < 5000; ++i) {
            // Ten-thousandths, up to 999999.9999. Rounding can lift that to 1000000 at most, well
            // within the default bound, so each figure must be taken.
            const qint64 units = rnd.bounded(qint64(0), qint64(10'000'000'000)); // below 10^6 whole
            const bool negative = rnd.bounded(2) == 1;
            const int keep = rnd.bounded(5);
            // The remainder is padded to four digits, or 10005 units would be typed as "1.5"
            // instead of "1.0005".
            const QString typed = (negative ? QStringLiteral("-") : QString()) + QString::number(units / 10'000) + QLatin1Char('.')
                                  + QStringLiteral("%1").arg(units % 10'000, 4, 10, QLatin1Char('0'));
            // The size of the last place kept, in ten-thousandths: 1 for four places, 100 for two,
            // 10000 for none.
            qint64 step = 1;
            for (int p = keep; p < 4; ++p)
                step *= 10;
            // Adding half a step and cutting off rounds halves up: 26750 at two places gives
            // 26800, or 2.68. This works on the size alone and the sign is put back below; with
            // -26750 the same sum would give -26700, rounding the half towards zero.
            const qint64 rounded = (units + step / 2) / step * step;
            const TypedFigure read = ReadTypedFigure(typed, FigureRule::number().signedFigures().keeping(keep));
            QVERIFY2(read.taken(), qPrintable(typed));
            QCOMPARE(read.value, xh::Money::fromUnits(negative ? -rounded : rounded));
        }
    }
};

// Makes a main() without an application object, so the functions tested here have to work without
// one. The moc file included after it supplies the meta-object through which Qt Test finds the
// slots.
QTEST_APPLESS_MAIN(TstTypedFigures)
#include "tst_typedfigures.moc"
