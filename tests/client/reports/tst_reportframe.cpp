// The report frame: its pure rules (the month texts, the years, the column totals, the
// drill-down conditions), sorting by header clicks on a shown window, a report read from a real
// server (the navigation counts of report 100/0), a failed report told without rows or a total
// row, and the periods of the daily and monthly windows as they reach the server.
#include "dictionaryfixture.h"
#include "modal.h"
#include "recordingopener.h"

#include "platform/localdb/ConfigIni.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/frames/conditions/ConditionControls.h"
#include "client/frames/lists/ListSort.h"
#include "client/frames/report/ReportFrame.h"
#include "client/frames/report/ReportRowsModel.h"
#include "client/frames/report/ReportRules.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/reports/BusinessReports.h"
#include "client/reports/MoneyReports.h"
#include "client/reports/SalaryReport.h"
#include "client/reports/StockReports.h"
#include "client/reports/SupplyReports.h"
#include "testday.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonArray>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>

using namespace xh::client;

namespace {

// Each tuple is field, caption, alignment; the width is a fixed 80 because the rules under test do
// not look at it. Alignment 1 means right-aligned, and that is what makes ReportRowsOf sum a
// column; with 0 the total row shows "-" there.
ListColumnSlots slotsOf(const QList<std::tuple<QString, QString, int>> &columns)
{
    ListColumnSlots s;
    for (const auto &[field, caption, alignment] : columns)
        s.append({field, caption, 80, alignment});
    return s;
}

// Every column is declared Float whatever its values are, and the rows are kept as given. A test
// with names or other text in a column has to set that column's type to Text itself, as
// columnTotals does.
xh::DataSet dataOf(const QStringList &names, const QList<QVariantList> &rows)
{
    xh::DataSet d;
    for (const QString &n : names)
        d.columns.append({n, xh::ColumnType::Float});
    d.rows = rows;
    return d;
}

// The rows of a window as shown, each row's cells joined by "|".
QStringList shown(const ReportFrame &f)
{
    // Rows are read through the frame, so they come in the order on screen and include the total
    // row as the last entry when there is one.
    QStringList out;
    for (int r = 0; r < f.rowCount(); ++r)
        out << f.rowTexts(r).join(QLatin1Char('|'));
    return out;
}

// A report of the navigation counts (100/0) in the operator's layout of the grid 测试报表.
ReportDescriptor countsReport(int family = 100)
{
    // The key field sscnt2 is not a column of the layouts used with this report, so a row's key
    // has to come from the data and not from the shown cells. Passing another family, such as 99,
    // gives a report the server refuses.
    ReportDescriptor d;
    d.caption = QStringLiteral("测试报表");
    d.objectName = QStringLiteral("Form_Test_Report");
    d.family = family;
    d.code = 0;
    d.gridName = QStringLiteral("测试报表");
    d.keyFields = {QStringLiteral("sscnt2")};
    d.drillDown = true; // no panel: the request is the state as it stands
    return d;
}

} // namespace

// QTest::addColumn and QFETCH carry the descriptors in a QVariant, which needs the type
// registered. The macro specialises a Qt template, so it must stand at global scope, outside the
// anonymous namespace, and before the first use below.
Q_DECLARE_METATYPE(ReportDescriptor)

class TstReportFrame : public QObject {
    Q_OBJECT

    std::unique_ptr<xh::test::DictionaryFixture> f;
    // The observer appends for as long as the fixture lives, so a test clears the list just before
    // the step whose requests it counts.
    QList<QJsonArray> reports; // the RE_AllReport requests sent

    // The operator's layout of the grid; the test's grid ships no rows, so it offers the columns
    // its layouts use (a list takes a saved column only when its grid offers it).
    void useLayout(const QString &grid, const QList<std::tuple<QString, QString, int>> &columns)
    {
        // The old rows go first, because the data rows of one test use the same grid name with
        // different columns and would otherwise pile up on each other's layout.
        f->db().exec(QStringLiteral("delete from aa_stafflvcfg where gridname=?1"), {grid});
        int no = 0;
        for (const auto &[field, caption, alignment] : columns) {
            // The placeholders are numbered, so ?4 fills both the default and the shown caption
            // from one bound value. Column numbers count from 0 in list order, and the layout
            // belongs to the demo administrator.
            f->db().exec(QStringLiteral("insert into aa_stafflvcfg (staffid, gridname, colno, defaultcaption, colcaption, colwidth, "
                                        "colname, alignment) values (?1, ?2, ?3, ?4, ?4, 90, ?5, ?6)"),
                         {f->srv.demo().adminStaffId, grid, no++, caption, field, alignment});
            f->offerColumn(grid, field, caption, alignment);
        }
    }

private slots:
    // The observer sees every call on the connection by method name; only RE_AllReport is kept,
    // and of it only the first parameter, the array ReportRequest builds. Requests made directly
    // through the proxy are recorded just like those a window sends.
    void initTestCase()
    {
        f = std::make_unique<xh::test::DictionaryFixture>();
        f->dm.ShareConn().setCallObserver([this](const QString &method, const QJsonArray &params) {
            if (method == QLatin1String("RE_AllReport"))
                reports << params.at(0).toArray();
        });
    }
    // The observer holds a pointer to this object, so it is taken off before the fixture and its
    // connection are destroyed.
    void cleanupTestCase()
    {
        f->dm.ShareConn().setCallObserver({});
        f.reset();
    }

