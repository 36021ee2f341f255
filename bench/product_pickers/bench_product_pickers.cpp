// 选择项目和配件 over 100,000 products: the time to open the picker and show page 1, and the
// time from one page to the next, each beside the same page with its counts fetched
// straight through the server proxy in the same run. Not part of the test command: run
// build/bench/product_pickers/bench_product_pickers.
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
#include "client/pickers/Aa_goods_select4.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>
#include <QUuid>
#include <algorithm>

using namespace xh::client;

namespace {
constexpr int Products = 100000;
// Written to the server's pagesize setting and to the client's sign-in state, and expected by
// every row check below, so the three always agree.
constexpr int PageSize = 30;
constexpr int Opens = 5;
// Starting from page 1, ten steps end on page 11, which needs at least 330 listed products for all
// pages to be full.
constexpr int Steps = 10;

// The page and its counts straight through the proxy, as the picker asks them.
double proxyPickerPage(const QString &fields, const QString &where, int page)
{
    auto &proxy = ShareDM1->ServerProxy();
    QElapsedTimer t;
    t.start();
    // The page number travels as text, like the other arguments. The same condition and page go
    // into the counts call that follows, whose answer is dropped: it is made only for its cost.
    const xh::DataSet rows = proxy.AA_GetDataSet(
        xh::transport::textArray({"1", "v_aa_goodslist a", fields, "goodsid asc", QString::number(page), where}));
    proxy.AA_GetRowsPages(xh::transport::textArray({"2", "v_aa_goodslist a", "*", "goodsid asc", QString::number(page), where}));
    const double ms = xh::bench::MsSince(t);
    // Only full pages are accepted, so this cannot be used for a short last page. The check stands
    // after the clock is read, and qFatal ends the whole run.
    if (rows.rowCount() != PageSize)
        qFatal("page %d returned %d rows", page, int(rows.rowCount()));
    return ms;
}
} // namespace

