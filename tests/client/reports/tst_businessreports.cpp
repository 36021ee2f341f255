// The customer business and turnover report windows against the server's report engine, after
// orders settled through the books and a receipt paying part of one: each window shows the
// server's rows for the request it sent with a total row of their exact sums (the statement's
// order figures that repeat on each line not summed); a row's drill-down (业务明细 over the
// order view, 营业额明细) sums to its row and opens the order in the order viewer, the total
// row opens nothing; 客户业务汇总表 per customer and per department; 月营业额汇总表's pop-up
// entry opens 客户业务项目明细表; the monthly lists' years start at the first order's year.
#include "chargefixture.h"
#include "modal.h"
#include "moneybooks.h"
#include "reportrows.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/frames/conditions/ConditionDialog.h"
#include "client/frames/report/ReportFrame.h"
#include "common/rightcodes.h"
#include "client/frames/report/ReportRules.h"
#include "client/orders/queries/OrderQueriesRegistration.h"
#include "client/orders/queries/Ss_groupcondition.h"
#include "client/reports/BusinessReports.h"
#include "testday.h"


#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QJsonArray>
#include <QMenu>
#include <QScreen>
#include <QSet>
#include <QToolButton>

using namespace xh::client;

namespace {

xh::Money amountIn(const QString &text)
{
    return xh::test::ReportAmount(text);
}

} // namespace

class TstBusinessReports : public QObject {
    Q_OBJECT

    std::unique_ptr<xh::test::ChargeFixture> f;
    QList<QJsonArray> reports;   // the RE_AllReport requests the windows sent
    QList<qint64> openedOrders;  // the orders opened in the viewer
    QList<qint64> orders;        // the test's orders
    const QString today = xh::test::testDay().toString(Qt::ISODate);

    static QString cell(const ReportFrame &frame, int row, const QString &field) { return xh::test::ReportCell(frame, row, field); }

    void showsTheRowsOf(const ReportFrame &frame, const xh::DataSet &rows) { xh::test::ShowsTheRowsOf(frame, rows); }
    void showsTheServersRows(const ReportFrame &frame) { xh::test::ShowsTheServersRows(frame, reports, f->dm.ServerProxy()); }

    int rowOfKey(const ReportFrame &frame, const QString &key)
    {
        for (int r = 0; r < frame.rowCount(); ++r)
            if (!frame.isTotalRow(r) && frame.rowKeys(r).value(0) == key)
                return r;
        return -1;
    }

    // Opens the drill-down of the row with the button, checks it inside, and that it opened.
    void drill(ReportFrame &frame, QAbstractButton *button, const std::function<void(ReportDrillDown *)> &inside)
    {
        bool seen = false;
        xh::test::whenModalOpens<ReportDrillDown>(inside, &seen);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(seen);
    }

    // In a drill-down: 单据 on its first row opens that order, on its total row nothing.
    void opensTheOrderOfARow(ReportFrame &d, int keyIndex)
    {
        openedOrders.clear();
        d.selectRow(0);
        const qint64 id = d.rowKeys(0).value(keyIndex).toLongLong();
        QTest::mouseClick(d.SpeedButton1, Qt::LeftButton);
        d.selectRow(d.rowCount() - 1);
        QTest::mouseClick(d.SpeedButton1, Qt::LeftButton);
        QCOMPARE(openedOrders, QList<qint64>{id});
    }

private slots:
    void initTestCase()
    {
        f = std::make_unique<xh::test::ChargeFixture>();
        // The figures as the books hold them (金额保留小数位数 自动): the rows are compared with
        // the server's as they stand; the decimals shown are the report frame's own test.
        signIn().AmtPoint = -1;
        xh::test::MoneyBooks books(f->srv);
        using F = xh::test::ChargeFixture;
        // Three orders of today: 800 with 300 received now, 99.99 with nothing, 0.3 with all of it;
        // a receipt pays 200 more of the first.
        orders << books.orderSettled(F::Partner, QStringLiteral("800"), QStringLiteral("300"), 1)
               << books.orderSettled(F::Partner, QStringLiteral("99.99"), QStringLiteral("0"), 1)
               << books.orderSettled(F::Partner, QStringLiteral("0.3"), QStringLiteral("0.3"), 1);
        const qint64 item =
            f->scalar(QStringLiteral("select counteractid from ac_counteract where billtable='ss_service' and billid=?1"), {orders.first()}).toLongLong();
        books.charge(0, 0, F::Partner, 1, QStringLiteral("200"), QStringLiteral("0"), {{item, QStringLiteral("200")}});
        f->dm.ShareConn().setCallObserver([this](const QString &method, const QJsonArray &params) {
            if (method == QLatin1String("RE_AllReport"))
                reports << params.at(0).toArray();
        });
        Forms().addOpener(BillTables::Order, {OpenMode::ViewOnly}, [this](const OpenRequest &r) {
            openedOrders << r.id;
            return 0;
        });
    }
    void cleanupTestCase()
    {
        f->dm.ShareConn().setCallObserver({});
        f.reset();
    }

