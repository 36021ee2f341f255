// 员工工资汇总 against a real server, after staff records and commission lines seeded in its
// tables (audited and pending lines, lines of last month, one written at the end of today, of
// another staff member): the window asks for this month up to today, shows the server's rows
// field by field with a total row of their exact sums, and a staff member's 提成, 奖惩 and 合计
// are his record's pay and his audited lines of the period; the tree 部门; 提成奖惩 of the
// pop-up under 其它操作 opens 提成奖惩明细 with exactly his audited lines of the period, and
// nothing on the total row; 导出Excel without 1701007 is refused.
#include "modal.h"
#include "reportrows.h"
#include "signedclient.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/conditions/ConditionControls.h"
#include "client/frames/report/ReportFrame.h"
#include "client/office/commissions/CommissionCalls.h"
#include "client/office/commissions/Oa_dispatchdetail2.h"
#include "client/office/commissions/OfficeSharedRegistration.h"
#include "client/reports/SalaryReport.h"
#include "common/money.h"
#include "core/database.h"
#include "platform/dataset/FieldValue.h"
#include "testday.h"

#include <QCheckBox>
#include <QComboBox>
#include <QAction>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace xh::client;
using xh::Money;

// Named, not anonymous: the test shares its unity batch with the other report tests.
namespace salarytest {

using xh::test::ReportAmount;

constexpr int Department = 9051, OtherDepartment = 9052;
constexpr int Staff = 9301, Other = 9302;

} // namespace salarytest

using namespace salarytest;

class TstSalaryReport : public QObject {
    Q_OBJECT

    xh::test::SignedClient signedIn;
    QTemporaryDir appDir;
    QStringList told;
    std::unique_ptr<ScopedDialogAnswerer> answers;
    QList<QJsonArray> reports; // the RE_AllReport requests the window sent
    const QDate today = xh::test::testDay();
    const QDate first = QDate(today.year(), today.month(), 1);
    // Each seeded line: staff, billtype, amount, audited, in this month's period, written at the
    // end of today (a date with a time) rather than on the month's first day.
    struct Line {
        int staff, billType;
        const char *amount;
        bool audited, inPeriod;
        bool late = false;
    };
    const QList<Line> lines{
        {Staff, 0, "120.1", true, true},   {Staff, 0, "0.2", true, true},   {Staff, 1, "-50.05", true, true},
        {Staff, 1, "80", true, true},      {Staff, 1, "7", false, true},    {Staff, 0, "600", true, false},
        {Staff, 0, "5.5", true, true, true},
        {Other, 0, "33.33", true, true},   {Other, 1, "1000", false, true},
    };
    QList<qint64> staffAudited; // the ids of Staff's audited lines of the period

    xh::server::Database &db() { return signedIn.server->db(); }

    Money expected(int staff, int billType) const
    {
        Money sum;
        for (const Line &l : lines)
            if (l.staff == staff && l.billType == billType && l.audited && l.inPeriod)
                sum += *Money::parse(QString::fromLatin1(l.amount));
        return sum;
    }
    static QString cell(const ReportFrame &frame, int row, const QString &field) { return xh::test::ReportCell(frame, row, field); }
    QStringList requestTexts() const { return xh::test::RequestTexts(reports.last()); }
    // Condition 2 of a period up to today: the lines by their day.
    QString period(const QDate &from = {}) const
    {
        return QStringLiteral(" and convert(nvarchar,a.billdate,23)>='%1' and convert(nvarchar,a.billdate,23)<='%2'")
            .arg((from.isValid() ? from : first).toString(Qt::ISODate), today.toString(Qt::ISODate));
    }
    static int rowOf(const ReportFrame &frame, int staff)
    {
        for (int r = 0; r < frame.rowCount(); ++r)
            if (!frame.isTotalRow(r) && frame.rowKeys(r).value(0) == QString::number(staff))
                return r;
        return -1;
    }

