#include "report_supply.h"
#include "common/rightcodes.h"

#include "bills/registries.h"
#include "core/fragments.h"

#include <QRegularExpression>

namespace xh::server {

namespace {

// An amount or a quantity in exact ten-thousandths, none counting as 0.
QString supplyUnits(const QString &column)
{
    return reportUnits(QStringLiteral("isnull(%1,0)").arg(column));
}
// What goods came in at (a purchase line's amount, never none where it is stored), in exact
// ten-thousandths: null where it reads as null, to whom 查看入库价 holds, so that neither what
// the report shows nor his condition reads a 0 for it.
QString incomingUnits(const QString &column)
{
    return reportUnits(column);
}

// Columns of a report that carry what goods came in at: hidden, with their totals, from whom
// 查看入库价 holds.
std::vector<std::pair<QString, rights::Figure>> incomingFigures(std::initializer_list<QString> columns)
{
    std::vector<std::pair<QString, rights::Figure>> figures;
    for (const QString &c : columns)
        figures.emplace_back(c, rights::Figure::IncomingPrice);
    return figures;
}

// The product of a line (f) with its unit.
const QString productJoin = QStringLiteral(" left join aa_unit ru on ru.unitid=f.unitid");
const QString productColumns =
    QStringLiteral("f.tablecode as goodscode, f.name as goodsname, f.goodsmodal as goodsmodal, ru.name as goodsunit");
// The names of a bill's department, salesman, maker and auditor.
const QString staffJoins = QStringLiteral(
    " left join aa_department rd on rd.departmentid=a.departmentid left join aa_staff rs on rs.staffid=a.salesmanid"
    " left join aa_staff ro on ro.staffid=a.opid left join aa_staff re on re.staffid=a.empid");
const QString staffColumns =
    QStringLiteral("rd.name as by_department, rs.name as by_salesman, ro.name as by_op, re.name as by_emp");

// ---- purchase orders: the lines of the audited orders, b with useflag (1 a stopped line or
// a line of a terminated order) beside the quantities the server keeps: referqty what receipts
// took, notqty what is still open.
const QString orderLines = QStringLiteral(
    "pp_order a join (select d.orderdetailid, d.orderid, d.goodsid, d.storeid, d.qty, d.price, d.amt, d.referqty, d.notqty, "
    "d.stopflag, case when d.stopflag=1 or o.termflag=1 then 1 else 0 end as useflag from pp_orderdetail d "
    "join pp_order o on o.orderid=d.orderid) b on b.orderid=a.orderid left join aa_company c on c.companyid=a.providerid "
    "left join aa_goods f on f.goodsid=b.goodsid");

// What has arrived of a line's amount: its share of the quantity taken, in cents (all of it
// once the whole quantity has arrived); null where the amount reads as null.
QString arrivedAmount()
{
    return incomingUnits(QStringLiteral("case when b.amt is null then null when isnull(b.qty,0)=0 then 0 when b.referqty>=b.qty then b.amt "
                                        "else round(b.amt*b.referqty/b.qty,2) end"));
}

// The six figures of an order report and the arrival ratio (per cent of the ordered quantity)
// of one line.
QString orderFigures()
{
    const QString qty = QStringLiteral("(%1)").arg(supplyUnits(QStringLiteral("b.qty")));
    const QString arrived = QStringLiteral("(%1)").arg(supplyUnits(QStringLiteral("b.referqty")));
    const QString amt = QStringLiteral("(%1)").arg(incomingUnits(QStringLiteral("b.amt")));
    const QString arrivedAmt = QStringLiteral("(%1)").arg(arrivedAmount());
    return QStringLiteral("%1/10000.0 as qty, %2/10000.0 as amt, %3/10000.0 as arriveqty, %4/10000.0 as arriveamt, "
                          "(%5)/10000.0 as notqty, (%2-%4)/10000.0 as notamt, "
                          "case when %1=0 then 0 else round(%3*100.0/%1,2) end as arriverate")
        .arg(qty, amt, arrived, arrivedAmt, supplyUnits(QStringLiteral("b.notqty")));
}

// What a summary adds up of each line (name, units of the line) and what it shows of the sums
// (s.name); the order summary's six figures and ratio, or a quantity and an amount.
struct LineSums {
    QList<QPair<QString, QString>> units;
    QString figures;
};
LineSums orderSums()
{
    return {{{QStringLiteral("q"), supplyUnits(QStringLiteral("b.qty"))},
             {QStringLiteral("r"), supplyUnits(QStringLiteral("b.referqty"))},
             {QStringLiteral("a"), incomingUnits(QStringLiteral("b.amt"))},
             {QStringLiteral("aa"), arrivedAmount()},
             {QStringLiteral("n"), supplyUnits(QStringLiteral("b.notqty"))}},
            QStringLiteral("s.q/10000.0 as qty, s.a/10000.0 as amt, s.r/10000.0 as arriveqty, s.aa/10000.0 as arriveamt, s.n/10000.0 as notqty, "
                           "(s.a-s.aa)/10000.0 as notamt, case when s.q=0 then 0 else round(s.r*100.0/s.q,2) end as arriverate")};
}
// A line's quantity and amount: what goods came in at (a purchase's, incomingUnits), or what an
// outsourcer is paid, which the bill's windows show (none counting as 0).
LineSums quantityAndAmount(const QString &line, bool incoming)
{
    const QString amt = line + QStringLiteral(".amt");
    return {{{QStringLiteral("q"), supplyUnits(line + QStringLiteral(".qty"))}, {QStringLiteral("a"), incoming ? incomingUnits(amt) : supplyUnits(amt)}},
            QStringLiteral("s.q/10000.0 as qty, s.a/10000.0 as amt")};
}

// ---- purchase receipts (billtype 0) and returns (1): the lines of the audited bills.
// The lines b come from their table; the view's names of a line (its by_ columns: the product's,
// the warehouse's, the code of the bill it was taken from) cost a lookup each, in a summary
// even when nothing reads them, so the view is read only when the condition names one of them.
// A list shows the warehouse and the code, written as the view writes them.
QString purchaseLines(const ReportQuery &q, bool listed = false)
{
    QString lines = QStringLiteral("pp_purchasedetail");
    if (q.where1.contains(QLatin1String("by_"), Qt::CaseInsensitive))
        lines = QStringLiteral("v_pp_purchasedetail");
    else if (listed)
        lines = QStringLiteral(
            "(select d.*, st.name as by_goodsstore, case d.referbilltype when 1 then (select o.billcode from pp_orderdetail od "
            "join pp_order o on o.orderid = od.orderid where od.orderdetailid = d.referbillid) when 2 then (select r.billcode "
            "from pp_purchasedetail rd join pp_purchase r on r.purchaseid = rd.purchaseid where rd.purchasedetailid = d.referbillid) "
            "else '' end as by_referbillcode from pp_purchasedetail d left join aa_store st on d.storeid = st.storeid)");
    return QStringLiteral("pp_purchase a join %1 b on b.purchaseid=a.purchaseid left join aa_company c on c.companyid=a.providerid "
                          "left join aa_goods f on f.goodsid=b.goodsid")
        .arg(lines);
}
QString purchaseOf(int kind)
{
    return QStringLiteral("a.billstate=1 and a.billtype=%1").arg(kind);
}

// ---- outsourcing: the lines of the audited bills (已审核 and 已收货).
const QString outLines = QStringLiteral(
    "ot_out a join ot_outdetail p on p.outid=a.outid left join aa_company c on c.companyid=a.providerid "
    "left join aa_goods f on f.goodsid=p.goodsid");
const QString outAudited = QStringLiteral("a.billstate>=1");

// A summary: per product (the key the line's goodsid) or per supplier (the bill's providerid).
// The lines the condition keeps are read as a plain list in the client's dialect, apart from
// the grouping, so that the joins of the views and names that neither the condition nor the
// sums name are left out (a grouped read would make every one of them); their units are
// summed per key and the key's names joined to the sums.
QString summedLines(const QString &from, const QString &keep, const QString &key, const LineSums &sums, const ReportQuery &q)
{
    QStringList columns{key + QStringLiteral(" as k")}, summed{QStringLiteral("x.k as k")};
    for (const auto &[name, units] : sums.units) {
        columns << units + QStringLiteral(" as ") + name;
        summed << QStringLiteral("sum(x.%1) as %1").arg(name);
    }
    const QString lines = translated(QStringLiteral("select %1 from %2 where %3%4").arg(columns.join(QStringLiteral(", ")), from, keep, q.where1)).sql;
    return QStringLiteral("select %1 from (%2 limit -1) x group by x.k").arg(summed.join(QStringLiteral(", ")), lines);
}
// The unit of the product only for a condition that names it: joined, it keeps the product
// joined to every line (its join names the product) where nothing else reads it.
QString unitJoinFor(const ReportQuery &q)
{
    static const QRegularExpression unit(QStringLiteral("\\bru\\b"), QRegularExpression::CaseInsensitiveOption);
    return q.where1.contains(unit) ? productJoin : QString();
}
QString perProduct(const QString &from, const QString &keep, const QString &key, const LineSums &sums, const ReportQuery &q)
{
    const QString lines = from + unitJoinFor(q);
    return QStringLiteral("select s.k as by_id, f.tablecode as goodscode, f.name as goodsname, f.goodsmodal as goodsmodal, ru.name as goodsunit, %1 "
                          "from (%2) s left join aa_goods f on f.goodsid=s.k left join aa_unit ru on ru.unitid=f.unitid order by f.tablecode, s.k")
        .arg(sums.figures, summedLines(lines, keep, key, sums, q));
}
QString perSupplier(const QString &from, const QString &keep, const LineSums &sums, const ReportQuery &q)
{
    return QStringLiteral("select s.k as by_id, c.tablecode as providercode, c.name as by_provider, %1 from (%2) s "
                          "left join aa_company c on c.companyid=s.k order by c.tablecode, s.k")
        .arg(sums.figures, summedLines(from, keep, QStringLiteral("a.providerid"), sums, q));
}

// The rows of a list of lines: one per line the condition keeps (the unit, a left join on its
// key, only for a condition that names it: then no product is read for the count either).
QString lineRows(const QString &from, const QString &keep, const ReportQuery &q)
{
    return QStringLiteral("select 1 from %1%2 where %3%4").arg(from, unitJoinFor(q), keep, q.where1);
}

ReportDef supplyReport(int family, int code, RightRule right, std::function<QString(const ReportQuery &)> statement)
{
    ReportDef d;
    d.family = family;
    d.code = code;
    d.right = std::move(right);
    d.statement = std::move(statement);
    return d;
}

// A summary, written in SQLite over a list of the client's dialect (summedLines).
ReportDef supplySummary(int family, int code, RightRule right, std::function<QString(const ReportQuery &)> statement)
{
    ReportDef d;
    d.family = family;
    d.code = code;
    d.right = std::move(right);
    d.sqliteStatement = std::move(statement);
    return d;
}

} // namespace

QList<ReportDef> supplyReports()
{
    QList<ReportDef> defs;

    // 采购订单汇总表 and 采购订单明细表 (also its drill-down and the reminder of due lines).
    defs << supplySummary(0, 2, reportRight({rights::right("采购订单汇总表", "浏览")}, "采购订单汇总表"), [](const ReportQuery &q) {
        return perProduct(orderLines, QStringLiteral("a.billstate=1"), QStringLiteral("b.goodsid"), orderSums(), q);
    });
    // The line report is also the reminder of due order lines, which the navigation page opens
    // for everyone whom 查看采购订单提醒 does not hold.
    RightRule orderLinesRight = reportRight({rights::right("采购订单明细表", "浏览"), rights::right("采购订单汇总表", "浏览"), rights::right("采购订单查询", "浏览")}, "采购订单明细表");
    orderLinesRight.unlessRestricted = rights::restriction("查看采购订单提醒").text();
    defs << supplyReport(0, 3, orderLinesRight, [](const ReportQuery &q) {
        return QStringLiteral("select a.orderid as by_id, a.billdate, a.billcode, a.revdate, c.name as by_provider, %1, %2, %3 from %4%5%6 "
                              "where a.billstate=1%7 order by a.billdate, a.orderid, b.orderdetailid")
            .arg(staffColumns, productColumns, orderFigures(), orderLines, productJoin, staffJoins, q.where1);
    });
    defs.last().rows = [](const ReportQuery &q) { return lineRows(orderLines, QStringLiteral("a.billstate=1"), q); };
    // What was ordered, has arrived and is still to come, at the prices ordered.
    for (ReportDef &def : defs)
        def.figures = incomingFigures({QStringLiteral("amt"), QStringLiteral("arriveamt"), QStringLiteral("notamt")});

    // 采购入库 (kind 0) and 采购退货 (kind 1): per product, per supplier, the lines. The kind is
    // the report's own: a receipts report never lists a return, whatever the condition says.
    const struct {
        int kind;
        const char *total;
        rights::Code totalRight;
        const char *detail;
        rights::Code detailRight;
    } purchases[] = {{0, "采购入库汇总表", rights::right("采购入库汇总表", "浏览"), "采购入库明细表", rights::right("采购入库明细表", "浏览")},
                     {1, "采购退货汇总表", rights::right("采购退货汇总表", "浏览"), "采购退货明细表", rights::right("采购退货明细表", "浏览")}};
    for (const auto &k : purchases) {
        const QString keep = purchaseOf(k.kind);
        defs << supplySummary(0, 4 + 2 * k.kind, reportRight({k.totalRight}, k.total), [keep](const ReportQuery &q) {
            return perProduct(purchaseLines(q), keep, QStringLiteral("b.goodsid"), quantityAndAmount(QStringLiteral("b"), true), q);
        });
        defs << supplySummary(0, 5 + 2 * k.kind, reportRight({k.totalRight}, k.total), [keep](const ReportQuery &q) {
            return perSupplier(purchaseLines(q), keep, quantityAndAmount(QStringLiteral("b"), true), q);
        });
        defs << supplyReport(0, 8 + k.kind, reportRight({k.detailRight, k.totalRight}, k.detail), [keep](const ReportQuery &q) {
            return QStringLiteral("select a.purchaseid as by_id, case a.billtype when 1 then '采购退货' else '采购入库' end as by_billtype, "
                                  "a.billtype, a.billdate, a.billcode, c.name as by_provider, %1, a.empdate, a.invoiceno, "
                                  "b.by_goodsstore as by_store, %2, %3/10000.0 as qty, %4/10000.0 as amt, %5/10000.0 as outinqty, "
                                  "%6/10000.0 as referqty, b.by_referbillcode from %7%8%9 where %10%11 "
                                  "order by a.billdate, a.purchaseid, b.purchasedetailid")
                .arg(staffColumns, productColumns, supplyUnits(QStringLiteral("b.qty")), incomingUnits(QStringLiteral("b.amt")),
                     supplyUnits(QStringLiteral("b.outinqty")), supplyUnits(QStringLiteral("b.referqty")), purchaseLines(q, true), productJoin, staffJoins)
                .arg(keep, q.where1);
        });
        defs.last().rows = [keep](const ReportQuery &q) { return lineRows(purchaseLines(q), keep, q); };
        for (qsizetype i = defs.size() - 3; i < defs.size(); ++i)
            defs[i].figures = incomingFigures({QStringLiteral("amt")});
    }

    // 外协业务汇总表 per item and per processor, 外协业务明细表 (also the summary's drill-down).
    defs << supplySummary(5, 0, reportRight({rights::right("外协业务汇总表", "浏览")}, "外协业务汇总表"), [](const ReportQuery &q) {
        return perProduct(outLines, outAudited, QStringLiteral("p.goodsid"), quantityAndAmount(QStringLiteral("p"), false), q);
    });
    defs << supplySummary(5, 1, reportRight({rights::right("外协业务汇总表", "浏览")}, "外协业务汇总表"), [](const ReportQuery &q) {
        return perSupplier(outLines, outAudited, quantityAndAmount(QStringLiteral("p"), false), q);
    });
    defs << supplyReport(5, 2, reportRight({rights::right("外协业务明细表", "浏览"), rights::right("外协业务汇总表", "浏览")}, "外协业务明细表"), [](const ReportQuery &q) {
        return QStringLiteral("select a.outid as by_id, a.billdate, a.billcode, c.name as by_provider, %1, a.empdate, a.rv_orderdate, "
                              "a.rv_rvdate, %2, p.content, %3/10000.0 as qty, %4/10000.0 as price, %5/10000.0 as amt from %6%7%8 "
                              "where %9%10 order by a.billdate, a.outid, p.outdetailid")
            .arg(staffColumns, productColumns, supplyUnits(QStringLiteral("p.qty")), supplyUnits(QStringLiteral("p.price")), supplyUnits(QStringLiteral("p.amt")),
                 outLines, productJoin, staffJoins, outAudited)
            .arg(q.where1);
    });
    defs.last().rows = [](const ReportQuery &q) { return lineRows(outLines, outAudited, q); };
    return defs;
}

void registerSupplyReports(Registries &r)
{
    for (ReportDef &def : supplyReports())
        registerReport(r, std::move(def));
}

} // namespace xh::server
