#include "report_business.h"
#include "common/rightcodes.h"

#include "bills/registries.h"
#include "core/fragments.h"

namespace xh::server {

namespace {

// The orders with what the books hold of each one's receivable (the schema's ss_receivable:
// every column of the order, and its open item's total, what receipts settled of it and what
// is open of it, 0 before 结算收款). The reports read it in place of the orders' table; beside
// the order view (as rk) when the condition names one of the view's own columns. What is open
// and its total read as null to whom what a customer owes is hidden (查看往来余款), wherever the
// statement reaches them: in what the report shows, and in the client's conditions.
//
// 已收金额 of an order: its 预收金额 and what receipts settled of its receivable; 应收余额:
// what the books still hold open of it, null throughout to whom it is hidden. Ten-thousandths,
// over the order (alias order) and its receivable (alias receivable: the same row, or rk).
QString receivedUnits(const QString &order, const QString &receivable)
{
    return QStringLiteral("(%1+%2)").arg(reportUnitsOrZero(order + QStringLiteral(".payamt2")), reportUnitsOrZero(receivable + QStringLiteral(".settledamt")));
}
QString openUnits(const QString &receivable)
{
    return reportUnits(receivable + QStringLiteral(".openamt"));
}

// The orders of the customer business reports under a (the aliases the windows' conditions
// name) with their receivable: the order view when the condition names one of the view's own
// columns (by_..., the costs), its receivable beside it as rk, else the orders with their
// receivable, whose columns the view has as they are. Each of the view's names costs a lookup
// per order, in a sum even when nothing reads it.
struct BusinessOrders {
    QString from;
    QString receivable; // the alias of the receivable's columns
};
BusinessOrders businessOrders(const QString &condition)
{
    bool view = false;
    for (const char *own : {"by_", "goodscostamt", "outcostamt", "profitamt"})
        view = view || condition.contains(QLatin1String(own), Qt::CaseInsensitive);
    if (view)
        return {QStringLiteral("v_ss_service a join ss_receivable rk on rk.serviceid=a.serviceid"), QStringLiteral("rk")};
    return {QStringLiteral("ss_receivable a"), QStringLiteral("a")};
}

// What a customer business row adds up of an order (in ten-thousandths), and the sums over
// those rows x: 业务单数, 项目金额, 送货费用, 安装费用, 优惠金额, 实际金额, 已收金额, 应收余额.
QString orderUnits(const BusinessOrders &orders)
{
    QStringList s{QStringLiteral("a.serviceid as id")};
    for (const char *c : {"totalamt", "examt", "otheramt", "discamt", "factamt"})
        s << QStringLiteral("%1 as %2").arg(reportUnitsOrZero(QStringLiteral("a.") + QLatin1String(c)), QLatin1String(c));
    s << QStringLiteral("%1 as payu").arg(receivedUnits(QStringLiteral("a"), orders.receivable));
    s << QStringLiteral("%1 as oweu").arg(openUnits(orders.receivable));
    return s.join(QStringLiteral(", "));
}
QString businessSums()
{
    QStringList s{QStringLiteral("count(x.id) as billcount")};
    for (const char *c : {"totalamt", "examt", "otheramt", "discamt", "factamt"})
        s << QStringLiteral("sum(x.%1)/10000.0 as %1").arg(QLatin1String(c));
    s << QStringLiteral("sum(x.payu)/10000.0 as payamt") << QStringLiteral("sum(x.oweu)/10000.0 as oweamt");
    return s.join(QStringLiteral(", "));
}

// The turnover's bills under a: the business orders, each as 客户业务 with its bill date as a
// day text (by_billdate: compared as text, the last day of a range included whatever time the
// order was written at; the day text of billdate, ReportDef::dayTexts) and its amounts in
// ten-thousandths.
QString turnoverBills()
{
    return QStringLiteral("(select s.serviceid as by_id, '客户业务' as by_billtype, s.billcode, convert(nvarchar(10),s.billdate,23) as by_billdate, "
                          "s.empdate as by_empdate, s.billdate, s.empdate, s.billstate, s.departmentid, s.customerid, "
                          "rc.name as by_customer, rd.name as by_department, %1 as factu, %2 as payu, %3 as oweu "
                          "from ss_receivable s "
                          "left join aa_company rc on rc.companyid=s.customerid left join aa_department rd on rd.departmentid=s.departmentid) a")
        .arg(reportUnitsOrZero(QStringLiteral("s.factamt")), receivedUnits(QStringLiteral("s"), QStringLiteral("s")), openUnits(QStringLiteral("s")));
}

const QString turnoverUnits = QStringLiteral("a.by_id as id, a.factu as factu, a.payu as payu, a.oweu as oweu");
const QString turnoverSums = QStringLiteral("count(x.id) as billcount, sum(x.factu)/10000.0 as factamt, sum(x.payu)/10000.0 as payamt, "
                                            "sum(x.oweu)/10000.0 as oweamt");

// The rows a summary adds up, the key k and the units of each, read in the client's dialect as a
// plain list: the joins that neither the condition nor the units name are left out of it, and
// no index's order is taken for the grouping (which would fetch the orders one by one). SQLite
// sums them per key (x) over it.
QString summedRows(const QString &keyAndUnits, const QString &source, const QString &condition)
{
    return translated(QStringLiteral("select %1 from %2 where %3").arg(keyAndUnits, source, condition)).sql + QStringLiteral(" limit -1");
}

// Per day and per month of the time point's column, over the rows of source with sums.
QString perDay(const ReportQuery &q, const QString &source, const QString &units, const QString &sums)
{
    const QString rows = summedRows(QStringLiteral("convert(nvarchar(10),%1,23) as k, %2").arg(q.timeColumn, units), source, periodOf(q) + q.where1);
    return QStringLiteral("select x.k as by_curdate, x.k as curdate, %1 from (%2) x group by x.k order by x.k").arg(sums, rows);
}
QString perMonth(const ReportQuery &q, const QString &source, const QString &units, const QString &sums)
{
    // The key: the four digits of the year and the two of the month ("201607").
    const QString rows = summedRows(QStringLiteral("convert(nvarchar(7),%1,120) as k, %2").arg(q.timeColumn, units), source, periodOf(q) + q.where1);
    return QStringLiteral("select replace(x.k,'-','') as by_curmonth, x.k as curmonth, %1 from (%2) x group by x.k order by x.k").arg(sums, rows);
}

// 客户业务对账表: every line of the orders WHERE1 keeps (an order without lines as one row),
// with its order's figures on each of its lines, and by_balance, the customer's 应收余额 run
// from order to order (each counted at its first listed line) in the order of bill date: with
// no date bound a customer's last line ends at what the books hold open of his orders.
QString statementLines(const ReportQuery &q)
{
    const QStringList shown{"a.billcode as billcode", "convert(nvarchar(10),a.billdate,23) as billdate",
                            "a.by_customercode as by_customercode", "a.by_customer as by_customer", "a.by_department as by_department",
                            "a.by_salesman as by_salesman", "a.by_billstate as by_billstate", "c.tablecode as by_goodscode",
                            "c.name as by_goodsname", "b.content as content", "b.width as width", "b.height as height",
                            "b.number as number", "b.qty as qty", "b.price as price", "b.amt as amt", "a.totalamt as by_itemamt",
                            "a.examt as by_examt", "a.otheramt as by_otheramt", "a.discamt as by_discamt", "a.factamt as by_factamt",
                            "rk.receivableamt as by_totalamt"};
    QStringList names{QStringLiteral("serviceid")};
    for (const QString &c : shown)
        names << c.section(QLatin1Char(' '), -1);
    const QString lines = translated(QStringLiteral("select a.serviceid as serviceid, b.servicedetailid as lineid, a.customerid as rcust, "
                                                    "a.billdate as sortdate, %1, %2/10000.0 as by_referamt, %3 as oweu "
                                                    "from %4 left join ss_servicedetail b on b.serviceid=a.serviceid "
                                                    "left join aa_goods c on c.goodsid=b.goodsid where 1=1%5")
                                          .arg(shown.join(QStringLiteral(", ")), receivedUnits(QStringLiteral("a"), QStringLiteral("rk")), openUnits(QStringLiteral("rk")),
                                               QStringLiteral("v_ss_service a join ss_receivable rk on rk.serviceid=a.serviceid"), q.where1))
                              .sql;
    return QStringLiteral("select %1, by_referamt, oweu/10000.0 as by_shouldamt, sum(case when rn=1 then oweu end) over "
                          "(partition by rcust order by sortdate, serviceid, lineid rows unbounded preceding)/10000.0 as by_balance "
                          "from (select t.*, row_number() over (partition by t.serviceid order by t.lineid) as rn from (%2) t) "
                          "order by by_customercode, rcust, sortdate, serviceid, lineid")
        .arg(names.join(QStringLiteral(", ")), lines);
}

// The years a monthly list offers: from the first year of the orders (this year when there
// are none) to next year.
ReportDef yearsOf(int family, RightRule right)
{
    ReportDef years;
    years.family = family;
    years.code = 16;
    years.right = std::move(right);
    years.whereElement = -1;
    years.statement = [](const ReportQuery &) {
        return QStringLiteral("select isnull(min(year(a.billdate)),year(getdate())) as firstyear, year(getdate())+1 as lastyear, "
                              "year(getdate()) as thisyear from ss_service a");
    };
    return years;
}

// 应收余额 of the reports: what the books hold open of a customer's orders, what he owes
// (查看往来余款).
const std::vector<std::pair<QString, rights::Figure>> owed = {{QStringLiteral("oweamt"), rights::Figure::Balance}};

} // namespace

QList<ReportDef> businessReports()
{
    QList<ReportDef> defs;

    ReportDef day;
    day.family = 6;
    day.code = 0;
    day.right = reportRight({rights::right("客户业务日报表", "浏览")}, "客户业务日报表");
    day.period = ReportPeriod::Days;
    day.figures = owed;
    day.sqliteStatement = [](const ReportQuery &q) {
        const BusinessOrders orders = businessOrders(q.where1);
        return perDay(q, orders.from, orderUnits(orders), businessSums());
    };
    defs << day;

    ReportDef month = day;
    month.code = 1;
    month.right = reportRight({rights::right("客户业务月报表", "浏览")}, "客户业务月报表");
    month.period = ReportPeriod::Months;
    month.sqliteStatement = [](const ReportQuery &q) {
        const BusinessOrders orders = businessOrders(q.where1);
        return perMonth(q, orders.from, orderUnits(orders), businessSums());
    };
    defs << month;

    // 客户业务汇总表 per customer (2) and per department (3); the periods come in WHERE1,
    // element 6 is the grouping. by_id is null for the orders without one.
    for (const auto &[code, id, names] :
         {std::tuple{2, "customerid", "aa_company rn on rn.companyid"}, std::tuple{3, "departmentid", "aa_department rn on rn.departmentid"}}) {
        ReportDef total;
        total.family = 6;
        total.code = code;
        total.right = reportRight({rights::right("客户业务汇总表", "浏览")}, "客户业务汇总表");
        total.figures = owed;
        total.sqliteStatement = [id = QLatin1String(id), names = QLatin1String(names)](const ReportQuery &q) {
            const BusinessOrders orders = businessOrders(q.where1);
            const QString rows = summedRows(QStringLiteral("a.%1 as k, %2").arg(id, orderUnits(orders)), orders.from, QStringLiteral("1=1") + q.where1);
            return QStringLiteral("select s.k as by_id, rn.tablecode as code, rn.name as name, s.billcount, s.totalamt, s.examt, s.otheramt, "
                                  "s.discamt, s.factamt, s.payamt, s.oweamt from (select x.k as k, %1 from (%2) x group by x.k) s left join %3=s.k "
                                  "order by rn.tablecode, s.k")
                .arg(businessSums(), rows, names);
        };
        defs << total;
    }

    ReportDef statement;
    statement.family = 6;
    statement.code = 17;
    // 客户业务对账表, and 客户业务项目明细表 opened from 月营业额汇总表.
    statement.right = reportRight({rights::right("客户业务对账表", "浏览"), rights::right("月营业额汇总表", "浏览")}, "客户业务对账表");
    // What is open of each order, the receivable it is left of, and run from order to order, what
    // the customer owes.
    statement.figures = {{QStringLiteral("by_totalamt"), rights::Figure::Balance},
                         {QStringLiteral("by_shouldamt"), rights::Figure::Balance},
                         {QStringLiteral("by_balance"), rights::Figure::Balance}};
    statement.sqliteStatement = statementLines;
    statement.rows = [](const ReportQuery &q) {
        return QStringLiteral("select 1 from %1 left join ss_servicedetail b on b.serviceid=a.serviceid left join aa_goods c on c.goodsid=b.goodsid "
                              "where 1=1%2")
            .arg(businessOrders(q.where1).from, q.where1);
    };
    defs << statement;

    defs << yearsOf(6, reportRight({rights::right("客户业务月报表", "浏览")}, "客户业务月报表"));

    ReportDef turnoverDay;
    turnoverDay.family = 4;
    turnoverDay.code = 0;
    turnoverDay.right = reportRight({rights::right("日营业额汇总表", "浏览")}, "日营业额汇总表");
    turnoverDay.period = ReportPeriod::Days;
    turnoverDay.figures = owed;
    turnoverDay.sqliteStatement = [](const ReportQuery &q) { return perDay(q, turnoverBills(), turnoverUnits, turnoverSums); };
    defs << turnoverDay;

    ReportDef turnoverMonth = turnoverDay;
    turnoverMonth.code = 1;
    turnoverMonth.right = reportRight({rights::right("月营业额汇总表", "浏览")}, "月营业额汇总表");
    turnoverMonth.period = ReportPeriod::Months;
    turnoverMonth.sqliteStatement = [](const ReportQuery &q) { return perMonth(q, turnoverBills(), turnoverUnits, turnoverSums); };
    defs << turnoverMonth;

    // 营业额明细: the bills behind a day or a month of the turnover, the condition alone.
    ReportDef turnoverDetail;
    turnoverDetail.family = 4;
    turnoverDetail.code = 2;
    turnoverDetail.right = reportRight({rights::right("日营业额汇总表", "浏览"), rights::right("月营业额汇总表", "浏览")}, "日营业额汇总表");
    turnoverDetail.figures = owed;
    turnoverDetail.statement = [](const ReportQuery &q) {
        return QStringLiteral("select a.by_billtype, a.by_id, a.billcode, a.by_billdate, a.by_empdate, a.by_customer, a.by_department, "
                              "a.factu/10000.0 as factamt, a.payu/10000.0 as payamt, a.oweu/10000.0 as oweamt from %1 where 1=1%2 "
                              "order by a.by_billdate, a.by_id")
            .arg(turnoverBills(), q.where1);
    };
    turnoverDetail.rows = [](const ReportQuery &q) { return QStringLiteral("select 1 from %1 where 1=1%2").arg(turnoverBills(), q.where1); };
    turnoverDetail.dayTexts = {{QStringLiteral("a.by_billdate"), QStringLiteral("a.billdate")}};
    defs << turnoverDetail;

    defs << yearsOf(4, reportRight({rights::right("月营业额汇总表", "浏览")}, "月营业额汇总表"));
    return defs;
}

void registerBusinessReports(Registries &r)
{
    for (ReportDef &def : businessReports())
        registerReport(r, std::move(def));
}

} // namespace xh::server