    // 客户业务日报表: today's row holds the test's orders (with the demo's of today); its
    // drill-down lists the orders of the day from the order view, which sum to the row.
    void theDailyReportAndItsOrders()
    {
        reports.clear();
        ReportFrame frame(BusinessDailyReport());
        frame.show();
        QCOMPARE(reports.last().at(0).toString(), QStringLiteral("6"));
        QCOMPARE(reports.last().at(2).toString(), xh::test::testDay().addDays(1 - xh::test::testDay().day()).toString(Qt::ISODate));
        showsTheServersRows(frame);
        const int row = rowOfKey(frame, today);
        QVERIFY(row >= 0);
        frame.selectRow(row);
        drill(frame, frame.SpeedButton1, [&](ReportDrillDown *drill) {
            ReportFrame &d = *drill->Frame;
            QCOMPARE(d.objectName(), QStringLiteral("Form_RE_SS_Detail1"));
            QCOMPARE(d.ReportWhere, QStringLiteral("1=1 and convert(nvarchar,a.billdate,23)='%1'").arg(today));
            const xh::DataSet view = f->dm.ServerProxy().AA_GetDataSet(
                xh::transport::textArray({"0", "v_ss_service a", d.FieldList, "serviceid desc", "1", d.ReportWhere}));
            showsTheRowsOf(d, view);
            QCOMPARE(d.rowCount(), frame.rowTexts(row).value(frame.ColumnSlots.indexOf(QStringLiteral("billcount"))).toInt() + 1);
            const int total = d.rowCount() - 1;
            QCOMPARE(amountIn(cell(d, total, QStringLiteral("factamt"))), amountIn(cell(frame, row, QStringLiteral("factamt"))));
            QCOMPARE(amountIn(cell(d, total, QStringLiteral("by_referpayamt"))), amountIn(cell(frame, row, QStringLiteral("payamt"))));
            for (qint64 id : orders)
                QVERIFY(d.rowKeys(0).size() == 1 && rowOfKey(d, QString::number(id)) >= 0);
            opensTheOrderOfARow(d, 0);
        });
        // The total row opens nothing.
        xh::test::ModalWatch<ReportDrillDown> none([](ReportDrillDown *d) { d->reject(); });
        frame.selectRow(frame.rowCount() - 1);
        QTest::mouseClick(frame.SpeedButton1, Qt::LeftButton);
        QVERIFY(xh::test::runQueuedWork());
        QCOMPARE(none.seen, 0);
    }

