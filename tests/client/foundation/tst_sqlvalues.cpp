// The literal values of the fragments, and the WHERE and SET texts composed from them.
#include "client/foundation/helpers/ConditionBuilder.h"
#include "common/money.h"
#include "client/foundation/helpers/SetList.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/foundation/helpers/StoredText.h"

#include <QTest>

using namespace xh::client;

// Checks the helpers that write values and conditions as SQL text and the ones that read stored
// text back as numbers. A slot ending in _data fills a table, and Qt Test runs the slot of the
// same name once per row, fetching the columns by name. The slots without a table chain calls on
// one builder and compare the text it composed. SQL is compared as exact text, so a change in
// spacing, quoting or number format shows up here. No database is opened, and the main at the end
// creates no application object.
class TestSqlValues : public QObject {
    Q_OBJECT

private slots:
    void quoteSql_data();
    void quoteSql();
    void sqlNumber_data();
    void sqlNumber();
    void storedNumber_data();
    void storedNumber();
    void storedWholes_data();
    void storedWholes();
    void conditionPieces_data();
    void conditionPieces();
    void conditionBuilder();
    void setList();
};

// The quoted column holds only what goes between the apostrophes of a literal. The enclosing pair
// appears in the composed pieces, as in tablecode='K''1' further down.
void TestSqlValues::quoteSql_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("one apostrophe") << QStringLiteral("O'Brien") << QStringLiteral("O''Brien");
    // Each apostrophe is doubled on its own, so two become four; a text that already looks doubled
    // is not taken for an escaped one.
    QTest::newRow("two quotes") << QStringLiteral("''") << QStringLiteral("''''");
    QTest::newRow("no quotes") << QStringLiteral("广告公司") << QStringLiteral("广告公司");
    // QCOMPARE treats a null QString and an empty one as equal, so this row settles that no
    // characters come out, not whether the result is null.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("inches") << QStringLiteral("门头 6'x3'") << QStringLiteral("门头 6''x3''");
    QTest::newRow("injection stays inside") << QStringLiteral("x' or '1'='1")
                                            << QStringLiteral("x'' or ''1''=''1");
    // Percent, double quote and backslash come through unchanged, since only the apostrophe ends a
    // literal. The C++ source writes the last two escaped; each is one character in the text.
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
    // This sum is not the double nearest to 0.3, and it takes seventeen significant digits to read
    // the same double back. A shorter text would name another value.
    QTest::newRow("sum keeps its digits") << 0.1 + 0.2 << QStringLiteral("0.30000000000000004");
}

void TestSqlValues::sqlNumber()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // decimal comma must not leak in
    QCOMPARE(SqlNumber(value), text);
    // The default locale belongs to the whole process, so it is put back for the later rows and
    // slots.
    QLocale::setDefault(QLocale::c());
    // The figure is -(2^53 + 1), which no double can hold. A whole number sent through a double
    // would come out ending in 992.
    QCOMPARE(SqlNumber(qint64(-9007199254740993)), QStringLiteral("-9007199254740993"));
}

// In the rows that are not valid, the 0.0 only fills the column; the slot compares the value of
// valid rows alone.
void TestSqlValues::storedNumber_data()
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
    // The text begins with a good number, but the whole of it has to be one, so reading up to the
    // first foreign character is not enough.
    QTest::newRow("fragment") << QStringLiteral("1;delete from aa_staff") << false << 0.0;
    QTest::newRow("infinity") << QStringLiteral("inf") << false << 0.0;
    QTest::newRow("not a number") << QStringLiteral("nan") << false << 0.0;
    QTest::newRow("hexadecimal") << QStringLiteral("0x10") << false << 0.0;
    QTest::newRow("two signs") << QStringLiteral("+-5") << false << 0.0;
    // These characters count as digits in Unicode, so a check with QChar::isDigit would let them
    // in; only ASCII digits are taken.
    QTest::newRow("full-width digits") << QStringLiteral("１２") << false << 0.0;
    // The text is well formed but beyond the range of a double, about 1.8e308. It gives no value
    // rather than infinity.
    QTest::newRow("overflow") << QStringLiteral("1e999") << false << 0.0;
}

