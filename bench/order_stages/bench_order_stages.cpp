// The stage window 业务确认 over 100,000 orders in that stage: the time to open the window and
// show page 1 with its counts and the first order's lines, beside the same rows read raw in
// the same run (the page, its count and the lines as one SQLite query each on the server's
// database, no HTTP), and beside the same reads through the server proxy. The window is opened
// as shipped (the client's look installed, its first page asked for ahead as it is made),
// twice over: as the application opens it (a maximised child of the main window's MDI area,
// which is already on screen), and as a top-level window of its own (which pays the
// platform's first show of a new native window). Not part of the test command: run
// build/bench/order_stages/bench_order_stages.
#include "benchtiming.h"
#include "orderlistfixture.h"

#include "client/foundation/helpers/Application.h"
#include "client/foundation/forms/Startup.h"
#include "client/foundation/helpers/PageWithCounts.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/orders/common/OrderListWindow.h"
#include "client/orders/stages/StageWindows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextStream>
#include <optional>

using namespace xh::client;

namespace {
constexpr int Orders = 100000;
constexpr int PageSize = xh::test::OrderListFixture::PageSize;
constexpr int Opens = 15;

bool pageShown(OrderListWindow *w, int inStage)
{
    return w->listRowCount() == PageSize && w->StatusBar1->panelText(0) == QStringLiteral("总记录：%1").arg(inStage)
        && w->LowerRows(0)->rowCount() == 1;
}

OrderListDescriptor confirmationWindow()
{
    OrderListDescriptor d = StageWindowDescriptor(OrderStage::Confirmation);
    d.lowerTabs << OrderLinesTab(OrderStage::Confirmation);
    return d;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    xh::client::PrepareClientProcess(); // as xhclient starts
    QApplication app(argc, argv);
    Application::InstallClientLook(); // the client's look, as xhclient starts
    QTextStream out(stdout);
    // The order lists' test fixture: a server on loopback, the demo's orders, an application
    // folder from the shipped seeds, the administrator signed in, 高级查询 registered.
    xh::test::OrderListFixture f;
    out << "server on 127.0.0.1:" << f.srv.port() << "\n";
    auto &db = f.db();
    QElapsedTimer fill;
    fill.start();
    db.execScript(QStringLiteral(
        "with recursive n(i) as (select 1 union all select i+1 from n where i < %1) "
        "insert into ss_service (serviceid, billcode, billstate, billdate, opid, servicetypeid, customerid, linkman, phone, adr, "
        "sourceid, priorityid, departmentid, salesmanid, remark, totalqty, totalamt, factamt, printqty1) "
        "select 10000 + i, printf('YB%07d', i), 0, '2017-06-01 08:00:00', 1, 1 + i % 5, 1 + i % 6, '联系人' || (i % 500), "
        "printf('1380000%04d', i % 10000), '福州市测试路' || i || '号', 1 + i % 4, 1 + i % 3, 1 + i % 4, 2, '备注' || i, i % 9, "
        "(i % 977) * 10.5, (i % 977) * 10.5, i % 2 from n;"
        "insert into ss_servicedetail (serviceid, goodsid, content, width, height, number, qty, price, amt, designid, myprocess) "
        "select serviceid, 1 + serviceid % 20, '制作内容' || serviceid, 1200, 800, 1, 1, factamt, factamt, 3, 1 from ss_service "
        "where serviceid > 10000;")
                      .arg(Orders));
    const int inStage = db.scalar(QStringLiteral("select count(*) from ss_service where billstate=0")).toInt();
    out << Orders << " orders made in " << fill.elapsed() << " ms (" << inStage << " in 业务确认)\n";
    SignInState &s = signIn();
    s.MainClientWidth = 1200;
    s.MainClientHeight = 700;

    // Opening: construction (the two lists' columns) and the first show (page 1, its counts,
    // the first order's lines).
    // The main window's child area, shown before any window opens in it, as in the application.
    QMdiArea area;
    area.setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    area.resize(s.MainClientWidth, s.MainClientHeight);
    area.show();
    QApplication::processEvents();

    // Opens 业务确认 in the area as the application does; false when page 1 did not show.
    QList<double> childMade, childShown;
    const auto openChild = [&](QList<double> &painted) {
        QElapsedTimer t;
        t.start();
        auto *w = new OrderListWindow(confirmationWindow());
        childMade << xh::bench::MsSince(t);
        QMdiSubWindow *sub = area.addSubWindow(w);
        sub->resize(area.viewport()->size());
        area.setUpdatesEnabled(false);
        sub->showMaximized();
        area.setActiveSubWindow(sub);
        area.setUpdatesEnabled(true);
        childShown << xh::bench::MsSince(t);
        QApplication::processEvents();
        painted << xh::bench::MsSince(t);
        const bool shown = pageShown(w, inStage);
        if (!shown)
            out << "page 1 not shown in the child area: " << w->StatusBar1->panelText(0) << "\n";
        delete sub;
        QApplication::processEvents();
        return shown;
    };

    QList<double> child, childFloor, made, shown, open, raw, proxy, floor;
    QString fields, lineFields;
    for (int i = 0; i < Opens; ++i) {
        QElapsedTimer t;
        if (!openChild(child))
            return 1;

        // What an empty child of the area costs to open maximised and paint.
        t.restart();
        {
            QMdiSubWindow *sub = area.addSubWindow(new QWidget);
            area.setUpdatesEnabled(false);
            sub->showMaximized();
            area.setActiveSubWindow(sub);
            area.setUpdatesEnabled(true);
            QApplication::processEvents();
            childFloor << xh::bench::MsSince(t);
            delete sub;
            QApplication::processEvents();
        }

        t.restart();
        auto *w = new OrderListWindow(confirmationWindow());
        made << xh::bench::MsSince(t);
        w->show();
        shown << xh::bench::MsSince(t);
        QApplication::processEvents();
        open << xh::bench::MsSince(t);
        fields = w->ListFieldList;
        const qint64 first = w->SelectedOrderId;
        if (!pageShown(w, inStage)) {
            out << "page 1 not shown: " << w->StatusBar1->panelText(0) << "\n";
            return 1;
        }
        delete w;
        lineFields = QStringLiteral("serviceid,servicedetailid,by_goodsno,by_goodsname,by_goodsmodal,content,width,height,acreage,"
                                    "number,qty,price,amt,texture,by_design,remark");

        // The same rows raw: the page, the count and the lines, each one query on SQLite.
        t.restart();
        const xh::DataSet page = db.query(QStringLiteral("select %1 from v_ss_service a where billstate=0 order by serviceid desc limit %2")
                                              .arg(fields)
                                              .arg(PageSize));
        // Counted as the server counts: the view's joins left out, since nobody reads their columns.
        const int count =
            db.scalar(QStringLiteral("select count(*) from (select * from (select 1 from v_ss_service a where billstate=0) limit -1)")).toInt();
        const xh::DataSet lines = db.query(
            QStringLiteral("select %1 from v_ss_servicedetail where serviceid=?1 order by servicedetailid asc").arg(lineFields), {first});
        raw << xh::bench::MsSince(t);
        if (page.rowCount() != PageSize || count != inStage || lines.rowCount() != 1)
            qFatal("raw reads differ");

        // The same reads through the server as the window makes them: the page with its
        // counts in one call, then the lines.
        auto &p = ShareDM1->ServerProxy();
        t.restart();
        const std::optional<CountedPage> counted =
            FetchCountedPage(p, QStringLiteral("v_ss_service a"), fields, QStringLiteral("serviceid desc"), 1,
                             QStringLiteral("billstate=0"), nullptr);
        if (!counted || counted->records != inStage)
            qFatal("the page with its counts differs");
        p.AA_GetDataSet(xh::transport::textArray(
            {"0", "v_ss_servicedetail", lineFields, "servicedetailid asc", "1", QStringLiteral("serviceid=%1").arg(first)}));
        proxy << xh::bench::MsSince(t);

        // What any window of that size costs to show and paint here, with nothing in it.
        t.restart();
        auto *empty = new QWidget;
        empty->resize(s.MainClientWidth, s.MainClientHeight);
        empty->show();
        QApplication::processEvents();
        floor << xh::bench::MsSince(t);
        delete empty;
    }
    const double childMadeMs = xh::bench::Median(childMade);
    const double childShownMs = xh::bench::Median(childShown);
    const double inArea = xh::bench::Median(child);
    const double window = xh::bench::Median(open);
    const double rawMs = xh::bench::Median(raw);
    const double proxyMs = xh::bench::Median(proxy);
    const double floorMs = xh::bench::Median(floor);
    out << QStringLiteral("medians of %1 opens, in ms\n").arg(Opens);
    out << QStringLiteral("open 业务确认 in the main window's child area, page 1 + counts + lines, painted: %1\n")
               .arg(inArea, 0, 'f', 2);
    out << QStringLiteral("  of which made %1, shown with its reads %2\n").arg(childMadeMs, 0, 'f', 2).arg(childShownMs, 0, 'f', 2);
    out << QStringLiteral("an empty child opened in the same area, painted: %1\n").arg(xh::bench::Median(childFloor), 0, 'f', 2);
    out << QStringLiteral("open 业务确认 as a new top-level window, painted: %1\n").arg(window, 0, 'f', 2);
    out << QStringLiteral("  of which made %1, shown with its reads %2\n")
               .arg(xh::bench::Median(made), 0, 'f', 2)
               .arg(xh::bench::Median(shown), 0, 'f', 2);
    out << QStringLiteral("the same rows raw on SQLite (page, count, lines): %1\n").arg(rawMs, 0, 'f', 2);
    out << QStringLiteral("the same reads through the server proxy:         %1\n").arg(proxyMs, 0, 'f', 2);
    out << QStringLiteral("an empty window of the same size, shown and painted: %1\n").arg(floorMs, 0, 'f', 2);
    out << QStringLiteral("ratio child window / raw = %1 (goal <= 3)\n").arg(inArea / rawMs, 0, 'f', 2);
    out << QStringLiteral("ratio top-level window / raw = %1\n").arg(window / rawMs, 0, 'f', 2);
    out << QStringLiteral("ratio window / (raw + empty window) = %1\n").arg(window / (rawMs + floorMs), 0, 'f', 2);
    return 0;
}
