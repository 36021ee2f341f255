// 客户业务汇总表 and the other customer business and turnover reports (RE_AllReport families 6
// and 4) over 100,000 business orders of a year, half of them settled with their receivable
// in the books and part of it paid, each through the server beside the same SQL read whole on
// SQLite (benchreports.h: medians, the sides taking turns, ratio = server / SQLite from the same
// run). Everything runs on one processor (benchcore.h), printed at the start. Not part of the
// test command: run build/bench/business_reports/bench_business_reports (XH_REPEATS=<n> sets
// the runs).
#include "benchreports.h"

#include "methods/report_business.h"


using namespace xh::test;

namespace {

constexpr int Orders = 100000, Customers = 2000;

// A year of orders of 2,000 customers in five departments, one line each; every second order
// settled: its receivable (实际金额 less 预收金额) an open item as 结算收款 posts it, a third of
// it settled by receipts.
QString seedSql()
{
    return QStringLiteral(
               "insert into aa_department (departmentid, tablecode, name) values (901, 'BM1', '门市部'), (902, 'BM2', '工程部'), "
               "(903, 'BM3', '广告部'), (904, 'BM4', '制作部'), (905, 'BM5', '外联部');"
               "with recursive n(i) as (select 1 union all select i+1 from n where i < %2) "
               "insert into aa_company (companyid, tablecode, name, customer) select 10000 + i, printf('KH%05d', i), '客户' || i, 1 from n;"
               "with recursive n(i) as (select 1 union all select i+1 from n where i < %1) "
               "insert into ss_service (serviceid, billcode, billstate, billdate, empdate, opid, customerid, departmentid, totalamt, examt, "
               "otheramt, discamt, factamt, payamt2) "
               "select 1000000 + i, printf('YW%07d', i), case when i % 2 = 0 then 5 + (i % 4 = 0) else i % 4 end, "
               "date('2025-01-01', '+' || (i % 365) || ' days') || ' 09:30:00', "
               "case when i % 4 = 0 then date('2025-01-01', '+' || (i % 365) || ' days') || ' 18:00:00' end, 1, "
               "case when i % 97 = 0 then null else 10001 + i % %2 end, 901 + i % 5, 100 + i % 89, i % 7, i % 3, i % 5, "
               "100 + i % 89 + i % 7 + i % 3 - i % 5, i % 11 from n;"
               "insert into ss_servicedetail (serviceid, goodsid, content, qty, price, amt) "
               "select serviceid, 4, '门头', 1, totalamt, totalamt from ss_service;"
               "insert into ac_counteract (companyid, billtype, chargetype, referbillid, billcode, billdate, totalamt, referamt, billtable, billid) "
               "select customerid, 0, 2, serviceid, billcode, billdate, factamt - payamt2, round((factamt - payamt2) / 3, 2), 'ss_service', serviceid "
               "from ss_service where billstate >= 5 and customerid is not null;")
        .arg(Orders)
        .arg(Customers);
}

struct Case {
    const char *what;
    QStringList request;
};

const QList<Case> &cases()
{
    const QString year = QStringLiteral(" and convert(nvarchar,a.billdate,23)>='2025-01-01' and convert(nvarchar,a.billdate,23)<='2025-12-31'");
    static const QList<Case> c{
        {"客户业务汇总表 6/2 per customer, the year", {"6", "2", "", "", year, "", "0", "0"}},
        {"客户业务汇总表 6/3 per department, the year", {"6", "3", "", "", year, "", "1", "0"}},
        {"客户业务汇总表 6/2 per customer, all dates, 未结束", {"6", "2", "", "", " and a.billstate<6", "", "0", "0"}},
        {"客户业务日报表 6/0, the year by day", {"6", "0", "2025-01-01", "2025-12-31", "", "", "0", "0"}},
        {"客户业务月报表 6/1, the year by month", {"6", "1", "20251", "20261", "", "", "0", "0"}},
        {"客户业务对账表 6/17, a month", {"6", "17", "", "",
                                        " and convert(nvarchar,a.billdate,23)>='2025-03-01' and convert(nvarchar,a.billdate,23)<='2025-03-31'", "", "0", "0"}},
        {"日营业额汇总表 4/0, the year by day", {"4", "0", "2025-01-01", "2025-12-31", "", "", "0", "0"}},
        {"营业额明细 4/2, a month", {"4", "2", "", "", " and (a.by_billdate>='2025-03-01' and a.by_billdate<'2025-04-01')", "", "0", "0"}},
    };
    return c;
}

} // namespace

int main(int argc, char **argv)
{
    xh::bench::ReportBench b;
    b.seed = QStringLiteral("insert or ignore into aa_goods (goodsid, tablecode, name) values (4, 'CP0004', '写真');") + seedSql();
    b.countSql = QStringLiteral("select count(*) from ss_service");
    b.counted = QStringLiteral(" orders of 2025");
    b.defs = xh::server::businessReports();
    for (const Case &c : cases())
        b.cases << xh::bench::ReportBenchCase{QString::fromUtf8(c.what), c.request};
    return xh::bench::RunReportBench(argc, argv, b);
}
