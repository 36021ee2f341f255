// 总库存 and 分仓库存 over 100,000 products in 5 warehouses: the time the window takes to show
// page 1 (the rows, the record and page counts, the totals bar, 总库存's lower list of the
// first product's warehouses, the repaint; also up to the first paint), the next page and a
// search, each beside the same queries run straight on the server's SQLite database (the page
// of the view, its count, the warehouses of the first row) in the same run. Not part of the test command: run
// build/bench/stock_inquiry/bench_stock_inquiry [--port N] (or XH_BENCH_PORT); the port is printed.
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
#include "client/frames/lists/ListTotalsBar.h"
#include "client/stock/St_partstock.h"
#include "client/stock/St_totalstock.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace xh::client;

namespace {
constexpr int StockProducts = 100000;
constexpr int StockStores = 5;
constexpr int StockPageSize = 30;
constexpr int StockRuns = 9;

// The page of the view with its count (and the first row's warehouses), straight on SQLite.
double rawStockPage(xh::server::Database &db, const QString &view, const QString &fields, const QString &orderBy, int page,
                    const QString &where, bool storesOfFirst)
{
    QElapsedTimer t;
    t.start();
    const xh::DataSet rows = db.query(QStringLiteral("select %1 from %2 where %3 order by %4 limit %5 offset %6")
                                          .arg(fields, view, where, orderBy)
                                          .arg(StockPageSize)
                                          .arg((page - 1) * StockPageSize));
    db.scalar(QStringLiteral("select count(*) from %1 where %2").arg(view, where));
    if (storesOfFirst && rows.rowCount() > 0)
        db.query(QStringLiteral("select * from v_aa_partstorelist where goodsid=?1 order by by_store asc"), {rows.value(0, QStringLiteral("goodsid"))});
    const double ms = xh::bench::MsSince(t);
    if (rows.rowCount() == 0)
        qFatal("the raw page %d of %s returned no rows", page, qPrintable(view));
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
    // Products of the three kinds (the inquiry lists 配件 and 材料) in the demo's categories,
    // every one kept in every warehouse, a third of the stock rows at zero.
    db.execScript(QStringLiteral(
                      "delete from aa_partstore; delete from aa_store;"
                      "with recursive n(i) as (select 1 union all select i+1 from n where i < %1) "
                      "insert into aa_store (storeid, tablecode, name) select i, printf('%02d', i), '仓库' || i from n;"
                      "with recursive n(i) as (select 1 union all select i+1 from n where i < %2) "
                      "insert into aa_goods (goodsid, tablecode, name, namecode, goodsflag, goodstypeid, unitid, brandid, pprice, costprice) "
                      "select 1000 + i, printf('KC%06d', i), '库存产品' || i, 'KCCP' || i, (i % 3), 1 + i % 5, 1 + i % 2, 1 + i % 2, "
                      "(i % 500) / 10.0, (i % 700) / 10.0 from n;"
                      "insert into aa_partstore (goodsid, storeid, stock) select g.goodsid, s.storeid, (g.goodsid * s.storeid) % 3 * 7 "
                      "from aa_goods g cross join aa_store s where g.goodsid > 1000;"
                      "update xt_accountset set cfgvalues='%3' where cfgkey='pagesize';")
                      .arg(StockStores)
                      .arg(StockProducts)
                      .arg(StockPageSize));
    out << StockProducts << " products in " << StockStores << " warehouses made in " << fill.elapsed() << " ms\n";

    QTemporaryDir appDir;
    TShareDM1 dm;
    if (!xh::bench::SignInBenchClient(dm, srv, appDir.path())) {
        out << "login failed\n";
        return 1;
    }
    signIn().PageSize = StockPageSize;
    CreateSharedForms();

    out << QStringLiteral("%1 %2 %3 %4\n")
               .arg(QStringLiteral("step"), -34)
               .arg(QStringLiteral("window ms"), 10)
               .arg(QStringLiteral("raw ms"), 10)
               .arg(QStringLiteral("ratio"), 7);
    QList<double> ratios;
    const auto line = [&](const QString &what, double window, double raw) {
        ratios << window / raw;
        out << QStringLiteral("%1 %2 %3 %4\n").arg(what, -34).arg(window, 10, 'f', 2).arg(raw, 10, 'f', 2).arg(window / raw, 7, 'f', 2);
    };
    // Each step: the window's time, then the same page straight on SQLite. prepare runs
    // untimed on a shown window; without it the window is made and shown inside the timing.
    const auto measure = [&](const QString &what, const std::function<std::unique_ptr<StockInquiryFrame>()> &make,
                             const std::function<void(StockInquiryFrame &)> &prepare, const std::function<void(StockInquiryFrame &)> &act,
                             const std::function<QString(StockInquiryFrame &)> &readCondition, bool total) {
        QList<double> viaWindow, viaRaw, beforePaint;
        for (int i = 0; i < StockRuns; ++i) {
            QElapsedTimer t;
            std::unique_ptr<StockInquiryFrame> w;
            if (prepare) {
                w = make();
                w->show();
                QApplication::processEvents();
                prepare(*w);
                QApplication::processEvents();
                t.start();
                act(*w);
            } else {
                t.start();
                w = make();
                w->show();
                beforePaint << xh::bench::MsSince(t);
            }
            QApplication::processEvents();
            viaWindow << xh::bench::MsSince(t);
            if (w->listRowCount() != StockPageSize || w->TotalsBar->texts().isEmpty()) {
                out << what << ": " << w->listRowCount() << " rows, " << w->StatusBar1->panelText(0) << "\n";
                std::exit(1);
            }
            viaRaw << rawStockPage(db, total ? QStringLiteral("v_st_totalstock a") : QStringLiteral("v_st_partstock a"), w->ListFieldList,
                                   total ? QStringLiteral("goodsid asc") : QStringLiteral("partstoreid asc"), w->CurrentPage,
                                   readCondition(*w), total);
        }
        line(what, xh::bench::Median(viaWindow), xh::bench::Median(viaRaw));
        if (!beforePaint.isEmpty())
            line(QStringLiteral("  the same before its first paint"), xh::bench::Median(beforePaint), xh::bench::Median(viaRaw));
    };
    const auto makeTotal = [] { return std::unique_ptr<StockInquiryFrame>(new TForm_ST_TotalStock); };
    const auto makePart = [] { return std::unique_ptr<StockInquiryFrame>(new TForm_ST_PartStock); };
    const auto totalCondition = [](StockInquiryFrame &w) { return w.ListCondition + TotalStockKindsCondition; };
    const auto partCondition = [](StockInquiryFrame &w) {
        return w.ListCondition + PartStockStoreCondition(static_cast<TForm_ST_PartStock &>(w).CurrentStoreId);
    };
    const auto next = [](StockInquiryFrame &w) { w.SpBtNext->click(); };
    const auto searchCode = [](StockInquiryFrame &w) {
        w.ComboBox1->setCurrentIndex(int(GoodsSearchMode::Code));
        w.Edit1->setText(QStringLiteral("KC0999"));
    };
    const auto query = [](StockInquiryFrame &w) { w.SpeedButton3->click(); };

    measure(QStringLiteral("总库存: open, page 1 and totals"), makeTotal, {}, {}, totalCondition, true);
    measure(QStringLiteral("总库存: next page"), makeTotal, [](StockInquiryFrame &) {}, next, totalCondition, true);
    measure(QStringLiteral("总库存: 按编号查询 KC0999"), makeTotal, searchCode, query, totalCondition, true);
    signIn().HideZeroStock = true;
    measure(QStringLiteral("总库存: open, zero stock hidden"), makeTotal, {}, {}, totalCondition, true);
    signIn().HideZeroStock = false;
    measure(QStringLiteral("分仓库存: open, page 1 and totals"), makePart, {}, {}, partCondition, false);
    measure(QStringLiteral("分仓库存: next page"), makePart, [](StockInquiryFrame &) {}, next, partCondition, false);
    out << "median ratio: " << QString::number(xh::bench::Median(ratios), 'f', 2)
        << "  (ratio = window time / the same queries straight on SQLite; goal <= 3)\n";
    DestroySharedForms();
    return 0;
}
