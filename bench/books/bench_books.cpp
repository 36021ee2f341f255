// The books against the same work in raw SQL, in one run, the server and the raw SQL pinned to
// one processor (bench/tools/benchcore.h: XH_BENCH_CORE chooses it):
//  1. auditing stock-in bills of 10, 100, 1,000 and 5,000 lines through the server (the list's
//     审核 over HTTP: rights, state, the bill's posting, the log) beside the same changes
//     written as set-based SQL straight on a copy of the same database (bill state, posting
//     record, stock per warehouse, stock value, weighted cost price, movement rows with the
//     stock and value after them, log), printed as a table of medians with what a call and
//     what a line cost on each side;
//  2. the total stock inquiry over 100,000 products in 5 warehouses: pages, the page count and
//     a page under the hide-zero-stock condition through the server (AA_GetDataSet and
//     AA_GetRowsPages over HTTP) beside the same query, the view written out, read into a dataset
//     on SQLite.
// The server listens on a free loopback port (printed), or on XH_BENCH_PORT when set. Not part
// of the test command: run build/bench/books/bench_books (XH_BENCH_AUDIT_ONLY=1: part 1 alone).
#include "benchclient.h"
#include "benchcore.h"
#include "benchrawdb.h"
#include "benchtiming.h"
#include "testserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTextStream>
#include <algorithm>
#include <sqlite3.h>

using namespace xh::test;

namespace {
// The bill sizes audited, and how many bills of each are measured (fewer of the largest: each
// takes 5,000 products that have no stock yet). Before them one bill of the size is audited
// on both sides unmeasured: the statements of that size are prepared, on both sides.
struct BillSize {
    int lines;
    int bills;
};
constexpr BillSize Sizes[] = {{10, 15}, {100, 15}, {1000, 15}, {5000, 9}};
constexpr int WarmUpBills = 1;
constexpr int Products = 100000;
constexpr int Stores = 5;
constexpr int PageSize = 30;
constexpr int Repeats = 7;

// The audit of a stock-in bill whose lines name distinct products, as set-based SQL: the lines
// are taken once into a table keyed by product, every change then joins it by key.
QString rawAudit(qint64 id)
{
    return QStringLiteral(
               "begin immediate;"
               "create temp table if not exists bench_lines (goodsid integer primary key, lineid integer, storeid integer, qty numeric, "
               "price numeric, oldqty numeric, cost numeric);"
               "delete from bench_lines;"
               "insert into bench_lines select d.goodsid, d.inoutdetailid, d.storeid, d.qty, d.price, "
               "coalesce((select sum(p.stock) from aa_partstore p where p.goodsid=d.goodsid), 0), 0 from st_inoutdetail d where d.inoutid=%1;"
               "update st_inout set billstate=1, empid=1, empdate=datetime('now') where inoutid=%1;"
               "insert into xt_posting (billtable, billid, billcode, opid, postdate) select 'st_inout', inoutid, billcode, 1, datetime('now') "
               "from st_inout where inoutid=%1;"
               "insert or ignore into st_goodsvalue (goodsid, stockamt, basecost) select l.goodsid, l.oldqty * g.costprice, g.costprice "
               "from bench_lines l join aa_goods g on g.goodsid=l.goodsid;"
               "update bench_lines set cost = round(((select v.stockamt from st_goodsvalue v where v.goodsid=bench_lines.goodsid) + qty * price) "
               "/ (oldqty + qty), 4);"
               "update aa_goods set costprice = (select l.cost from bench_lines l where l.goodsid=aa_goods.goodsid) "
               "where goodsid in (select goodsid from bench_lines);"
               "update st_goodsvalue set stockamt = stockamt + (select l.qty * l.price from bench_lines l where l.goodsid=st_goodsvalue.goodsid) "
               "where goodsid in (select goodsid from bench_lines);"
               "insert into aa_partstore (goodsid, storeid, stock) select goodsid, storeid, qty from bench_lines where true "
               "on conflict(goodsid, storeid) do update set stock = stock + excluded.stock;"
               "insert into st_move (billtable, billid, billcode, billdetailid, referbilltype, movetype, inoutflag, goodsid, storeid, qty, "
               "price, amt, stockamt, costprice, afterqty, afteramt, billdate, empdate, opid, empid) "
               "select 'st_inout', a.inoutid, a.billcode, l.lineid, 3, '其它入库', 0, l.goodsid, l.storeid, l.qty, l.price, "
               "l.qty * l.price, l.qty * l.price, l.cost, l.oldqty + l.qty, v.stockamt, a.billdate, datetime('now'), a.opid, 1 "
               "from bench_lines l join st_inout a on a.inoutid=%1 join st_goodsvalue v on v.goodsid=l.goodsid;"
               "insert into aa_oplog (billid, logflag, opid, opdate, opcontent) select inoutid, 8, 1, datetime('now'), '审核单据：' || billcode "
               "from st_inout where inoutid=%1;"
               "commit;")
        .arg(id);
}

// The total stock inquiry's fields (the layout's columns and the ones it always reads).
const QString StockFields = QStringLiteral(
    "a.goodsid,a.by_goodspic,a.by_newprice,a.stock,a.goodsflag,a.tablecode,a.name,a.goodsmodal,a.by_goodsunit,a.by_goodsbrand,"
    "a.by_costprice,a.amt,a.by_orderstock");
// The same query with the view written out.
QString rawStockSql(const QString &where, int page) // page 0: every row
{
    return QStringLiteral(
               "select a.goodsid, (select count(*) from aa_goodspic p where p.goodsid = a.goodsid), "
               "coalesce((select d.price from pp_purchasedetail d join pp_purchase p on d.purchaseid = p.purchaseid "
               "where d.goodsid = a.goodsid and p.billtype = 0 order by p.billdate desc, d.purchasedetailid desc limit 1), a.pprice) * 1.0, "
               "coalesce((select sum(w.stock) from aa_partstore w where w.goodsid = a.goodsid), 0) * 1.0 as stock, a.goodsflag, a.tablecode, "
               "a.name, a.goodsmodal, u.name, b.name, a.costprice * 1.0, "
               "coalesce((select sum(w.stock) from aa_partstore w where w.goodsid = a.goodsid), 0) * a.costprice * 1.0, 0.0 "
               "from aa_goods a left join aa_unit u on a.unitid = u.unitid left join aa_brand b on a.brandid = b.brandid "
               "where %1 order by a.goodsid asc limit %2 offset %3")
        .arg(where)
        .arg(page == 0 ? -1 : PageSize)
        .arg(page == 0 ? 0 : (page - 1) * PageSize);
}
} // namespace

