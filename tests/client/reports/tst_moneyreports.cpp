// The money reports against the server's report engine, after receipts and payments sent over
// HTTP as their windows send them (one left unaudited): every window shows the rows the server
// gives for its request, with a total row of their exact sums; a row's drill-down lists bills
// that sum to the row and opens each one view-only; the ledger has no total row and its
// running balance ends at the account's balance; the monthly lists' years start at the data's
// first year.
#include "chargefixture.h"
#include "modal.h"
#include "moneybooks.h"
#include "recordingopener.h"
#include "reportrows.h"
#include "xlsxreader.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/frames/conditions/ConditionControls.h"
#include "client/frames/report/ReportFrame.h"
#include "client/frames/report/ReportRules.h"
#include "client/reports/MoneyReports.h"

#include "common/money.h"
#include "platform/dataset/FieldValue.h"
#include "platform/localdb/ConfigIni.h"
#include "platform/office/FileOpener.h"
#include "testday.h"

#include <QAbstractButton>
#include <QHash>
#include <QSet>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QTableView>
#include <QToolButton>

using namespace xh::client;

namespace {

xh::Money money(const QString &text)
{
    return xh::test::ReportAmount(text);
}

} // namespace

class TstMoneyReports : public QObject {
    Q_OBJECT

    std::unique_ptr<xh::test::ChargeFixture> f;
    QList<QJsonArray> reports; // the RE_AllReport requests the windows sent
    QList<std::pair<QString, qint64>> opened; // the bills opened view-only: table, id
    QHash<QString, xh::Money> todayBefore;     // today's amounts of the daily report before the test's bills
    int todayBillsBefore = 0;                  // and today's movements in the drill-down

    xh::DataSet report(int code, const QString &from, const QString &to, const QString &where)
    {
        return f->dm.ServerProxy().RE_AllReport(ReportRequest({3, code, from, to, where, QString(), 0}));
    }

    void showsTheServersRows(const ReportFrame &frame) { xh::test::ShowsTheServersRows(frame, reports, f->dm.ServerProxy()); }

    // The cells of a shown row by field name.
    static QString cell(const ReportFrame &frame, int row, const QString &field) { return xh::test::ReportCell(frame, row, field); }

    // Drills the row down (明细) and checks that the drill-down's bills sum to it in each of the
    // seven amounts; gives the drill-down's rows (bill kind and id) to act on.
    void drillsToItsSum(ReportFrame &frame, int row, const std::function<void(ReportFrame &)> &inside = {})
    {
        frame.selectRow(row);
        bool seen = false;
        xh::test::whenModalOpens<ReportDrillDown>(
            [&](ReportDrillDown *drill) {
                ReportFrame &d = *drill->Frame;
                QCOMPARE(d.descriptor().code, 15);
                showsTheServersRows(d);
                const int total = d.rowCount() - 1;
                QVERIFY(total > 0);
                for (const char *field : {"inamt", "indiscamt", "infactamt", "outamt", "outdiscamt", "outfactamt", "netamt"}) {
                    const QString name = QString::fromLatin1(field);
                    QCOMPARE(money(cell(d, total, name)), money(cell(frame, row, name)));
                }
                if (inside)
                    inside(d);
            },
            &seen);
        QTest::mouseClick(frame.SpeedButton1, Qt::LeftButton);
        QVERIFY(seen);
    }

private slots:
    void initTestCase()
    {
        f = std::make_unique<xh::test::ChargeFixture>();
        // The figures as the books hold them (金额保留小数位数 自动): the rows are compared with
        // the server's as they stand; the decimals shown are the report frame's own test.
        signIn().AmtPoint = -1;
        const QString today = xh::test::testDay().toString(Qt::ISODate);
        const xh::DataSet day = report(0, today, today, QString());
        for (const char *field : {"inamt", "indiscamt", "infactamt", "outamt", "outdiscamt", "outfactamt", "netamt"})
            todayBefore[QString::fromLatin1(field)] = day.rowCount() ? money(day.value(0, QString::fromLatin1(field)).toString()) : xh::Money();
        todayBillsBefore = report(15, {}, {}, DayDrillCondition(today, 0, QString())).rowCount();
        xh::test::MoneyBooks books(f->srv);
        using F = xh::test::ChargeFixture;
        // Demo accounts 1 现金 and 2 工商银行基本户. Advances received and paid, a receipt that
        // settles an open item with a discount, one receipt not audited (it counts nowhere).
        books.charge(0, 1, F::Partner, 1, "1000", "0");
        books.charge(0, 1, F::Partner, 2, "250.5", "0");
        books.charge(1, 3, F::Partner2, 1, "300.25", "0");
        const qint64 item = f->openItem(F::Partner, 0, "500");
        books.charge(0, 0, F::Partner, 2, "500", "20", {{item, "500"}});
        books.charge(0, 1, F::Partner, 1, "777", "0", {}, false);
        f->dm.ShareConn().setCallObserver([this](const QString &method, const QJsonArray &params) {
            if (method == QLatin1String("RE_AllReport"))
                reports << params.at(0).toArray();
        });
        // The bills a report opens, recorded instead of shown.
        for (const char *table : {"ac_charge", "ac_cash", "ac_bankmove", "ac_loan"})
            Forms().addOpener(QString::fromLatin1(table), {OpenMode::ViewOnly}, [this, table](const OpenRequest &r) {
                opened << std::pair{QString::fromLatin1(table), r.id};
                return 0;
            });
    }
    void cleanupTestCase()
    {
        f->dm.ShareConn().setCallObserver({});
        f.reset();
    }