    // --- Pure rules ---------------------------------------------------------------------

    void monthPeriods_data()
    {
        QTest::addColumn<QList<int>>("period"); // from year, from month, to year, to month
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to"); // empty: refused
        // Months are written without a leading zero and the end is the month after the last one
        // reported: August 2016 to August 2017 gives "20168" and "20179". A December end must
        // therefore roll over, 2017-12 giving "20181" and not "201713".
        QTest::newRow("2016-8 to 2017-8") << QList<int>{2016, 8, 2017, 8} << "20168" << "20179";
        QTest::newRow("to November: the month after is 12") << QList<int>{2017, 1, 2017, 11} << "20171" << "201712";
        QTest::newRow("to December: the month after is January") << QList<int>{2017, 8, 2017, 12} << "20178" << "20181";
        QTest::newRow("May to June") << QList<int>{2020, 5, 2020, 6} << "20205" << "20207";
        QTest::newRow("November to December") << QList<int>{2020, 11, 2020, 12} << "202011" << "20211";
        QTest::newRow("October to November") << QList<int>{2020, 10, 2020, 11} << "202010" << "202012";
        QTest::newRow("a single month is reported") << QList<int>{2017, 8, 2017, 8} << "20178" << "20179";
        QTest::newRow("a single December") << QList<int>{2017, 12, 2017, 12} << "201712" << "20181";
        QTest::newRow("end before start: refused") << QList<int>{2017, 9, 2017, 8} << "" << "";
        // Here the start month 1 is smaller than the end month 12, so a check that compared months
        // alone would let the period through; the years have to be compared first.
        QTest::newRow("a year back: refused") << QList<int>{2018, 1, 2017, 12} << "" << "";
    }
    void monthPeriods()
    {
        QFETCH(QList<int>, period);
        QFETCH(QString, from);
        QFETCH(QString, to);
        const auto got = MonthPeriod(period[0], period[1], period[2], period[3]);
        // An empty "to" in the table stands for a refusal, which MonthPeriod gives as an empty
        // optional. The texts are compared only when there is a period.
        QCOMPARE(got.has_value(), !to.isEmpty());
        if (got) {
            QCOMPARE(got->first, from);
            QCOMPARE(got->second, to);
        }
    }