    // 更多条件... of the daily report, the summary and the statement: the combined order
    // conditions with 未收款业务 shown; confirmed, their condition (the statement: the one over
    // the orders' lines, here a line's 制作内容) replaces the panel's (the daily report's period
    // stays the panel's) and the rows are the server's for it; cancelled, nothing is read.
    void moreConditionsReplaceThePanels()
    {
        RegisterOrderQueryForms(Forms());
        for (ReportDescriptor (*make)() : {BusinessDailyReport, BusinessSummary, CustomerStatement}) {
            const bool lines = make == CustomerStatement;
            ReportFrame frame(make());
            frame.show();
            QVERIFY(frame.SpeedButton4);
            QCOMPARE(frame.SpeedButton4->text(), QStringLiteral("更多条件..."));
            const QJsonArray opening = reports.last();
            reports.clear();
            bool seen = false;
            xh::test::whenModalOpens<TForm_SS_GroupCondition>([](TForm_SS_GroupCondition *d) { d->BitBtn3Click(); }, &seen);
            QTest::mouseClick(frame.SpeedButton4, Qt::LeftButton);
            QVERIFY(seen);
            QVERIFY(reports.isEmpty());

            QString condition;
            bool unpaidShown = false;
            xh::test::whenModalOpens<TForm_SS_GroupCondition>(
                [&](TForm_SS_GroupCondition *d) {
                    unpaidShown = !d->box("CheckBox13")->isHidden();
                    d->box("CheckBox12")->setChecked(true);
                    d->edit("Edit3")->setText(QStringLiteral("写真"));
                    d->BitBtn2Click();
                    condition = lines ? d->LineCondition : d->OrderCondition;
                },
                &seen);
            QTest::mouseClick(frame.SpeedButton4, Qt::LeftButton);
            QVERIFY(unpaidShown);
            QVERIFY2(condition.contains(lines ? QStringLiteral("b.content like '%写真%'") : QStringLiteral("x.content like '%写真%'")),
                     qPrintable(condition));
            QCOMPARE(reports.size(), 1);
            QCOMPARE(reports.last().at(4).toString(), QStringLiteral(" and ") + condition);
            QCOMPARE(reports.last().at(2), opening.at(2)); // the period as the panel shows it
            QCOMPARE(reports.last().at(3), opening.at(3));
            showsTheServersRows(frame);
        }
        Forms().remove(OrderConditionsForm);
        // Without the order queries registered the dialog cannot open: the click does nothing.
        ReportFrame frame(BusinessDailyReport());
        frame.show();
        reports.clear();
        QTest::mouseClick(frame.SpeedButton4, Qt::LeftButton);
        QVERIFY(reports.isEmpty());
    }

    // The monthly lists offer the years from the first order's (or last year) to next year.
    void theMonthlyReportsYears()
    {
        for (ReportDescriptor (*make)() : {BusinessMonthlyReport, TurnoverMonthlyReport}) {
            reports.clear();
            ReportFrame frame(make());
            frame.show();
            const int thisYear = xh::test::testDay().year();
            const int first = f->scalar(QStringLiteral("select min(substr(billdate,1,4)) from ss_service")).toInt();
            QCOMPARE(frame.ComboBox1->itemText(0), QString::number(qMin(first, thisYear - 1)));
            QCOMPARE(frame.ComboBox3->itemText(frame.ComboBox3->count() - 1), QString::number(thisYear + 1));
            QCOMPARE(frame.ComboBox3->currentText(), QString::number(thisYear));
            showsTheServersRows(frame);
            QVERIFY(rowOfKey(frame, today.left(4) + today.mid(5, 2)) >= 0);
        }
    }

    // 客户业务汇总表: per customer (the total row keyed "-9999"), then per department; the
    // customer's drill-down sums to his row.
    void theSummaryPerCustomerAndPerDepartment()
    {
        reports.clear();
        ReportFrame frame(BusinessSummary());
        frame.show();
        QCOMPARE(reports.last().at(1).toString(), QStringLiteral("2"));
        QVERIFY(reports.last().at(4).toString().startsWith(QStringLiteral(" and convert(nvarchar,a.billdate,23)>='")));
        // Element 6 is the grouping's index.
        QCOMPARE(reports.last().at(6).toString(), QStringLiteral("0"));
        showsTheServersRows(frame);
        QCOMPARE(frame.rowKeys(frame.rowCount() - 1), QStringList{"-9999"});
        const int row = rowOfKey(frame, QString::number(xh::test::ChargeFixture::Partner));
        QVERIFY(row >= 0);
        QCOMPARE(amountIn(cell(frame, row, QStringLiteral("oweamt"))), amountIn(QStringLiteral("399.99")));
        frame.selectRow(row);
        drill(frame, frame.SpeedButton1, [&](ReportDrillDown *drill) {
            ReportFrame &d = *drill->Frame;
            QVERIFY(d.ReportWhere.startsWith(QStringLiteral("1=1 and a.customerid=%1 and convert(").arg(xh::test::ChargeFixture::Partner)));
            QCOMPARE(amountIn(cell(d, d.rowCount() - 1, QStringLiteral("factamt"))), amountIn(cell(frame, row, QStringLiteral("factamt"))));
        });
        frame.GroupingGroup->button(1)->click();
        QTest::mouseClick(frame.SpeedButton3, Qt::LeftButton);
        QCOMPARE(reports.last().at(1).toString(), QStringLiteral("3"));
        QCOMPARE(reports.last().at(6).toString(), QStringLiteral("1"));
        QCOMPARE(frame.ColumnSlots.at(0).colcaption, QStringLiteral("部门编号"));
        showsTheServersRows(frame);
    }

