// The customer list over 100,000 customers: the time to open the window and show page 1
// (and the part of it before the window's first paint), and the time from one page to the
// next, each beside the same page fetched straight through the server proxy (rows, and rows
// with the page counts) in the same run. The list opens as a user opens it: the menu command
// 客户目录 on the main window (1200 x 700, on screen before), which makes it a maximised child
// of the window's MDI area painted into the main window; and, on a second line, as a new
// top-level window of its own (which pays a new window's backing store). Not part of the test
// command: run build/bench/customer_list/bench_customer_list (XH_REPEATS=<n> sets the opens, 5).
#include "benchbarewindow.h"
#include "benchclient.h"
#include "benchcore.h"
#include "benchport.h"
#include "benchtiming.h"
#include "benchusage.h"
#include "signedclient.h"
#include "testserver.h"

#include "client/foundation/helpers/Application.h"
#include "client/foundation/forms/Startup.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/forms/SharedForms.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/masterdata/customers/Aa_customer.h"
#include "client/masterdata/customers/CustomersRegistration.h"
#include "client/shell/Main.h"
#include "client/shell/ShellForms.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>
#include <QUuid>
#include <algorithm>

using namespace xh::client;

namespace {
constexpr int Customers = 100000;
constexpr int PageSize = 30;
constexpr int Steps = 10;

// The page straight through the proxy: rows only, or rows and counts as the list asks them.
double proxyPage(const QString &fields, int page, bool withCounts)
{
    auto &proxy = ShareDM1->ServerProxy();
    QElapsedTimer t;
    t.start();
    const xh::DataSet rows = proxy.AA_GetDataSet(xh::transport::textArray(
        {"1", "v_aa_customerlist a", fields, "companyid asc", QString::number(page), "1=1"}));
    if (withCounts)
        proxy.AA_GetRowsPages(xh::transport::textArray({"2", "v_aa_customerlist a", "*", "companyid asc", QString::number(page), "1=1"}));
    const double ms = xh::bench::MsSince(t);
    if (rows.rowCount() != PageSize)
        qFatal("page %d returned %d rows", page, int(rows.rowCount()));
    return ms;
}
} // namespace