    void monthKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("condition"); // by bill date, with " and x=1" after it; empty: none
        // The key is a four-digit year followed by the month. The condition is half-open, from the
        // first day of the month up to but not including the first day of the next, so no month
        // length is needed and December ends at 2018-01-01.
        QTest::newRow("December") << "201712"
                                  << " and convert(nvarchar,a.billdate,23)>='2017-12-01' and convert(nvarchar,a.billdate,23)<'2018-01-01' and x=1";
        QTest::newRow("September, five characters")
            << "20179" << " and convert(nvarchar,a.billdate,23)>='2017-09-01' and convert(nvarchar,a.billdate,23)<'2017-10-01' and x=1";
        QTest::newRow("the total row's empty key") << "" << "";
        // A key that names no month gives no condition at all, rather than one without dates,
        // which would drill into the bills of every month.
        QTest::newRow("no month 13") << "201713" << "";
        QTest::newRow("a year alone") << "2017" << "";
    }
    void monthKeys()
    {
        QFETCH(QString, key);
        QFETCH(QString, condition);
        // value_or turns a refused key into the empty text of the table. The two cannot be
        // confused, since a condition that was built ends with the " and x=1" passed in and so is
        // never empty here.
        QCOMPARE(MonthDrillCondition(key, 0, QStringLiteral(" and x=1")).value_or(QString()), condition);
    }

    void drillConditions()
    {
        // The second argument is the time point: 1 tests a.empdate where 0 tests a.billdate, as in
        // the month keys above. The window's own where text is appended unchanged, so the
        // drill-down keeps the conditions of the report it came from.
        QCOMPARE(DayDrillCondition(QStringLiteral("2017-08-15"), 1, QStringLiteral(" and a.departmentid=2")),
                 QStringLiteral(" and convert(nvarchar,a.empdate,23)='2017-08-15' and a.departmentid=2"));
        QCOMPARE(*MonthDrillCondition(QStringLiteral("20179"), 1, QString()),
                 QStringLiteral(" and convert(nvarchar,a.empdate,23)>='2017-09-01' and convert(nvarchar,a.empdate,23)<'2017-10-01'"));
        // An empty key is the group of rows that have no such id, so it becomes "is null";
        // comparing with an empty value would find none of them.
        QCOMPARE(GroupDrillCondition(QStringLiteral("a.chargetypeid"), QString(), QStringLiteral(" and w")),
                 QStringLiteral(" and a.chargetypeid is null and w"));
        QCOMPARE(GroupDrillCondition(QStringLiteral("a.chargeaccountid"), QStringLiteral("5"), QString()),
                 QStringLiteral(" and a.chargeaccountid=5"));
        // A key that is no id never reaches the condition as text.
        QCOMPARE(GroupDrillCondition(QStringLiteral("a.chargetypeid"), QStringLiteral("1 or 1=1"), QString()), QStringLiteral(" and 1=0"));
        // Seven values go in and eight texts come out: family, code, from, to, the two where texts
        // and the time point, then a closing "0" that ReportRequest adds itself. Numbers are sent
        // as text, so a comparison with JSON numbers would fail.
        QCOMPARE(ReportRequest({3, 11, QString(), QString(), QStringLiteral(" and a.x=1"), QStringLiteral(" and aa.x=1"), 1}),
                 (QJsonArray{"3", "11", "", "", " and a.x=1", " and aa.x=1", "1", "0"}));
    }

    void reportYears_data()
    {
        QTest::addColumn<int>("first"); // 0: no data
        QTest::addColumn<QList<int>>("years");
        // The list runs from the first year of the data to the year after the current one, but
        // starts no later than last year: for 2026, data since 2019 gives 2019 to 2027, while data
        // of 2026 alone still gives 2025 to 2027.
        QTest::newRow("data since 2019") << 2019 << QList<int>{2019, 2020, 2021, 2022, 2023, 2024, 2025, 2026, 2027};
        QTest::newRow("no data") << 0 << QList<int>{2025, 2026, 2027};
        QTest::newRow("data of this year only") << 2026 << QList<int>{2025, 2026, 2027};
        // Taken at its word, 17 would make a list of some two thousand years; it is treated as if
        // there were no data.
        QTest::newRow("a date that is no year") << 17 << QList<int>{2025, 2026, 2027};
    }
    void reportYears()
    {
        QFETCH(int, first);
        QFETCH(QList<int>, years);
        // The current year is passed in as 2026, so the expected lists hold whatever day the test
        // runs. A first year of 0 in the table is handed over as an empty optional.
        QCOMPARE(ReportYears(first ? std::optional<int>(first) : std::nullopt, 2026), years);
    }

    void columnTotals_data()
    {
        QTest::addColumn<QList<QVariantList>>("rows"); // 名称 (left) | 金额 (right)
        QTest::addColumn<bool>("withTotal");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("fault");
        // Added as doubles, 0.1 and 0.2 print as 0.30000000000000004 at full precision, so this
        // row fails if the column is summed in plain floating point and shown as it stands.
        QTest::newRow("0.1 + 0.2 is 0.3") << QList<QVariantList>{{"a", 0.1, 1}, {"b", 0.2, 2}} << true
                                          << QStringList{"a|0.1", "b|0.2", "-|0.3"} << "";
        QTest::newRow("1.5 + 2") << QList<QVariantList>{{"a", 1.5, 1}, {"b", 2, 2}} << true << QStringList{"a|1.5", "b|2", "-|3.5"} << "";
        QTest::newRow("a null adds nothing and shows empty") << QList<QVariantList>{{"a", QVariant(), 1}, {"b", 7, 2}} << true
                                                              << QStringList{"a|", "b|7", "-|7"} << "";
        QTest::newRow("15 significant digits") << QList<QVariantList>{{"a", 123456789012.345, 1}, {"b", 0.001, 2}} << true
                                               << QStringList{"a|123456789012.345", "b|0.001", "-|123456789012.346"} << "";
        QTest::newRow("no rows, no total row") << QList<QVariantList>{} << true << QStringList{} << "";
        QTest::newRow("the ledger sums nothing") << QList<QVariantList>{{"a", 1, 1}, {"b", 2, 2}} << false << QStringList{"a|1", "b|2"} << "";
        // One bad cell refuses the whole report: no rows come back, not even the good first one,
        // and the fault text quotes the value. A total that quietly left the cell out would look
        // right and be wrong.
        QTest::newRow("a summed cell that is no number") << QList<QVariantList>{{"a", 1, 1}, {"b", "abc", 2}} << true << QStringList{}
                                                         << "金额不是数字：abc";
    }
    void columnTotals()
    {
        QFETCH(QList<QVariantList>, rows);
        QFETCH(bool, withTotal);
        QFETCH(QStringList, shown);
        QFETCH(QString, fault);
        xh::DataSet data = dataOf({"name", "amt", "by_id"}, rows);
        data.columns[0].type = xh::ColumnType::Text;
        data.columns[1].type = xh::ColumnType::Text; // as a text column: the values as given
        QString why;
        // by_id is a key field but no column, so it is read from the data and never shown. "-9999"
        // is the key given to the total row, and the check below demands that the total flag and
        // that key always go together.
        const auto got = ReportRowsOf(data, slotsOf({{"name", "名称", 0}, {"amt", "金额", 1}}), {"by_id"}, withTotal, "-9999", &why);
        QCOMPARE(why, fault);
        QCOMPARE(got.has_value(), fault.isEmpty());
        if (!got)
            return;
        QStringList texts;
        for (const ReportRow &r : *got) {
            texts << r.cells.join(QLatin1Char('|'));
            QCOMPARE(r.total, r.keys == QStringList{"-9999"});
        }
        QCOMPARE(texts, shown);
    }

    // A report's total kept as a number gives, row after row, the text the running text total
    // gives: cents, thousandths, negatives, amounts of 13 digits whose sums pass 15 significant
    // digits, texts, blanks and nulls.
    void columnTotalsKeptAsNumbersAreTheTexts()
    {
        // The text total starts at "0", the same value a fresh ColumnTotal must show before
        // anything has been added.
        QString text = QStringLiteral("0");
        ColumnTotal total;
        // The seven kinds of value take turns, so large, small, negative and blank ones mix in one
        // total. About 714 of the 5000 are near 1234567890123, which brings the sum to some 880
        // trillion: 15 digits before the point and three after, more than a double can hold.
        for (int k = 0; k < 5000; ++k) {
            QVariant v;
            switch (k % 7) {
            case 0: v = (k * 37 % 1000) / 100.0; break;
            case 1: v = -(k * 13 % 997) / 1000.0; break;
            case 2: v = 1234567890123.0 + (k % 9) / 100.0; break;
            case 3: v = QString::number(k % 50) + QStringLiteral(".5"); break;
            case 4: v = QStringLiteral(" "); break;
            case 5: v = QVariant(); break;
            default: v = 0.1 * (k % 3); break;
            }
            text = *AddToColumnTotal(text, v);
            QVERIFY(total.add(v));
            // The texts are compared after every step and not only at the end, so the first value
            // at which the two ways of adding part is the one reported.
            QCOMPARE(total.text(), text);
        }
        // A value that is no number is refused and must leave the total untouched, so the text is
        // compared once more after the failed add.
        QVERIFY(!total.add(QStringLiteral("abc")));
        QCOMPARE(total.text(), text);
    }

    // Costs and amounts show with the account's amount decimals (金额保留小数位数), their total
    // too; quantities, sizes and prices show what was read; 自动 (-1) shows amounts as read, a
    // setting beyond 0 to 4 two places.
    void amountsShowTheAccountsDecimals_data()
    {
        // The two rows are a and b of the data below. In the total row 44.8995 + 0.005 gives
        // 44.9045 and 1234.5 - 0.125 gives 1234.375; the price shows "-" because it is passed as a
        // right-aligned column that must not be summed.
        QTest::addColumn<int>("amtPoint");
        QTest::addColumn<QStringList>("shown"); // name|qty|price|amt|balance, then the total row
        // Money as stored, with at least the account's decimals: never rounded to fewer places
        // than it is stored with (44.8995 stays 44.8995), padded to them (1234.5 is 1234.50).
        QTest::newRow("2 places: 44.8995 as stored, 1234.5 as 1234.50, the total summed whole")
            << 2 << QStringList{"a|1.5|3.3333|44.8995|1234.50", "b|2|0.0125|0.005|-0.125", "-|3.5|-|44.9045|1234.375"};
        QTest::newRow("whole yuan") << 0 << QStringList{"a|1.5|3.3333|44.8995|1234.5", "b|2|0.0125|0.005|-0.125", "-|3.5|-|44.9045|1234.375"};
        // Four places tell money from the rest: 0.005 becomes 0.0050 and 1234.5 becomes 1234.5000,
        // while the quantity stays 1.5 and its total 3.5.
        QTest::newRow("4 places") << 4 << QStringList{"a|1.5|3.3333|44.8995|1234.5000", "b|2|0.0125|0.0050|-0.1250", "-|3.5|-|44.9045|1234.3750"};
        QTest::newRow("自动: as read") << -1 << QStringList{"a|1.5|3.3333|44.8995|1234.5", "b|2|0.0125|0.005|-0.125", "-|3.5|-|44.9045|1234.375"};
        QTest::newRow("a setting of 7 shows two") << 7 << QStringList{"a|1.5|3.3333|44.8995|1234.50", "b|2|0.0125|0.005|-0.125", "-|3.5|-|44.9045|1234.375"};
    }
    void amountsShowTheAccountsDecimals()
    {
        QFETCH(int, amtPoint);
        QFETCH(QStringList, shown);
        // The sign-in state is shared by every test of the program. The guard puts the setting
        // back even when a failing QCOMPARE or QVERIFY2 returns early, so one failure does not
        // change the decimals of later tests.
        const int before = signIn().AmtPoint;
        const auto restore = qScopeGuard([before] { signIn().AmtPoint = before; });
        signIn().AmtPoint = amtPoint;
        xh::DataSet data = dataOf({"name", "qty", "price", "amt", "by_balance", "by_id"},
                                  {{"a", 1.5, 3.3333, 44.8995, 1234.5, 1}, {"b", 2, 0.0125, 0.005, -0.125, 2}});
        data.columns[0].type = xh::ColumnType::Text;
        const ListColumnSlots columns =
            slotsOf({{"name", "名称", 0}, {"qty", "数量", 1}, {"price", "单价", 1}, {"amt", "金额", 1}, {"by_balance", "余额", 1}});
        QString why;
        // No amount fields are named to ReportColumnPlaces here, so amt and by_balance have to be
        // recognised as money from the columns alone, and quantity and price as not money.
        const auto got = ReportRowsOf(data, columns, {"by_id"}, true, "", &why, {"price"}, ReportColumnPlaces(columns, {}));
        QVERIFY2(got, qPrintable(why));
        QStringList texts;
        for (const ReportRow &r : *got)
            texts << r.cells.join(QLatin1Char('|'));
        QCOMPARE(texts, shown);
    }

    // Every report window's money, in the shipped layout of its grid, is shown with the amount
    // decimals, and nothing else is: the money by its column's caption, report by report.
    void everyReportsMoneyTakesTheAmountDecimals_data()
    {
        QTest::addColumn<ReportDescriptor>("report");
        QTest::addColumn<QStringList>("money"); // the captions of the money columns
        // The lists must follow the column order of the grid, since the captions are collected
        // from left to right and compared as a list. Lists used by several reports are shared; a
        // report that differs by one column, such as 业务明细 without 应收余额, spells out its own.
        const QStringList cash{"收-应收", "收-优惠", "收-实收", "支-应付", "支-优惠", "支-实付", "净收入"};
        const QStringList business{"项目金额", "送货费用", "安装费用", "优惠金额", "实际金额", "已收金额", "应收余额"};
        const QStringList turnover{"营业额", "已收金额", "应收余额"};
        const QStringList orderLines{"订货金额", "到货金额", "未到金额"};
        QTest::newRow("收支日报表") << DailyCashReport() << cash;
        QTest::newRow("收支月报表") << MonthlyCashReport() << cash;
        QTest::newRow("收支分布表") << CashDistribution() << cash;
        QTest::newRow("收支明细表") << CashDetailDrillDown() << cash;
        QTest::newRow("收入费用汇总表") << IncomeExpenseSummary() << QStringList{"收入", "费用", "净收"};
        QTest::newRow("收入费用明细表") << IncomeExpenseDetail() << QStringList{"金额"};
        QTest::newRow("账户流水表") << AccountLedger() << QStringList{"结算金额", "账户余额"};
        QTest::newRow("员工工资汇总") << SalarySummaryReport() << QStringList{"底薪", "津贴", "提成", "奖惩", "其它", "合计"};
        QTest::newRow("库存汇总表") << StockSummaryReport() << QStringList{"期初-金额", "本期-收入金额", "本期-发出金额", "期末-金额"};
        QTest::newRow("入库汇总表") << StockInTotalReport() << QStringList{"金额"};
        QTest::newRow("出库汇总表") << StockOutTotalReport() << QStringList{"金额"};
        QTest::newRow("入库明细表") << StockInDetailReport() << QStringList{"金额"};
        QTest::newRow("出库明细表") << StockOutDetailReport() << QStringList{"金额"};
        QTest::newRow("出入库明细") << StockMovesDrillDown(9) << QStringList{"金额"};
        QTest::newRow("客户业务日报表") << BusinessDailyReport() << business;
        QTest::newRow("客户业务月报表") << BusinessMonthlyReport() << business;
        QTest::newRow("客户业务汇总表") << BusinessSummary() << business;
        QTest::newRow("业务明细") << BusinessOrdersDrillDown() << QStringList{"项目金额", "送货费用", "安装费用", "优惠金额", "实际金额", "已收金额"};
        QTest::newRow("客户业务对账表") << CustomerStatement()
                                 << QStringList{"金额", "项目金额", "送货费用", "安装费用", "优惠金额", "实际金额", "应收金额", "已收金额", "未收金额", "应收余额"};
        QTest::newRow("日营业额汇总表") << TurnoverDailyReport() << turnover;
        QTest::newRow("月营业额汇总表") << TurnoverMonthlyReport() << turnover;
        QTest::newRow("营业额明细") << TurnoverDetailDrillDown() << turnover;
        QTest::newRow("采购订单汇总表") << PurchaseOrderSummary() << orderLines;
        QTest::newRow("采购订单明细表") << PurchaseOrderLines() << orderLines;
        QTest::newRow("采购订单明细 (drill-down)") << PurchaseOrderDrillDown() << orderLines;
        QTest::newRow("到/过期采购订单") << DuePurchaseOrderLines() << orderLines;
        QTest::newRow("采购入库汇总表") << PurchaseSummary(0) << QStringList{"金额"};
        QTest::newRow("采购退货汇总表") << PurchaseSummary(1) << QStringList{"金额"};
        QTest::newRow("采购入库明细表") << PurchaseLines(0) << QStringList{"金额"};
        QTest::newRow("采购退货明细表") << PurchaseLines(1) << QStringList{"金额"};
        QTest::newRow("采购明细 (drill-down)") << PurchaseDrillDown(0) << QStringList{"金额"};
        QTest::newRow("外协业务汇总表") << OutsourcingSummary() << QStringList{"金额"};
        QTest::newRow("外协业务明细表") << OutsourcingLines() << QStringList{"金额"};
        QTest::newRow("外协明细 (drill-down)") << OutsourcingDrillDown() << QStringList{"金额"};
    }
    void everyReportsMoneyTakesTheAmountDecimals()
    {
        QFETCH(ReportDescriptor, report);
        QFETCH(QStringList, money);
        const int before = signIn().AmtPoint;
        const auto restore = qScopeGuard([before] { signIn().AmtPoint = before; });
        // With 2 set, a money column answers 2 and any other column -1, so the two kinds cannot be
        // mistaken for each other. Under 自动 both would be -1 and the test would prove nothing.
        signIn().AmtPoint = 2;
        // A report with groupings keeps one layout per grouping, named by the grid and the
        // grouping's number; the suffix 0 takes the first. Without it the lookup would ask for the
        // bare grid name.
        const QString grid = report.grouping.isEmpty() ? report.gridName : report.gridName + QStringLiteral("0");
        // This reads the shipped default layout and not an operator's saved one, so layouts
        // written by other tests have no influence. An empty result fails at once instead of
        // passing as a report without money.
        const ListColumnLayouts layout = ReadDefaultColumnLayout(grid);
        QVERIFY2(!layout.isEmpty(), qPrintable(grid));
        ListColumnSlots columns;
        for (const ListColumnLayout &c : layout)
            columns.append({c.colname, c.colcaption, c.colwidth, c.alignment});
        const QList<int> places = ReportColumnPlaces(columns, report.amountFields);
        QStringList shownWithTwo;
        // Both directions are checked: a money column left out of the places and a quantity or
        // price wrongly taken for money each make the caption list differ.
        for (int i = 0; i < columns.count(); ++i) {
            QVERIFY(places[i] == 2 || places[i] == -1);
            if (places[i] == 2)
                shownWithTwo << columns.at(i).colcaption;
        }
        QCOMPARE(shownWithTwo, money);
    }

    void aMissingFieldIsAFault()
    {
        // The missing field is a key and not a shown column. It must be refused all the same,
        // because rows without their keys could not be drilled down or opened.
        QString why;
        const auto got = ReportRowsOf(dataOf({"amt"}, {{1}}), slotsOf({{"amt", "金额", 1}}), {"by_billtyp"}, true, "", &why);
        QVERIFY(!got);
        QCOMPARE(why, QStringLiteral("报表数据缺少字段：by_billtyp"));
    }

    // --- Sorting on a shown window ------------------------------------------------------

    void sortCases_data()
    {
        QTest::addColumn<int>("sortFlip");
        QTest::addColumn<bool>("firstRight"); // the first column right-aligned
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QString>("order"); // the rows' first letters as shown (T the total row)
        // Rows A apple 1.5 x, B Banana 2 y, C cherry 1000000 z, D date 1.50005 w, then the total
        // row. 1.5 and 1.50005 differ by less than 0.0001: equal, they keep their order.
        QTest::newRow("from 1: numbers up, the total row along") << 1 << false << QList<int>{1} << "ADBCT";
        QTest::newRow("from 1: the second click turns them") << 1 << false << QList<int>{1, 1} << "TCBAD";
        QTest::newRow("from 1: text Z to A, ASCII case folded") << 1 << false << QList<int>{0} << "DCBAT";
        QTest::newRow("from 1: another text column Z to A") << 1 << false << QList<int>{2} << "CBADT";
        QTest::newRow("from 1: another column's click also turns") << 1 << false << QList<int>{1, 0} << "TABCD";
        QTest::newRow("from 0: numbers down") << 0 << false << QList<int>{1} << "TCBAD";
        QTest::newRow("from 0: text A to Z") << 0 << false << QList<int>{0} << "TABCD";
        QTest::newRow("the first column sorts as text, right-aligned too") << 1 << true << QList<int>{0} << "DBACT";
    }
    void sortCases()
    {
        QFETCH(int, sortFlip);
        QFETCH(bool, firstRight);
        QFETCH(QList<int>, clicks);
        QFETCH(QString, order);
        ReportDescriptor d = countsReport();
        d.sortFlip = sortFlip;
        // The layout is saved before the frame is made, because the frame reads its columns while
        // it is constructed; the count on the line after the constructor relies on that.
        useLayout(d.gridName, {{"sscnt1", "名称", firstRight ? 1 : 0}, {"ex_order", "金额", 1}, {"ex_out", "备注", 0}});
        ReportFrame frame(d);
        QCOMPARE(frame.ColumnSlots.count(), 3);
        // With a right-aligned first column the names are numbers, sorted as text: "9" > "40" > "300" > "2000".
        const QStringList names = firstRight ? QStringList{"300", "40", "2000", "9"} : QStringList{"apple", "Banana", "cherry", "date"};
        // The first column changes with the case, but each row's key is its letter A to D, or T
        // for the total, so the order can be read from the keys whatever the cells hold.
        QList<ReportRow> rows;
        const QStringList amounts{"1.5", "2", "1000000", "1.50005"};
        const QStringList notes{"x", "y", "z", "w"};
        for (int i = 0; i < 4; ++i)
            rows << ReportRow{{names[i], amounts[i], notes[i]}, {QString(QChar(u'A' + i))}, false};
        rows << ReportRow{{"-", "1000005.00005", "-"}, {QStringLiteral("T")}, true};
        // The rows are put straight into the model and the frame is never shown, so no report is
        // requested and the order depends on the sorting alone.
        frame.rowsModel()->setRows(rows);
        // The header's signal is emitted directly, which does what a click does without depending
        // on where the sections lie on screen.
        for (const int c : clicks)
            frame.ListView1->horizontalHeader()->sectionClicked(c);
        QString got;
        for (int r = 0; r < frame.rowCount(); ++r)
            got += frame.rowKeys(r).value(0);
        QCOMPARE(got, order);
        // The flag expected depends only on the number of clicks, 0 after an odd and 1 after an
        // even number, and not on the sortFlip the descriptor began with.
        QCOMPARE(frame.sortModel()->sortFlip(), clicks.size() % 2 == 0 ? 1 : 0);
    }

    // --- Against the server -------------------------------------------------------------

    // The rows are the server's, in the layout's columns, with the total row after them.
    void theServersRowsWithTheirTotal()
    {
        // sscnt1 is left-aligned and the other two columns right-aligned. With the single row this
        // report has, the total row must therefore read "-" and then repeat that row's two counts.
        useLayout(QStringLiteral("测试报表"), {{"sscnt1", "待确认", 0}, {"CustomerBirthday", "客户生日", 1}, {"StaffBirthday", "员工生日", 1}});
        // The same request is made directly first, to have the server's own figures to compare
        // with. It is recorded by the observer too, which is why the list is cleared before the
        // frame opens.
        const xh::DataSet direct = f->dm.ServerProxy().RE_AllReport(ReportRequest({100, 0, {}, {}, {}, {}, 0}));
        QCOMPARE(direct.rowCount(), 1);
        const auto cell = [&](const char *field) { return direct.value(0, QString::fromLatin1(field)).toString(); };
        reports.clear();
        ReportFrame frame(countsReport());
        frame.show();
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports.first(), (QJsonArray{"100", "0", "", "", "", "", "0", "0"}));
        QCOMPARE(shown(frame), (QStringList{cell("sscnt1") + "|" + cell("CustomerBirthday") + "|" + cell("StaffBirthday"),
                                            "-|" + cell("CustomerBirthday") + "|" + cell("StaffBirthday")}));
        QCOMPARE(frame.rowKeys(0), QStringList{cell("sscnt2")});
        QVERIFY(frame.isTotalRow(1));
        // The record count includes the total row: one row from the server and its total make 2.
        QCOMPARE(frame.StatusBar1->panelText(0), QStringLiteral("总记录：2"));
        QCOMPARE(frame.StatusBar1->panelText(1), QStringLiteral("当前行：1"));
        // 导出: the rows as shown, total row too, into a workbook the desktop opens.
        xh::localdb::ConfigIni(f->appDir.path()).setValue(QStringLiteral("Export/Folder"), QStringLiteral("导出"));
        xh::test::RecordingOpener opener;
        // While this scope lives, opening a file only records its path, so no desktop program
        // starts. The answerer below stands in for the file dialog in the same way: it notes the
        // proposed name and returns the chosen path.
        xh::office::ScopedFileOpener scope(&opener);
        const QString chosen = QDir(f->appDir.path()).filePath(QStringLiteral("报表.xlsx"));
        QStringList proposed;
        ScopedFileAnswerer choose([&](const FileRequest &r) {
            proposed << QFileInfo(r.proposed).fileName();
            return QStringList{chosen};
        });
        QTest::mouseClick(frame.SpeedButton2, Qt::LeftButton);
        QCOMPARE(opener.opened, QStringList{chosen});
        QCOMPARE(proposed.size(), 1);
        // Only the start of the proposed name, the window title and a hyphen, is fixed; what
        // follows it is left open.
        QVERIFY2(proposed.first().startsWith(frame.windowTitle() + QLatin1Char('-')), qPrintable(proposed.first()));
        QVERIFY(QFileInfo(opener.opened.first()).size() > 0);
    }

    // A report the server refuses, and one whose rows lack a field of the layout: the failure
    // is told, the list shows no rows and no total row, the panels read 0.
    void aFailedReportIsToldWithoutATotalRow_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("details");
        // The two failures arise in different places. Family 99 is refused by the server, whose
        // message names family and code; in the next case the server answers well and the client
        // finds the layout's field missing when it builds the rows.
        QTest::newRow("refused") << 99 << "CustomerBirthday" << "不支持的报表：99/0";
        QTest::newRow("a field the rows lack") << 100 << "no_such_field" << "报表数据缺少字段：no_such_field";
    }
    void aFailedReportIsToldWithoutATotalRow()
    {
        QFETCH(int, family);
        QFETCH(QString, field);
        QFETCH(QString, details);
        useLayout(QStringLiteral("测试报表"), {{"sscnt1", "待确认", 0}, {field, "数量", 1}});
        QStringList told;
        // Text and details are joined so that one string shows both the general message and the
        // cause. The answerer also keeps the message from waiting for a click.
        const ScopedDialogAnswerer answer([&](const DialogRequest &r) {
            told << r.text + QLatin1Char('|') + r.details;
            return DialogAnswer::Yes;
        });
        ReportFrame frame(countsReport(family));
        frame.show();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(QStringLiteral("读取报表失败！|")), qPrintable(told.first()));
        QVERIFY2(told.first().contains(details), qPrintable(told.first()));
        QCOMPARE(frame.rowCount(), 0);
        QCOMPARE(frame.StatusBar1->panelText(0), QStringLiteral("总记录：0"));
        QCOMPARE(frame.StatusBar1->panelText(1), QStringLiteral("当前行：0"));
        // A good report after it, then a failed refresh: the good rows and their total go too.
        if (family == 100) {
            useLayout(QStringLiteral("测试报表"), {{"sscnt1", "待确认", 0}, {"ex_order", "数量", 1}});
            // A saved layout does not reach an open frame by itself: the columns have to be loaded
            // again, and then the report, so that the rows are built for the new columns.
            frame.LoadListColumns();
            frame.Refresh1->trigger();
            QCOMPARE(frame.rowCount(), 2);
            useLayout(QStringLiteral("测试报表"), {{"sscnt1", "待确认", 0}, {field, "数量", 1}});
            frame.LoadListColumns();
            frame.Refresh1->trigger();
            QCOMPARE(frame.rowCount(), 0);
            // One message came from opening and one from the failed refresh; the good report
            // between them must have told nothing.
            QCOMPARE(told.size(), 2);
        }
    }

    // --- The periods of the daily and monthly windows -----------------------------------

    // The monthly window opens on the twelve months before this one and this month; a single
    // month is reported, a reversed period refused without a request.
    void theMonthlyWindowsPeriod()
    {
        const int thisYear = xh::test::testDay().year();
        const int month = xh::test::testDay().month();
        const int y = thisYear - 1;
        xh::test::Boxes boxes(DialogAnswer::Yes);
        reports.clear();
        ReportFrame frame(MonthlyCashReport());
        frame.show();
        QCOMPARE(frame.ComboBox1->currentText(), QString::number(y));
        QCOMPARE(frame.ComboBox3->currentText(), QString::number(thisYear));
        QCOMPARE(frame.ComboBox2->currentText(), QString::number(month));
        QCOMPARE(frame.ComboBox4->currentText(), QString::number(month));
        QVERIFY(!reports.isEmpty());
        // On a test day in August 2026 the request runs from "20258" to "20269": thirteen months,
        // with the end given as the month after the last.
        QCOMPARE(reports.last().at(2).toString(), MonthText(y, month));
        QCOMPARE(reports.last().at(3).toString(), MonthAfterText(thisYear, month));

        // Sets the whole period and then presses 查询, so a request or a refusal comes from the four
        // boxes together and not from a half-changed period.
        const auto choose = [&](int y1, int m1, int y2, int m2) {
            frame.ComboBox1->setCurrentText(QString::number(y1));
            frame.ComboBox2->setCurrentText(QString::number(m1));
            frame.ComboBox3->setCurrentText(QString::number(y2));
            frame.ComboBox4->setCurrentText(QString::number(m2));
            QTest::mouseClick(frame.SpeedButton3, Qt::LeftButton);
        };
        boxes.shown.clear();
        reports.clear();
        choose(y, 12, y, 12);
        QVERIFY(!boxes.shown.contains(QStringLiteral("无效时间段，请重新选择！")));
        QCOMPARE(reports.size(), 1);
        // Last year's December alone starts at that year's 12 and ends at this year's 1, which
        // checks the turn of the year on the way to the server and not just in MonthPeriod.
        QCOMPARE(reports.last(), (QJsonArray{"3", "1", QString::number(y) + "12", QString::number(thisYear) + "1", "", "", "0", "0"}));
        // 统计时间点 审核日期 is read at every load, 刷新 too.
        frame.TimePointGroup->button(1)->click();
        frame.Refresh1->trigger();
        QCOMPARE(reports.last().at(6).toString(), QStringLiteral("1"));
        reports.clear();
        boxes.shown.clear();
        choose(thisYear, 2, thisYear, 1);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("无效时间段，请重新选择！")});
        QVERIFY(reports.isEmpty());
        // The refused period must not replace the last good one: DateFrom still holds last year's
        // December from the earlier query, so a later 刷新 or drill-down would not work on a period
        // that was never reported.
        QCOMPARE(frame.DateFrom, QString::number(y) + "12");
    }

    // The daily window: this month up to today at opening; a reversed range refused without a
    // request; the account's fragment before the department's.
    void theDailyWindowsPeriodAndConditions()
    {
        xh::test::Boxes boxes(DialogAnswer::Yes);
        reports.clear();
        ReportFrame frame(DailyCashReport());
        frame.show();
        const QDate today = xh::test::testDay();
        QCOMPARE(reports.size(), 1);
        // The daily report sends full ISO dates and its end is the last day itself, unlike the
        // monthly one, whose end is the month after.
        QCOMPARE(reports.last(), (QJsonArray{"3", "0", QDate(today.year(), today.month(), 1).toString(Qt::ISODate),
                                             today.toString(Qt::ISODate), "", "", "0", "0"}));
        QCOMPARE(frame.findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->text(), QStringLiteral("单据日期："));
        frame.DateFrom1->setDate(QDate(2017, 8, 16));
        frame.DateTo1->setDate(QDate(2017, 8, 15));
        reports.clear();
        boxes.shown.clear();
        QTest::mouseClick(frame.SpeedButton3, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("单据日期错误，请重新选择！")});
        QVERIFY(reports.isEmpty());
        // Moving the start back to the 15th makes both dates equal: a single day is a valid range,
        // and only an end before the start is refused.
        frame.DateFrom1->setDate(QDate(2017, 8, 15));
        auto *accounts = qobject_cast<QComboBox *>(frame.conditionValue(QStringLiteral("BoxChargeaccount")));
        auto *departments = qobject_cast<QComboBox *>(frame.conditionValue(QStringLiteral("BoxDepartment")));
        QVERIFY(accounts && departments);
        // The drop-downs need their records read in before index 1 can be chosen; the casts are to
        // the frame's own combo box class, which has fill().
        static_cast<RecordDropDown *>(accounts)->fill();
        static_cast<RecordDropDown *>(departments)->fill();
        accounts->setCurrentIndex(1);
        departments->setCurrentIndex(1);
        frame.conditionBox(QStringLiteral("CheckBox3"))->setChecked(true);
        frame.conditionBox(QStringLiteral("CheckBox2"))->setChecked(true);
        QTest::mouseClick(frame.SpeedButton3, Qt::LeftButton);
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports.last().at(2).toString(), QStringLiteral("2017-08-15"));
        QCOMPARE(reports.last().at(3).toString(), QStringLiteral("2017-08-15"));
        // The ids are taken from the entries chosen and not written out, so the check holds
        // whichever account and department the demo data lists first.
        QCOMPARE(reports.last().at(4).toString(), QStringLiteral(" and a.chargeaccountid=%1 and a.departmentid=%2")
                                                      .arg(accounts->currentData().toLongLong())
                                                      .arg(departments->currentData().toLongLong()));
    }
};

// The macro supplies main with the application object that widgets need. The moc file is included
// after it because the Q_OBJECT class is declared in a .cpp and has no header for its generated
// code to include.
QTEST_MAIN(TstReportFrame)
#include "tst_reportframe.moc"
