// Renders report windows offscreen to PNG for the docs, against a real server on loopback with
// the demo's sample data and bills sent over HTTP: 收支日报表 and 账户流水表 after a few receipts
// and payments (cash_daily_report.png, account_ledger.png), 客户业务汇总表 after orders settled
// with money received (business_summary.png) and 员工工资汇总 after commission lines
// (salary_summary.png): build/tests/client/reports/xh_report_screens <folder>.
#include "chargefixture.h"
#include "moneybooks.h"

#include "client/foundation/helpers/SignInState.h"
#include "client/frames/report/ReportFrame.h"
#include "client/reports/BusinessReports.h"
#include "client/reports/MoneyReports.h"
#include "client/reports/SalaryReport.h"
#include "testday.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QTextStream>
#include <QTreeView>

using namespace xh::client;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(out);
    xh::test::ChargeFixture f;
    signIn().CurrentOperatorName = QStringLiteral("系统管理员");
    signIn().CurrentOperatorRoles = QStringLiteral("系统管理员");
    xh::test::MoneyBooks books(f.srv);
    using F = xh::test::ChargeFixture;
    books.charge(0, 1, F::Partner, 1, "1000", "0");
    books.charge(0, 1, F::Partner, 2, "2580.5", "0");
    books.charge(1, 3, F::Partner2, 1, "300.25", "0");
    const qint64 item = f.openItem(F::Partner, 0, "560");
    books.charge(0, 0, F::Partner, 2, "560", "20", {{item, "560"}});
    // Orders settled this month, received in part.
    books.orderSettled(F::Partner, QStringLiteral("1280"), QStringLiteral("800"), 1);
    books.orderSettled(F::Partner, QStringLiteral("3600"), QStringLiteral("3600"), 1);
    books.orderSettled(F::Partner2, QStringLiteral("960.5"), QStringLiteral("0"), 1);
    // Staff with their pay, and audited lines of 员工提成奖惩 this month.
    const QString today = xh::test::testDay().toString(Qt::ISODate);
    f.srv.db().execScript(QStringLiteral(
        "insert into aa_department (departmentid, tablecode, name) values (9701, 'BM9701', '工程部'), (9702, 'BM9702', '门店部');"
        "insert into aa_staff (staffid, tablecode, name, departmentid, absepay, subsidy, salaryaccount, phone) values "
        "(9711, 'GH9711', '林设计', 9701, 3200, 300, '6222 0210 0000 1111', '13800000011'), "
        "(9712, 'GH9712', '陈师傅', 9702, 3800, 500, '6222 0210 0000 2222', '13800000012');"));
    for (const auto &[staff, type, amount] : {std::tuple{9711, 0, "456.8"}, std::tuple{9711, 1, "100"}, std::tuple{9712, 0, "620"},
                                              std::tuple{9712, 1, "-50"}})
        f.srv.db().exec(QStringLiteral("insert into ac_dispatchdetail (referbilltype, referbillid, billtype, billdate, staffid, amt, billstate) "
                                       "values (20, 0, ?1, ?2, ?3, ?4, 1)"),
                        {type, today, staff, QString::fromLatin1(amount).toDouble()});
    const struct {
        ReportDescriptor (*make)();
        const char *file;
    } windows[] = {{DailyCashReport, "cash_daily_report.png"},
                   {AccountLedger, "account_ledger.png"},
                   {BusinessSummary, "business_summary.png"},
                   {SalarySummaryReport, "salary_summary.png"}};
    for (const auto &w : windows) {
        ReportFrame frame(w.make());
        frame.resize(1200, 600);
        frame.show();
        QApplication::processEvents();
        if (frame.TreeView1)
            frame.TreeView1->setCurrentIndex(frame.TreeView1->model()->index(0, 0));
        QApplication::processEvents();
        const QString path = QDir(out).filePath(QString::fromLatin1(w.file));
        if (frame.rowCount() == 0 || !frame.grab().save(path))
            return 1;
        QTextStream(stdout) << path << "\n";
    }
    return 0;
}