    // The window's rows are the server's rows for the request it sent (at least one), in its
    // columns, each keyed by its staff member, then the total row with the exact sums
    // (reportrows.h), keyed by nothing; the status bar counts every row.
    void showsTheServersRows(const ReportFrame &frame)
    {
        xh::test::ShowsTheServersRows(frame, reports, signedIn.dm->ServerProxy());
        QStringList request;
        for (const QJsonValue &v : reports.last())
            request << v.toString();
        const xh::DataSet rows = signedIn.dm->ServerProxy().RE_AllReport(xh::transport::textArray(request));
        QVERIFY(rows.rowCount() > 0);
        for (int r = 0; r < rows.rowCount(); ++r)
            QCOMPARE(frame.rowKeys(r), QStringList{rows.value(r, QStringLiteral("staffid")).toString()});
        QCOMPARE(frame.rowKeys(frame.rowCount() - 1), QStringList{QString()});
        QCOMPARE(frame.StatusBar1->panelText(0), QStringLiteral("总记录：%1").arg(frame.rowCount()));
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
        // the server's as they stand; the decimals shown are the report frame's own test.
        signIn().AmtPoint = -1;
        // The office's windows as the application registers them: 提成奖惩明细 by its name.
        RegisterSharedOfficeForms(Forms());
        answers = std::make_unique<ScopedDialogAnswerer>([this](const DialogRequest &r) {
            told << r.text;
            return true;
        });
        db().exec(QStringLiteral("insert into aa_department (departmentid, tablecode, name) values (?1, 'BM9051', '工资一部'), (?2, 'BM9052', '工资二部')"),
                  {Department, OtherDepartment});
        db().exec(QStringLiteral("insert into aa_staff (staffid, tablecode, name, departmentid, absepay, subsidy) values "
                                 "(?1, 'GZ9301', '工资甲', ?2, 3000.5, 300.25), (?3, 'GZ9302', '工资乙', ?4, 2800, 0)"),
                  {Staff, Department, Other, OtherDepartment});
        // Lines of the list's own: audited as entered (billstate 1), pending otherwise; the
        // period's on its first day, the others on the last day of the month before.
        for (const Line &l : lines) {
            db().exec(QStringLiteral("insert into ac_dispatchdetail (referbilltype, referbillid, billtype, billdate, staffid, amt, billstate) "
                                     "values (20, 0, ?1, ?2, ?3, ?4, ?5)"),
                      {l.billType,
                       l.late ? today.toString(Qt::ISODate) + QStringLiteral(" 23:59:59") : (l.inPeriod ? first : first.addDays(-1)).toString(Qt::ISODate),
                       l.staff,
                       QString::fromLatin1(l.amount).toDouble(), l.audited ? 1 : 0});
            if (l.staff == Staff && l.audited && l.inPeriod)
                staffAudited << db().lastInsertId();
        }
        signedIn.dm->ShareConn().setCallObserver([this](const QString &method, const QJsonArray &params) {
            if (method == QLatin1String("RE_AllReport"))
                reports << params.at(0).toArray();
        });
    }
    void cleanupTestCase() { signedIn.dm->ShareConn().setCallObserver({}); }
    void init() { told.clear(); }

