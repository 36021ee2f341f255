/*
 * Checks, row by row, the functions that spell money amounts in Chinese numerals and pick out
 * single digits of an amount. Qt Test runs each test slot once per row of the slot with the same
 * name plus _data, and the row's columns are fetched by name and type. The last test has no table:
 * it chains digit picking into digit spelling, so it depends on both agreeing about the empty
 * string.
 */
#include "client/foundation/helpers/ChineseAmount.h"

#include <QTest>

#include <limits>

using namespace xh::client;

class TestChineseAmount : public QObject {
    Q_OBJECT

private slots:
    void amtToCN_data();
    void amtToCN();
    void numToCN_data();
    void numToCN();
    void amtToNum_data();
    void amtToNum();
    void digitsSpelledOneByOne();
};

void TestChineseAmount::amtToCN_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    // Amounts are expected to be rounded to hundredths before spelling: 0.005 becomes 壹分, while
    // -0.004 becomes zero and loses its sign. 1e19 still has a name; 1e20 must give an empty text.
    const struct {
        double amount;
        const char *text;
    } rows[] = {
        {0, "零元整"},
        {0.05, "伍分"},
        {0.5, "伍角"},
        {1, "壹元整"},
        {1.05, "壹元零伍分"},
        {1.5, "壹元伍角"},
        {10, "壹拾元整"},
        {101, "壹佰零壹元整"},
        {1005, "壹仟零伍元整"},
        {100000, "壹拾万元整"},
        {1000001, "壹佰万零壹元整"},
        {10010000, "壹仟零壹万元整"},
        {100000000, "壹亿元整"},
        {100000001, "壹亿零壹元整"},
        {100010000, "壹亿零壹万元整"},
        {1234567.89, "壹佰贰拾叁万肆仟伍佰陆拾柒元捌角玖分"},
        {-12.3, "负壹拾贰元叁角"},
        {-0.05, "负伍分"},
        {0.004, "零元整"},
        {0.005, "壹分"},
        // Beyond the examples: money rounding first, groups of four, the largest names.
        {2.675, "贰元陆角捌分"},
        {-0.004, "零元整"},
        {10.05, "壹拾元零伍分"},
        {1010, "壹仟零壹拾元整"},
        {1000000000000.0, "壹万亿元整"},
        {20000300000000.0, "贰拾万亿零叁亿元整"},
        {1e16, "壹亿亿元整"},
        {1e19, "壹仟亿亿元整"},
        {1e20, ""},
        // A run of zeros that ends exactly at the end of a group, then a non-zero digit: the
        // group end clears the pending zero, so no 零 follows the group name.
        {10001000, "壹仟万壹仟元整"},
        {10001000.5, "壹仟万壹仟元伍角"},
        {10001000.07, "壹仟万壹仟元零柒分"},
        {100010000000.0, "壹仟亿壹仟万元整"},
        {100010000000.25, "壹仟亿壹仟万元贰角伍分"},
        {500030000000.0, "伍仟亿叁仟万元整"},
    };
    // Three decimals keep the names of rows such as 0.004 and 0.005 distinct.
    for (const auto &r : rows)
        QTest::newRow(QByteArray::number(r.amount, 'f', 3).constData()) << r.amount << QString::fromUtf8(r.text);
    // A null QString compares equal to an empty one, so this row accepts either.
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << QString();
}

void TestChineseAmount::amtToCN()
{
    QFETCH(double, amount);
    QFETCH(QString, text);
    QCOMPARE(AmtToCN(amount), text);
}

void TestChineseAmount::numToCN_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    // The index of each character is the digit it spells, so at(5) is 伍.
    const QString numerals = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    for (int d = 0; d <= 9; ++d)
        QTest::newRow(QByteArray::number(d).constData()) << QString::number(d) << QString(numerals.at(d));
    QTest::newRow("minus") << QStringLiteral("-") << QStringLiteral("负");
    // The expected text is the seven characters of the entity itself, not the symbol it stands
    // for.
    QTest::newRow("empty") << QString() << QStringLiteral("&#9447;");
    QTest::newRow("two digits") << QStringLiteral("12") << QString();
    QTest::newRow("blank and digit") << QStringLiteral(" 5") << QString();
    QTest::newRow("point") << QStringLiteral(".") << QString();
    // QChar::isDigit accepts this character too, so the row pins down that only ASCII digits are
    // spelled.
    QTest::newRow("full-width digit") << QStringLiteral("５") << QString();
}

void TestChineseAmount::numToCN()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(NumToCN(text), result);
}

void TestChineseAmount::amtToNum_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("result");
    QTest::newRow("hundredths") << 0 << 5.2 << QStringLiteral("0");
    QTest::newRow("tenths") << 1 << 5.2 << QStringLiteral("2");
    QTest::newRow("units") << 2 << 5.2 << QStringLiteral("5");
    QTest::newRow("tens of 5.20") << 3 << 5.2 << QString();
    QTest::newRow("tens") << 3 << 12.3 << QStringLiteral("1");
    // Positions count from the right of "-12.30", skipping the point: 0, 3, 2, 1, then the sign at
    // flag 4.
    QTest::newRow("minus sign as a digit") << 4 << -12.3 << QStringLiteral("-");
    QTest::newRow("beyond the minus") << 5 << -12.3 << QString();
    QTest::newRow("millions") << 8 << 123456789.0 << QStringLiteral("3");
    // Flag 9 returns everything left of the millions digit, hence two characters here.
    QTest::newRow("ten-millions and up") << 9 << 123456789.0 << QStringLiteral("12");
    QTest::newRow("ten-millions only") << 9 << 12345678.9 << QStringLiteral("1");
    QTest::newRow("short of ten-millions") << 9 << 1234567.0 << QString();
    // The double nearest 2.675 lies just below it, so two decimals give 2.67; AmtToCN is expected
    // to spell the same amount with 捌分.
    QTest::newRow("formatting rounds 2.675 down") << 0 << 2.675 << QStringLiteral("7");
    // Two decimals turn 9.999 into 10.00, whose units digit is 0.
    QTest::newRow("formatting carries") << 2 << 9.999 << QStringLiteral("0");
    QTest::newRow("flag 10") << 10 << 123456789012.0 << QString();
    QTest::newRow("flag -1") << -1 << 5.2 << QString();
}

void TestChineseAmount::amtToNum()
{
    QFETCH(int, flag);
    QFETCH(double, amount);
    QFETCH(QString, result);
    QCOMPARE(AmtToNum(flag, amount), result);
}

void TestChineseAmount::digitsSpelledOneByOne()
{
    // How a template prints 5.20 in boxes from tens down to hundredths.
    QString boxes;
    // 5.20 has no tens digit, so flag 3 yields an empty string, which NumToCN turns into the
    // placeholder.
    for (int flag = 3; flag >= 0; --flag)
        boxes += NumToCN(AmtToNum(flag, 5.2)) + QLatin1Char('|');
    QCOMPARE(boxes, QStringLiteral("&#9447;|伍|贰|零|"));
}

QTEST_APPLESS_MAIN(TestChineseAmount)
#include "tst_chineseamount.moc"