    // 客户业务对账表: the lines of this month's orders; the order's figures on each line are
    // not summed, the line amounts are; the customer's last balance is his open receivable.
    void theStatement()
    {
        reports.clear();
        ReportFrame frame(CustomerStatement());
        frame.show();
        QCOMPARE(reports.last().at(1).toString(), QStringLiteral("17"));
        showsTheServersRows(frame);
        const int total = frame.rowCount() - 1;
        QCOMPARE(cell(frame, total, QStringLiteral("by_factamt")), QStringLiteral("-"));
        QVERIFY(cell(frame, total, QStringLiteral("amt")) != QLatin1String("-"));
        // The lines' sizes are no amounts: nothing sums them.
        QCOMPARE(cell(frame, total, QStringLiteral("width")), QStringLiteral("-"));
        QCOMPARE(cell(frame, total, QStringLiteral("height")), QStringLiteral("-"));
        QVERIFY(cell(frame, total, QStringLiteral("qty")) != QLatin1String("-"));
        QString last;
        for (int r = 0; r < total; ++r)
            if (cell(frame, r, QStringLiteral("by_customer")) == QStringLiteral("往来测试"))
                last = cell(frame, r, QStringLiteral("by_balance"));
        QCOMPARE(amountIn(last), amountIn(f->scalar(QStringLiteral("select ar from aa_company where companyid=?1"),
                                                    {xh::test::ChargeFixture::Partner}).toString()));
        openedOrders.clear();
        frame.selectRow(0);
        QTest::mouseClick(frame.SpeedButton1, Qt::LeftButton);
        QCOMPARE(openedOrders, QList<qint64>{frame.rowKeys(0).value(0).toLongLong()});
    }

    // 日营业额汇总表: today's row and its 营业额明细, whose condition is the day and the state
    // chosen now, and whose bills sum to the row.
    void theDailyTurnoverAndItsBills()
    {
        reports.clear();
        ReportFrame frame(TurnoverDailyReport());
        frame.show();
        QCOMPARE(reports.last().at(0).toString(), QStringLiteral("4"));
        showsTheServersRows(frame);
        const int row = rowOfKey(frame, today);
        QVERIFY(row >= 0);
        frame.selectRow(row);
        // The state chosen after the load counts at the click.
        auto *state = qobject_cast<QComboBox *>(frame.conditionValue(QStringLiteral("BoxBillstate")));
        state->setCurrentIndex(1);
        drill(frame, frame.SpeedButton1, [&](ReportDrillDown *drill) {
            ReportFrame &d = *drill->Frame;
            QCOMPARE(d.ReportWhere, QStringLiteral(" and (a.by_billdate='%1') and a.billstate<6").arg(today));
            QCOMPARE(reports.last().at(1).toString(), QStringLiteral("2"));
            QCOMPARE(reports.last().at(2).toString(), QString());
            showsTheServersRows(d);
            QCOMPARE(amountIn(cell(d, d.rowCount() - 1, QStringLiteral("factamt"))), amountIn(cell(frame, row, QStringLiteral("factamt"))));
            opensTheOrderOfARow(d, 1);
        });
    }

