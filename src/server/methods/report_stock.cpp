#include "report_stock.h"
#include "common/rightcodes.h"

#include "bills/registries.h"
#include "core/fragments.h"

namespace xh::server {

namespace {

// The product of a movement and what a list shows of it (aliases of the client's fragments:
// b the product, z its category; the report's own joins are r…).
const QString productJoins = QStringLiteral(
    " join aa_goods b on b.goodsid=a.goodsid left join aa_goodstype z on z.goodstypeid=b.goodstypeid"
    " left join aa_unit ru on ru.unitid=b.unitid");
// The same for a count that decides the cap: each joined left and on the movement alone, so
// that SQLite leaves out every one whose table the condition does not name (a join named in
// another's ON stays), and a movement whose product is none is counted too.
const QString productJoinsLeft = QStringLiteral(
    " left join aa_goodstype z on z.goodstypeid=(select g.goodstypeid from aa_goods g where g.goodsid=a.goodsid)"
    " left join aa_unit ru on ru.unitid=(select g.unitid from aa_goods g where g.goodsid=a.goodsid)"
    " left join aa_goods b on b.goodsid=a.goodsid");

// What a movement list shows beside the movement: the people, the warehouse, and the code of
// the bill an in/out bill was made from (a purchase receipt or return, an order's materials).
const QString movementJoins = QStringLiteral(
    " left join aa_department rd on rd.departmentid=a.departmentid left join aa_staff rs on rs.staffid=a.salesmanid"
    " left join aa_staff ro on ro.staffid=a.opid left join aa_staff re on re.staffid=a.empid"
    " left join aa_store rw on rw.storeid=a.storeid"
    " left join st_inout ri on a.billtable='st_inout' and ri.inoutid=a.billid"
    " left join pp_purchase rp on ri.referbilltype in (1,21) and rp.purchaseid=ri.referbillid"
    " left join ss_service rv on ri.referbilltype=22 and rv.serviceid=ri.referbillid");

// The amount of a movement in ten-thousandths: the change of value it made, positive for
// what enters (its quantity × price, as a rule) and for what leaves (its quantity × the cost
// price), or signed (what enters up, what leaves down) for the list of all movements.
QString amountUnits(int inoutFlag)
{
    return inoutFlag == 1 ? QStringLiteral("-a.valueu") : QStringLiteral("a.valueu");
}

// 入库明细表 (6), 出库明细表 (8) and 出入库明细 (9, every movement: the quantity and amount of
// what leaves counted negative, so the rows sum to the stock and value they leave). One row per
// movement in the order of bill date and posting.
ReportDef movementList(int code, int inoutFlag, RightRule right)
{
    ReportDef d;
    d.family = 2;
    d.code = code;
    d.right = std::move(right);
    d.statement = [inoutFlag](const ReportQuery &q) {
        const QString qty = inoutFlag >= 0 ? QStringLiteral("a.qtyu") : QStringLiteral("case a.inoutflag when 0 then a.qtyu else -a.qtyu end");
        const QString amt = inoutFlag >= 0 ? amountUnits(inoutFlag) : QStringLiteral("a.valueu");
        const QString only = inoutFlag >= 0 ? QStringLiteral(" and a.inoutflag=%1").arg(inoutFlag) : QString();
        return QStringLiteral("select a.by_referbilltype, a.billid as by_referbillid, "
                              "case a.inoutflag when 0 then '入库' else '出库' end as by_inoutflag, a.movetype as by_billtype, "
                              "isnull(rp.billcode,rv.billcode) as by_referbillcode, a.billdate, a.billcode, rd.name as by_department, "
                              "rs.name as by_salesman, ro.name as by_op, re.name as by_emp, a.empdate, rw.name as by_store, "
                              "b.tablecode as by_goodsno, b.name as by_goodsname, b.goodsmodal as by_goodsmodal, ru.name as by_goodsunit, "
                              "(%1)/10000.0 as qty, (%2)/10000.0 as amt from (%3) a%4%5 where 1=1%6%7 order by a.billdate, a.moveid")
            .arg(qty, amt, stockMovements(), productJoins, movementJoins, only, q.where1);
    };
    const auto counted = [inoutFlag](const QString &joins) {
        return [inoutFlag, joins](const ReportQuery &q) {
            const QString only = inoutFlag >= 0 ? QStringLiteral(" and a.inoutflag=%1").arg(inoutFlag) : QString();
            return QStringLiteral("select 1 from (%1) a%2 where 1=1%3%4").arg(stockMovements(), joins, only, q.where1);
        };
    };
    d.rows = counted(productJoins);
    // The cap decided on the movements alone: a condition naming none of the product reads the
    // index of the dates and nothing else; only a movement whose product is none could make
    // that count more than the list's rows.
    d.bound = counted(productJoinsLeft);
    d.boundDrops = QStringLiteral("select 1 from (select distinct goodsid from st_move) d "
                                  "where not exists (select 1 from aa_goods b where b.goodsid=d.goodsid)");
    return d;
}

// 入库汇总表 (5) and 出库汇总表 (7): per product, the quantity and amount of the movements of its
// direction that both conditions keep (WHERE1 the product b and its category z, WHERE2 the
// movement a). The movements are read in the client's dialect, so that a range of days in its
// condition reaches the index of their dates, and summed per product over a plain read of them
// (a grouping by the product in its index's order would fetch every movement on its own); the
// product's names come with the sums. Without a product condition the product is joined to the
// sums, which keeps the same movements (those of a product that exists) at a join a product.
ReportDef movementTotal(int code, int inoutFlag, RightRule right)
{
    ReportDef d;
    d.family = 2;
    d.code = code;
    d.right = std::move(right);
    d.where2Element = 5;
    d.sqliteStatement = [inoutFlag](const ReportQuery &q) {
        const QString products = q.where1.isEmpty() ? QString() : productJoins;
        const QString kept = translated(QStringLiteral("select a.goodsid as goodsid, a.qtyu as qtyu, %1 as amtu from (%2) a%3 where a.inoutflag=%4%5%6")
                                            .arg(amountUnits(inoutFlag), stockMovements(), products)
                                            .arg(inoutFlag)
                                            .arg(q.where1, q.where2))
                                 .sql;
        return QStringLiteral("select b.goodsid as by_id, b.tablecode as by_goodsno, b.name as by_goodsname, b.goodsmodal as by_goodsmodal, "
                              "ru.name as by_goodsunit, rm.qtyu/10000.0 as qty, rm.amtu/10000.0 as amt "
                              "from (select x.goodsid, sum(x.qtyu) as qtyu, sum(x.amtu) as amtu from (%1) x group by +x.goodsid) rm "
                              "join aa_goods b on b.goodsid=rm.goodsid left join aa_unit ru on ru.unitid=b.unitid order by b.tablecode, b.goodsid")
            .arg(kept);
    };
    return d;
}

// 库存汇总表 (0): per product, over the movements WHERE2 keeps (the warehouse, the kinds of
// movement) up to the end of the period on the time point's date: the opening stock and value
// (before the period), what entered and left within it, and the closing stock and value
// (opening + received − issued). WHERE1 chooses the products (alias a: the product). A product
// is listed when any of its figures is not 0. Every movement before the end counts: they are
// read as they lie and summed per product, neither the index of the dates nor that of the
// products taking them one by one.
QString stockSummary(const ReportQuery &q)
{
    const QString moves = translated(QStringLiteral("select a.goodsid as goodsid, a.inoutflag as inoutflag, %1 as t, a.qtyu as qtyu, "
                                                    "a.valueu as valueu from (%2) a where 1=1%3")
                                         .arg(q.timeColumn, stockMovements(), q.where2))
                              .sql;
    const QString products = translated(QStringLiteral("select a.goodsid as goodsid, a.tablecode as tablecode, a.name as name, "
                                                       "a.goodsmodal as goodsmodal, a.unitid as unitid from aa_goods a where 1=1%1")
                                            .arg(q.where1))
                                 .sql;
    const auto within = [&](const char *flag, const char *column) {
        return QStringLiteral("sum(case when x.t>='%1' and x.inoutflag=%2 then x.%3 else 0 end)").arg(q.from, QLatin1String(flag), QLatin1String(column));
    };
    const QString sums = QStringLiteral(
        "select x.goodsid, sum(case when x.t<'%1' then (case x.inoutflag when 0 then x.qtyu else -x.qtyu end) else 0 end) as openqu, "
        "sum(case when x.t<'%1' then x.valueu else 0 end) as openau, %2 as inqu, %3 as inau, %4 as outqu, -%5 as outau "
        "from (%6) x where +x.t<'%7' group by +x.goodsid")
                             .arg(q.from, within("0", "qtyu"), within("0", "valueu"), within("1", "qtyu"), within("1", "valueu"), moves, q.to);
    return QStringLiteral("select p.goodsid as by_id, p.tablecode as by_goodsno, p.name as by_goodsname, p.goodsmodal as by_goodsmodal, "
                          "ru.name as by_goodsunit, rm.openqu/10000.0 as openqty, rm.openau/10000.0 as openamt, "
                          "rm.inqu/10000.0 as inqty, rm.inau/10000.0 as inamt, rm.outqu/10000.0 as outqty, rm.outau/10000.0 as outamt, "
                          "(rm.openqu+rm.inqu-rm.outqu)/10000.0 as closeqty, (rm.openau+rm.inau-rm.outau)/10000.0 as closeamt "
                          "from (%1) p join (%2) rm on rm.goodsid=p.goodsid left join aa_unit ru on ru.unitid=p.unitid "
                          "where rm.openqu<>0 or rm.openau<>0 or rm.inqu<>0 or rm.inau<>0 or rm.outqu<>0 or rm.outau<>0 "
                          "order by p.tablecode, p.goodsid")
        .arg(products, sums);
}

} // namespace

QString stockMovements()
{
    return QStringLiteral("select m.moveid, m.goodsid, m.storeid, m.billtable, m.billid, m.billcode, m.referbilltype as by_referbilltype, "
                          "m.movetype, case m.movetype when '业务领料' then '其它出库' else m.movetype end as billtype, m.inoutflag, "
                          "0 as typeflag1, m.billdate, m.empdate, m.departmentid, m.salesmanid, m.opid, m.empid, %1 as qtyu, %2 as valueu "
                          "from st_move m")
        .arg(reportUnits(QStringLiteral("m.qty")), reportUnits(QStringLiteral("m.stockamt")));
}

QList<ReportDef> stockReports()
{
    QList<ReportDef> defs;
    ReportDef summary;
    summary.family = 2;
    summary.code = 0;
    summary.right = reportRight({rights::right("库存汇总表", "浏览")}, "库存汇总表");
    summary.period = ReportPeriod::Days;
    summary.where2Element = 5;
    summary.sqliteStatement = stockSummary;
    defs << summary;

    defs << movementTotal(5, 0, reportRight({rights::right("入库汇总表", "浏览")}, "入库汇总表"));
    defs << movementTotal(7, 1, reportRight({rights::right("出库汇总表", "浏览")}, "出库汇总表"));
    // The lists: each the report of its own window, and the drill-down of the summaries and
    // of the stock inquiries (总库存, 分仓库存) that open it.
    defs << movementList(6, 0, reportRight({rights::right("入库明细表", "浏览"), rights::right("入库汇总表", "浏览")}, "入库明细表"));
    defs << movementList(8, 1, reportRight({rights::right("出库明细表", "浏览"), rights::right("出库汇总表", "浏览")}, "出库明细表"));
    defs << movementList(9, -1, reportRight({rights::right("库存汇总表", "浏览"), rights::right("总库存", "浏览"), rights::right("分仓库存", "浏览")}, "库存汇总表"));
    return defs;
}

void registerStockReports(Registries &r)
{
    for (ReportDef &def : stockReports())
        registerReport(r, std::move(def));
}

} // namespace xh::server
