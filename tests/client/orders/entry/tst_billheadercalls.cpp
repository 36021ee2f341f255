// The requests of the order and quote header against their exact texts: the lookups'
// conditions (quotes doubled, the salesman following the department, the customer's search
// running on from the name into the phone), the empty line set, and the texts of the bill's
// date and totals (the bill layer's general form of a number).
#include "client/orders/entry/BillHeaderCalls.h"
#include "client/frames/bill/BillMoneyEdits.h"

#include <QJsonDocument>
#include <QTest>

using namespace xh::client;

namespace {

// The compact form has no spaces or line breaks, so requests compares the JSON character by
// character. A value sent as a number instead of a text would fail as well, since it would lose
// its quotes.
QString headerCallsJson(const QJsonArray &a)
{
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

} // namespace

// The tests come in pairs: a slot ending in _data fills a table, and the slot of the same name
// runs once for each row, fetching the columns by name. The functions under test get their input
// as arguments, so no fixture, server or sign-in is set up here.
class TstBillHeaderCalls : public QObject {
    Q_OBJECT

private slots:
    void lookupConditions_data()
    {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("expected");
        QTest::newRow("结算方式 opened, nothing chosen") << HeaderLookupOpenCondition("chargetypeid", 0) << "useflag=0";
        QTest::newRow("结算方式 opened on 转账") << HeaderLookupOpenCondition("chargetypeid", 2) << "useflag=0 and chargetypeid=2";
        QTest::newRow("优先级 opened on its choice") << HeaderLookupOpenCondition("priorityid", 12) << "useflag=0 and priorityid=12";
        QTest::newRow("typed nothing") << HeaderLookupSearchCondition("") << "useflag=0";
        // A quote inside an SQL text has to be doubled, or it would end the text early: a'b
        // becomes a''b, in both like patterns.
        QTest::newRow("typed a quote") << HeaderLookupSearchCondition("a'b")
                                       << "useflag=0 and (name like '%a''b%' or namecode like '%a''b%')";
        QTest::newRow("typed Chinese") << HeaderLookupSearchCondition("加急") << "useflag=0 and (name like '%加急%' or namecode like '%加急%')";

        // The first argument is the salesman already chosen, the second the department. Without a
        // choice the department narrows the list; with one, (2, 1) gives staffid=2 alone, so the
        // chosen man is found whatever his department or salesman mark.
        QTest::newRow("业务员 opened, nothing chosen") << SalesmanOpenCondition(0, 0) << "salesman=1";
        QTest::newRow("业务员 opened with 业务部门 1") << SalesmanOpenCondition(0, 1) << "salesman=1 and departmentid=1";
        QTest::newRow("业务员 opened on his choice") << SalesmanOpenCondition(2, 1) << "staffid=2";
        QTest::newRow("业务员 typed nothing") << SalesmanSearchCondition("", 0) << "salesman=1";
        QTest::newRow("业务员 typed nothing, department") << SalesmanSearchCondition("", 3) << "salesman=1 and departmentid=3";
        // The alternatives stand in brackets because and binds tighter than or: without them
        // salesman=1 would limit only the last pattern.
        QTest::newRow("业务员 typed") << SalesmanSearchCondition("张'", 0)
                                     << "(name like '%张''%' or namecode like '%张''%' or tablecode like '%张''%') and salesman=1";
        QTest::newRow("业务员 typed, department") << SalesmanSearchCondition("z", 1)
                                                << "(name like '%z%' or namecode like '%z%' or tablecode like '%z%') and salesman=1 and departmentid=1";

        QTest::newRow("客户 opened, nothing chosen") << CustomerOpenCondition(0) << "customer=1";
        // Unlike the salesman's, a customer's choice is added to the base condition and does not
        // replace it.
        QTest::newRow("客户 opened on his choice") << CustomerOpenCondition(5) << "customer=1 and companyid=5";
        QTest::newRow("客户 typed nothing") << CustomerSearchCondition("") << "customer=1";
        // The text 王小明139 is in neither the name nor the phone alone. The pattern on name+phone
        // finds it where the name ends in 王小明 and the phone begins with 139.
        QTest::newRow("客户 typed") << CustomerSearchCondition("王小明139")
                                   << "(name like '%王小明139%' or namecode like '%王小明139%' or tablecode like '%王小明139%' or "
                                      "adr like '%王小明139%' or phone like '%王小明139%' or name+phone like '%王小明139%' or "
                                      "namecode+phone like '%王小明139%') and customer=1";
        QTest::newRow("客户 typed a quote") << CustomerSearchCondition("o'k")
                                           << "(name like '%o''k%' or namecode like '%o''k%' or tablecode like '%o''k%' or adr like '%o''k%' or "
                                              "phone like '%o''k%' or name+phone like '%o''k%' or namecode+phone like '%o''k%') and customer=1";
    }
    void lookupConditions()
    {
        QFETCH(QString, got);
        QFETCH(QString, expected);
        QCOMPARE(got, expected);
    }

