// 采购订单查询 over 100,000 purchase orders (two lines each): the time the window takes to show
// page 1 with its counts (at opening: today's orders; 全部业务; a search by bill code) and the
// next page, each beside the same page read straight through the server proxy (rows and the
// page counts, the requests the list sends) in the same run. Not part of the test command:
// run build/bench/bill_list/bench_bill_list [--port N].
#include "benchclient.h"
#include "benchport.h"
#include "benchtiming.h"
#include "signedclient.h"
#include "testserver.h"

#include "client/foundation/helpers/Application.h"
#include "client/foundation/forms/Startup.h"
#include "client/foundation/forms/SharedForms.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/purchasing/Pp_order_query1.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>
#include <memory>

using namespace xh::client;

namespace {
constexpr int Orders = 100000;
constexpr int PerDay = 50; // orders a day, back from today
constexpr int PageSize = 30;
constexpr int Runs = 11;

// The page and its counts straight through the proxy, as the list asks them.
double proxyPage(const QString &fields, int page, const QString &where)
{
    auto &proxy = ShareDM1->ServerProxy();
    QElapsedTimer t;
    t.start();
    const xh::DataSet rows = proxy.AA_GetDataSet(
        xh::transport::textArray({"1", "v_pp_order a", fields, "orderid desc", QString::number(page), where}));
    proxy.AA_GetRowsPages(xh::transport::textArray({"2", "v_pp_order a", "*", "orderid asc", QString::number(page), where}));
    const double ms = xh::bench::MsSince(t);
    if (rows.rowCount() == 0)
        qFatal("page %d returned no rows", page);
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
    auto &db = srv.db();
    QElapsedTimer fill;
    fill.start();
    db.execScript(QStringLiteral(
        "delete from pp_order;"
        "with recursive n(i) as (select 1 union all select i+1 from n where i < %1) "
        "insert into pp_order (orderid, billcode, billstate, billdate, opid, providerid, departmentid, salesmanid, remark, "
        "totalqty, totalamt, revdate) "
        "select i, printf('CG-%06d', i), i % 2, datetime('now','localtime', '-' || ((%1 - i) / %2) || ' days'), 1, "
        "(select min(companyid) from aa_company where provider=1), 1, 2, '备注' || (i % 97), 4, 14 + (i % 1000), null from n;"
        "insert into pp_orderdetail (orderid, goodsid, qty, price, amt, notqty) "
        "select orderid, (select min(goodsid) from aa_goods), 2, 3.5, 7, 2 from pp_order;"
        "insert into pp_orderdetail (orderid, goodsid, qty, price, amt, notqty) "
        "select orderid, (select max(goodsid) from aa_goods), 2, 3.5, 7, 2 from pp_order;"
        "update xt_accountset set cfgvalues='%3' where cfgkey='pagesize';")
                      .arg(Orders)
                      .arg(PerDay)
                      .arg(PageSize));
    out << Orders << " orders made in " << fill.elapsed() << " ms\n";

    QTemporaryDir appDir;
    TShareDM1 dm;
    if (!xh::bench::SignInBenchClient(dm, srv, appDir.path())) {
        out << "login failed\n";
        return 1;
    }
    signIn().PageSize = PageSize;
    CreateSharedForms();

    out << QStringLiteral("%1 %2 %3 %4\n")
               .arg(QStringLiteral("step"), -28)
               .arg(QStringLiteral("window ms"), 10)
               .arg(QStringLiteral("proxy ms"), 10)
               .arg(QStringLiteral("ratio"), 7);
    auto line = [&out](const QString &what, double window, double proxy) {
        out << QStringLiteral("%1 %2 %3 %4\n").arg(what, -28).arg(window, 10, 'f', 2).arg(proxy, 10, 'f', 2).arg(window / proxy, 7, 'f', 2);
    };
    // Each step: the window's time (the rows, the counts, the lines of the first row, the
    // repaint), then the same page through the proxy.
    auto measure = [&](const QString &what, const std::function<void(TForm_PP_Order_Query1 &)> &prepare,
                       const std::function<void(TForm_PP_Order_Query1 &)> &act, const QString &expectRecords) {
        QList<double> viaWindow, viaProxy;
        for (int i = 0; i < Runs; ++i) {
            // Without a preparation the window is made inside the timing (its layout read too).
            QElapsedTimer t;
            std::unique_ptr<TForm_PP_Order_Query1> made;
            if (prepare) {
                made = std::make_unique<TForm_PP_Order_Query1>();
                made->show();
                QApplication::processEvents();
                prepare(*made);
                t.start();
            } else {
                t.start();
                made = std::make_unique<TForm_PP_Order_Query1>();
            }
            TForm_PP_Order_Query1 &w = *made;
            act(w);
            QApplication::processEvents();
            viaWindow << xh::bench::MsSince(t);
            if (w.StatusBar1->panelText(0) != expectRecords || w.listRowCount() == 0) {
                out << what << ": " << w.StatusBar1->panelText(0) << ", expected " << expectRecords << "\n";
                std::exit(1);
            }
            viaProxy << proxyPage(w.ListFieldList, w.CurrentPage, w.ListCondition);
        }
        line(what, xh::bench::Median(viaWindow), xh::bench::Median(viaProxy));
    };
    const QString all = QStringLiteral("总记录：%1").arg(Orders);
    measure(QStringLiteral("open: today's orders"), {}, [](TForm_PP_Order_Query1 &w) { w.show(); },
            QStringLiteral("总记录：%1").arg(PerDay));
    measure(QStringLiteral("全部业务, page 1"), [](TForm_PP_Order_Query1 &) {},
            [](TForm_PP_Order_Query1 &w) {
                w.ComboBox2->setCurrentIndex(4);
                w.ComboBox2Change(4);
            },
            all);
    measure(QStringLiteral("全部业务, next page"),
            [](TForm_PP_Order_Query1 &w) {
                w.ComboBox2->setCurrentIndex(4);
                w.ComboBox2Change(4);
            },
            [](TForm_PP_Order_Query1 &w) { w.SpBtNext->click(); }, all);
    measure(QStringLiteral("单据编号 search, 全部业务"),
            [](TForm_PP_Order_Query1 &w) {
                w.ComboBox2->setCurrentIndex(4);
                w.ComboBox1->setCurrentIndex(0);
                w.Edit1->setText(QStringLiteral("CG-0999"));
            },
            [](TForm_PP_Order_Query1 &w) { w.SpeedButton3->click(); }, QStringLiteral("总记录：100"));
    out << "ratio = window time / the same page with its counts through the proxy\n";
    DestroySharedForms();
    return 0;
}
