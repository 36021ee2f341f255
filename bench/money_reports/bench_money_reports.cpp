// The money reports (RE_AllReport family 3) over 100,000 account movements of a year, each
// through the server (the whole call over HTTP on loopback: request, right, guard, dialect,
// statement, rows, JSON, reply read by a kept-alive client) beside the same SQL (the
// statement the engine translated and ran, 账户流水表's window sum over its two reads included)
// read whole straight on SQLite, every value fetched. Medians of Repeats runs, the two
// sides taking turns to go first; ratio = server / SQLite, from the same run. Everything runs
// on one processor (benchcore.h), printed at the start. Not part of the test command: run
// build/bench/money_reports/bench_money_reports (XH_ONLY=<code> runs one report's cases,
// XH_REPEATS=<n> sets the runs).
#include "benchreports.h"

#include "methods/report_money.h"


using namespace xh::test;

namespace {

// The total counts movements, not bills: a transfer writes two, one out and one in, so 30,000 +
// 30,000 + 2 * 10,000 + 20,000 = 100,000 from 90,000 bills. The figures written in the texts of
// cases() rest on these counts, so change them together.
constexpr int Charges = 30000, Cash = 30000, Transfers = 10000, Loans = 20000; // 100,000 movements

// A year of bills over five accounts, posted as the books post them: each bill audited, its
// movements in ac_accountmove.
QString seedSql()
{
    // Each movement insert selects from the bills inserted just before it, so the statements must
    // keep their order. With i = 3 a charge is a payment: 83 less a discount of 3, moving -80 on
    // account 4, dated 2025-01-04; with i = 4 it is a receipt of 104 less 4, moving +100 on
    // account 5. A cash bill's two detail lines add up to its amt. i % 365 keeps dates within
    // 2025. The spaces in i % 3 matter, as arg() would take %3 for a marker; printf's %07d is left
    // alone because the four arg() calls fill the lower markers %1 to %4.
    return QStringLiteral(
               "insert into aa_company (companyid, tablecode, name, customer) values (9001, 'KH9001', '客户', 1);"
               "insert into aa_chargeaccount (chargeaccountid, tablecode, name) values (1, 'ZH1', '现金柜'), (2, 'ZH2', '银行一'), "
               "(3, 'ZH3', '银行二'), (4, 'ZH4', '支付宝'), (5, 'ZH5', '微信');"
               "insert into aa_chargetype (chargetypeid, tablecode, name, chargeaccountid) values (11, 'JS11', '现金', 1), (12, 'JS12', '转账', 2), "
               "(13, 'JS13', '扫码', 4);"
               "insert into aa_chargeitem (chargeitemid, tablecode, name, typeflag) values (21, 'XM21', '房租收入', 0), (22, 'XM22', '废料收入', 0), "
               "(23, 'XM23', '水电费', 1), (24, 'XM24', '办公用品', 1);"
               "with recursive n(i) as (select 1 union all select i+1 from n where i < %1) "
               "insert into ac_charge (chargeid, billcode, billtype, chargetype, billstate, billdate, empdate, opid, companyid, aramt, discamt, "
               "factaramt, apamt, factapamt, chargetypeid, chargeaccountid, departmentid) "
               "select i, printf('SK%07d', i), i % 3 = 0, (i % 3 = 0) * 2, 1, date('2025-01-01', '+' || (i % 365) || ' days'), "
               "date('2025-01-01', '+' || (i % 365) || ' days') || ' 10:00:00', 1, 9001, "
               "case when i % 3 = 0 then 0 else 100 + i % 97 end, i % 5, case when i % 3 = 0 then 0 else 100 + i % 97 - i % 5 end, "
               "case when i % 3 = 0 then 80 + i % 89 else 0 end, case when i % 3 = 0 then 80 + i % 89 - i % 5 else 0 end, "
               "11 + i % 3, 1 + i % 5, 1 from n;"
               "insert into ac_accountmove (chargeaccountid, amt, billtable, billid, billcode, billdate, empdate) "
               "select chargeaccountid, factaramt - factapamt, 'ac_charge', chargeid, billcode, billdate, empdate from ac_charge;"
               "with recursive n(i) as (select 1 union all select i+1 from n where i < %2) "
               "insert into ac_cash (cashid, billcode, billtype, billstate, billdate, empdate, opid, companyid, chargetypeid, chargeaccountid, amt, "
               "departmentid) select i, printf('QT%07d', i), i % 2, 1, date('2025-01-01', '+' || (i % 365) || ' days'), "
               "date('2025-01-01', '+' || (i % 365) || ' days') || ' 11:00:00', 1, 9001, 11 + i % 3, 1 + i % 5, 50 + i % 13 + 0.5, 1 from n;"
               "insert into ac_cashdetail (cashid, chargeitemid, amt) select cashid, 21 + billtype * 2, 50 + cashid % 13 from ac_cash;"
               "insert into ac_cashdetail (cashid, chargeitemid, amt) select cashid, 22 + billtype * 2, 0.5 from ac_cash;"
               "insert into ac_accountmove (chargeaccountid, amt, billtable, billid, billcode, billdate, empdate) "
               "select chargeaccountid, case billtype when 0 then amt else -amt end, 'ac_cash', cashid, billcode, billdate, empdate from ac_cash;"
               "with recursive n(i) as (select 1 union all select i+1 from n where i < %3) "
               "insert into ac_bankmove (bankmoveid, billcode, billstate, billdate, empdate, opid, outchargeaccountid, inchargeaccountid, amt) "
               "select i, printf('ZZ%07d', i), 1, date('2025-01-01', '+' || (i % 365) || ' days'), "
               "date('2025-01-01', '+' || (i % 365) || ' days') || ' 12:00:00', 1, 1 + i % 5, 1 + (i + 1) % 5, 200 + i % 7 from n;"
               "insert into ac_accountmove (chargeaccountid, amt, billtable, billid, billcode, billdate, empdate) "
               "select outchargeaccountid, -amt, 'ac_bankmove', bankmoveid, billcode, billdate, empdate from ac_bankmove;"
               "insert into ac_accountmove (chargeaccountid, amt, billtable, billid, billcode, billdate, empdate) "
               "select inchargeaccountid, amt, 'ac_bankmove', bankmoveid, billcode, billdate, empdate from ac_bankmove;"
               "with recursive n(i) as (select 1 union all select i+1 from n where i < %4) "
               "insert into ac_loan (loanid, billcode, billtype, billstate, billdate, empdate, opid, lamt, ramt, chargeaccountid, salesmanid) "
               "select i, printf('JK%07d', i), i % 2, 1, date('2025-01-01', '+' || (i % 365) || ' days'), "
               "date('2025-01-01', '+' || (i % 365) || ' days') || ' 13:00:00', 1, (i % 2) * 300, (1 - i % 2) * 120.25, 1 + i % 5, 1 from n;"
               "insert into ac_accountmove (chargeaccountid, amt, billtable, billid, billcode, billdate, empdate) "
               "select chargeaccountid, ramt - lamt, 'ac_loan', loanid, billcode, billdate, empdate from ac_loan;"
               "insert into xt_posting (billtable, billid, billcode, opid, postdate) select distinct billtable, billid, billcode, 1, empdate "
               "from ac_accountmove;")
        .arg(Charges)
        .arg(Cash)
        .arg(Transfers)
        .arg(Loans);
}

// One timed report call. main puts the family "3" and the code in front of request, which makes a
// list of eight elements, numbered from 0.
struct Case {
    const char *what;
    int code;
    // Elements 2 and 3 carry a from and to pair, 4 and 5 SQL conditions, 6 and 7 flags. A
    // condition is either empty or starts with " and ", and its column prefix (a or aa) has to
    // match an alias in that report's statement.
    QStringList request; // elements 2..7
};

// Which element holds the condition depends on the report: 3/12 and 3/13 take their dates in
// element 5, 3/2 and 3/3 in element 4, and 3/11 names its account in both, once for each alias.
// The account of 3/11 gets 6,000 charges, 6,000 cash bills, 4,000 transfer sides and 4,000 loans,
// which makes its 20,000 rows. The convert(nvarchar, ..., 23) in 3/15 is SQL Server syntax, so
// that case needs the dialect translation before SQLite can run it.
const QList<Case> &cases()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid while main loops over it.
    static const QList<Case> c{
        {"收支日报表 3/0, the year by day", 0, {"2025-01-01", "2025-12-31", "", "", "0", "0"}},
        {"收支日报表 3/0 by audit date, one account", 0, {"2025-01-01", "2025-12-31", " and a.chargeaccountid=2", "", "1", "0"}},
        {"收支月报表 3/1, the year by month", 1, {"20251", "20261", "", "", "0", "0"}},
        {"收入费用汇总表 3/2", 2, {"", "", " and a.billdate>='2025-01-01' and a.billdate<='2025-12-31'", "", "0", "0"}},
        {"收入费用明细表 3/3, a quarter (15,000 lines)", 3, {"", "", " and a.billdate>='2025-01-01' and a.billdate<='2025-03-31'", "", "0", "0"}},
        {"收支分布表 3/12 per method", 12, {"", "", "", " and a.billdate>='2025-01-01' and a.billdate<='2025-12-31'", "0", "0"}},
        {"收支分布表 3/13 per account", 13, {"", "", "", " and a.billdate>='2025-01-01' and a.billdate<='2025-12-31'", "0", "0"}},
        {"收支明细表 3/15, a month's drill-down", 15,
         {"", "", " and convert(nvarchar,a.billdate,23)>='2025-03-01' and convert(nvarchar,a.billdate,23)<'2025-04-01'", "", "0", "0"}},
        {"收支明细表 3/15, every movement (100,000)", 15, {"", "", "", "", "0", "0"}},
        {"账户流水表 3/11, one account (about 20,000)", 11, {"", "", " and a.chargeaccountid=3", " and aa.chargeaccountid=3", "0", "0"}},
    };
    return c;
}

} // namespace

// Only describes the run: data, row count, report definitions and cases go into one ReportBench,
// and RunReportBench does the rest.
int main(int argc, char **argv)
{
    xh::bench::ReportBench b;
    b.seed = seedSql();
    // Counts the table the seed fills from all four kinds of bill, so it shows the size the
    // reports really work on.
    b.countSql = QStringLiteral("select count(*) from ac_accountmove");
    b.counted = QStringLiteral(" account movements of 2025");
    b.defs = xh::server::moneyReports();
    // The literals hold Chinese text, hence fromUtf8. A code of 11 gives a request starting "3",
    // "11", followed by the case's own six elements.
    for (const Case &c : cases())
        b.cases << xh::bench::ReportBenchCase{QString::fromUtf8(c.what), QStringList{QStringLiteral("3"), QString::number(c.code)} + c.request};
    // The result becomes the exit status of the process.
    return xh::bench::RunReportBench(argc, argv, b);
}