int main(int argc, char **argv)
{
    // The server (its threads are made pinned), the client and the raw SQL on one processor.
    const int core = xh::bench::PinBench();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    TestServer srv([](xh::server::ServerConfig &c) {
        if (qEnvironmentVariableIsSet("XH_BENCH_PORT"))
            c.port = qEnvironmentVariableIntValue("XH_BENCH_PORT");
    });
    out << "server on 127.0.0.1:" << srv.port() << "; server, client and raw SQL on processor " << core
        << " (XH_BENCH_CORE); load " << xh::bench::LoadAverage() << Qt::endl;
    auto &db = srv.db();
    QElapsedTimer fill;
    fill.start();
    int billedLines = 0;
    for (const BillSize &size : Sizes)
        billedLines += size.lines * (WarmUpBills + size.bills);
    // Products 1..100000 with units and brands, 5 warehouses; stock of every product in every
    // warehouse (written straight: the bench measures reading it) but the last billedLines,
    // which the stock-in bills take in, each line a product of its own (a part: projects hold
    // no stock).
    db.execScript(QStringLiteral(
        "insert into aa_unit (unitid, name) values (1, '个'), (2, '米');"
        "insert into aa_brand (brandid, name) values (1, '3M'), (2, '三星');"
        "with recursive n(i) as (select 1 union all select i+1 from n where i < %1) "
        "insert into aa_store (storeid, tablecode, name) select i, printf('%02d', i), '仓库' || i from n;"
        "with recursive n(i) as (select 1 union all select i+1 from n where i < %2) "
        "insert into aa_goods (goodsid, tablecode, name, goodsflag, unitid, brandid, pprice, costprice) "
        "select i, printf('CP%06d', i), '产品' || i, (i % 3), 1 + i % 2, 1 + i % 2, (i % 500) / 10.0, (i % 700) / 10.0 from n;"
        "insert into aa_partstore (goodsid, storeid, stock) select g.goodsid, s.storeid, "
        "case when g.goodsid > %3 then 0 else (g.goodsid * s.storeid) % 97 end from aa_goods g cross join aa_store s;"
        "update aa_goods set goodsflag = 0 where goodsid > %3;"
        "update xt_accountset set cfgvalues='%4' where cfgkey='pagesize';")
                      .arg(Stores)
                      .arg(Products)
                      .arg(Products - billedLines)
                      .arg(PageSize));
    // The bills of each size, ids from 1 on, sizes one after the other.
    struct SizeBills {
        BillSize size;
        int firstId = 0;
    };
    QList<SizeBills> bills;
    {
        int id = 1;
        int nextGoods = Products - billedLines;
        for (const BillSize &size : Sizes) {
            bills.append({size, id});
            for (int b = 0; b < WarmUpBills + size.bills; ++b, ++id) {
                db.exec(QStringLiteral("insert into st_inout (inoutid, billcode, billtype, billstate, billdate, opid, inouttypeid) "
                                       "values (?1, ?2, 0, 0, '2026-05-01', 1, null)"),
                        {id, QStringLiteral("CR20260501%1").arg(id + 1000)});
                db.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i < ?1) "
                                       "insert into st_inoutdetail (inoutid, storeid, goodsid, qty, price, amt) "
                                       "select ?2, 1 + i % ?3, ?4 + i, 1 + i % 17, 2.5, (1 + i % 17) * 2.5 from n"),
                        {size.lines, id, Stores, nextGoods});
                nextGoods += size.lines;
            }
        }
    }
    out << Products << " products in " << Stores << " warehouses and " << billedLines << " bill lines made in " << fill.elapsed()
        << " ms\n";

    // The raw side works on a copy of the same database, taken before any audit.
    const QString copy = QDir(srv.dataDir()).filePath(QStringLiteral("raw.db"));
    sqlite3 *raw = xh::bench::OpenRawCopy(srv, copy);

    TestClient login(srv.port());
    if (login.login(srv.demo().adminStaffId, AdminPassword).at(0) != QLatin1String("0")) {
        out << "login failed\n";
        return 1;
    }
    xh::bench::RawClient client(srv.port(), login.sessionId());

    // 1. Auditing bills of every size.
    out << "\n1. audit of a stock-in bill: server (list 审核 over HTTP) vs set-based SQL, medians (after " << WarmUpBills
        << " bill of each size audited unmeasured on both sides)\n";
    const auto auditThroughServer = [&](int b) {
        QElapsedTimer t;
        t.start();
        const QJsonArray reply =
            client.result(QStringLiteral("AA_EditBill"),
                        QJsonArray{TestClient::texts({"2", "0", "0", QString::number(b), "inoutid", "", "", "1", "1", "0", "0"}),
                                   QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue()})
                .toArray();
        const double ms = xh::bench::MsSince(t);
        if (!reply.at(0).toString().isEmpty())
            qFatal("audit refused: %s", qPrintable(reply.at(0).toString()));
        return ms;
    };
    const auto auditInRawSql = [&](int b) {
        QElapsedTimer t;
        t.start();
        xh::bench::RawExec(raw, rawAudit(b));
        return xh::bench::MsSince(t);
    };
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
               .arg(QStringLiteral("lines"), 6)
               .arg(QStringLiteral("bills"), 6)
               .arg(QStringLiteral("server ms"), 10)
               .arg(QStringLiteral("raw SQL ms"), 11)
               .arg(QStringLiteral("ratio"), 6)
               .arg(QStringLiteral("best: server"), 13)
               .arg(QStringLiteral("raw  ratio"), 11);
    QList<double> serverMedians, rawMedians;
    for (const SizeBills &sb : bills) {
        QList<double> viaServer, viaRaw;
        for (int b = sb.firstId; b < sb.firstId + WarmUpBills; ++b) {
            auditThroughServer(b);
            auditInRawSql(b);
        }
        // The two sides take turns to go first, so that neither always finds the caches warm.
        for (int b = sb.firstId + WarmUpBills; b < sb.firstId + WarmUpBills + sb.size.bills; ++b) {
            if (b % 2) {
                viaServer << auditThroughServer(b);
                viaRaw << auditInRawSql(b);
            } else {
                viaRaw << auditInRawSql(b);
                viaServer << auditThroughServer(b);
            }
        }
        const double server = xh::bench::Median(viaServer), rawMs = xh::bench::Median(viaRaw);
        const double bestServer = *std::min_element(viaServer.begin(), viaServer.end());
        const double bestRaw = *std::min_element(viaRaw.begin(), viaRaw.end());
        serverMedians << server;
        rawMedians << rawMs;
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
                   .arg(sb.size.lines, 6)
                   .arg(sb.size.bills, 6)
                   .arg(server, 10, 'f', 2)
                   .arg(rawMs, 11, 'f', 2)
                   .arg(server / rawMs, 6, 'f', 2)
                   .arg(bestServer, 13, 'f', 2)
                   .arg(bestRaw, 6, 'f', 2)
                   .arg(bestServer / bestRaw, 6, 'f', 2);
        out.flush();
    }
    // Both did the same: the same stock, cost prices and movements.
    const QString sameSql = QStringLiteral("select count(*) || '/' || sum(qty) || '/' || printf('%.6f', sum(stockamt)) || '/' || "
                                           "printf('%.6f', sum(afteramt)) || '/' || sum(afterqty) from st_move");
    const QString costSql = QStringLiteral("select printf('%.6f', sum(costprice)) || '/' || sum(stock) from aa_goods g join aa_partstore p on p.goodsid=g.goodsid");
    sqlite3_stmt *st = nullptr;
    QStringList rawState;
    for (const QString &sql : {sameSql, costSql}) {
        sqlite3_prepare_v2(raw, sql.toUtf8().constData(), -1, &st, nullptr);
        sqlite3_step(st);
        rawState << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    const QStringList serverState{db.scalar(sameSql).toString(), db.scalar(costSql).toString()};
    if (rawState != serverState)
        qFatal("the raw SQL did other work: %s vs %s", qPrintable(rawState.join(QLatin1Char(' '))), qPrintable(serverState.join(QLatin1Char(' '))));
    // A call's cost and a line's, from the smallest and the largest bills.
    const auto perLine = [&](const QList<double> &medians) {
        return (medians.last() - medians.first()) / double(bills.last().size.lines - bills.first().size.lines);
    };
    const double serverLine = perLine(serverMedians), rawLine = perLine(rawMedians);
    out << QStringLiteral("per call + per line: server %1 ms + %2 us, raw SQL %3 ms + %4 us\n")
               .arg(serverMedians.first() - serverLine * bills.first().size.lines, 0, 'f', 2)
               .arg(serverLine * 1000, 0, 'f', 2)
               .arg(rawMedians.first() - rawLine * bills.first().size.lines, 0, 'f', 2)
               .arg(rawLine * 1000, 0, 'f', 2);
    QList<double> unaudit;
    for (int b = bills.last().firstId + WarmUpBills + bills.last().size.bills - 1; b >= 1; --b) {
        QElapsedTimer t;
        t.start();
        const QJsonArray reply = client.result(QStringLiteral("AA_NoPassDelBill"), QJsonArray{TestClient::texts({"2", "0", "0", QString::number(b), "1"})})
                                     .toArray();
        if (bills.last().firstId + WarmUpBills <= b)
            unaudit << xh::bench::MsSince(t);
        if (!reply.at(0).toString().isEmpty())
            qFatal("unaudit refused: %s", qPrintable(reply.at(0).toString()));
    }
    out << QStringLiteral("(unaudit of a %1-line bill through the server: median %2 ms)\n")
               .arg(bills.last().size.lines)
               .arg(xh::bench::Median(unaudit), 0, 'f', 2);
    out.flush();

    if (qEnvironmentVariableIsSet("XH_BENCH_AUDIT_ONLY")) // for a profiler's run
        return 0;

    // 2. The total stock inquiry.
    out << "\n2. total stock (v_st_totalstock a) over " << Products << " products x " << Stores
        << " warehouses: server (HTTP) vs the same query on SQLite\n";
    const QString kinds = QStringLiteral("(a.goodsflag=0 or a.goodsflag=2)");
    struct Case {
        QString name;
        QString where;
        int page;
    };
    const int lastPage = (Products * 2 / 3 + PageSize - 1) / PageSize;
    const QList<Case> cases = {
        {QStringLiteral("page 1"), kinds, 1},
        {QStringLiteral("page 1000"), kinds, 1000},
        {QStringLiteral("last page"), kinds, lastPage},
        {QStringLiteral("stock<>0, page 1"), kinds + QStringLiteral(" and (a.stock<>0)"), 1},
        {QStringLiteral("all rows (全部)"), kinds, 0},
    };
    out << QStringLiteral("%1 %2 %3 %4\n").arg(QStringLiteral("call"), -20).arg(QStringLiteral("server ms"), 11)
               .arg(QStringLiteral("sqlite ms"), 10).arg(QStringLiteral("ratio"), 7);
    QList<double> ratios;
    for (const Case &c : cases) {
        QList<double> s, d;
        for (int r = 0; r < Repeats; ++r) {
            QElapsedTimer t;
            t.start();
            const QJsonValue reply = client.result(QStringLiteral("AA_GetDataSet"),
                                                 QJsonArray{TestClient::texts({c.page == 0 ? "0" : "1", "v_st_totalstock a", StockFields,
                                                                               "a.goodsid asc", QString::number(std::max(c.page, 1)), c.where})});
            s << xh::bench::MsSince(t);
            if (reply.toObject().value(QStringLiteral("rows")).toArray().size() == 0)
                qFatal("no rows on %s", qPrintable(c.name));
            t.restart();
            const xh::DataSet ds = db.query(rawStockSql(QString(c.where).replace(QStringLiteral("a.stock"), QStringLiteral("stock")), c.page));
            d << xh::bench::MsSince(t);
            if (ds.rowCount() == 0)
                qFatal("no raw rows on %s", qPrintable(c.name));
        }
        const double sm = xh::bench::Median(s), dm = xh::bench::Median(d);
        ratios << sm / dm;
        out << QStringLiteral("%1 %2 %3 %4\n").arg(c.name, -20).arg(sm, 11, 'f', 2).arg(dm, 10, 'f', 2).arg(sm / dm, 7, 'f', 2);
    }
    {
        QList<double> s, d;
        for (int r = 0; r < Repeats; ++r) {
            QElapsedTimer t;
            t.start();
            client.result(QStringLiteral("AA_GetRowsPages"), QJsonArray{TestClient::texts({"2", "v_st_totalstock a", "*", "", "1", kinds})});
            s << xh::bench::MsSince(t);
            t.restart();
            db.scalar(QStringLiteral("select count(*) from aa_goods a where %1").arg(kinds));
            d << xh::bench::MsSince(t);
        }
        const double sm = xh::bench::Median(s), dm = xh::bench::Median(d);
        ratios << sm / dm;
        out << QStringLiteral("%1 %2 %3 %4\n").arg(QStringLiteral("page count"), -20).arg(sm, 11, 'f', 2).arg(dm, 10, 'f', 2).arg(sm / dm, 7, 'f', 2);
    }
    out << "median ratio server/sqlite: " << QString::number(xh::bench::Median(ratios), 'f', 2) << "\n";
    // What any call costs beside its query: one unit read over HTTP and on SQLite.
    {
        QList<double> s, d;
        for (int r = 0; r < Repeats; ++r) {
            QElapsedTimer t;
            t.start();
            client.result(QStringLiteral("AA_GetDataSet"), QJsonArray{TestClient::texts({"1", "aa_unit", "*", "unitid asc", "1", "unitid=1"})});
            s << xh::bench::MsSince(t);
            t.restart();
            db.query(QStringLiteral("select * from aa_unit where unitid=1 order by unitid asc limit 30"));
            d << xh::bench::MsSince(t);
        }
        out << QStringLiteral("(a call reading one row of aa_unit: server %1 ms, SQLite %2 ms)\n")
                   .arg(xh::bench::Median(s), 0, 'f', 2)
                   .arg(xh::bench::Median(d), 0, 'f', 2);
    }
    sqlite3_close(raw);
    QFile::remove(copy);
    return 0;
}
