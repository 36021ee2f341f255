// The client's side of the largest answer a report window takes: 营业额明细 over ten years
// (200,000 orders of a busy shop, about 20 MB of JSON) opened as the monthly turnover's drill-down
// opens it, made, shown and first painted, beside the same rows fetched straight through the
// proxy into a client dataset (the reply read and parsed: what any window of them must do), as
// the list windows' benchmarks set a window against its reads; and what the window holds in
// memory with its rows, beside the dataset alone: the growth of the process's resident size (with
// the memory freed given back) and its peak over the load (read every 3 ms). Medians of XH_REPEATS rounds (3), the window and the proxy taking
// turns; server, client and proxy on one processor (XH_BENCH_CORE, else the last), run offscreen.
// Not part of the test command: run build/bench/report_window/bench_report_window [--port N].
#include "benchclient.h"
#include "benchcore.h"
#include "benchport.h"
#include "benchtiming.h"
#include "benchusage.h"
#include "testserver.h"

#include "client/foundation/forms/SharedForms.h"
#include "client/foundation/forms/Startup.h"
#include "client/foundation/helpers/Application.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/frames/report/ReportFrame.h"
#include "client/frames/report/ReportRules.h"
#include "client/frames/report/ReportRowsModel.h"
#include "client/reports/BusinessReports.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <atomic>
#include <malloc.h>
#include <thread>
#include <unistd.h>

using namespace xh::client;

namespace {

constexpr int Orders = 200000, Customers = 2000;
const QString Where = QStringLiteral(" and (a.by_billdate>='2016-01-01' and a.by_billdate<'2026-01-01')");

// 200,000 orders of ten years, of 2,000 customers in five departments; the settled ones'
// receivables in the books, a third of each paid.
QString seedSql()
{
    return QStringLiteral(
               "insert into aa_department (departmentid, tablecode, name) values (901, 'BM1', '门市部'), (902, 'BM2', '工程部'), "
               "(903, 'BM3', '广告部'), (904, 'BM4', '制作部'), (905, 'BM5', '外联部');"
               "with recursive n(i) as (select 1 union all select i+1 from n where i < %2) "
               "insert into aa_company (companyid, tablecode, name, customer) select 10000 + i, printf('KH%05d', i), '客户' || i || '广告有限公司', 1 from n;"
               "with recursive n(i) as (select 1 union all select i+1 from n where i < %1) "
               "insert into ss_service (serviceid, billcode, billstate, billdate, empdate, opid, customerid, departmentid, totalamt, factamt, payamt2) "
               "select 1000000 + i, printf('YW%07d', i), case when i % 2 = 0 then 6 else i % 5 end, "
               "date('2016-01-01', '+' || ((i - 1) * 3653 / %1) || ' days') || ' 09:30:00', "
               "case when i % 2 = 0 then date('2016-01-01', '+' || ((i - 1) * 3653 / %1) || ' days') || ' 18:00:00' end, 1, "
               "10001 + i % %2, 901 + i % 5, 100 + i % 89, 100 + i % 89 + i % 7, i % 11 from n;"
               "insert into ac_counteract (companyid, billtype, chargetype, referbillid, billcode, billdate, totalamt, referamt, billtable, billid) "
               "select customerid, 0, 2, serviceid, billcode, substr(billdate, 1, 10), factamt - payamt2, round((factamt - payamt2) / 3, 2), "
               "'ss_service', serviceid from ss_service where serviceid > 1000000 and billstate = 6;")
        .arg(Orders)
        .arg(Customers);
}

// The process's resident size, in MB.
double resident()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().split(' ').value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}
// Lets the memory freed go back to the system; the resident size then.
double settled()
{
    malloc_trim(0);
    return resident();
}

// The largest resident size while it lives, read every few milliseconds by a thread of its own.
class PeakResident {
public:
    PeakResident()
        : thread_([this] {
              while (!stop_) {
                  peak_ = std::max(peak_.load(), resident());
                  std::this_thread::sleep_for(std::chrono::milliseconds(3));
              }
          })
    {
    }
    ~PeakResident() { taken(); }
    double taken()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        return std::max(peak_.load(), resident());
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<double> peak_{0};
    std::thread thread_;
};

