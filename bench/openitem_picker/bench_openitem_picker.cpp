// 选择单据 (the open-item picker) over 100,000 open items of one partner: the time the picker
// takes to open and show them all (its columns, the request, the dataset, the list filled and
// shown), to load them again (查询 with no keyword) and to tick and untick them all, each beside the same SELECT run
// straight on the server's SQLite database in the same run. Server, client and the raw SELECT
// run on one processor (XH_BENCH_CORE, else the last). Not part of the test command: run
// build/bench/openitem_picker/bench_openitem_picker [--port N] (or XH_BENCH_PORT).
#include "benchclient.h"
#include "benchcore.h"
#include "benchport.h"
#include "benchtiming.h"
#include "signedclient.h"
#include "testserver.h"

#include "client/accounts/receipts/Ac_counteract_select1.h"
#include "client/foundation/forms/SharedForms.h"
#include "client/foundation/helpers/Application.h"
#include "client/foundation/forms/Startup.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>

using namespace xh::client;

namespace {
constexpr int OpenItems = 100000;
constexpr qint64 Partner = 1;
constexpr int Runs = 5;

// The picker's SELECT straight on SQLite.
double rawSelect(xh::server::Database &db, const QString &fields, const QString &where)
{
    QElapsedTimer t;
    t.start();
    const xh::DataSet rows = db.query(QStringLiteral("select %1 from v_ac_counteract a where %2 order by counteractid asc").arg(fields, where));
    const double ms = xh::bench::MsSince(t);
    if (rows.rowCount() != OpenItems)
        qFatal("the raw select returned %d rows", int(rows.rowCount()));
    return ms;
}

void expectAll(const TForm_AC_Counteract_Select1 &p)
{
    if (p.List->listRowCount() != OpenItems || p.List->StatusBar1->panelText(0) != QStringLiteral("总记录：%1").arg(OpenItems))
        qFatal("the picker shows %d rows (%s)", p.List->listRowCount(), qPrintable(p.List->StatusBar1->panelText(0)));
}
} // namespace

int main(int argc, char **argv)
{
    xh::bench::SetUpBenchServer(argc, argv);
    const int core = xh::bench::PinBench();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    xh::client::PrepareClientProcess(); // as xhclient starts
    QApplication app(argc, argv);
    xh::client::Application::InstallClientLook(); // the client's look, as xhclient starts
    QTextStream out(stdout);
    xh::test::TestServer srv;
    out << "server on 127.0.0.1:" << srv.port() << "; server, client and raw SQL on processor " << core
        << " (XH_BENCH_CORE); load " << xh::bench::LoadAverage() << Qt::endl;
    auto &db = srv.db();
    QElapsedTimer fill;
    fill.start();
    // The partner's receivables of orders, each partly settled, with a maker, a department,
    // a reminder and a remark; another partner's and the partner's payables besides.
    db.execScript(QStringLiteral(
                      "delete from ac_settle; delete from ac_counteract;"
                      "with recursive n(i) as (select 1 union all select i+1 from n where i < %1) "
                      "insert into ac_counteract (companyid, billtype, chargetype, referbillid, billcode, billdate, warndate, remark, "
                      "totalamt, referamt, opid, departmentid, billtable, billid) "
                      "select %2, 0, 2, i, printf('YW%07d', i), date('2026-01-01', '+' || (i % 300) || ' days'), "
                      "case when i % 4 = 0 then date('2026-11-01', '+' || (i % 30) || ' days') end, '备注' || (i % 100), "
                      "100 + i % 900 + 0.5, i % 50, 1, 1, 'ss_service', i from n;"
                      "with recursive n(i) as (select 1 union all select i+1 from n where i < 20000) "
                      "insert into ac_counteract (companyid, billtype, chargetype, referbillid, billcode, billdate, totalamt, referamt, "
                      "billtable, billid) select %2 + (i % 2), 1 - (i % 2), 100, i, printf('FK%07d', i), '2026-03-01', 10, 0, 'ac_charge', i from n;")
                      .arg(OpenItems)
                      .arg(Partner));
    out << OpenItems << " open items made in " << fill.elapsed() << " ms\n";

    QTemporaryDir appDir;
    TShareDM1 dm;
    if (!xh::bench::SignInBenchClient(dm, srv, appDir.path())) {
        out << "login failed\n";
        return 1;
    }
    CreateSharedForms();

    out << QStringLiteral("%1 %2 %3 %4\n")
               .arg(QStringLiteral("step"), -34)
               .arg(QStringLiteral("picker ms"), 10)
               .arg(QStringLiteral("SQLite ms"), 10)
               .arg(QStringLiteral("ratio"), 7);
    auto line = [&out](const QString &what, double picker, double raw) {
        out << QStringLiteral("%1 %2 %3 %4\n").arg(what, -34).arg(picker, 10, 'f', 1).arg(raw, 10, 'f', 1).arg(picker / raw, 7, 'f', 2);
    };

    // Opening: made (the columns), shown (all the partner's receivables) and painted.
    QList<double> open, openRaw;
    QString fields, where;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer t;
        t.start();
        {
            TForm_AC_Counteract_Select1 p(nullptr);
            p.CompanyId = Partner;
            p.BillType = 0;
            p.show();
            QApplication::processEvents();
            open << xh::bench::MsSince(t);
            expectAll(p);
            fields = p.List->ListFieldList;
            where = p.List->ListCondition;
        }
        openRaw << rawSelect(db, fields, where);
    }
    line(QStringLiteral("open and show 100,000 items"), xh::bench::Median(open), xh::bench::Median(openRaw));

    // 查询 with no keyword: the request, the dataset and the list filled again.
    TForm_AC_Counteract_Select1 p(nullptr);
    p.CompanyId = Partner;
    p.show();
    QApplication::processEvents();
    QList<double> load, loadRaw;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer t;
        t.start();
        p.SpeedButton3->click();
        QApplication::processEvents();
        load << xh::bench::MsSince(t);
        expectAll(p);
        loadRaw << rawSelect(db, p.List->ListFieldList, p.List->ListCondition);
    }
    line(QStringLiteral("load again (查询, no keyword)"), xh::bench::Median(load), xh::bench::Median(loadRaw));

    // 全选 and 全清 over every row, beside the load's SELECT (what the list was made from).
    QList<double> ticks;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer t;
        t.start();
        p.N1->trigger();
        QApplication::processEvents();
        if (p.TickedOpenItemIds().size() != OpenItems)
            qFatal("全选 ticked %d rows", int(p.TickedOpenItemIds().size()));
        p.N2->trigger();
        QApplication::processEvents();
        ticks << xh::bench::MsSince(t);
    }
    line(QStringLiteral("全选, then 全清"), xh::bench::Median(ticks), xh::bench::Median(loadRaw));
    out << "ratio = picker time / the same SELECT on the server's SQLite database\n";
    DestroySharedForms();
    return 0;
}