    // Must show: the window shows the server's rows with the total row; a staff member's pay is
    // his record's with his audited lines of this month (the one written late today too),
    // 合计 their sum. The window's bar, tree and pop-up.
    void theWindowShowsTheServersRows()
    {
        reports.clear();
        ReportFrame frame(SalarySummaryReport());
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(reports.size(), 1);
        QCOMPARE(requestTexts(), (QStringList{"3", "14", first.toString(Qt::ISODate), today.toString(Qt::ISODate), "", period(), "0", "0"}));
        QCOMPARE(frame.findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("业务日期："));
        QCOMPARE(frame.SpeedButton5->text(), QStringLiteral("查询"));
        QCOMPARE(frame.SpdOperator->text(), QStringLiteral("其它操作"));
        QCOMPARE(frame.findChild<QToolButton *>(QStringLiteral("SpeedButton2"))->text(), QStringLiteral("退出"));
        QVERIFY(!frame.SpeedButton1->isVisible() && !frame.SpeedButton2->isVisible());
        QVERIFY(!frame.Panel1);
        // 部门: the root 全部 and the departments in use by name.
        QCOMPARE(frame.PageControl1->count(), 1);
        QCOMPARE(frame.PageControl1->tabText(0), QStringLiteral("部门"));
        const QModelIndex root = frame.TreeView1->model()->index(0, 0);
        QCOMPARE(root.data().toString(), QStringLiteral("全部"));
        QStringList departments;
        for (int r = 0; r < frame.TreeView1->model()->rowCount(root); ++r)
            departments << frame.TreeView1->model()->index(r, 0, root).data().toString();
        QVERIFY(departments.contains(QStringLiteral("工资一部")) && departments.contains(QStringLiteral("工资二部")));
        QVERIFY(departments.indexOf(QStringLiteral("工资一部")) < departments.indexOf(QStringLiteral("工资二部")));
        // The pop-up: 刷新, 提成奖惩, 导出Excel, 表格列配置, with separators between.
        QStringList entries;
        for (QAction *a : frame.AutoResfreshPop1->actions())
            entries << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + QLatin1Char(' ') + a->text());
        QCOMPARE(entries, (QStringList{"Refresh1 刷新", "-", "N9 提成奖惩", "-", "Excel1 导出Excel", "-", "N7 表格列配置"}));
        // 其它操作 pops it up under the button.
        QTest::mouseClick(frame.SpdOperator, Qt::LeftButton);
        QTRY_VERIFY(frame.AutoResfreshPop1->isVisible());
        QVERIFY(frame.AutoResfreshPop1->geometry().top() >= frame.SpdOperator->mapToGlobal(QPoint(0, frame.SpdOperator->height())).y() - 1);
        frame.AutoResfreshPop1->hide();