void TestSqlValues::storedNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);
    const std::optional<double> parsed = StoredNumber(text);
    QCOMPARE(parsed.has_value(), valid);
    // The check above leaves the slot on a mismatch, so the optional is known to hold a value when
    // it is dereferenced.
    if (valid)
        QCOMPARE(*parsed, value);
}

void TestSqlValues::storedWholes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("value");
    QTest::newRow("digits") << QStringLiteral("42") << true << qint64(42);
    QTest::newRow("blanks and a sign") << QStringLiteral(" -7 ") << true << qint64(-7);
    QTest::newRow("a plus") << QStringLiteral("+3") << true << qint64(3);
    // This is 2^63 - 1, the top of qint64. The next row is one more and must be refused, neither
    // wrapped to a negative number nor cut back to this one.
    QTest::newRow("the largest") << QStringLiteral("9223372036854775807") << true << qint64(9223372036854775807LL);
    QTest::newRow("beyond it") << QStringLiteral("9223372036854775808") << false << qint64(0);
    // A decimal point is refused even where the value is whole, although StoredNumber takes
    // points.
    QTest::newRow("a point") << QStringLiteral("2.0") << false << qint64(0);
    QTest::newRow("two signs") << QStringLiteral("+-3") << false << qint64(0);
    QTest::newRow("empty") << QString() << false << qint64(0);
    QTest::newRow("grouped") << QStringLiteral("1,000") << false << qint64(0);
}

void TestSqlValues::storedWholes()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, value);
    const std::optional<qint64> read = StoredWhole(text);
    QCOMPARE(read.has_value(), valid);
    if (valid)
        QCOMPARE(*read, value);
}

// The pieces are composed while the table is filled, and the slot only compares two strings.
// Another helper therefore needs a row here, not a slot.
void TestSqlValues::conditionPieces_data()
{
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QString>("text");
    const QDate d1(2017, 8, 1), d2(2017, 8, 31);
    // Only the apostrophe is changed. The _ and % typed by the user stay LIKE wildcards inside the
    // added pair of %, hence the %% at the end.
    QTest::newRow("like quotes the text, keeps % and _") << Like(QStringLiteral("a.name"), QStringLiteral("O'Neil_5%"))
                                                      << QStringLiteral("a.name like '%O''Neil_5%%'");
    // The parentheses keep the or together. Joined bare to another condition by and, the and would
    // bind first and the second column would escape that condition.
    QTest::newRow("any of several columns") << AnyLike({QStringLiteral("name"), QStringLiteral("namecode")}, QStringLiteral("x'"))
                                            << QStringLiteral("(name like '%x''%' or namecode like '%x''%')");
    QTest::newRow("one column, still grouped") << AnyLike({QStringLiteral("a.by_area")}, QStringLiteral("区"))
                                               << QStringLiteral("(a.by_area like '%区%')");
    // There is no % in front, so 1.2. finds 1.2. and 1.2.7. but not 11.2.; the closing point keeps
    // 1.20. out.
    QTest::newRow("a subtree by its levelcode") << StartsWith(QStringLiteral("a.levelcode"), QStringLiteral("1.2."))
                                                << QStringLiteral("a.levelcode like '1.2.%'");
    QTest::newRow("an id") << Equals(QStringLiteral("companyid"), 12) << QStringLiteral("companyid=12");
    QTest::newRow("a text") << EqualsText(QStringLiteral("tablecode"), QStringLiteral("K'1")) << QStringLiteral("tablecode='K''1'");
    QTest::newRow("a range of figures in the C locale") << Between(QStringLiteral("a.ar"), xh::Money::whole(100), *xh::Money::parse(u"2500.5"))
                                                       << QStringLiteral("a.ar>=100 and a.ar<=2500.5");
    // A default Money is written as 0, and both ends of the range belong to it.
    QTest::newRow("a negative range") << Between(QStringLiteral("a.balance"), *xh::Money::parse(u"-0.25"), xh::Money())
                                      << QStringLiteral("a.balance>=-0.25 and a.balance<=0");
    // Written as the decimal it is, never through a double's shortest form.
    QTest::newRow("figures of fifteen digits") << Between(QStringLiteral("a.ar"), *xh::Money::parse(u"99999999999.9999"),
                                                          *xh::Money::parse(u"0.0001"))
                                               << QStringLiteral("a.ar>=99999999999.9999 and a.ar<=0.0001");
    // Both sides are texts of year, month and day with leading zeros, so comparing them as text
    // orders them by day. The time of day is gone from the left side, so the whole last day is
    // included.
    QTest::newRow("a range of days") << DaysBetween(QStringLiteral("a.updatetime"), d1, d2)
                                     << QStringLiteral("convert(nvarchar,a.updatetime,23)>='2017-08-01' and convert(nvarchar,a.updatetime,23)<='2017-08-31'");
    QTest::newRow("up to a day") << DaysUpTo(QStringLiteral("aa.billdate"), d2) << QStringLiteral("convert(nvarchar,aa.billdate,23)<='2017-08-31'");
    QTest::newRow("a day's text") << DayText(QStringLiteral("a.warndate")) << QStringLiteral("convert(nvarchar,a.warndate,23)");
    QTest::newRow("null") << IsNull(QStringLiteral("customertypeid")) << QStringLiteral("customertypeid is null");
    // An empty search adds no like '%%', which would drop the rows whose name is null.
    QTest::newRow("search with an empty text is the base") << SearchCondition(QStringLiteral("useflag=0"), QString())
                                                            << QStringLiteral("useflag=0");
    // Without a list of columns the search goes over name and namecode; the next row passes its
    // own list.
    QTest::newRow("search") << SearchCondition(QStringLiteral("useflag=0"), QStringLiteral("张'"))
                            << QStringLiteral("useflag=0 and (name like '%张''%' or namecode like '%张''%')");
    QTest::newRow("search without a base") << SearchCondition(QString(), QStringLiteral("a"), {QStringLiteral("code")})
                                           << QStringLiteral("(code like '%a%')");
}