// Tells when a widget is first painted.
class FirstPaint : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    xh::bench::PrepareClientBench(argc, argv); // as xhclient starts, with no display
    QApplication app(argc, argv);
    xh::client::Application::InstallClientLook();
    QTextStream out(stdout);
    const int core = xh::bench::PinBench();
    xh::test::TestServer srv;
    out << "server on 127.0.0.1:" << srv.port() << "; server, client and proxy on processor " << core << " (XH_BENCH_CORE); load "
        << xh::bench::LoadAverage() << Qt::endl;
    QElapsedTimer fill;
    fill.start();
    srv.db().execScript(seedSql());
    out << Orders << " orders of ten years made in " << fill.elapsed() << " ms\n";

    QTemporaryDir appDir;
    TShareDM1 dm;
    if (!xh::bench::SignInBenchClient(dm, srv, appDir.path())) {
        out << "login failed\n";
        return 1;
    }
    CreateSharedForms();

    ReportRequestTexts request;
    request.family = 4;
    request.code = 2;
    request.where1 = Where;
    auto &proxy = ShareDM1->ServerProxy();
    proxy.RE_AllReport(ReportRequest(request)); // the server's first read of the rows, unmeasured

    const int rounds = qEnvironmentVariableIsSet("XH_REPEATS") ? std::max(1, qEnvironmentVariableIntValue("XH_REPEATS")) : 3;
    QList<double> painted, loaded, proxyRead, windowHeld, windowPeak, dataHeld, dataPeak;
    QStringList usage;
    int rows = 0;
    for (int i = 0; i < rounds; ++i) {
        {
            const double before = settled();
            PeakResident peak;
            QElapsedTimer t;
            t.start();
            const xh::DataSet data = proxy.RE_AllReport(ReportRequest(request));
            proxyRead << xh::bench::MsSince(t);
            dataPeak << peak.taken() - before;
            dataHeld << settled() - before;
            if (data.rowCount() != Orders) {
                out << "the proxy read " << data.rowCount() << " rows\n";
                return 1;
            }
        }
        {
            const double before = settled();
            PeakResident peak;
            FirstPaint first;
            QElapsedTimer t;
            t.start();
            const xh::bench::UsageMeter meter;
            ReportDrillDown window(TurnoverDetailDrillDown(), Where, nullptr);
            window.Frame->ListView1->viewport()->installEventFilter(&first);
            QObject::connect(window.Frame, &ReportFrame::rowsLoaded, [&] { loaded << xh::bench::MsSince(t); });
            window.show();
            while (!first.painted)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            painted << xh::bench::MsSince(t);
            usage << xh::bench::DescribeUsage(meter.taken());
            windowPeak << peak.taken() - before;
            windowHeld << settled() - before;
            rows = window.Frame->rowCount();
            if (window.Frame->StatusBar1->panelText(0) != QStringLiteral("总记录：%1").arg(Orders + 1)) {
                out << "the window shows " << window.Frame->StatusBar1->panelText(0) << "\n";
                return 1;
            }
        }
        QApplication::processEvents();
    }
    // Of the window's time beyond the read: the rows' texts and the totals made of the dataset.
    QList<double> texts;
    {
        ReportDrillDown window(TurnoverDetailDrillDown(), Where, nullptr);
        window.Frame->LoadListColumns();
        const ReportDescriptor &d = window.Frame->descriptor();
        const xh::DataSet data = proxy.RE_AllReport(ReportRequest(request));
        for (int i = 0; i < rounds; ++i) {
            QElapsedTimer t;
            t.start();
            QString fault;
            const auto made = ReportRowsOf(data, window.Frame->ColumnSlots, d.keyFields, d.totalRow, d.totalKey, &fault, d.unsummedFields);
            texts << xh::bench::MsSince(t);
            if (!made)
                qFatal("%s", qPrintable(fault));
        }
    }
    const double open = xh::bench::Median(painted), read = xh::bench::Median(proxyRead);
    out << QStringLiteral("营业额明细 over ten years, %1 rows with the total row:\n").arg(rows);
    out << QStringLiteral("  made, shown and first painted %1 ms; the rows through the proxy into a dataset %2 ms; ratio %3 (goal: 2)\n")
               .arg(open, 0, 'f', 1)
               .arg(read, 0, 'f', 1)
               .arg(open / read, 0, 'f', 2);
    out << QStringLiteral("  memory: the window holds %1 MB with its rows (peak %2 MB over the open); the dataset alone %3 MB (peak %4 MB); "
                          "ratio held %5 (goal: 2)\n")
               .arg(xh::bench::Median(windowHeld), 0, 'f', 1)
               .arg(xh::bench::Median(windowPeak), 0, 'f', 1)
               .arg(xh::bench::Median(dataHeld), 0, 'f', 1)
               .arg(xh::bench::Median(dataPeak), 0, 'f', 1)
               .arg(xh::bench::Median(windowHeld) / xh::bench::Median(dataHeld), 0, 'f', 2);
    out << QStringLiteral("  of the window's time: its rows in the list %1 ms after the open began (its read, the rows' texts and totals, "
                          "the list filled; the texts and totals alone %2 ms)\n")
               .arg(xh::bench::Median(loaded), 0, 'f', 1)
               .arg(xh::bench::Median(texts), 0, 'f', 1);
    for (const QString &u : usage)
        out << "  open: " << u << "\n";
    DestroySharedForms();
    return 0;
}
