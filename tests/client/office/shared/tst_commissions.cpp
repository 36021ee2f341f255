// 员工提成奖惩 and its drill-down against a real server: the conditions as exact texts; the
// first load (this month's audited lines, a line of an order audited with its order) with the
// totals under the list equal to the sums of the page's lines read straight from the tables,
// on the first page and on the next; a staff node and the state drop-down; 业务明细 offered
// only for a line whose source is a bill, and opening that bill through the router; 删除 of a
// line of the list's own; the drill-down of one staff member holding exactly his audited lines.
#include "modal.h"
#include "signedclient.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillKinds.h"
#include "client/frames/lists/ListTotalsBar.h"
#include "client/office/commissions/CommissionCalls.h"
#include "client/office/commissions/Oa_dispatchdetail.h"
#include "client/office/commissions/Oa_dispatchdetail2.h"
#include "core/database.h"
#include "testday.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QBrush>
#include <QComboBox>
#include <QSet>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace xh::client;

class TstCommissions : public QObject {
    Q_OBJECT

    xh::test::SignedClient signedIn;
    QTemporaryDir appDir;
    QStringList told;
    std::unique_ptr<ScopedDialogAnswerer> answers;
    QList<qint64> openedOrders;
    int staff = 0, other = 0;
    int audited = 0, pending = 0; // orders at 业务结束 and at 业务审核
    QDate today = xh::test::testDay();
    QDate first = QDate(today.year(), today.month(), 1);