    void requests_data()
    {
        QTest::addColumn<QJsonArray>("request");
        QTest::addColumn<QString>("expected");
        // The six values are texts, numbers included. The condition asks for the lines of bill 0,
        // which is how a new bill gets its columns without lines.
        QTest::newRow("empty order lines") << EmptyLinesRequest("v_ss_servicedetail", "servicedetailid", "serviceid")
                                           << R"(["0","v_ss_servicedetail","*","servicedetailid asc","1","serviceid=0"])";
        QTest::newRow("empty quote lines") << EmptyLinesRequest("v_ss_quotedetail", "quotedetailid", "quoteid")
                                           << R"(["0","v_ss_quotedetail","*","quotedetailid asc","1","quoteid=0"])";
    }
    void requests()
    {
        QFETCH(QJsonArray, request);
        QFETCH(QString, expected);
        QCOMPARE(headerCallsJson(request), expected);
    }

    // The year comes first; missing seconds are read as 00 and a missing time as midnight. An
    // impossible month or hour makes the whole text unreadable and is not moved to the nearest
    // valid value.
    void billDateTimes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("read"); // "" for no date and time
        QTest::newRow("date and time") << "2017-08-04 10:11:12" << "2017-08-04 10:11:12";
        QTest::newRow("without seconds") << "2017-08-04 10:11" << "2017-08-04 10:11:00";
        QTest::newRow("date alone") << "2017-08-04" << "2017-08-04 00:00:00";
        QTest::newRow("blanks around") << " 2017-08-04 " << "2017-08-04 00:00:00";
        QTest::newRow("no such month and day") << "2017-13-45" << "";
        QTest::newRow("no such time") << "2017-08-04 25:00:00" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("words") << "明天" << "";
        QTest::newRow("other order") << "04-08-2017" << "";
    }
    void billDateTimes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, read);
        const auto at = ReadBillDateTime(typed);
        // A text that cannot be read gives a null QString here, which Qt compares as equal to the
        // empty text in the table.
        QCOMPARE(at ? at->toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString(), read);
    }

    void billDateTimeTexts_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("text");
        QTest::newRow("a time of day") << QDateTime(QDate(2017, 8, 4), QTime(9, 5, 7)) << "2017-08-04 09:05:07";
        QTest::newRow("one second past midnight") << QDateTime(QDate(2017, 8, 4), QTime(0, 0, 1)) << "2017-08-04 00:00:01";
        // The time is left out only at exact midnight, the counterpart of reading a date alone as
        // 00:00:00; one second later it is written in full.
        QTest::newRow("exact midnight: the date alone") << QDateTime(QDate(2017, 8, 4), QTime(0, 0)) << "2017-08-04";
    }
    void billDateTimeTexts()
    {
        QFETCH(QDateTime, at);
        QFETCH(QString, text);
        QCOMPARE(BillDateTimeText(at), text);
    }

    void generalDecimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << 0.0 << "0";
        QTest::newRow("a fraction") << 1234.5 << "1234.5";
        QTest::newRow("no trailing zeros") << 12.10 << "12.1";
        QTest::newRow("negative") << -20.25 << "-20.25";
        // In a double 0.1 + 0.2 is 0.30000000000000004. Fifteen significant digits round that tail
        // away, and the trailing zeros go too, leaving 0.3.
        QTest::newRow("fifteen digits") << 0.1 + 0.2 << "0.3";
        // Twelve digits still fit, so no exponent appears; Qt's default of six digits would give
        // 1.23457e+11.
        QTest::newRow("large whole") << 123456789012.0 << "123456789012";
    }
    void generalDecimals()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(BillMoney::generalText(value), text);
    }
};

// Only a QCoreApplication is created, so the tests run without a display, but no widget may be
// constructed in them.
QTEST_GUILESS_MAIN(TstBillHeaderCalls)
#include "tst_billheadercalls.moc"
