// 员工工资汇总 against a real server, after staff records and commission lines seeded in its
// tables (audited and pending lines, lines of last month, of another staff member): the window
// asks for this month up to today, shows the server's rows field by field with a total row of
// their exact sums, and a staff member's 提成, 奖惩 and 合计 are his record's pay and his audited
// lines of the period; the department condition; 提成奖惩 opens 提成奖惩明细 with exactly his
// audited lines of the period, and nothing on the total row; 导出 without 1701007 is refused.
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

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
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
    const QDate today = QDate::currentDate();
    const QDate first = QDate(today.year(), today.month(), 1);
    // Each seeded line: staff, billtype, amount, audited, in this month's period.
    struct Line {
        int staff, billType;
        const char *amount;
        bool audited, inPeriod;
    };
    const QList<Line> lines{
        {Staff, 0, "120.1", true, true},   {Staff, 0, "0.2", true, true},   {Staff, 1, "-50.05", true, true},
        {Staff, 1, "80", true, true},      {Staff, 1, "7", false, true},    {Staff, 0, "600", true, false},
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
                      {l.billType, (l.inPeriod ? first : first.addDays(-1)).toString(Qt::ISODate), l.staff,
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
    // his record's with his audited lines of this month, 合计 their sum.
    void theWindowShowsTheServersRows()
    {
        reports.clear();
        ReportFrame frame(SalarySummaryReport());
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(reports.size(), 1);
        QStringList request;
        for (const QJsonValue &v : reports.last())
            request << v.toString();
        QCOMPARE(request, (QStringList{"3", "14", first.toString(Qt::ISODate), today.toString(Qt::ISODate), "", "", "0", "0"}));
        QCOMPARE(frame.findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->text(), QStringLiteral("业务日期："));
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

    // 部门: only its staff, the condition " and a.departmentid=N"; the total row theirs.
    void theDepartmentCondition()
    {
        reports.clear();
        ReportFrame frame(SalarySummaryReport());
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        auto *departments = static_cast<RecordDropDown *>(frame.conditionValue(QStringLiteral("BoxDepartment")));
        QVERIFY(departments);
        departments->fill();
        departments->setCurrentIndex(departments->findData(Department));
        QVERIFY(departments->currentIndex() > 0);
        frame.conditionBox(QStringLiteral("CheckBox2"))->setChecked(true);
        QTest::mouseClick(frame.SpeedButton3, Qt::LeftButton);
        QCOMPARE(reports.last().at(4).toString(), QStringLiteral(" and a.departmentid=%1").arg(Department));
        showsTheServersRows(frame);
        QCOMPARE(frame.rowCount(), 2);
        QCOMPARE(frame.rowKeys(0), QStringList{QString::number(Staff)});
    }

    // 提成奖惩 opens 提成奖惩明细 with the staff member's audited lines of the period, which sum to
    // his 提成 and 奖惩; on the total row it opens nothing.
    void theDrillDownHoldsTheRowsAuditedLines()
    {
        reports.clear();
        ReportFrame frame(SalarySummaryReport());
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(frame.SpeedButton1->text(), QStringLiteral("提成奖惩"));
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
        QTest::mouseClick(frame.SpeedButton1, Qt::LeftButton);
        QCOMPARE(watch.seen, 1);
        QCOMPARE(where, CommissionDrillCondition(Staff, first, today));
        QCOMPARE(shown, QSet<qint64>(staffAudited.begin(), staffAudited.end()));
        Money sum;
        for (qint64 id : staffAudited)
            sum += *Money::fromStored(db().scalar(QStringLiteral("select amt from ac_dispatchdetail where dispatchdetailid=?1"), {id}));
        QCOMPARE(sum, ReportAmount(cell(frame, row, "by_commission")) + ReportAmount(cell(frame, row, "by_reward")));

        xh::test::ModalWatch<TForm_OA_Dispatchdetail2> none([](TForm_OA_Dispatchdetail2 *drill) { drill->close(); });
        frame.selectRow(frame.rowCount() - 1);
        QVERIFY(frame.isTotalRow(frame.rowCount() - 1));
        QTest::mouseClick(frame.SpeedButton1, Qt::LeftButton);
        QTest::qWait(100);
        QCOMPARE(none.seen, 0);
    }

    // 导出 needs 1701007: an operator without it is told where it is granted.
    void exportNeedsItsRight()
    {
        ReportFrame frame(SalarySummaryReport());
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        signIn().CurrentOperatorRoles.clear();
        signIn().CurrentOperatorRights = QStringLiteral(",1701003,");
        QTest::mouseClick(frame.SpeedButton2, Qt::LeftButton);
        signIn().CurrentOperatorRoles = kAdministratorRole;
        QCOMPARE(told, QStringList{RightToAddText(QStringLiteral("办公管理->员工工资汇总"), QStringLiteral("导出"))});
    }
};

QTEST_MAIN(TstSalaryReport)
#include "tst_salaryreport.moc"
