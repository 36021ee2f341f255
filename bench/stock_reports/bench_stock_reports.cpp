// The stock reports (RE_AllReport family 2) over 100,000 stock movements of 10,000 products in
// five warehouses over a year, each through the server (the whole call over HTTP on loopback:
// request, right, guard, dialect, statement, rows, JSON, reply read by a kept-alive client)
// beside the same SQL (the statement the engine translated and ran) read whole straight on
// SQLite, every value fetched. Medians of Repeats runs, the two sides taking turns to go
// first; ratio = server / SQLite, from the same run. Everything runs on one processor
// (benchcore.h), printed at the start. Not part of the test command: run
// build/bench/stock_reports/bench_stock_reports (XH_ONLY=<code> runs one report's cases,
// XH_REPEATS=<n> sets the runs).
#include "benchreports.h"

#include "methods/report_stock.h"


using namespace xh::test;

namespace {

constexpr int Products = 10000, Movements = 100000;

// 10,000 products in five warehouses and 100,000 movements of a year as the books post them
// (st_move: stock in at a price, stock out at the cost price, a tenth of them transfers'
// pairs), the warehouses' stock and the products' values their sums.
QString seedSql()
{
    return QStringLiteral(
               "insert into aa_store (storeid, tablecode, name) values (9001, 'C1', '仓一'), (9002, 'C2', '仓二'), (9003, 'C3', '仓三'), "
               "(9004, 'C4', '仓四'), (9005, 'C5', '仓五');"
               "with recursive n(i) as (select 1 union all select i+1 from n where i < %1) "
               "insert into aa_goods (goodsid, tablecode, name, goodsflag, costprice, losestock, brandid) "
               "select 100000 + i, printf('KC%06d', i), '产品' || i, 2, 2.5, 1, i % 7 from n;"
               "with recursive n(i) as (select 1 union all select i+1 from n where i < %2) "
               "insert into st_move (billtable, billid, billcode, referbilltype, movetype, inoutflag, goodsid, storeid, qty, price, amt, "
               "stockamt, costprice, billdate, empdate, departmentid, salesmanid, opid, empid) "
               "select case when i % 10 = 0 then 'st_allot' else 'st_inout' end, 1 + i / 3, printf('CK%07d', 1 + i / 3), "
               "case when i % 10 = 0 then 8 else 3 end, "
               "case when i % 10 = 0 then (case when i % 20 = 0 then '调拨入库' else '调拨出库' end) "
               "when i % 3 = 0 then '其它出库' else '其它入库' end, "
               "case when i % 10 = 0 then (i % 20 <> 0) when i % 3 = 0 then 1 else 0 end, "
               "100001 + (i * 7919) % %1, 9001 + i % 5, 1 + i % 9, 2.5, (1 + i % 9) * 2.5, "
               "case when (i % 10 = 0 and i % 20 <> 0) or (i % 10 <> 0 and i % 3 = 0) then -(1 + i % 9) * 2.5 else (1 + i % 9) * 2.5 end, "
               "2.5, date('2025-01-01', '+' || (i % 365) || ' days'), date('2025-01-01', '+' || (i % 365) || ' days') || ' 10:00:00', "
               "1, 1, 1, 1 from n;"
               "insert into aa_partstore (goodsid, storeid, stock) select goodsid, storeid, sum(case inoutflag when 0 then qty else -qty end) "
               "from st_move group by goodsid, storeid;"
               "insert into st_goodsvalue (goodsid, stockamt, basecost) select goodsid, sum(stockamt), 2.5 from st_move group by goodsid;"
               "insert into xt_posting (billtable, billid, billcode, opid, postdate) select billtable, billid, min(billcode), 1, min(empdate) "
               "from st_move group by billtable, billid;")
        .arg(Products)
        .arg(Movements);
}

struct Case {
    const char *what;
    int code;
    QStringList request; // elements 2..7
};

const QString AllKinds = QStringLiteral(" and ( billtype='其它入库' or billtype='采购入库' or billtype='调拨入库' or billtype='盘点入库' or "
                                        "billtype='调价入库' or billtype='其它出库' or billtype='采购退货' or billtype='调拨出库' or "
                                        "billtype='盘点出库' or billtype='调价出库')");

const QList<Case> &cases()
{
    static const QList<Case> c{
        {"库存汇总表 2/0, a month, every kind (10,000 products)", 0, {"2025-06-01", "2025-06-30", "", AllKinds, "0", "0"}},
        {"库存汇总表 2/0, the year", 0, {"2025-01-01", "2025-12-31", "", "", "0", "0"}},
        {"库存汇总表 2/0, a month of one warehouse by audit date", 0,
         {"2025-06-01", "2025-06-30", "", " and (a.storeid=9002 or a.storeid is null)", "1", "0"}},
        {"库存汇总表 2/0, one brand", 0, {"2025-06-01", "2025-06-30", " and a.brandid=3", "", "0", "0"}},
        {"入库汇总表 2/5, a month", 5, {"", "", "", " and convert(nvarchar,a.billdate,23)>='2025-06-01' and convert(nvarchar,a.billdate,23)<='2025-06-30'", "0", "0"}},
        {"出库明细表 2/8, a month", 8, {"", "", " and a.billdate>='2025-06-01' and a.billdate<='2025-06-30'", "", "0", "0"}},
        {"出入库明细 2/9, one product up to a day", 9, {"", "", " and convert(nvarchar,a.billdate,23)<='2025-06-30' and a.goodsid=100077", "", "0", "0"}},
    };
    return c;
}

} // namespace

int main(int argc, char **argv)
{
    xh::bench::ReportBench b;
    b.seed = seedSql();
    b.countSql = QStringLiteral("select count(*) from st_move");
    b.counted = QStringLiteral(" stock movements of 2025");
    b.defs = xh::server::stockReports();
    for (const Case &c : cases())
        b.cases << xh::bench::ReportBenchCase{QString::fromUtf8(c.what), QStringList{QStringLiteral("2"), QString::number(c.code)} + c.request};
    return xh::bench::RunReportBench(argc, argv, b);
}
