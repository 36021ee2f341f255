// 客户生日提醒 over 20,000 customers (birthdays spread over the year, one in twenty
// stopped): the time to open the window and show its rows, and the birthday condition
// fetched straight through the server proxy, each as a ratio to the same fields of the
// same view under "a.useflag=0" fetched in the same run (the baseline: every customer in
// use, no date arithmetic). Not part of the test command: run
// build/bench/birthday_list/bench_birthday_list.
#include "benchclient.h"
#include "benchport.h"
#include "benchtiming.h"
#include "signedclient.h"
#include "testserver.h"

#include "client/foundation/helpers/Application.h"
#include "client/foundation/forms/Startup.h"
#include "client/foundation/forms/SharedForms.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/masterdata/customers/Aa_customer_birthday.h"
#include "client/masterdata/customers/CustomerBirthdayCalls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>
#include <algorithm>

using namespace xh::client;

namespace {
constexpr int Customers = 20000;
constexpr int Runs = 7;

// All rows of the view under the condition, straight through the proxy; the rows counted.
double proxyRows(const QString &fields, const QString &where, int *rows)
{
    QElapsedTimer t;
    t.start();
    const xh::DataSet ds = ShareDM1->ServerProxy().AA_GetDataSet(
        xh::transport::textArray({"0", "v_aa_customerlist a", fields, "tablecode asc", "1", where}));
    const double ms = xh::bench::MsSince(t);
    *rows = int(ds.rowCount());
    return ms;
}
} // namespace

int main(int argc, char **argv)
{
    xh::bench::PrepareClientBench(argc, argv); // as xhclient starts, with no display
    QApplication app(argc, argv);
    xh::client::Application::InstallClientLook(); // the client's look, as xhclient starts
    QTextStream out(stdout);
    xh::test::TestServer srv;
    out << "server on 127.0.0.1:" << srv.port() << Qt::endl;
    QElapsedTimer fill;
    fill.start();
    srv.db().execScript(QStringLiteral(
        "with recursive n(i) as (select 1 union all select i+1 from n where i < %1) "
        "insert into aa_company (tablecode, name, namecode, linkman, phone, adr, areaid, customertypeid, salesmanid, customer, "
        "birthday, useflag, startdate) "
        "select printf('KB%06d', i), '客户' || i || '广告有限公司', 'KH' || i, '联系人' || (i % 500), printf('1380000%04d', i % 10000), "
        "'福州市测试路' || i || '号', 1 + i % 4, 2 + i % 4, 2, 1, date('1960-01-01', '+' || (i * 7919 % 14600) || ' days'), "
        "case when i % 20 = 0 then 1 else 0 end, '2017-08-01' from n;"
        "update xt_accountset set cfgvalues='7' where cfgkey='birthdayahead';")
                            .arg(Customers));
    out << Customers << " customers made in " << fill.elapsed() << " ms\n";

    QTemporaryDir appDir;
    TShareDM1 dm;
    if (!xh::bench::SignInBenchClient(dm, srv, appDir.path())) {
        out << "login failed\n";
        return 1;
    }
    CreateSharedForms();

    QList<double> window, birthday, baseline;
    QString fields;
    int listed = 0, birthdayRows = 0, baselineRows = 0;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer t;
        t.start();
        auto *list = new TForm_AA_Customer_Birthday;
        list->show();
        QApplication::processEvents();
        window << xh::bench::MsSince(t);
        fields = list->ListFieldList;
        listed = list->listRowCount();
        delete list;
        birthday << proxyRows(fields, CustomerBirthdayCondition(7), &birthdayRows);
        baseline << proxyRows(fields, QStringLiteral("a.useflag=0"), &baselineRows);
    }
    if (listed != birthdayRows || listed == 0) {
        out << "the window listed " << listed << " rows, the proxy " << birthdayRows << "\n";
        return 1;
    }
    out << "birthdays within 7 days: " << listed << " of " << baselineRows << " customers in use\n";
    out << QStringLiteral("%1 %2 %3\n").arg(QStringLiteral("step"), -34).arg(QStringLiteral("ms"), 9).arg(QStringLiteral("ratio"), 7);
    const double base = xh::bench::Median(baseline);
    auto line = [&](const QString &what, double ms) {
        out << QStringLiteral("%1 %2 %3\n").arg(what, -34).arg(ms, 9, 'f', 2).arg(ms / base, 7, 'f', 2);
    };
    line(QStringLiteral("baseline: all in use (a.useflag=0)"), base);
    line(QStringLiteral("birthday condition, proxy"), xh::bench::Median(birthday));
    line(QStringLiteral("birthday list window, open+show"), xh::bench::Median(window));
    out << "ratio = time / the baseline's time (medians of " << Runs << " runs)\n";
    DestroySharedForms();
    return 0;
}
