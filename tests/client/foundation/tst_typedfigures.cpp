// A figure typed into a number box: read as meant (thousands separators between groups of
// three), or refused in the box's caption with why (no number, a comma that groups no
// thousands, a fraction in a whole-number box, a negative figure, more than four places, beyond
// the books' bound); a table of cases and, over generated figures, the same figure whether it
// is typed grouped in thousands or not.
#include "client/foundation/helpers/TypedFigures.h"

#include <QRandomGenerator>
#include <QTest>

using namespace xh::client;
using V = TypedFigure::Verdict;

Q_DECLARE_METATYPE(xh::client::FigureKind)

class TstTypedFigures : public QObject {
    Q_OBJECT

private slots:
    void reading_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<FigureKind>("kind");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QString>("plain");
        const FigureKind d = FigureKind::Decimal, w = FigureKind::Whole;
        QTest::newRow("empty") << "" << d << int(V::Empty) << "";
        QTest::newRow("blanks") << "  " << d << int(V::Empty) << "";
        QTest::newRow("a figure") << "12.5" << d << int(V::Taken) << "12.5";
        QTest::newRow("blanks around") << " 12.5 " << d << int(V::Taken) << "12.5";
        QTest::newRow("an exponent") << "1e3" << d << int(V::Taken) << "1e3";
        QTest::newRow("1,000") << "1,000" << d << int(V::Taken) << "1000";
        QTest::newRow("1,235.5") << "1,235.5" << d << int(V::Taken) << "1235.5";
        QTest::newRow("12,345,678.9") << "12,345,678.9" << d << int(V::Taken) << "12345678.9";
        QTest::newRow("a sign before groups") << "+1,000" << d << int(V::Taken) << "+1000";
        QTest::newRow("1,5") << "1,5" << d << int(V::NotANumber) << "";
        QTest::newRow("1,00") << "1,00" << d << int(V::NotANumber) << "";
        QTest::newRow("1000,5") << "1000,5" << d << int(V::NotANumber) << "";
        QTest::newRow("1,000,5") << "1,000,5" << d << int(V::NotANumber) << "";
        QTest::newRow("1234,567") << "1234,567" << d << int(V::NotANumber) << "";
        QTest::newRow("a comma first") << ",500" << d << int(V::NotANumber) << "";
        QTest::newRow("a comma last") << "1," << d << int(V::NotANumber) << "";
        QTest::newRow("a comma after the point") << "1.000,5" << d << int(V::NotANumber) << "";
        QTest::newRow("a percentage") << "95%" << d << int(V::NotANumber) << "";
        QTest::newRow("letters") << "abc" << d << int(V::NotANumber) << "";
        QTest::newRow("a fragment") << "0;delete from aa_staff" << d << int(V::NotANumber) << "";
        QTest::newRow("full-width digits") << "１２" << d << int(V::NotANumber) << "";
        QTest::newRow("negative") << "-5" << d << int(V::Negative) << "";
        QTest::newRow("negative grouped") << "-1,000" << d << int(V::Negative) << "";
        QTest::newRow("negative zero") << "-0" << d << int(V::Taken) << "-0";
        QTest::newRow("five places") << "1.23456" << d << int(V::TooManyPlaces) << "";
        QTest::newRow("five places, zeros past them") << "1.23450" << d << int(V::Taken) << "1.23450";
        QTest::newRow("the bound") << "100,000,000,000" << d << int(V::OutOfRange) << "";
        QTest::newRow("below the bound") << "99,999,999,999.9999" << d << int(V::Taken) << "99999999999.9999";
        QTest::newRow("whole") << "30" << w << int(V::Taken) << "30";
        QTest::newRow("whole grouped") << "1,000" << w << int(V::Taken) << "1000";
        QTest::newRow("a fraction of a whole") << "2.5" << w << int(V::NotANumber) << "";
        QTest::newRow("a point in a whole") << "2.0" << w << int(V::NotANumber) << "";
        QTest::newRow("an exponent in a whole") << "1e3" << w << int(V::NotANumber) << "";
        QTest::newRow("a negative whole") << "-3" << w << int(V::Negative) << "";
    }
    void reading()
    {
        QFETCH(QString, typed);
        QFETCH(FigureKind, kind);
        QFETCH(int, verdict);
        QFETCH(QString, plain);
        const TypedFigure f = ReadTypedFigure(typed, kind);
        QCOMPARE(int(f.verdict), verdict);
        QCOMPARE(f.plain, plain);
        if (f.taken())
            QCOMPARE(f.value, *xh::Money::parse(plain));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<FigureKind>("kind");
        QTest::addColumn<int>("words");
        QTest::addColumn<QString>("refusal");
        const int amount = int(FigureWords::Amount), field = int(FigureWords::Field);
        const FigureKind d = FigureKind::Decimal, w = FigureKind::Whole;
        QTest::newRow("an amount taken") << "1,000.5" << d << amount << "";
        QTest::newRow("an empty amount") << "" << d << amount << "";
        QTest::newRow("no amount") << "1,00" << d << amount << "金额不是有效的金额，请重新输入！";
        QTest::newRow("a negative amount") << "-5" << d << amount << "金额不能小于0，请重新输入！";
        QTest::newRow("an amount of five places") << "0.00001" << d << amount << "金额最多保留4位小数，请重新输入！";
        QTest::newRow("an amount beyond the bound") << "1e11" << d << amount << "金额超出范围（须小于100000000000），请重新输入！";
        QTest::newRow("no number") << "95%" << d << field << "金额必须是不小于0的数字！";
        QTest::newRow("a negative number") << "-5" << d << field << "金额必须是不小于0的数字！";
        QTest::newRow("a number of five places") << "0.00001" << d << field << "金额最多保留4位小数，请重新输入！";
        QTest::newRow("no whole number") << "2.5" << w << field << "金额必须是不小于0的整数！";
        QTest::newRow("a negative whole number") << "-2" << w << field << "金额必须是不小于0的整数！";
    }
    void refusals()
    {
        QFETCH(QString, typed);
        QFETCH(FigureKind, kind);
        QFETCH(int, words);
        QFETCH(QString, refusal);
        QCOMPARE(TypedFigureRefusal(QStringLiteral("金额"), ReadTypedFigure(typed, kind), kind, FigureWords(words)), refusal);
    }

    // Over generated figures of up to four places below the bound: grouped in thousands as a
    // user writes them, a figure reads as the same figure written plainly; a comma moved one
    // digit off its place makes it none.
    void groupedFiguresReadAsMeant()
    {
        QRandomGenerator rnd(20261216);
        for (int i = 0; i < 5000; ++i) {
            const qint64 whole = rnd.bounded(qint64(0), qint64(100'000'000'000));
            const int places = rnd.bounded(5);
            QString decimals;
            for (int p = 0; p < places; ++p)
                decimals += QChar(u'0' + rnd.bounded(10));
            const QString plain = QString::number(whole) + (places ? QLatin1Char('.') + decimals : QString());
            QString grouped = QString::number(whole);
            for (qsizetype at = grouped.size() - 3; at > 0; at -= 3)
                grouped.insert(at, QLatin1Char(','));
            grouped += places ? QLatin1Char('.') + decimals : QString();

            const TypedFigure read = ReadTypedFigure(grouped);
            QVERIFY2(read.taken(), qPrintable(grouped));
            QCOMPARE(read.plain, plain);
            QCOMPARE(read.value, *xh::Money::parse(plain));
            const qsizetype comma = grouped.indexOf(QLatin1Char(','));
            if (comma > 1) {
                QString moved = grouped;
                moved.remove(comma, 1).insert(comma - 1, QLatin1Char(','));
                QVERIFY2(!ReadTypedFigure(moved).taken(), qPrintable(moved));
            }
        }
    }
};

QTEST_APPLESS_MAIN(TstTypedFigures)
#include "tst_typedfigures.moc"
