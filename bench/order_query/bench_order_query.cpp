// 业务查询 over 100,000 orders (200,000 lines): what the window asks of the server for one
// load — a page of orders, the page counts and the two totals over every matching order
// (mode 3) — beside the same statements run straight on SQLite, in one run. Two ranges: 全部业务
// and 未收款业务. The server side is the whole call over HTTP on loopback (request, guard,
// dialect, statement, JSON, reply). Not part of the test command:
// build/bench/order_query/bench_order_query [--port N] (or XH_BENCH_PORT).
#include "benchclient.h"
#include "benchport.h"
#include "benchtiming.h"
#include "testserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTextStream>

using namespace xh::test;

namespace {
// The recursive select stops once i reaches this, so exactly this many orders are added, with two
// detail lines each.
constexpr int OrderCount = 100000;
// Both sides run once in each repeat and only the medians are reported, so one slow first run does
// not decide the ratio.
constexpr int Repeats = 5;

const QString OrderQueryFields = QStringLiteral(
    "serviceid,billcode,billtype,billstate,factamt,by_billstate,billdate,by_customer,linkman,phone,by_servicetype,by_referpayamt,"
    "by_salesman,by_op,by_department,by_priority,by_source,remark");
const QString OrderQueryView = QStringLiteral("v_ss_service a");
// The join gives one row for each detail line, and the left join keeps an order without lines
// among the rows. Both tables have serviceid, so conditions and sort orders used with it must
// carry the alias a.
const QString AreaTable = QStringLiteral("v_ss_service a left join ss_servicedetail b on a.serviceid=b.serviceid");
// Each made order adds 3 × (1 + serviceid % 4) + 0.5 × 2: for serviceid 6 that is 9 + 1 = 10.
const QString AreaFields = QStringLiteral("sum(b.acreage*b.qty) as t_acreage");
// The order of these three sums is the order in which the totals are printed, on both sides.
const QString SumFields = QStringLiteral("sum(a.totalqty) as t_totalqty,sum(a.factamt) as t_factamt,sum(a.by_referpayamt) as t_by_referpayamt");
} // namespace