void TestSqlValues::conditionPieces()
{
    QFETCH(QString, piece);
    QFETCH(QString, text);
    QCOMPARE(piece, text);
}

void TestSqlValues::conditionBuilder()
{
    ConditionBuilder c(QStringLiteral("1=1"));
    c.andGrouped(Like(QStringLiteral("a.tablecode"), QStringLiteral("KH")))
        .andGrouped(QString()) // nothing chosen: left out
        .andClause(Equals(QStringLiteral("a.salesmanid"), 5));
    QCOMPARE(c.text(), QStringLiteral("1=1 and (a.tablecode like '%KH%') and a.salesmanid=5"));
    // Started without a text, the builder puts no and before its first clause.
    ConditionBuilder empty;
    QVERIFY(empty.isEmpty());
    empty.andClause(StartsWith(QStringLiteral("levelcode"), QStringLiteral("1.")));
    QCOMPARE(empty.text(), QStringLiteral("levelcode like '1.%'"));
}

void TestSqlValues::setList()
{
    SetList set;
    // An id of 0 is written as null, while 7 stays as it is. The flags become 1 and 0, and the
    // assignments follow the order of the calls.
    set.idOrNull(QStringLiteral("customertypeid"), 0)
        .idOrNull(QStringLiteral("salesmanid"), 7)
        .text(QStringLiteral("name"), QStringLiteral("O'Neil"))
        .number(QStringLiteral("disc"), 0.85)
        .flag(QStringLiteral("useflag"), true)
        .flag(QStringLiteral("provider"), false)
        .dateTime(QStringLiteral("updatetime"), QDateTime(QDate(2017, 8, 4), QTime(9, 5, 1)));
    QCOMPARE(set.text(), QStringLiteral("customertypeid=null,salesmanid=7,name='O''Neil',disc=0.85,useflag=1,provider=0,"
                                        "updatetime='2017-08-04 09:05:01'"));
    // One for each call, the one that wrote null included.
    QCOMPARE(set.count(), 7);
    SetList more;
    more.number(QStringLiteral("updateopid"), 3);
    // Appending to an empty list must not leave a comma in front.
    QCOMPARE(SetList().append(more).text(), QStringLiteral("updateopid=3"));
    QVERIFY(SetList().isEmpty());
}

QTEST_APPLESS_MAIN(TestSqlValues)
#include "tst_sqlvalues.moc"
