#include "client/foundation/helpers/SqlValues.h"

#include <QtTest>

using namespace xh::client;

class TestSqlValues : public QObject {
    Q_OBJECT

private slots:
    void quoteSql_data();
    void quoteSql();
    void sqlNumber_data();
    void sqlNumber();
    void parseNumber_data();
    void parseNumber();
};

void TestSqlValues::quoteSql_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("one apostrophe") << QStringLiteral("O'Brien") << QStringLiteral("O''Brien");
    QTest::newRow("two quotes") << QStringLiteral("''") << QStringLiteral("''''");
    QTest::newRow("no quotes") << QStringLiteral("广告公司") << QStringLiteral("广告公司");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("inches") << QStringLiteral("门头 6'x3'") << QStringLiteral("门头 6''x3''");
    QTest::newRow("injection stays inside") << QStringLiteral("x' or '1'='1")
                                            << QStringLiteral("x'' or ''1''=''1");
    QTest::newRow("only quotes doubled") << QStringLiteral("50% \"a\" \\") << QStringLiteral("50% \"a\" \\");
}

void TestSqlValues::quoteSql()
{
    QFETCH(QString, text);
    QFETCH(QString, quoted);
    QCOMPARE(QuoteSql(text), quoted);
}

void TestSqlValues::sqlNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("integer value") << 12.0 << QStringLiteral("12");
    QTest::newRow("negative fraction") << -0.5 << QStringLiteral("-0.5");
    QTest::newRow("no grouping") << 1234567.89 << QStringLiteral("1234567.89");
    QTest::newRow("sum keeps its digits") << 0.1 + 0.2 << QStringLiteral("0.30000000000000004");
}

void TestSqlValues::sqlNumber()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // decimal comma must not leak in
    QCOMPARE(SqlNumber(value), text);
    QLocale::setDefault(QLocale::c());
    QCOMPARE(SqlNumber(qint64(-9007199254740993)), QStringLiteral("-9007199254740993"));
}

void TestSqlValues::parseNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");
    QTest::newRow("integer") << QStringLiteral("12") << true << 12.0;
    QTest::newRow("blanks around") << QStringLiteral(" 3.5 ") << true << 3.5;
    QTest::newRow("negative") << QStringLiteral("-0.25") << true << -0.25;
    QTest::newRow("plus sign") << QStringLiteral("+7") << true << 7.0;
    QTest::newRow("exponent") << QStringLiteral("1e3") << true << 1000.0;
    QTest::newRow("leading point") << QStringLiteral(".5") << true << 0.5;
    QTest::newRow("empty") << QString() << false << 0.0;
    QTest::newRow("blank") << QStringLiteral("   ") << false << 0.0;
    QTest::newRow("letters") << QStringLiteral("abc") << false << 0.0;
    QTest::newRow("decimal comma") << QStringLiteral("1,5") << false << 0.0;
    QTest::newRow("group separator") << QStringLiteral("1,234.5") << false << 0.0;
    QTest::newRow("two points") << QStringLiteral("1.2.3") << false << 0.0;
    QTest::newRow("trailing text") << QStringLiteral("12abc") << false << 0.0;
    QTest::newRow("fragment") << QStringLiteral("1;delete from aa_staff") << false << 0.0;
    QTest::newRow("infinity") << QStringLiteral("inf") << false << 0.0;
    QTest::newRow("not a number") << QStringLiteral("nan") << false << 0.0;
    QTest::newRow("hexadecimal") << QStringLiteral("0x10") << false << 0.0;
    QTest::newRow("two signs") << QStringLiteral("+-5") << false << 0.0;
    QTest::newRow("full-width digits") << QStringLiteral("１２") << false << 0.0;
    QTest::newRow("overflow") << QStringLiteral("1e999") << false << 0.0;
}

void TestSqlValues::parseNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);
    const std::optional<double> parsed = ParseNumber(text);
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, value);
}

QTEST_APPLESS_MAIN(TestSqlValues)
#include "tst_sqlvalues.moc"