        showsTheServersRows(frame);
        QCOMPARE(frame.StatusBar1->panelText(1), QStringLiteral("当前行：1"));
        const int row = rowOf(frame, Staff);
        QVERIFY(row >= 0);
        QCOMPARE(cell(frame, row, "name"), QStringLiteral("工资甲"));
        QCOMPARE(ReportAmount(cell(frame, row, "absepay")), ReportAmount(QStringLiteral("3000.5")));
        QCOMPARE(ReportAmount(cell(frame, row, "subsidy")), ReportAmount(QStringLiteral("300.25")));
        QCOMPARE(ReportAmount(cell(frame, row, "by_commission")), expected(Staff, 0));
        QCOMPARE(ReportAmount(cell(frame, row, "by_reward")), expected(Staff, 1));
        QCOMPARE(ReportAmount(cell(frame, row, "by_total")),
                 ReportAmount(QStringLiteral("3300.75")) + expected(Staff, 0) + expected(Staff, 1) + ReportAmount(cell(frame, row, "by_other")));
        const int other = rowOf(frame, Other);
        QVERIFY(other >= 0);
        QCOMPARE(ReportAmount(cell(frame, other, "by_commission")), expected(Other, 0));
        QCOMPARE(ReportAmount(cell(frame, other, "by_reward")), Money());
        QCOMPARE(ReportAmount(cell(frame, other, "by_total")), ReportAmount(QStringLiteral("2800")) + expected(Other, 0));
    }

    // 部门: a click on a department lists its staff (" and a.departmentid=N"), on 全部 every
    // one; 查询 reads the period again for the node selected.
    void theDepartmentTree()
    {
        reports.clear();
        ReportFrame frame(SalarySummaryReport());
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        const QModelIndex root = frame.TreeView1->model()->index(0, 0);
        QModelIndex department;
        for (int r = 0; r < frame.TreeView1->model()->rowCount(root); ++r)
            if (frame.TreeView1->model()->index(r, 0, root).data().toString() == QStringLiteral("工资一部"))
                department = frame.TreeView1->model()->index(r, 0, root);
        QVERIFY(department.isValid());
        const auto click = [&](const QModelIndex &node) {
            QTest::mouseClick(frame.TreeView1->viewport(), Qt::LeftButton, {}, frame.TreeView1->visualRect(node).center());
        };
        click(department);
        QCOMPARE(reports.size(), 2);
        QCOMPARE(reports.last().at(4).toString(), QStringLiteral(" and a.departmentid=%1").arg(Department));
        showsTheServersRows(frame);
        QCOMPARE(frame.rowCount(), 2);
        QCOMPARE(frame.rowKeys(0), QStringList{QString::number(Staff)});
        // 查询 with the node selected: the period as the pickers have it now.
        frame.DateFrom1->setDate(first.addMonths(-1));
        QTest::mouseClick(frame.SpeedButton5, Qt::LeftButton);
        QCOMPARE(requestTexts().value(2), first.addMonths(-1).toString(Qt::ISODate));
        QCOMPARE(requestTexts().value(4), QStringLiteral(" and a.departmentid=%1").arg(Department));
        QCOMPARE(requestTexts().value(5), period(first.addMonths(-1)));
        click(root);
        QCOMPARE(reports.last().at(4).toString(), QString());
        QVERIFY(frame.rowCount() > 2);
    }

    // 提成奖惩 (the pop-up's, or a double click) opens 提成奖惩明细 with the staff member's audited
    // lines of the period, which sum to his 提成 and 奖惩; on the total row it opens nothing.
    void theDrillDownHoldsTheRowsAuditedLines()
    {
        reports.clear();
        ReportFrame frame(SalarySummaryReport());
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        const int row = rowOf(frame, Staff);
        QVERIFY(row >= 0);
        frame.selectRow(row);
        QString where;
        QSet<qint64> shown;
        xh::test::ModalWatch<TForm_OA_Dispatchdetail2> watch([&](TForm_OA_Dispatchdetail2 *drill) {
            where = drill->ReportWhere;
            for (int r = 0; r < drill->listRowCount(); ++r)
                shown << drill->keyAt(r);
            drill->close();
        });
        frame.N9->trigger();
        QCOMPARE(watch.seen, 1);
        QCOMPARE(where, QStringLiteral("a.billstate=1 ") + period() + QStringLiteral(" and a.staffid=%1").arg(Staff));
        QCOMPARE(where, SalaryDrillCondition(frame.ReportWhere2, Staff));
        QCOMPARE(shown, QSet<qint64>(staffAudited.begin(), staffAudited.end()));
        Money sum;
        for (qint64 id : staffAudited)
            sum += *Money::fromStored(db().scalar(QStringLiteral("select amt from ac_dispatchdetail where dispatchdetailid=?1"), {id}));
        QCOMPARE(sum, ReportAmount(cell(frame, row, "by_commission")) + ReportAmount(cell(frame, row, "by_reward")));
        // A double click on the row does the same.
        xh::test::ModalWatch<TForm_OA_Dispatchdetail2> again([](TForm_OA_Dispatchdetail2 *drill) { drill->close(); });
        const QPoint cell = frame.ListView1->visualRect(frame.ListView1->model()->index(row, 0)).center();
        QTest::mouseClick(frame.ListView1->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(frame.ListView1->viewport(), Qt::LeftButton, {}, cell);
        QCOMPARE(again.seen, 1);

        xh::test::ModalWatch<TForm_OA_Dispatchdetail2> none([](TForm_OA_Dispatchdetail2 *drill) { drill->close(); });
        frame.selectRow(frame.rowCount() - 1);
        QVERIFY(frame.isTotalRow(frame.rowCount() - 1));
        frame.N9->trigger();
        QVERIFY(xh::test::runQueuedWork());
        QCOMPARE(none.seen, 0);
    }

    // 导出Excel needs 1701007: an operator without it is told where it is granted.
    void exportNeedsItsRight()
    {
        ReportFrame frame(SalarySummaryReport());
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        signIn().CurrentOperatorRoles.clear();
        signIn().CurrentOperatorRights = QStringLiteral(",1701003,");
        frame.Excel1->trigger();
        signIn().CurrentOperatorRoles = kAdministratorRole;
        QCOMPARE(told, QStringList{RightToAddText(QStringLiteral("办公管理->员工工资汇总"), QStringLiteral("导出"))});
    }
};

QTEST_MAIN(TstSalaryReport)
#include "tst_salaryreport.moc"