int main(int argc, char **argv)
{
    // Has to come before QApplication, which chooses its display platform while it is being
    // constructed.
    xh::bench::PrepareClientBench(argc, argv); // as xhclient starts, with no display
    QApplication app(argc, argv);
    xh::client::Application::InstallClientLook(); // the client's look, as xhclient starts
    QTextStream out(stdout);
    xh::test::TestServer srv;
    out << "server on 127.0.0.1:" << srv.port() << Qt::endl;
    auto &db = srv.db();
    QElapsedTimer fill;
    fill.start();
    // Projects and parts in five categories, every tenth with stock in two warehouses.
    db.execScript(QStringLiteral(
        "insert into aa_goodstype (goodstypeid, parentid, tablecode, name, namecode, levelcode) values "
        "(1, -1, '01', '喷绘写真', 'PHXZ', '1.'), (2, -1, '02', '标识标牌', 'BSBP', '2.'), (3, -1, '03', '灯箱展架', 'DXZJ', '3.'),"
        "(4, -1, '04', '材料', 'CL', '4.'), (5, -1, '05', '配件', 'PJ', '5.');"
        "with recursive n(i) as (select 1 union all select i+1 from n where i < %1) "
        "insert into aa_goods (tablecode, name, namecode, goodsmodal, goodsflag, calctype, goodstypeid, unitid, storeid, pprice, "
        "sprice, itemcostprice, width, height, texture) "
        "select printf('CB%06d', i), '测试产品' || i, 'CSCP' || i, '型号' || (i % 97), i % 3, i % 4, 1 + i % 5, 1 + i % 4, 1, "
        "i % 50 + 0.5, i % 80 + 1.5, i % 30, 1000, 2000, '材料' || (i % 7) from n;"
        "insert into aa_partstore (goodsid, storeid, stock) select goodsid, 1, goodsid % 13 from aa_goods where goodsid % 10 = 0;"
        "insert into aa_partstore (goodsid, storeid, stock) select goodsid, 2, goodsid % 7 from aa_goods where goodsid % 10 = 0;"
        "update xt_accountset set cfgvalues='%2' where cfgkey='pagesize';")
                      .arg(Products)
                      .arg(PageSize));
    out << Products << " products made in " << fill.elapsed() << " ms\n";

    // Declared before the data module, so the folder is removed only after the module has been
    // destroyed.
    QTemporaryDir appDir;
    TShareDM1 dm;
    if (!xh::bench::SignInBenchClient(dm, srv, appDir.path())) {
        out << "login failed\n";
        return 1;
    }
    SignInState &s = signIn();
    // Matches the pagesize written to the server's settings above, so that picker and server count
    // pages alike.
    s.PageSize = PageSize;
    CreateSharedForms();
    // The total the picker's status bar must show. Of the made products, goodsflag is i % 3, so
    // those with flag 2 are not counted: product 5 is out, products 3 and 4 are in.
    const qint64 inUse = db.scalar(QStringLiteral("select count(*) from aa_goods where useflag=0 and goodsflag in (0, 1)")).toLongLong();

    // Opening: construction (columns, tree) and the first show (basket, discount, page 1
    // with its counts).
    QList<double> open, openProxy;
    // Taken from the picker itself, so the proxy is asked for the same columns and condition. They
    // are copies that outlive each picker, and the paging loop further down still uses them.
    QString fields, where;
    for (int i = 0; i < Opens; ++i) {
        QElapsedTimer t;
        t.start();
        // A new picker each time, so construction is part of every measurement; deleting it falls
        // outside the timed span.
        auto *picker = new TForm_AA_Goods_Select4;
        picker->PriceCaption = QStringLiteral("参考售价");
        // Set before show(), since the first show does the loading.
        picker->CustomerId = 1;
        picker->show();
        // Runs the events still queued after show(), painting among them, so that the time covers
        // a window that is really drawn.
        QApplication::processEvents();
        open << xh::bench::MsSince(t);
        fields = picker->ListFieldList;
        where = picker->ListCondition;
        // Both the rows and the total in the status bar must be right; otherwise a picker that
        // loaded nothing would be measured as a fast one.
        if (picker->listRowCount() != PageSize || picker->StatusBar1->panelText(0) != QStringLiteral("总记录：%1").arg(inUse)) {
            out << "page 1 not shown: " << picker->StatusBar1->panelText(0) << "\n";
            return 1;
        }
        delete picker;
        openProxy << proxyPickerPage(fields, where, 1);
    }
    out << QStringLiteral("%1 %2 %3 %4\n")
               .arg(QStringLiteral("step"), -24)
               .arg(QStringLiteral("picker ms"), 10)
               .arg(QStringLiteral("proxy ms"), 10)
               .arg(QStringLiteral("ratio"), 7);
    // Uses the same column widths as the heading above. A ratio of 2 means the picker took twice
    // as long as the bare calls.
    auto line = [&out](const QString &what, double picker, double viaProxy) {
        out << QStringLiteral("%1 %2 %3 %4\n").arg(what, -24).arg(picker, 10, 'f', 2).arg(viaProxy, 10, 'f', 2).arg(picker / viaProxy, 7, 'f', 2);
    };
    line(QStringLiteral("open, show page 1"), xh::bench::Median(open), xh::bench::Median(openProxy));

    // One picker stays open for all the steps, and its opening is not timed, so the figures hold
    // page changes alone.
    TForm_AA_Goods_Select4 picker;
    picker.show();
    QApplication::processEvents();
    QList<double> viaPicker, viaProxy;
    for (int i = 0; i < Steps; ++i) {
        QElapsedTimer t;
        t.start();
        // click() runs the connected slots before it returns when they are connected directly; the
        // events processed next add the repainting.
        picker.SpBtNext->click();
        QApplication::processEvents();
        viaPicker << xh::bench::MsSince(t);
        // CurrentPage is read after the click, so the proxy fetches the page the picker has just
        // moved to: page 2 after a first step from page 1.
        viaProxy << proxyPickerPage(fields, where, picker.CurrentPage);
    }
    line(QStringLiteral("next page (下一页)"), xh::bench::Median(viaPicker), xh::bench::Median(viaProxy));
    out << "ratio = picker time / the same page with its counts through the proxy\n";
    // Called while the QApplication still exists, because widgets must not outlive it.
    DestroySharedForms();
    return 0;
}