    xh::server::Database &db() { return signedIn.server->db(); }
    int number(const QString &sql) { return db().scalar(sql).toInt(); }
    int line(int source, int sourceId, int staffId, double amount, const QDate &day, int billType = 1)
    {
        db().exec(QStringLiteral("insert into ac_dispatchdetail (referbilltype, referbillid, billtype, billdate, staffid, amt, billstate) "
                                 "values (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
                  {source, sourceId, billType, day.toString(QStringLiteral("yyyy-MM-dd")), staffId, amount, source == 20 ? 1 : 0});
        return int(db().lastInsertId());
    }
    int order(int stage)
    {
        db().exec(QStringLiteral("insert into ss_service (billcode, billdate, customerid, billstate) values ('TC' || ?1, ?2, 1, ?1)"),
                  {stage, first.toString(QStringLiteral("yyyy-MM-dd"))});
        return int(db().lastInsertId());
    }
    static int columnOf(const QTableView *view, const QString &caption)
    {
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (view->model()->headerData(c, Qt::Horizontal).toString() == caption)
                return c;
        return -1;
    }
    static QSet<qint64> keys(const ListFrame &list)
    {
        QSet<qint64> out;
        for (int r = 0; r < list.listRowCount(); ++r)
            out << list.keyAt(r);
        return out;
    }
    // The sum of 金额 of the rows shown, straight from the table, and the bar's text under 金额.
    double shownSum(const ListFrame &list)
    {
        QStringList ids;
        for (qint64 k : keys(list))
            ids << QString::number(k);
        return db().scalar(QStringLiteral("select total(amt) from ac_dispatchdetail where dispatchdetailid in (%1)").arg(ids.join(QLatin1Char(','))))
            .toDouble();
    }
    static double barSum(const ListFrame &list)
    {
        return list.TotalsBar->texts().value(columnOf(list.ListView1, QStringLiteral("金额"))).toDouble();
    }
    static int rowOfKey(const ListFrame &list, qint64 key)
    {
        for (int r = 0; r < list.listRowCount(); ++r)
            if (list.keyAt(r) == key)
                return r;
        return -1;
    }

private slots:
    void initTestCase()
    {
        xh::test::prepareAppFolder(appDir);
        signedIn.dm->setLocalFolder(appDir.path());
        signIn().AppDir = appDir.path();
        QVERIFY(signedIn.signInAs());
        signIn().CurrentOperatorRoles = kAdministratorRole;
        // The figures as the books hold them (金额保留小数位数 自动): the rows are compared with
        // the books as they stand.
        signIn().AmtPoint = -1;
        answers = std::make_unique<ScopedDialogAnswerer>([this](const DialogRequest &r) {
            told << r.text;
            return true;
        });
        Forms().addOpener(BillTables::Order, {OpenMode::ViewOnly}, [this](const OpenRequest &q) {
            openedOrders << q.id;
            return 1;
        });
        db().exec(QStringLiteral("delete from ac_dispatchdetail"));
        staff = signedIn.server->addOperator(QStringLiteral("提成甲"), QStringLiteral("pw"));
        other = signedIn.server->addOperator(QStringLiteral("提成乙"), QStringLiteral("pw"));
        audited = order(6);
        pending = order(5);
        // 40 lines of the list (audited), amounts exact in binary, this month.
        for (int i = 0; i < 40; ++i)
            line(20, 0, i % 3 == 0 ? other : staff, 0.25 * (i + 1), first.addDays(i % today.day()));
        line(0, audited, staff, 63.5, first, 0);
        line(0, pending, staff, 1000, first, 0);
        line(20, 0, staff, 77, first.addMonths(-1));
    }
    void init() { told.clear(); }

    void theConditions()
    {
        const QDate from(2026, 12, 1), to(2026, 12, 31);
        QCOMPARE(CommissionFirstCondition(from, to),
                 QStringLiteral(" a.billstate=1 and convert(nvarchar,a.billdate,23)>='2026-12-01' and convert(nvarchar,a.billdate,23)<='2026-12-31'"));
        QCOMPARE(CommissionCondition(from, to, CommissionStaffCondition(7), QStringLiteral("待审核")),
                 QStringLiteral("convert(nvarchar,a.billdate,23)>='2026-12-01' and convert(nvarchar,a.billdate,23)<='2026-12-31' and a.staffid=7 "
                                "and a.billstate=0"));
        QCOMPARE(CommissionCondition(from, to, QString(), QStringLiteral("全部状态")),
                 QStringLiteral("convert(nvarchar,a.billdate,23)>='2026-12-01' and convert(nvarchar,a.billdate,23)<='2026-12-31' and 1=1"));
        QCOMPARE(CommissionDrillCondition(7, from, to),
                 QStringLiteral("1=1 and a.billstate=1 and a.staffid=7 and convert(nvarchar,a.billdate,23)>='2026-12-01' and "
                                "convert(nvarchar,a.billdate,23)<='2026-12-31'"));
        QCOMPARE(CommissionSourceBillKind(0), std::optional<int>(2));
        for (int kind : {1, 2, 3, 20})
            QVERIFY(!CommissionSourceBillKind(kind));
    }

    // Must show: the totals under the list are the sums of the lines of the page shown.
    void thePageTotalsAreTheSumsOfThePage()
    {
        TForm_OA_Dispatchdetail list;
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(list.ComboBox2->currentText(), QStringLiteral("已审核"));
        // This month's audited lines: the list's 40 and the audited order's one, 30 a page.
        const int month = 41;
        QCOMPARE(list.listRowCount(), 30);
        QCOMPARE(list.PageCount, 2);
        QVERIFY(barSum(list) > 0);
        QCOMPARE(barSum(list), shownSum(list));
        const QSet<qint64> firstPage = keys(list);
        list.SpBtNext->click();
        QCOMPARE(list.listRowCount(), month - 30);
        QVERIFY(!keys(list).intersects(firstPage));
        QCOMPARE(barSum(list), shownSum(list));
        // 全部: every line of the month on one screen, the pending order's line not among them.
        list.SpBtAll->click();
        QCOMPARE(list.listRowCount(), month);
        QCOMPARE(barSum(list),
                 db().scalar(QStringLiteral("select total(amt) from ac_dispatchdetail where (referbilltype=20 or referbillid=?1) and billdate>=?2"),
                             {audited, first.toString(QStringLiteral("yyyy-MM-dd"))})
                     .toDouble());
    }

    // The bar adds the amounts exactly, as the books do: a hundred lines of 0.1 make 10 (their
    // doubles add to 9.99999999999998).
    void theBarAddsExactly()
    {
        const int third = signedIn.server->addOperator(QStringLiteral("提成丙"), QStringLiteral("pw"));
        for (int i = 0; i < 100; ++i)
            line(20, 0, third, 0.1, first);
        TForm_OA_Dispatchdetail2 drill;
        drill.ReportWhere = CommissionDrillCondition(third, first, today);
        drill.show();
        QVERIFY(QTest::qWaitForWindowExposed(&drill));
        drill.SpBtAll->click();
        QCOMPARE(drill.listRowCount(), 100);
        QCOMPARE(drill.TotalsBar->texts().value(columnOf(drill.ListView1, QStringLiteral("金额"))), QStringLiteral("10"));
        db().exec(QStringLiteral("delete from ac_dispatchdetail where staffid=?1"), {third});
    }

    // A staff node and the drop-down: his lines only, pending ones when 待审核 is chosen.
    void theTreeAndTheState()
    {
        TForm_OA_Dispatchdetail list;
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QModelIndex node;
        const QAbstractItemModel *tree = list.TreeView1->model();
        const QModelIndex root = tree->index(0, 0);
        for (int r = 0; r < tree->rowCount(root); ++r)
            if (tree->index(r, 0, root).data().toString().startsWith(QStringLiteral("提成甲[")))
                node = tree->index(r, 0, root);
        QVERIFY(node.isValid());
        list.TreeView1->setCurrentIndex(node);
        list.TreeView1Click();
        const int his = number(QStringLiteral("select count(*) from ac_dispatchdetail where staffid=%1 and billdate>='%2' and (referbilltype=20 or "
                                              "referbillid=%3)")
                                   .arg(staff)
                                   .arg(first.toString(QStringLiteral("yyyy-MM-dd")))
                                   .arg(audited));
        QCOMPARE(list.listRowCount(), qMin(his, 30));
        for (int r = 0; r < list.listRowCount(); ++r)
            QCOMPARE(number(QStringLiteral("select staffid from ac_dispatchdetail where dispatchdetailid=%1").arg(list.keyAt(r))), staff);
        list.ComboBox2->setCurrentIndex(0);
        list.SpeedButton5Click();
        QCOMPARE(list.listRowCount(), 1);
        QCOMPARE(list.fieldValue(0, QStringLiteral("referbillid")).toInt(), pending);
    }

    // 业务明细 is offered for a line of an order and opens the order through the router;
    // not for a line of the list's own. 删除 takes a line of the list's own.
    void sourcesAndDelete()
    {
        TForm_OA_Dispatchdetail list;
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.ComboBox2->setCurrentIndex(2);
        list.SpeedButton5Click();
        list.SpBtAll->click();
        const int orderLine = number(QStringLiteral("select dispatchdetailid from ac_dispatchdetail where referbillid=%1").arg(audited));
        int row = rowOfKey(list, orderLine);
        QVERIFY(row >= 0);
        list.selectRow(row);
        QVERIFY(list.N9->isEnabled());
        QVERIFY(!list.N4->isEnabled());
        list.N4->trigger();
        list.ListView1DblClick();
        QCOMPARE(openedOrders, QList<qint64>{audited});
        QVERIFY(told.isEmpty());

        row = 0;
        while (list.fieldValue(row, QStringLiteral("referbilltype")).toInt() != CommissionListSource)
            ++row;
        list.selectRow(row);
        QVERIFY(!list.N9->isEnabled());
        const qint64 own = list.keyAt(row);
        list.N4->trigger();
        QCOMPARE(told, QStringList{QStringLiteral("是否确定删除所有数据？")});
        QCOMPARE(rowOfKey(list, own), -1);
        QCOMPARE(number(QStringLiteral("select count(*) from ac_dispatchdetail where dispatchdetailid=%1").arg(own)), 0);
    }

    // Must show: the drill-down of one staff member holds his audited lines of the period and
    // nothing else: no pending line, no line of another, none of another month.
    void theDrillDownHoldsOneStaffMembersAuditedLines()
    {
        TForm_OA_Dispatchdetail2 drill;
        drill.ReportWhere = CommissionDrillCondition(staff, first, today);
        drill.show();
        QVERIFY(QTest::qWaitForWindowExposed(&drill));
        QSet<qint64> expected;
        for (const QVariantList &r : db().query(QStringLiteral("select dispatchdetailid from ac_dispatchdetail where staffid=?1 and billdate>=?2 and "
                                                               "billdate<=?3 and (referbilltype=20 or referbillid=?4)"),
                                                {staff, first.toString(QStringLiteral("yyyy-MM-dd")), today.toString(QStringLiteral("yyyy-MM-dd")), audited})
                                         .rows)
            expected << r.value(0).toLongLong();
        QVERIFY(expected.size() > 1);
        QCOMPARE(keys(drill), expected);
        QCOMPARE(barSum(drill), shownSum(drill));
        QVERIFY(!drill.Panel7->isVisible());
        // The second column: green for the commission of the order, purple for the others.
        const int orderRow = rowOfKey(drill, number(QStringLiteral("select dispatchdetailid from ac_dispatchdetail where referbillid=%1").arg(audited)));
        const QAbstractItemModel *m = drill.ListView1->model();
        QCOMPARE(m->index(orderRow, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(112, 175, 112));
        QCOMPARE(m->index(orderRow == 0 ? 1 : 0, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(109, 73, 129));
        drill.selectRow(orderRow);
        QVERIFY(drill.SpeedButton1->isEnabled());
        drill.selectRow(orderRow == 0 ? 1 : 0);
        QVERIFY(!drill.SpeedButton1->isEnabled());
    }

    // The list takes its period's first and last day whole, whatever the time a line was
    // written at, as it opens and at 查询 alike: a staff member's audited lines at 00:00:00 of
    // the month's first day and at 16:55:45 and 23:59:59 today are listed, those at 23:59:59
    // of the day before and at 00:00:00 of the day after are not.
    void thePeriodTakesItsDaysWhole()
    {
        const int fourth = signedIn.server->addOperator(QStringLiteral("提成丁"), QStringLiteral("pw"));
        const std::pair<QString, bool> moments[] = {{first.addDays(-1).toString(Qt::ISODate) + QStringLiteral(" 23:59:59"), false},
                                                    {first.toString(Qt::ISODate) + QStringLiteral(" 00:00:00"), true},
                                                    {today.toString(Qt::ISODate) + QStringLiteral(" 16:55:45"), true},
                                                    {today.toString(Qt::ISODate) + QStringLiteral(" 23:59:59"), true},
                                                    {today.addDays(1).toString(Qt::ISODate) + QStringLiteral(" 00:00:00"), false}};
        QSet<qint64> mine, within;
        for (const auto &[at, in] : moments) {
            db().exec(QStringLiteral("insert into ac_dispatchdetail (referbilltype, referbillid, billtype, billdate, staffid, amt, billstate) "
                                     "values (20, 0, 0, ?1, ?2, 1, 1)"),
                      {at, fourth});
            mine << db().lastInsertId();
            if (in)
                within << db().lastInsertId();
        }
        const auto cleanup = qScopeGuard([&] { db().exec(QStringLiteral("delete from ac_dispatchdetail where staffid=?1"), {fourth}); });
        TForm_OA_Dispatchdetail list;
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const auto his = [&] { return keys(list) & mine; };
        QTest::mouseClick(list.SpBtAll, Qt::LeftButton);
        QCOMPARE(his(), within);
        QTest::mouseClick(list.SpeedButton5, Qt::LeftButton);
        QTest::mouseClick(list.SpBtAll, Qt::LeftButton);
        QCOMPARE(his(), within);
    }
};

QTEST_MAIN(TstCommissions)
#include "tst_commissions.moc"