int main(int argc, char **argv)
{
    xh::bench::PrepareClientBench(argc, argv); // as xhclient starts, with no display
    QApplication app(argc, argv);
    xh::client::Application::InstallClientLook(); // the client's look, as xhclient starts
    QTextStream out(stdout);
    // Server, client and baseline on one processor (the machine's processors differ in speed).
    const int core = xh::bench::PinBench();
    xh::test::TestServer srv;
    out << "server on 127.0.0.1:" << srv.port() << "; server, client and baseline on processor " << core << Qt::endl;
    auto &db = srv.db();
    QElapsedTimer fill;
    fill.start();
    db.execScript(QStringLiteral(
        "with recursive n(i) as (select 1 union all select i+1 from n where i < %1) "
        "insert into aa_company (tablecode, name, namecode, linkman, phone, adr, areaid, customertypeid, salesmanid, customer, "
        "disc, ar, balance, startdate) "
        "select printf('KB%06d', i), '客户' || i || '广告有限公司', 'KH' || i, '联系人' || (i % 500), printf('1380000%04d', i % 10000), "
        "'福州市测试路' || i || '号', 1 + i % 4, 2 + i % 4, 2, 1, 1, (i % 977) * 10.5, (i % 313) - 100.25, '2017-08-01' from n;"
        "update xt_accountset set cfgvalues='%2' where cfgkey='pagesize';")
                      .arg(Customers)
                      .arg(PageSize));
    out << Customers << " customers made in " << fill.elapsed() << " ms\n";

    QTemporaryDir appDir;
    TShareDM1 dm;
    if (!xh::bench::SignInBenchClient(dm, srv, appDir.path())) {
        out << "login failed\n";
        return 1;
    }
    SignInState &s = signIn();
    s.PageSize = PageSize;
    CreateSharedForms();

    // The main window as the program shows it after the login, its size the one the sign-in
    // state holds (the children's area below its menu, tabs and status bar), its timers
    // stopped so that no poll of the notices falls into an open. Its own forms are those
    // xhclient registers, so that the navigation page is open behind the list with its tab
    // and the tool bar shown, as after a login (without it the tab strip first appeared
    // with the list's tab and laid the list out a second time, a smaller area).
    RegisterShellForms(Forms());
    RegisterCustomerForms(Forms());
    TForm_main mainWindow;
    mainWindow.setWindowState(Qt::WindowNoState);
    mainWindow.resize(s.MainClientWidth, s.MainClientHeight);
    mainWindow.show();
    QApplication::processEvents();
    mainWindow.StopTimers();
    if (mainWindow.Children().size() != 1) {
        out << "the navigation page is not open\n";
        return 1;
    }
    const QSize area = mainWindow.MdiClient->viewport()->size();
    out << "main window " << mainWindow.width() << " x " << mainWindow.height() << ", its children's area " << area.width() << " x "
        << area.height() << "\n";
    const QString menuItem = QStringLiteral("N135"); // 基础数据 → 客户目录

    // Opening: construction (columns, tree) and the first show (page 1 with its counts).
    // Unpainted: made and shown, its calls answered and its rows in the model, before the
    // first paint of the window. Each round opens the list from the menu, then as a window of
    // its own, then reads the same page through the proxy.
    const int Opens = qEnvironmentVariableIsSet("XH_REPEATS") ? std::max(1, qEnvironmentVariableIntValue("XH_REPEATS")) : 5;
    QList<double> open, unpainted, topOpen, topUnpainted, openProxyRows, openProxyCounts, bareOpen, bareUnpainted;
    xh::bench::BareNode blueprint; // the list's window as first shown, for its bare copy
    QString caption;
    QStringList made, painted; // what each open from the menu cost beside its wall time
    QString fields;
    const auto pageShown = [&](TForm_AA_Customer *list) {
        if (list && list->listRowCount() == PageSize && list->StatusBar1->panelText(0) == QStringLiteral("总记录：%1").arg(Customers + 6))
            return true;
        out << "page 1 not shown: " << (list ? list->StatusBar1->panelText(0) : QStringLiteral("no list")) << "\n";
        return false;
    };
    for (int i = 0; i < Opens; ++i) {
        QElapsedTimer t;
        t.start();
        const xh::bench::UsageMeter making;
        if (!mainWindow.RunCommand(menuItem)) {
            out << "客户目录 did not open from the menu\n";
            return 1;
        }
        unpainted << xh::bench::MsSince(t);
        made << xh::bench::DescribeUsage(making.taken());
        const xh::bench::UsageMeter painting;
        QApplication::processEvents();
        open << xh::bench::MsSince(t);
        painted << xh::bench::DescribeUsage(painting.taken());
        const QList<QMdiSubWindow *> children = mainWindow.Children();
        QMdiSubWindow *sub = children.isEmpty() ? nullptr : children.last();
        auto *child = sub ? qobject_cast<TForm_AA_Customer *>(sub->widget()) : nullptr;
        if (!pageShown(child) || child->parentWidget() != sub || !sub->isMaximized())
            return 1;
        fields = child->ListFieldList;
        if (i == 0) {
            blueprint = xh::bench::ReadBlueprint(child);
            caption = child->windowTitle();
        }
        delete sub;
        QApplication::processEvents();

        t.restart();
        auto *list = new TForm_AA_Customer;
        list->show();
        topUnpainted << xh::bench::MsSince(t);
        QApplication::processEvents();
        topOpen << xh::bench::MsSince(t);
        if (!pageShown(list))
            return 1;
        delete list;
        openProxyRows << proxyPage(fields, 1, false);
        openProxyCounts << proxyPage(fields, 1, true);

        // The floor: a bare copy of the window (Qt's widgets with the same texts, rows and
        // places, no layouts, no server) shown the same way as a maximised child.
        t.restart();
        QWidget *bare = xh::bench::MakeBare(blueprint, nullptr);
        bare->setWindowTitle(caption);
        QMdiSubWindow *bareSub = mainWindow.MdiClient->addSubWindow(bare);
        bareSub->resize(mainWindow.MdiClient->viewport()->size());
        bareSub->showMaximized();
        bareUnpainted << xh::bench::MsSince(t);
        QApplication::processEvents();
        bareOpen << xh::bench::MsSince(t);
        delete bareSub;
        QApplication::processEvents();
    }
    out << QStringLiteral("%1 %2 %3 %4 %5\n")
               .arg(QStringLiteral("step"), -22)
               .arg(QStringLiteral("list ms"), 10)
               .arg(QStringLiteral("proxy rows"), 11)
               .arg(QStringLiteral("rows+counts"), 12)
               .arg(QStringLiteral("ratio"), 7);
    auto line = [&out](const QString &what, double list, double rows, double both) {
        out << QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg(what, -22)
                   .arg(list, 10, 'f', 2)
                   .arg(rows, 11, 'f', 2)
                   .arg(both, 12, 'f', 2)
                   .arg(list / both, 7, 'f', 2);
    };
    const double proxyRows = xh::bench::Median(openProxyRows), proxyCounts = xh::bench::Median(openProxyCounts);
    line(QStringLiteral("open, show page 1"), xh::bench::Median(open), proxyRows, proxyCounts);
    line(QStringLiteral("open, before its paint"), xh::bench::Median(unpainted), proxyRows, proxyCounts);
    line(QStringLiteral("top-level, page 1"), xh::bench::Median(topOpen), proxyRows, proxyCounts);
    line(QStringLiteral("top-level, unpainted"), xh::bench::Median(topUnpainted), proxyRows, proxyCounts);
    // The floor beside the list: its reads plus the bare copy's making and first paint.
    line(QStringLiteral("floor: reads + bare"), proxyCounts + xh::bench::Median(bareOpen), proxyRows, proxyCounts);
    out << QStringLiteral("bare copy: made and shown %1 ms, with its first paint %2 ms\n")
               .arg(xh::bench::Median(bareUnpainted), 0, 'f', 2)
               .arg(xh::bench::Median(bareOpen), 0, 'f', 2);
    for (int i = 0; i < Opens; ++i)
        out << "  open " << i + 1 << ", made and shown: " << made[i] << "\n  open " << i + 1 << ", first paint: " << painted[i] << "\n";

    // Paging: 下一页 from page 1, and 上一页 from the last page.
    TForm_AA_Customer list;
    list.show();
    QApplication::processEvents();
    auto step = [&](QToolButton *button, const QString &what) {
        QList<double> viaList, rows, both;
        for (int i = 0; i < Steps; ++i) {
            QElapsedTimer t;
            t.start();
            button->click();
            QApplication::processEvents();
            viaList << xh::bench::MsSince(t);
            rows << proxyPage(fields, list.CurrentPage, false);
            both << proxyPage(fields, list.CurrentPage, true);
        }
        line(what, xh::bench::Median(viaList), xh::bench::Median(rows), xh::bench::Median(both));
    };
    step(list.SpBtNext, QStringLiteral("next page near start"));
    list.SpBtLast->click();
    QApplication::processEvents();
    step(list.SpBtPrior, QStringLiteral("prior page near end"));
    out << "open: from the menu, a child of the main window; top-level: a window of its own\n";
    out << "ratio = list time / the same page with its counts through the proxy\n";
    DestroySharedForms();
    return 0;
}