int main(int argc, char **argv)
{
    xh::bench::SetUpBenchServer(argc, argv);
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    TestServer srv;
    out << "server on 127.0.0.1:" << srv.port() << Qt::endl;
    auto &db = srv.db();
    QElapsedTimer fill;
    fill.start();
    // Orders go in first because the detail lines are selected from them. When i is a multiple of
    // 3, payamt2 equals factamt (i = 3: 30 and 30); otherwise it is i % 50 (i = 4: 40 owed, 4
    // paid). Keep the space after each modulo sign: arg() would take a percent sign followed
    // directly by a digit for a place marker.
    db.execScript(QStringLiteral(
        "with recursive n(i) as (select 1 union all select i+1 from n where i < %1) "
        "insert into ss_service (billcode, billstate, billdate, opid, customerid, departmentid, salesmanid, servicetypeid, "
        "totalqty, totalamt, factamt, payamt2, remark) "
        "select printf('YW%07d', i), i % 7, date('2017-01-01', '+' || (i % 900) || ' day'), 1, 1 + i % 5, 1, 2, 1 + i % 3, "
        "1 + i % 9, (i % 500) * 10, (i % 500) * 10, case when i % 3 = 0 then (i % 500) * 10 else (i % 50) end, '备注' || i from n;"
        "insert into ss_servicedetail (serviceid, content, width, height, acreage, qty, price, amt) "
        "select serviceid, '喷绘', 2, 1.5, 3, 1 + serviceid % 4, 10, 30 from ss_service;"
        "insert into ss_servicedetail (serviceid, content, width, height, acreage, qty, price, amt) "
        "select serviceid, '字', 1, 0.5, 0.5, 2, 10, 10 from ss_service;")
                      .arg(OrderCount));
    // The counts are read back from the tables, so rows that were there before the fill are
    // included. The elapsed time is taken after both counts and so contains them.
    out << db.scalar(QStringLiteral("select count(*) from ss_service")).toInt() << " orders and "
        << db.scalar(QStringLiteral("select count(*) from ss_servicedetail")).toInt() << " lines made in " << fill.elapsed() << " ms\n";

    TestClient client(srv.port());
    if (client.login(srv.demo().adminStaffId, AdminPassword).at(0) != QLatin1String("0")) {
        out << "login failed\n";
        return 1;
    }
    // Made after the login because it sends its calls under that login's session.
    xh::bench::RawClient raw(srv.port(), client.sessionId(), 300);
    // Read from the server's own setting, so that the direct query's limit matches the page the
    // server cuts.
    const int pageSize = db.scalar(QStringLiteral("select cfgvalues from xt_accountset where cfgkey='pagesize'")).toInt();

    struct Range {
        QString name, where;
    };
    // Each condition is pasted unchanged into all the statements of both sides. The second is true
    // when the amounts differ in either direction; a null in either column leaves the order out,
    // as SQL comparisons do.
    const Range ranges[] = {{QStringLiteral("全部业务"), QStringLiteral("a.serviceid>0")},
                            {QStringLiteral("未收款业务"), QStringLiteral("a.factamt<>a.by_referpayamt")}};
    out << "\none load of 业务查询 (page of " << pageSize << " rows, page counts, area total, amount totals): server (HTTP) vs the same "
        << "statements on SQLite\n";
    out << QStringLiteral("%1 %2 %3 %4  %5\n").arg(QStringLiteral("range"), -8).arg(QStringLiteral("server ms"), 12)
               .arg(QStringLiteral("sqlite ms"), 12).arg(QStringLiteral("ratio"), 8).arg(QStringLiteral("totals (server | sqlite)"));
    // One entry for each range, in the order of the array; the last line of output reads entries 0
    // and 1.
    QList<double> ratios;
    for (const Range &r : ranges) {
        QList<double> viaServer, direct;
        QString serverTotals, sqliteTotals;
        for (int i = 0; i < Repeats; ++i) {
            // The span covers the four calls of one load, made one after another. The replies stay
            // plain text until the clock has been read, so picking them apart costs the server
            // side nothing.
            QElapsedTimer t;
            t.start();
            const std::string page = raw.call(QStringLiteral("AA_GetDataSet"),
                                              QJsonArray{TestClient::texts({QStringLiteral("1"), OrderQueryView, OrderQueryFields,
                                                                            QStringLiteral("serviceid desc"), QStringLiteral("1"), r.where})});
            const std::string counts = raw.call(QStringLiteral("AA_GetRowsPages"),
                                                QJsonArray{TestClient::texts({QStringLiteral("2"), OrderQueryView, QStringLiteral("*"),
                                                                              QStringLiteral("serviceid asc"), QStringLiteral("1"), r.where})});
            const std::string area = raw.call(QStringLiteral("AA_GetDataSet"),
                                              QJsonArray{TestClient::texts({QStringLiteral("3"), AreaTable, AreaFields,
                                                                            QStringLiteral("a.serviceid asc"), QStringLiteral("1"), r.where})});
            const std::string sums = raw.call(QStringLiteral("AA_GetDataSet"),
                                              QJsonArray{TestClient::texts({QStringLiteral("3"), OrderQueryView + QLatin1Char(' '), SumFields,
                                                                            QStringLiteral("a.serviceid asc"), QStringLiteral("1"), r.where})});
            viaServer << xh::bench::MsSince(t);
            // Guards against timing an error reply: a full page must come to at least 50 bytes a
            // row, for example 1500 bytes for 30 rows.
            if (page.size() < size_t(pageSize) * 50)
                return 1;
            // Cuts the values out of the reply text: the counts are what stands between the first
            // '[' and the next ']', the totals are the first row after "rows":[[. A reply without
            // that marker gives an empty piece, not an error.
            serverTotals = QString::fromStdString(counts).section(QLatin1Char('['), 1, 1).section(QLatin1Char(']'), 0, 0) + QLatin1Char(' ')
                           + QString::fromStdString(area).section(QLatin1String("\"rows\":[["), 1, 1).section(QLatin1Char(']'), 0, 0) + QLatin1Char(' ')
                           + QString::fromStdString(sums).section(QLatin1String("\"rows\":[["), 1, 1).section(QLatin1Char(']'), 0, 0);

            // The direct side runs right after the server side on the same database, so both meet
            // the same data in every repeat.
            t.restart();
            // The arg() with two strings fills %1 and %2 in one pass and leaves %3 for the page
            // size. Sorting downwards with a limit gives the same rows as the server's page 1.
            const xh::DataSet rows = db.query(QStringLiteral("select %1 from v_ss_service a where %2 order by serviceid desc limit %3")
                                                  .arg(OrderQueryFields, r.where)
                                                  .arg(pageSize));
            const qint64 count = db.scalar(QStringLiteral("select count(*) from v_ss_service a where %1").arg(r.where)).toLongLong();
            const xh::DataSet areaRow = db.query(QStringLiteral("select %1 from %2 where %3").arg(AreaFields, AreaTable, r.where));
            const xh::DataSet sumRow = db.query(QStringLiteral("select %1 from v_ss_service a where %2").arg(SumFields, r.where));
            direct << xh::bench::MsSince(t);
            // A range therefore needs at least one full page of matching orders, or the run ends
            // here.
            if (rows.rowCount() != pageSize)
                return 1;
            // Page count rounded up: with 30 rows a page, 100000 orders give 100029 / 30 = 3334
            // pages, while 99990 give exactly 3333. The pieces follow the order of serverTotals so
            // the two can be compared by eye; the program does not compare them.
            sqliteTotals = QString::number((count + pageSize - 1) / pageSize) + QStringLiteral(",") + QString::number(count) + QLatin1Char(' ') + areaRow.rows.value(0).value(0).toString() + QLatin1Char(' ')
                           + sumRow.rows.value(0).value(0).toString() + QLatin1Char(',') + sumRow.rows.value(0).value(1).toString()
                           + QLatin1Char(',') + sumRow.rows.value(0).value(2).toString();
        }
        const double s = xh::bench::Median(viaServer), d = xh::bench::Median(direct);
        // Above 1 means the server call took longer than the bare statements.
        ratios << s / d;
        // The widths repeat those of the heading, with a negative width aligning to the left. The
        // totals shown are those of the last repeat.
        out << QStringLiteral("%1 %2 %3 %4  %5 | %6\n")
                   .arg(r.name, -8)
                   .arg(s, 12, 'f', 1)
                   .arg(d, 12, 'f', 1)
                   .arg(s / d, 8, 'f', 2)
                   .arg(serverTotals, sqliteTotals);
    }
    // The goal is only printed: the exit code stays 0 when the ratio is above it.
    out << "ratio server/sqlite (the larger): " << QString::number(std::max(ratios[0], ratios[1]), 'f', 2) << " (goal <= 3)\n";
    return 0;
}
