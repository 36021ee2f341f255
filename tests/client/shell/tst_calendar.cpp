// The status bar's calendar texts: weekday names and the lunar date from the generated table.
#include "client/shell/CalendarTexts.h"

#include <QTest>

using namespace xh::client;

// Checks functions that turn a date or a day count into text, without a window or a server. The
// lunar text is tested twice, by count from the table's first day and by calendar date through
// LunarDayCount, and several rows meet: count 473 and 2001-05-23 must give the same text.
class TstCalendar : public QObject {
    Q_OBJECT

private slots:
    void weekday_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        // Sunday is the odd one out, since its name ends in 天 rather than a number.
        QTest::newRow("sunday") << QDate(2017, 8, 6) << QStringLiteral("星期天");
        QTest::newRow("monday") << QDate(2017, 8, 7) << QStringLiteral("星期一");
        QTest::newRow("wednesday") << QDate(2026, 12, 16) << QStringLiteral("星期三");
        QTest::newRow("saturday") << QDate(2026, 12, 12) << QStringLiteral("星期六");
    }
    void weekday()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(WeekdayText(date), text);
    }

    void lunarByCount_data()
    {
        // Signed, so that a row can hold -1; the test casts it to unsigned for the call.
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("first day") << qint64(0) << QStringLiteral("庚辰(龙)年正月初一");
        QTest::newRow("first day of a leap month") << qint64(473) << QStringLiteral("辛巳(蛇)年闰四月初一");
        QTest::newRow("after leap sixth month") << qint64(6390) << QStringLiteral("丁酉(鸡)年闰六月十三");
        QTest::newRow("thirtieth, end of 2019") << qint64(7293) << QStringLiteral("己亥(猪)年腊月三十");
        // The day after count 7293, so these two rows cross a lunar new year.
        QTest::newRow("beyond the old table end") << qint64(7294) << QStringLiteral("庚子(鼠)年正月初一");
        // As an unsigned 32-bit number -1 becomes 4294967295, far past the table's end, and must
        // give an empty text.
        QTest::newRow("negative count") << qint64(-1) << QString();
    }
    void lunarByCount()
    {
        QFETCH(qint64, n);
        QFETCH(QString, text);
        QCOMPARE(LunarDateText(unsigned(n)), text);
    }

    // Dates checked against the lunar calendar program (lunar Y M D).
    void lunarByDate_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("2001-05-23") << QDate(2001, 5, 23) << QStringLiteral("辛巳(蛇)年闰四月初一");
        QTest::newRow("2017-08-04") << QDate(2017, 8, 4) << QStringLiteral("丁酉(鸡)年闰六月十三");
        QTest::newRow("2020-01-24") << QDate(2020, 1, 24) << QStringLiteral("己亥(猪)年腊月三十");
        QTest::newRow("2020-01-25") << QDate(2020, 1, 25) << QStringLiteral("庚子(鼠)年正月初一");
        QTest::newRow("2020 leap fourth") << QDate(2020, 5, 23) << QStringLiteral("庚子(鼠)年闰四月初一");
        QTest::newRow("2026-12-13") << QDate(2026, 12, 13) << QStringLiteral("丙午(马)年冬月初五");
        QTest::newRow("2033 leap eleventh") << QDate(2033, 12, 22) << QStringLiteral("癸丑(牛)年闰冬月初一");
        QTest::newRow("2100-02-08 last day") << QDate(2100, 2, 8) << QStringLiteral("己未(羊)年腊月三十");
        // Counts run from 0 to one less than the table's length. This date's count equals the
        // length, so it is the first without a text.
        QTest::newRow("2100-02-09 outside") << QDate(2100, 2, 9) << QString();
        // One day before count 0, which is 2000-02-05.
        QTest::newRow("before the table") << QDate(2000, 2, 4) << QString();
    }
    void lunarByDate()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(LunarDateText(LunarDayCount(date)), text);
    }

    // The first twenty years are the long-standing table; the generated one must agree.
    void tableLength() { QCOMPARE(LunarTableStart().addDays(LunarTableDays()), QDate(2100, 2, 9)); }
};

// No application object is created, as the tests only compare dates and strings.
QTEST_APPLESS_MAIN(TstCalendar)
#include "tst_calendar.moc"