    // 月营业额汇总表's pop-up entry 客户业务项目明细表 opens the lines of the month's orders.
    void theMonthlyTurnoverOpensTheItemDetail()
    {
        reports.clear();
        ReportFrame frame(TurnoverMonthlyReport());
        frame.show();
        const int row = rowOfKey(frame, today.left(4) + today.mid(5, 2));
        QVERIFY(row >= 0);
        frame.selectRow(row);
        auto *entry = frame.AutoResfreshPop1->findChild<QAction *>(QStringLiteral("N2"));
        QVERIFY(entry);
        const QDate first = xh::test::testDay().addDays(1 - xh::test::testDay().day());
        bool seen = false;
        xh::test::whenModalOpens<ReportDrillDown>(
            [&](ReportDrillDown *drill) {
                ReportFrame &d = *drill->Frame;
                QCOMPARE(d.objectName(), QStringLiteral("Form_RE_SS_ServiceDetail4"));
                // At its design size in the middle of the screen, not maximized.
                QVERIFY(!drill->isMaximized());
                QCOMPARE(drill->size(), QSize(835, 500));
                const QPoint middle = drill->screen()->availableGeometry().center();
                QVERIFY2((drill->frameGeometry().center() - middle).manhattanLength() <= 8,
                         qPrintable(QStringLiteral("%1,%2 %3,%4 %5x%6 screen %7,%8")
                                        .arg(drill->frameGeometry().center().x())
                                        .arg(drill->frameGeometry().center().y())
                                        .arg(middle.x())
                                        .arg(middle.y())
                                        .arg(drill->width())
                                        .arg(drill->height())
                                        .arg(drill->screen()->availableGeometry().width())
                                        .arg(drill->screen()->availableGeometry().height())));
                QCOMPARE(d.ReportWhere, QStringLiteral(" and (convert(nvarchar,a.billdate,23)>='%1' and convert(nvarchar,a.billdate,23)<'%2')")
                                            .arg(first.toString(Qt::ISODate), first.addMonths(1).toString(Qt::ISODate)));
                QCOMPARE(reports.last().at(1).toString(), QStringLiteral("17"));
                showsTheServersRows(d);
            },
            &seen);
        entry->trigger();
        QVERIFY(seen);
    }

    // A range takes its first and its last day whole, whatever the time an order was written
    // at (the order entry keeps it): orders of a customer of their own at 00:00:00 and
    // 23:59:59 of the month's first day and of today, and at 16:55:45 today, are summed by
    // 客户业务汇总表 and listed by its 业务明细 and by 客户业务对账表 as they open, today's three by
    // the 业务明细 of 客户业务日报表's day; those at 23:59:59 of the day before and at 00:00:00
    // of the day after are not. (Last but one: its orders are this month's too.)
    void aRangeTakesItsFirstAndLastDayWhole()
    {
        constexpr int Customer = 7103;
        f->srv.db().exec(QStringLiteral("insert into aa_company (companyid, tablecode, name, namecode, customer, provider) "
                                        "values (?1, 'WL7103', '日界客户', 'RJKH', 1, 0)"),
                         {Customer});
        const QDate last = xh::test::testDay(), first(last.year(), last.month(), 1);
        struct Moment {
            QDate day;
            const char *time;
            const char *amount;
            bool within;
        };
        const Moment moments[] = {{first.addDays(-1), "23:59:59", "8", false}, {first, "00:00:00", "1", true}, {first, "23:59:59", "2", true},
                                  {last, "00:00:00", "4", true},                 {last, "16:55:45", "16", true}, {last, "23:59:59", "32", true},
                                  {last.addDays(1), "00:00:00", "64", false}};
        xh::test::MoneyBooks books(f->srv);
        QSet<QString> within, lastDay, outside;
        xh::Money factWithin;
        for (const Moment &m : moments) {
            const QString at = m.day.toString(Qt::ISODate) + QLatin1Char(' ') + QLatin1String(m.time);
            const QString id = QString::number(books.orderSettled(Customer, QString::fromLatin1(m.amount), QStringLiteral("0"), 1, at));
            QCOMPARE(f->scalar(QStringLiteral("select billdate from ss_service where serviceid=?1"), {id}).toString(), at);
            (m.within ? within : outside).insert(id);
            if (m.within)
                factWithin += amountIn(QString::fromLatin1(m.amount));
            if (m.day == last)
                lastDay.insert(id);
        }
        const auto ordersOf = [](const ReportFrame &d) {
            QSet<QString> ids;
            for (int r = 0; r < d.rowCount(); ++r)
                if (!d.isTotalRow(r))
                    ids.insert(d.rowKeys(r).value(0));
            return ids;
        };

        reports.clear();
        ReportFrame summary(BusinessSummary());
        summary.show();
        QVERIFY(QTest::qWaitForWindowExposed(&summary));
        showsTheServersRows(summary);
        const int row = rowOfKey(summary, QString::number(Customer));
        QVERIFY(row >= 0);
        QCOMPARE(cell(summary, row, QStringLiteral("billcount")), QString::number(within.size()));
        QCOMPARE(amountIn(cell(summary, row, QStringLiteral("factamt"))), factWithin);
        summary.selectRow(row);
        drill(summary, summary.SpeedButton1, [&](ReportDrillDown *drill) { QCOMPARE(ordersOf(*drill->Frame), within); });

        reports.clear();
        ReportFrame statement(CustomerStatement());
        statement.show();
        QVERIFY(QTest::qWaitForWindowExposed(&statement));
        showsTheServersRows(statement);
        QSet<QString> listed;
        for (int r = 0; r < statement.rowCount(); ++r)
            if (cell(statement, r, QStringLiteral("by_customer")) == QStringLiteral("日界客户"))
                listed.insert(statement.rowKeys(r).value(0));
        QCOMPARE(listed, within);

        reports.clear();
        ReportFrame daily(BusinessDailyReport());
        daily.show();
        QVERIFY(QTest::qWaitForWindowExposed(&daily));
        const int todayRow = rowOfKey(daily, today);
        QVERIFY(todayRow >= 0);
        daily.selectRow(todayRow);
        drill(daily, daily.SpeedButton1, [&](ReportDrillDown *drill) {
            const QSet<QString> ids = ordersOf(*drill->Frame);
            QVERIFY(ids.contains(lastDay));
            QVERIFY(!ids.intersects(outside));
        });
    }

