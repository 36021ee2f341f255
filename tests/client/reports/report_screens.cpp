// Renders 收支日报表 and 账户流水表 offscreen to PNG for the docs, against a real server on
// loopback with the demo's sample data and a few receipts and payments sent over HTTP
// (cash_daily_report.png, account_ledger.png): build/tests/client/reports/xh_report_screens <folder>.
#include "chargefixture.h"
#include "moneybooks.h"

#include "client/foundation/helpers/SignInState.h"
#include "client/frames/report/ReportFrame.h"
#include "client/reports/MoneyReports.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

using namespace xh::client;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(out);
    xh::test::ChargeFixture f;
    signIn().CurrentOperatorName = QStringLiteral("系统管理员");
    xh::test::MoneyBooks books(f.srv);
    using F = xh::test::ChargeFixture;
    books.charge(0, 1, F::Partner, 1, "1000", "0");
    books.charge(0, 1, F::Partner, 2, "2580.5", "0");
    books.charge(1, 3, F::Partner2, 1, "300.25", "0");
    const qint64 item = f.openItem(F::Partner, 0, "560");
    books.charge(0, 0, F::Partner, 2, "560", "20", {{item, "560"}});
    const struct {
        ReportDescriptor (*make)();
        const char *file;
    } windows[] = {{DailyCashReport, "cash_daily_report.png"}, {AccountLedger, "account_ledger.png"}};
    for (const auto &w : windows) {
        ReportFrame frame(w.make());
        frame.resize(1200, 600);
        frame.show();
        QApplication::processEvents();
        const QString path = QDir(out).filePath(QString::fromLatin1(w.file));
        if (frame.rowCount() == 0 || !frame.grab().save(path))
            return 1;
        QTextStream(stdout) << path << "\n";
    }
    return 0;
}