    void theDailyReportAndItsDrillDown()
    {
        reports.clear();
        ReportFrame frame(DailyCashReport());
        frame.show();
        showsTheServersRows(frame);
        const QString today = xh::test::testDay().toString(Qt::ISODate);
        int row = -1;
        for (int r = 0; r < frame.rowCount(); ++r)
            if (frame.rowKeys(r).value(0) == today)
                row = r;
        QVERIFY(row >= 0);
        // Today's receipts: 1000 + 250.5 + 500 (480 received, 20 discount); the payment 300.25;
        // the unaudited 777 nowhere.
        const auto moved = [&](const char *field) { return money(cell(frame, row, QString::fromLatin1(field))) - todayBefore[QString::fromLatin1(field)]; };
        QCOMPARE(moved("inamt"), money("1750.5"));
        QCOMPARE(moved("indiscamt"), money("20"));
        QCOMPARE(moved("infactamt"), money("1730.5"));
        QCOMPARE(moved("outfactamt"), money("300.25"));
        QCOMPARE(moved("netamt"), money("1430.25"));
        opened.clear();
        QStringList firstKeys;
        drillsToItsSum(frame, row, [&](ReportFrame &d) {
            QCOMPARE(d.rowCount(), todayBillsBefore + 4 + 1); // the four audited bills more, and the total row
            d.selectRow(0);
            firstKeys = d.rowKeys(0);
            QTest::mouseClick(d.SpeedButton1, Qt::LeftButton); // 单据
            d.selectRow(d.rowCount() - 1);
            QTest::mouseClick(d.SpeedButton1, Qt::LeftButton); // the total row opens nothing
        });
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first(), (std::pair{MoneyBillTable(firstKeys.value(1)), firstKeys.value(0).toLongLong()}));
        // 明细 on the total row opens nothing.
        xh::test::ModalWatch<ReportDrillDown> none([](ReportDrillDown *d) { d->reject(); });
        frame.selectRow(frame.rowCount() - 1);
        QTest::mouseClick(frame.SpeedButton1, Qt::LeftButton);
        QVERIFY(xh::test::runQueuedWork());
        QCOMPARE(none.seen, 0);
    }

    void theMonthlyReportItsYearsAndDrillDown()
    {
        reports.clear();
        ReportFrame frame(MonthlyCashReport());
        frame.show();
        const int thisYear = xh::test::testDay().year();
        const QString first = f->scalar(QStringLiteral("select min(billdate) from ac_accountmove")).toString().left(4);
        QCOMPARE(frame.ComboBox1->itemText(0), QString::number(qMin(first.toInt(), thisYear - 1)));
        QCOMPARE(frame.ComboBox1->itemText(frame.ComboBox1->count() - 1), QString::number(thisYear + 1));
        showsTheServersRows(frame);
        const QString key = MonthText(thisYear, xh::test::testDay().month());
        int row = -1;
        for (int r = 0; r < frame.rowCount(); ++r)
            if (frame.rowKeys(r).value(0) == key)
                row = r;
        QVERIFY(row >= 0);
        drillsToItsSum(frame, row);
    }

    void theDistributionPerMethodAndPerAccount()
    {
        reports.clear();
        ReportFrame frame(CashDistribution());
        frame.show();
        QCOMPARE(reports.last().at(1).toString(), QStringLiteral("12"));
        QCOMPARE(reports.last().at(4).toString(), QString());
        QVERIFY(reports.last().at(5).toString().startsWith(QStringLiteral(" and convert(nvarchar,a.billdate,23)>='")));
        showsTheServersRows(frame);
        QCOMPARE(frame.rowKeys(frame.rowCount() - 1), QStringList{"-9999"});
        frame.GroupingGroup->button(1)->click();
        QTest::mouseClick(frame.SpeedButton3, Qt::LeftButton);
        QCOMPARE(reports.last().at(1).toString(), QStringLiteral("13"));
        QCOMPARE(frame.ColumnSlots.at(0).colcaption, QStringLiteral("结算账户"));
        showsTheServersRows(frame);
        for (int r = 0; r + 1 < frame.rowCount(); ++r)
            if (frame.rowKeys(r).value(0) == QLatin1String("2"))
                drillsToItsSum(frame, r);
    }

    // The ledger: no total row; the balance after an account's last movement is its balance.
    void theLedger()
    {
        reports.clear();
        ReportFrame frame(AccountLedger());
        frame.show();
        const QString today = xh::test::testDay().toString(Qt::ISODate);
        QCOMPARE(reports.last().at(5).toString(), QStringLiteral(" and convert(nvarchar,aa.billdate,23)<='%1'").arg(today));
        showsTheServersRows(frame);
        QVERIFY(frame.rowCount() >= 4);
        QCOMPARE(frame.StatusBar1->panelText(0), QStringLiteral("总记录：%1").arg(frame.rowCount()));
        for (const auto &[account, name] : {std::pair{1, "现金"}, std::pair{2, "工商银行基本户"}}) {
            QString last;
            for (int r = 0; r < frame.rowCount(); ++r)
                if (cell(frame, r, "by_chargeaccount") == QString::fromUtf8(name))
                    last = cell(frame, r, "balance");
            const QString balance = f->scalar(QStringLiteral("select sum(amt) from ac_accountmove where chargeaccountid=?1"), {account}).toString();
            QCOMPARE(money(last), money(balance));
        }
        opened.clear();
        frame.selectRow(0);
        QTest::mouseClick(frame.SpeedButton1, Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
    }

    // 收入费用汇总表 and 收入费用明细表 of an income and an expense: the summary's total row sums
    // income, expense and net apart; the detail's total row sums its 金额, of every row and of
    // the rows of one kind.
    void theIncomeAndExpenseReports()
    {
        f->srv.db().execScript(QStringLiteral("insert into aa_chargeitem (chargeitemid, tablecode, name, typeflag) values "
                                              "(9301, 'XM9301', '报表房租收入', 0), (9302, 'XM9302', '报表水电费', 1);"));
        xh::test::MoneyBooks books(f->srv);
        books.cash(0, 1, 9301, QStringLiteral("1200.5"));
        books.cash(1, 2, 9302, QStringLiteral("300.25"));
        for (ReportDescriptor (*make)() : {IncomeExpenseSummary, IncomeExpenseDetail}) {
            reports.clear();
            ReportFrame frame(make());
            frame.conditionBox(QStringLiteral("CheckBox1"))->setChecked(false);
            frame.show();
            QTest::mouseClick(frame.SpeedButton3, Qt::LeftButton);
            QCOMPARE(reports.last().at(4).toString(), QString());
            showsTheServersRows(frame);
            const int total = frame.rowCount() - 1;
            QVERIFY(frame.isTotalRow(total));
            if (make == IncomeExpenseSummary) {
                // Income, expense and net apart (the sums themselves checked above).
                QCOMPARE(money(cell(frame, total, "netamt")), money(cell(frame, total, "inamt")) - money(cell(frame, total, "outamt")));
                QVERIFY(money(cell(frame, total, "outamt")) > xh::Money());
            } else {
                QStringList amounts;
                for (int r = 0; r < total; ++r)
                    amounts << money(cell(frame, r, "amt")).toString();
                QVERIFY(amounts.contains(QStringLiteral("1200.5")) && amounts.contains(QStringLiteral("300.25")));
                xh::Money all;
                for (int r = 0; r < total; ++r)
                    all += money(cell(frame, r, "amt"));
                QCOMPARE(money(cell(frame, total, "amt")), all);
                // Rows of one kind (单据类型 其它收入 or 费用开支) alike.
                for (const auto &[kind, sum] : {std::pair{QStringLiteral("其它收入"), QStringLiteral("1200.5")},
                                                std::pair{QStringLiteral("费用开支"), QStringLiteral("300.25")}}) {
                    frame.conditionBox(QStringLiteral("CheckBox7"))->setChecked(true);
                    auto *types = static_cast<QComboBox *>(frame.conditionValue(QStringLiteral("BoxBillType")));
                    types->setCurrentIndex(types->findText(kind));
                    QTest::mouseClick(frame.SpeedButton3, Qt::LeftButton);
                    const int last = frame.rowCount() - 1;
                    QVERIFY(last > 0 && frame.isTotalRow(last));
                    xh::Money expected;
                    for (int r = 0; r < last; ++r)
                        expected += money(cell(frame, r, "amt"));
                    QCOMPARE(money(cell(frame, last, "amt")), expected);
                    QVERIFY(expected >= money(sum));
                }
            }
        }
    }

    // 收入费用明细表 sums its 金额 as it sums any right-aligned column, whatever the kinds of its
    // rows: two incomes and two expenses of one account (1200, 85.5, 320 and 158) total
    // 1763.5, in the window and in the workbook 导出 writes.
    void theDetailTotalsIncomeAndExpenseAlike()
    {
        f->srv.db().execScript(QStringLiteral("insert into aa_chargeaccount (chargeaccountid, tablecode, name, typeflag) values "
                                              "(9310, 'ZH9310', '明细表账户', 1);"
                                              "insert into aa_chargeitem (chargeitemid, tablecode, name, typeflag) values "
                                              "(9311, 'XM9311', '明细表收入', 0), (9312, 'XM9312', '明细表费用', 1);"));
        xh::test::MoneyBooks books(f->srv);
        books.cash(0, 9310, 9311, QStringLiteral("1200"));
        books.cash(0, 9310, 9311, QStringLiteral("85.5"));
        books.cash(1, 9310, 9312, QStringLiteral("320"));
        books.cash(1, 9310, 9312, QStringLiteral("158"));
        reports.clear();
        ReportFrame frame(IncomeExpenseDetail());
        frame.show();
        frame.conditionBox(QStringLiteral("CheckBox1"))->setChecked(false);
        auto *accounts = qobject_cast<QComboBox *>(frame.conditionValue(QStringLiteral("BoxChargeaccount")));
        QVERIFY(accounts);
        static_cast<RecordDropDown *>(accounts)->fill();
        accounts->setCurrentIndex(accounts->findText(QStringLiteral("明细表账户")));
        QVERIFY(accounts->currentIndex() > 0);
        frame.conditionBox(QStringLiteral("CheckBox8"))->setChecked(true);
        QTest::mouseClick(frame.SpeedButton3, Qt::LeftButton);
        QCOMPARE(reports.last().at(4).toString(), QStringLiteral(" and a.chargeaccountid=9310"));
        QCOMPARE(frame.rowCount(), 5);
        QStringList amounts;
        for (int r = 0; r < 4; ++r)
            amounts << money(cell(frame, r, "amt")).toString();
        amounts.sort();
        QCOMPARE(amounts, (QStringList{"1200", "158", "320", "85.5"}));
        QVERIFY(frame.isTotalRow(4));
        QCOMPARE(cell(frame, 4, "amt"), QStringLiteral("1763.5"));
        showsTheServersRows(frame);

        // 导出: the total row as the window shows it.
        xh::localdb::ConfigIni(f->appDir.path()).setValue(QStringLiteral("Export/Folder"), QStringLiteral("导出"));
        xh::test::RecordingOpener opener;
        xh::office::ScopedFileOpener scope(&opener);
        const QString chosen = QDir(f->appDir.path()).filePath(QStringLiteral("收入费用明细表.xlsx"));
        ScopedFileAnswerer choose([&](const FileRequest &) { return QStringList{chosen}; });
        QTest::mouseClick(frame.SpeedButton2, Qt::LeftButton);
        QCOMPARE(opener.opened, QStringList{chosen});
        const xh::test::XlsxBook book = xh::test::readXlsx(chosen);
        QVERIFY2(book.ok(), qPrintable(book.error));
        const xh::test::XlsxSheet &sheet = book.sheets.value(0);
        const int columns = frame.ColumnSlots.count();
        const int amount = int(sheet.rowTexts(0, columns).indexOf(QStringLiteral("金额")));
        QVERIFY2(amount >= 0, qPrintable(sheet.rowTexts(0, columns).join(QLatin1Char('|'))));
        QCOMPARE(sheet.lastRow, 5);
        QCOMPARE(sheet.rowTexts(5, columns).value(amount), QStringLiteral("1763.5"));
    }

    // A range takes its first and its last day whole, whatever the time a bill was written at
    // (the outsourcing entry keeps it): outsourcing bills paid now from an account of their
    // own at 00:00:00 and 23:59:59 of the month's first day and of today, and at 16:55:45
    // today, are listed by 账户流水表 under its opening range and summed by 收支分布表 per
    // method and per account (its drill-down listing them); the one at 23:59:59 of the day
    // before the range counts only in the ledger's balance, the one at 00:00:00 of the day
    // after nowhere. So the ledger's last balance is the account's at the end of today, as
    // 账户余额查询 shows it. Last of the class: its bills are today's too.
    void theRangesFirstAndLastDayWhateverTheTime()
    {
        f->srv.db().execScript(QStringLiteral("insert into aa_chargeaccount (chargeaccountid, tablecode, name, typeflag) values "
                                              "(9330, 'ZH9330', '日界外协账户', 1);"
                                              "insert into aa_chargetype (chargetypeid, tablecode, name, chargeaccountid) values "
                                              "(9330, 'JS9330', '日界外协现结', 9330);"
                                              "insert into aa_company (companyid, tablecode, name, namecode, outflag, provider, customer) values "
                                              "(9331, 'WX9331', '日界外协厂', 'RJWX', 1, 0, 0);"));
        const QDate last = xh::test::testDay();
        const QDate first(last.year(), last.month(), 1);
        enum Where { Before, Within, After };
        struct Paid {
            QDate day;
            const char *time;
            const char *amount;
            Where where;
        };
        const Paid bills[] = {
            {first.addDays(-1), "23:59:59", "8", Before}, {first, "00:00:00", "1", Within},    {first, "23:59:59", "2", Within},
            {last, "00:00:00", "4", Within},              {last, "16:55:45", "50", Within},    {last, "23:59:59", "16", Within},
            {last.addDays(1), "00:00:00", "32", After},
        };
        xh::test::MoneyBooks books(f->srv);
        QSet<QString> within;
        xh::Money paidWithin, paidToTheEnd;
        for (const Paid &b : bills) {
            const QString at = b.day.toString(Qt::ISODate) + QLatin1Char(' ') + QLatin1String(b.time);
            const qint64 id = books.outsourcingPaidNow(9331, at, QString::fromLatin1(b.amount), QString::fromLatin1(b.amount), 9330);
            QCOMPARE(f->scalar(QStringLiteral("select billdate from ot_out where outid=?1"), {id}).toString(), at);
            if (b.where == Within)
                within.insert(QString::number(id)), paidWithin += money(QString::fromLatin1(b.amount));
            if (b.where != After)
                paidToTheEnd += money(QString::fromLatin1(b.amount));
        }

        // 账户流水表 as it opens: this month up to today.
        reports.clear();
        ReportFrame ledger(AccountLedger());
        ledger.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ledger));
        showsTheServersRows(ledger);
        QSet<QString> listed;
        xh::Money listedSum;
        QString lastBalance;
        for (int r = 0; r < ledger.rowCount(); ++r)
            if (cell(ledger, r, "by_chargeaccount") == QStringLiteral("日界外协账户")) {
                listed.insert(ledger.rowKeys(r).value(0));
                listedSum += money(cell(ledger, r, "amt"));
                lastBalance = cell(ledger, r, "balance");
            }
        QCOMPARE(listed, within);
        QCOMPARE(listedSum, xh::Money() - paidWithin);
        QCOMPARE(money(lastBalance), xh::Money() - paidToTheEnd);

        // 收支分布表 as it opens, per settlement method, then per account (统计类型 and 查询).
        reports.clear();
        ReportFrame spread(CashDistribution());
        spread.show();
        QVERIFY(QTest::qWaitForWindowExposed(&spread));
        for (int grouping : {0, 1}) {
            if (grouping == 1) {
                QTest::mouseClick(spread.GroupingGroup->button(1), Qt::LeftButton);
                QTest::mouseClick(spread.SpeedButton3, Qt::LeftButton);
                QCOMPARE(reports.last().at(1).toString(), QStringLiteral("13"));
            }
            showsTheServersRows(spread);
            int row = -1;
            for (int r = 0; r < spread.rowCount(); ++r)
                if (!spread.isTotalRow(r) && spread.rowKeys(r).value(0) == QLatin1String("9330"))
                    row = r;
            QVERIFY2(row >= 0, "no row of the test's method or account");
            QCOMPARE(money(cell(spread, row, "outfactamt")), paidWithin);
            QCOMPARE(money(cell(spread, row, "netamt")), xh::Money() - paidWithin);
            drillsToItsSum(spread, row, [&](ReportFrame &d) {
                QSet<QString> drilled;
                for (int r = 0; r + 1 < d.rowCount(); ++r)
                    drilled.insert(d.rowKeys(r).value(0));
                QCOMPARE(drilled, within);
            });
        }
    }
};

QTEST_MAIN(TstMoneyReports)
#include "tst_moneyreports.moc"