    // A report's column of a figure hidden from the operator (应收余额 under 查看往来余款,
    // 2001602) reads blank in every row, and so does its total: no figure, never 0; the other
    // columns' totals are the sums. Signed in as an operator holding the report's right and the
    // restriction. (Last: the session stays his.)
    void aTotalOfAFigureHiddenFromTheOperatorIsBlank_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<QString>("right");
        QTest::newRow("客户业务日报表") << 0 << xh::rights::right("客户业务日报表", "浏览").text();
        QTest::newRow("客户业务汇总表") << 1 << xh::rights::right("客户业务汇总表", "浏览").text();
        QTest::newRow("日营业额汇总表") << 2 << xh::rights::right("日营业额汇总表", "浏览").text();
    }
    void aTotalOfAFigureHiddenFromTheOperatorIsBlank()
    {
        QFETCH(int, report);
        QFETCH(QString, right);
        f->signInAsOperator(QStringLiteral("看报表%1").arg(report), 191 + report, QStringLiteral("报表组%1").arg(report),
                            {right, xh::rights::restriction("查看往来余款").text()});
        ReportFrame frame(report == 0 ? BusinessDailyReport() : report == 1 ? BusinessSummary() : TurnoverDailyReport());
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QVERIFY(frame.rowCount() > 1);
        const int total = frame.rowCount() - 1;
        QVERIFY(frame.isTotalRow(total));
        xh::Money fact;
        for (int r = 0; r < total; ++r) {
            QCOMPARE(cell(frame, r, QStringLiteral("oweamt")), QString());
            fact += amountIn(cell(frame, r, QStringLiteral("factamt")));
        }
        QVERIFY(frame.ColumnSlots.indexOf(QStringLiteral("oweamt")) >= 0);
        QCOMPARE(cell(frame, total, QStringLiteral("oweamt")), QString());
        QVERIFY(!fact.isZero());
        QCOMPARE(amountIn(cell(frame, total, QStringLiteral("factamt"))), fact);
    }
};

QTEST_MAIN(TstBusinessReports)
#include "tst_businessreports.moc"
