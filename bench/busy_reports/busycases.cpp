// The cases of bench_busy_reports: each report of 统计报表 as its window asks for it (the
// condition texts as the report frame composes them), over a month, a year and ten years of
// busyshop.sql, and beside it the best plain SQL I can write for the same rows on the same
// file. The plain SQL reads the tables the books wrote directly, bounds dates as ranges of the
// stored texts (the books store "yyyy-mm-dd" days, the bills "yyyy-mm-dd hh:mm:ss"), sums in the
// same exact ten-thousandths as the reports, and over ten years reads the tables whole where
// that is faster than an index (the unary + in front of a column).
#include "busycases.h"

#include <QDate>

namespace xh::bench {

namespace {

// Both days belong to the range. The plain SQL mostly bounds it half open instead, from first up
// to but not including the day after last, which filled() works out as {N}. The name is copied
// into BusyCase::range for the printed line.
struct Range {
    QString name;
    QDate first;
    QDate last;
    // Two things hang on this flag: {P} becomes "+" in the plain SQL, and the reports too long for
    // ten years return an empty plain text, which marks the case as one to be refused. A new long
    // range has to set it if it should behave the same way.
    bool whole = false; // every day the shop has
};

// The order counts: busyCases() goes through the list from the front and stops after the first
// range for a report that runs once.
const QList<Range> &ranges()
{
    // Built on the first call and shared by reference afterwards. The ranges are nested, so the
    // month is also inside the year and the year inside the ten years.
    static const QList<Range> r{{QStringLiteral("a month"), QDate(2025, 6, 1), QDate(2025, 6, 30)},
                                {QStringLiteral("a year"), QDate(2025, 1, 1), QDate(2025, 12, 31)},
                                {QStringLiteral("ten years"), QDate(2016, 1, 1), QDate(2025, 12, 31), true}};
    return r;
}

// The month is not padded: June 2025 gives "20256" and December 2025 gives "202512". These texts
// therefore do not sort in date order and must not be compared as ranges; the plain SQL bounds
// months by {F} and {N} instead.
QString monthKey(const QDate &d)
{
    // QString::number writes no leading zero, which is what the monthly requests need here. A
    // padded format such as "yyyyMM" would send a different text, "202506" instead of "20256".
    return QString::number(d.year()) + QString::number(d.month());
}

// {F} the first day, {L} the last, {N} the day after, {M} the first of the last day's month;
// {MF} and {MN} the months as the monthly
// windows send them (the end the month after the last); {P} "+" over ten years (no index).
QString filled(QString text, const Range &r)
{
    // An exclusive end lets one condition serve both stored forms. For June 2025 it is 2025-07-01:
    // the text "2025-06-30 18:00:00" is below that, while it would fail billdate<='2025-06-30'
    // because the longer text sorts after the shorter one.
    const QDate next = r.last.addDays(1);
    // The text is a copy, so the caller's template stays reusable for the next range. The closing
    // brace is part of each placeholder, so {M} does not bite into {MF} or {MN}, and the order of
    // the replacements is free. For the year 2025, {M} is 2025-12-01, {MF} is "20251" and {MN} is
    // "20261". A placeholder not listed here would stay in the SQL, so {CT} has to be replaced
    // earlier, in movementsPlain().
    return text.replace(QStringLiteral("{F}"), r.first.toString(Qt::ISODate))
        .replace(QStringLiteral("{L}"), r.last.toString(Qt::ISODate))
        .replace(QStringLiteral("{N}"), next.toString(Qt::ISODate))
        .replace(QStringLiteral("{M}"), QDate(r.last.year(), r.last.month(), 1).toString(Qt::ISODate))
        .replace(QStringLiteral("{MF}"), monthKey(r.first))
        .replace(QStringLiteral("{MN}"), monthKey(QDate(next.year(), next.month(), 1)))
        .replace(QStringLiteral("{P}"), r.whole ? QStringLiteral("+") : QString());
}

// An amount in exact ten-thousandths, as the reports sum it.
QString u(const QString &x)
{
    // Each value is rounded to a whole number before it is summed, so the sum is integer
    // arithmetic and does not depend on the order of the rows; the callers divide by 10000.0 once
    // at the end. For example 0.1 and 0.2 become 1000 and 2000, and 3000/10000.0 is 0.3, where
    // adding the doubles gives 0.30000000000000004. Null stays null, so callers that need a zero
    // put coalesce inside.
    return QStringLiteral("cast(round(%1*10000,0) as bigint)").arg(x);
}

// The range of days the windows send: the days of the bill date, the last one whole.
const QString BillDays = QStringLiteral(" and convert(nvarchar,a.billdate,23)>='{F}' and convert(nvarchar,a.billdate,23)<='{L}'");
// Goes into the request of 库存汇总表 as a ready condition, with its own leading " and ". The plain
// side does not reuse this text: stockSummaryPlain() has its own list, which also names 业务领料. A
// change to the kinds here has to be weighed against that list, because the rows of both sides are
// compared.
const QString AllKinds = QStringLiteral(" and ( billtype='其它入库' or billtype='采购入库' or billtype='调拨入库' or billtype='盘点入库' or "
                                        "billtype='调价入库' or billtype='其它出库' or billtype='采购退货' or billtype='调拨出库' or "
                                        "billtype='盘点出库' or billtype='调价出库')");

// ---- stock (family 2)

QString stockSummaryPlain()
{
    // One pass over the movements up to the last day gives both the opening and the period
    // figures: rows before {F} go into oq and oa, later ones into the in and out sums. Quantities
    // are stored unsigned and take their sign from inoutflag, while amounts of outgoing rows are
    // treated as negative already, hence the minus in front of the sum for xa. With 10 in and 4
    // out before the range, then 3 in and 5 out, the opening is 6 and the closing 6+3-5=4.
    // Products with six zero sums are dropped; goodsid settles ties in the order.
    return QStringLiteral(
               "select g.goodsid as by_id, g.tablecode as by_goodsno, g.name as by_goodsname, g.goodsmodal as by_goodsmodal, u.name as by_goodsunit, "
               "m.oq/10000.0 as openqty, m.oa/10000.0 as openamt, m.iq/10000.0 as inqty, m.ia/10000.0 as inamt, m.xq/10000.0 as outqty, "
               "m.xa/10000.0 as outamt, (m.oq+m.iq-m.xq)/10000.0 as closeqty, (m.oa+m.ia-m.xa)/10000.0 as closeamt "
               "from (select goodsid, sum(case when billdate<'{F}' then case inoutflag when 0 then q else -q end else 0 end) as oq, "
               "sum(case when billdate<'{F}' then v else 0 end) as oa, sum(case when billdate>='{F}' and inoutflag=0 then q else 0 end) as iq, "
               "sum(case when billdate>='{F}' and inoutflag=0 then v else 0 end) as ia, "
               "sum(case when billdate>='{F}' and inoutflag=1 then q else 0 end) as xq, "
               "-sum(case when billdate>='{F}' and inoutflag=1 then v else 0 end) as xa "
               "from (select goodsid, billdate, inoutflag, %1 as q, %2 as v from st_move where +billdate<'{N}' and movetype in "
               "('其它入库','采购入库','调拨入库','盘点入库','调价入库','其它出库','采购退货','调拨出库','盘点出库','调价出库','业务领料')) "
               "group by +goodsid) m join aa_goods g on g.goodsid=m.goodsid left join aa_unit u on u.unitid=g.unitid "
               "where m.oq<>0 or m.oa<>0 or m.iq<>0 or m.ia<>0 or m.xq<>0 or m.xa<>0 order by g.tablecode, g.goodsid")
        .arg(u(QStringLiteral("qty")), u(QStringLiteral("stockamt")));
}

// inoutFlag is 0 for what came in and 1 for what went out, as stored in st_move.
QString stockTotalPlain(int inoutFlag)
{
    // Movements are summed per product first and the names joined to the sums, so goods and units
    // are looked up once per product and not once per movement. The outgoing amount is negated to
    // show as positive. The three texts fill %1 to %3 together, and the second arg() then puts the
    // direction into %4. The + from {P} covers the grouping as well as the dates, so SQLite does
    // not walk an index on goodsid to form the groups.
    return QStringLiteral("select m.goodsid as by_id, g.tablecode as by_goodsno, g.name as by_goodsname, g.goodsmodal as by_goodsmodal, "
                          "u.name as by_goodsunit, m.q/10000.0 as qty, m.v/10000.0 as amt "
                          "from (select goodsid, sum(%1) as q, %2sum(%3) as v from st_move where inoutflag=%4 and {P}billdate>='{F}' and "
                          "{P}billdate<'{N}' group by {P}goodsid) m join aa_goods g on g.goodsid=m.goodsid left join aa_unit u on u.unitid=g.unitid "
                          "order by g.tablecode, m.goodsid")
        .arg(u(QStringLiteral("qty")), inoutFlag ? QStringLiteral("-") : QString(), u(QStringLiteral("stockamt")))
        .arg(inoutFlag);
}

// The movements listed with their names; what leaves negative when signed.
QString stockListPlain(const QString &where, bool signedAmounts, int inoutFlag)
{
    // signedAmounts touches the quantity alone: 5 pieces going out are listed as -5 when it is set
    // and as 5 otherwise. It is set for the list of one product, which mixes both directions.
    const QString qty = signedAmounts ? QStringLiteral("case m.inoutflag when 0 then %1 else -%1 end").arg(u(QStringLiteral("m.qty"))) : u(QStringLiteral("m.qty"));
    // Outgoing amounts are stored negative, so the list of outgoing movements turns them round.
    // With 0 or -1 they stay as stored; -1 means both directions, where the stored sign agrees
    // with the signed quantity.
    const QString amt = (inoutFlag == 1 ? QStringLiteral("-") : QString()) + u(QStringLiteral("m.stockamt"));
    // The code of the bill behind a movement is found in two steps: through st_inout, and from
    // there to a purchase for referbilltype 1 or 21 or to an order for 22. The tests sit in the on
    // clauses, not in where, so a movement without such a bill is kept with a null code. At most
    // one of rp and rv can match, and coalesce takes it. The caller's where still holds {F}, {L}
    // or {N}, which are filled in later. moveid makes the order of movements on one day definite.
    return QStringLiteral("select m.referbilltype as by_referbilltype, m.billid as by_referbillid, "
                          "case m.inoutflag when 0 then '入库' else '出库' end as by_inoutflag, m.movetype as by_billtype, "
                          "coalesce(rp.billcode, rv.billcode) as by_referbillcode, m.billdate, m.billcode, d.name as by_department, "
                          "s.name as by_salesman, o.name as by_op, e.name as by_emp, m.empdate, w.name as by_store, g.tablecode as by_goodsno, "
                          "g.name as by_goodsname, g.goodsmodal as by_goodsmodal, un.name as by_goodsunit, (%1)/10000.0 as qty, (%2)/10000.0 as amt "
                          "from st_move m join aa_goods g on g.goodsid=m.goodsid left join aa_unit un on un.unitid=g.unitid "
                          "left join aa_department d on d.departmentid=m.departmentid left join aa_staff s on s.staffid=m.salesmanid "
                          "left join aa_staff o on o.staffid=m.opid left join aa_staff e on e.staffid=m.empid left join aa_store w on w.storeid=m.storeid "
                          "left join st_inout i on m.billtable='st_inout' and i.inoutid=m.billid "
                          "left join pp_purchase rp on i.referbilltype in (1,21) and rp.purchaseid=i.referbillid "
                          "left join ss_service rv on i.referbilltype=22 and rv.serviceid=i.referbillid "
                          "where %3 order by m.billdate, m.moveid")
        .arg(qty, amt, where);
}

// ---- purchases and outsourcing (families 0 and 5)

const QString StaffNames = QStringLiteral(
    " left join aa_department rd on rd.departmentid=a.departmentid left join aa_staff rs on rs.staffid=a.salesmanid"
    " left join aa_staff ro on ro.staffid=a.opid left join aa_staff re on re.staffid=a.empid");
// Needs StaffNames in the same statement, which joins rd, rs, ro and re to a bill head called a.
// The order of the names matters more than their aliases: the two answers are compared by column
// position.
const QString StaffColumns = QStringLiteral("rd.name as by_department, rs.name as by_salesman, ro.name as by_op, re.name as by_emp");
// The statement using this must join aa_goods as f and aa_unit as un itself; StaffNames does not
// bring them.
const QString ProductColumns = QStringLiteral("f.tablecode as goodscode, f.name as goodsname, f.goodsmodal as goodsmodal, un.name as goodsunit");

// The part of a line's amount that belongs to the quantity arrived, d being the alias of the order
// line. A line of 3 pieces for 10.01 with 1 arrived gives 3.3366..., rounded to 3.34 and so 33400
// ten-thousandths.
QString arrived(const QString &d)
{
    // The first branch keeps a quantity of null or zero away from the division. The second takes
    // the whole amount once everything has arrived, or more than was ordered, so that a complete
    // line has no rounding remainder and is not counted above its own amount.
    return u(QStringLiteral("case when coalesce(%1.qty,0)=0 then 0 when %1.referqty>=%1.qty then coalesce(%1.amt,0) "
                            "else round(coalesce(%1.amt,0)*%1.referqty/%1.qty,2) end")
                 .arg(d));
}

QString orderTotalPlain()
{
    // The arrived amount is worked out and rounded per line and then summed; taking a share of the
    // product's total would round differently and the rows would no longer match. Missing
    // quantities come from the stored notqty, while the missing amount is the difference of the
    // two sums. The rate needs no rescaling, as both sides are ten-thousandths: 10000*100.0/30000
    // gives 33.33. A product with a total of zero shows a rate of 0.
    return QStringLiteral("select x.goodsid as by_id, f.tablecode as goodscode, f.name as goodsname, f.goodsmodal as goodsmodal, un.name as goodsunit, "
                          "x.q/10000.0 as qty, x.a/10000.0 as amt, x.r/10000.0 as arriveqty, x.aa/10000.0 as arriveamt, x.n/10000.0 as notqty, "
                          "(x.a-x.aa)/10000.0 as notamt, case when x.q=0 then 0 else round(x.r*100.0/x.q,2) end as arriverate "
                          "from (select d.goodsid, sum(%1) as q, sum(%2) as a, sum(%3) as r, sum(%4) as aa, sum(%5) as n "
                          "from pp_order o join pp_orderdetail d on d.orderid=o.orderid where o.billstate=1 and o.billdate>='{F}' and o.billdate<'{N}' "
                          "group by d.goodsid) x left join aa_goods f on f.goodsid=x.goodsid left join aa_unit un on un.unitid=f.unitid "
                          "order by f.tablecode, x.goodsid")
        .arg(u(QStringLiteral("coalesce(d.qty,0)")), u(QStringLiteral("coalesce(d.amt,0)")), u(QStringLiteral("coalesce(d.referqty,0)")), arrived(QStringLiteral("d")),
             u(QStringLiteral("coalesce(d.notqty,0)")));
}

QString orderLinesPlain()
{
    // These expressions are pasted several times into the statement, for the columns themselves
    // and again for the difference and the rate. Coalesce inside makes an empty field count as
    // zero, so that it does not turn the difference into null.
    const QString q = u(QStringLiteral("coalesce(b.qty,0)")), r = u(QStringLiteral("coalesce(b.referqty,0)")), am = u(QStringLiteral("coalesce(b.amt,0)"));
    // The brackets around each pasted expression keep the subtraction and division whole.
    // StaffNames starts with a blank, which is why %8 can follow f.unitid directly. The detail key
    // ends the order, because an order can have several lines with the same date and orderid.
    return QStringLiteral("select a.orderid as by_id, a.billdate, a.billcode, a.revdate, c.name as by_provider, %1, %2, (%3)/10000.0 as qty, "
                          "(%4)/10000.0 as amt, (%5)/10000.0 as arriveqty, (%6)/10000.0 as arriveamt, (%7)/10000.0 as notqty, ((%4)-(%6))/10000.0 as notamt, "
                          "case when (%3)=0 then 0 else round((%5)*100.0/(%3),2) end as arriverate "
                          "from pp_order a join pp_orderdetail b on b.orderid=a.orderid left join aa_company c on c.companyid=a.providerid "
                          "left join aa_goods f on f.goodsid=b.goodsid left join aa_unit un on un.unitid=f.unitid%8 "
                          "where a.billstate=1 and a.billdate>='{F}' and a.billdate<'{N}' order by a.billdate, a.orderid, b.orderdetailid")
        .arg(StaffColumns, ProductColumns, q, am, r, arrived(QStringLiteral("b")), u(QStringLiteral("coalesce(b.notqty,0)")), StaffNames);
}

// Serves purchases, returns and outsourcing. The alias given as line must be the one that key uses
// for a product ("b.goodsid" with "b"), keep is a condition on the head a, and perProduct says
// whether key is a product or a supplier. Key and perProduct must agree, since perProduct decides
// which table the names come from.
QString supplyTotalPlain(const QString &head, const QString &lines, const QString &line, const QString &keep, const QString &key, bool perProduct)
{
    // The alias is put in first and u() wraps the result, so both sums are complete SQL before
    // they go into the statement as one argument.
    const QString sums = QStringLiteral("sum(%1) as q, sum(%2) as a").arg(u(QStringLiteral("coalesce(%1.qty,0)").arg(line)), u(QStringLiteral("coalesce(%1.amt,0)").arg(line)));
    // Seven columns per product against five per supplier, so the two forms need separate texts.
    // The column joining lines to heads follows from the head table: outid for ot_out, purchaseid
    // for anything else. Another head table would need its own choice here and in the return
    // below.
    if (perProduct)
        return QStringLiteral("select x.k as by_id, f.tablecode as goodscode, f.name as goodsname, f.goodsmodal as goodsmodal, un.name as goodsunit, "
                              "x.q/10000.0 as qty, x.a/10000.0 as amt from (select %1 as k, %2 from %3 a join %4 %5 on %5.%6=a.%6 where %7 group by %1) x "
                              "left join aa_goods f on f.goodsid=x.k left join aa_unit un on un.unitid=f.unitid order by f.tablecode, x.k")
            .arg(key, sums, head, lines, line, head == QLatin1String("ot_out") ? QStringLiteral("outid") : QStringLiteral("purchaseid"), keep);
    // Grouping takes place on the id before the name is joined, so two suppliers with the same
    // code or name stay two rows, and c.tablecode with x.k gives them a definite order.
    return QStringLiteral("select x.k as by_id, c.tablecode as providercode, c.name as by_provider, x.q/10000.0 as qty, x.a/10000.0 as amt "
                          "from (select %1 as k, %2 from %3 a join %4 %5 on %5.%6=a.%6 where %7 group by %1) x "
                          "left join aa_company c on c.companyid=x.k order by c.tablecode, x.k")
        .arg(key, sums, head, lines, line, head == QLatin1String("ot_out") ? QStringLiteral("outid") : QStringLiteral("purchaseid"), keep);
}

// kind is the stored billtype: 0 lists 采购入库, 1 lists 采购退货.
QString purchaseLinesPlain(int kind)
{
    // The code of the bill a line refers to is found through that bill's line: an order line for
    // referbilltype 1, a purchase line for 2. Other lines give '' and not null, a difference that
    // counts because the comparison treats null and an empty text as unequal. A reference whose
    // line is gone gives null from the subquery. The first arg() fills seven texts at once and the
    // second puts kind into %8.
    return QStringLiteral("select a.purchaseid as by_id, case a.billtype when 1 then '采购退货' else '采购入库' end as by_billtype, a.billtype, a.billdate, "
                          "a.billcode, c.name as by_provider, %1, a.empdate, a.invoiceno, st.name as by_store, %2, %3/10000.0 as qty, %4/10000.0 as amt, "
                          "%5/10000.0 as outinqty, %6/10000.0 as referqty, "
                          "case b.referbilltype when 1 then (select o.billcode from pp_orderdetail od join pp_order o on o.orderid=od.orderid "
                          "where od.orderdetailid=b.referbillid) when 2 then (select r.billcode from pp_purchasedetail rd join pp_purchase r "
                          "on r.purchaseid=rd.purchaseid where rd.purchasedetailid=b.referbillid) else '' end as by_referbillcode "
                          "from pp_purchase a join pp_purchasedetail b on b.purchaseid=a.purchaseid left join aa_company c on c.companyid=a.providerid "
                          "left join aa_goods f on f.goodsid=b.goodsid left join aa_unit un on un.unitid=f.unitid left join aa_store st on st.storeid=b.storeid%7 "
                          "where a.billstate=1 and a.billtype=%8 and a.billdate>='{F}' and a.billdate<'{N}' order by a.billdate, a.purchaseid, b.purchasedetailid")
        .arg(StaffColumns, ProductColumns, u(QStringLiteral("coalesce(b.qty,0)")), u(QStringLiteral("coalesce(b.amt,0)")), u(QStringLiteral("coalesce(b.outinqty,0)")),
             u(QStringLiteral("coalesce(b.referqty,0)")), StaffNames)
        .arg(kind);
}

// Outsourcing bills count from billstate 1 upwards, where the purchase lists ask for exactly 1.
QString outLinesPlain()
{
    // The price is rounded to ten-thousandths like the quantity and the amount, though it is not
    // summed, so that the shown value is the same number on both sides. outdetailid orders the
    // lines within a bill.
    return QStringLiteral("select a.outid as by_id, a.billdate, a.billcode, c.name as by_provider, %1, a.empdate, a.rv_orderdate, a.rv_rvdate, %2, "
                          "p.content, %3/10000.0 as qty, %4/10000.0 as price, %5/10000.0 as amt "
                          "from ot_out a join ot_outdetail p on p.outid=a.outid left join aa_company c on c.companyid=a.providerid "
                          "left join aa_goods f on f.goodsid=p.goodsid left join aa_unit un on un.unitid=f.unitid%6 "
                          "where a.billstate>=1 and a.billdate>='{F}' and a.billdate<'{N}' order by a.billdate, a.outid, p.outdetailid")
        .arg(StaffColumns, ProductColumns, u(QStringLiteral("coalesce(p.qty,0)")), u(QStringLiteral("coalesce(p.price,0)")), u(QStringLiteral("coalesce(p.amt,0)")),
             StaffNames);
}

// ---- money (family 3): the movements the books wrote, with what each kind of bill shows.

struct Arm {
    // Also the value of ac_accountmove.billtable that ties a movement to this kind of bill, and
    // the name that the tables argument of movementsPlain() is matched against.
    const char *table;
    // Matched with ac_accountmove.billid. Keys of different tables may be equal, so it identifies
    // a bill only together with the table.
    const char *key;
    // Put between quotes by movementsPlain(), so the result holds it as text, not as a number.
    const char *kind;       // by_billtyp
    // An SQL expression, so a fixed word carries its own single quotes. It holds Chinese text and
    // must be read as UTF-8; the other members are plain ASCII and are read as Latin-1.
    const char *words;      // by_billtype
    // Usually the column of the bill. A transfer takes it from the sign of the movement instead: 0
    // for the account that receives, 1 for the one that pays.
    const char *billType;
    // Used twice: as the chargetypeid column and in place of {CT} in a condition. With "null" the
    // condition null=912 is not true, so transfers drop out of a list for one settlement method.
    const char *chargeType;
    // "null" keeps the column in place for bills without a company, as every part of the union
    // needs the same number of columns.
    const char *company;
    // "null" for the purchase and outsourcing bills, for the same reason as company.
    const char *docno;
};
// ac_charge has a branch of its own in movementsPlain(), recognised by its table name; the other
// five rows share one pattern and differ only in what stands here. The order of the rows does not
// show in a report, since the statements using the union sort or group it themselves.
const Arm Arms[] = {
    {"ac_charge", "chargeid", "0", "case h.billtype when 0 then '收款单' else '付款单' end", "h.billtype", "h.chargetypeid", "h.companyid", "h.docno"},
    {"ac_cash", "cashid", "1", "case h.billtype when 0 then '其它收入单' else '费用开支单' end", "h.billtype", "h.chargetypeid", "h.companyid", "h.docno"},
    {"ac_bankmove", "bankmoveid", "2", "'账户转账单'", "case when m.amt>0 then 0 else 1 end", "null", "null", "h.docno"},
    {"ac_loan", "loanid", "3", "case h.billtype when 1 then '员工借款单' else '员工还款单' end", "h.billtype", "h.chargetypeid", "null", "h.docno"},
    {"pp_purchase", "purchaseid", "4", "case h.billtype when 0 then '采购入库' else '采购退货' end", "h.billtype", "h.chargetypeid", "h.providerid", "null"},
    {"ot_out", "outid", "5", "'外协单'", "h.billtype", "h.chargetypeid", "h.providerid", "null"},
};

// The movements as rows of the money reports, the bills' own condition on h (their dates; {CT}
// the arm's settlement method) in every part. moveid, by_billtyp, by_id, billcode, by_billtype, billtype, billdate, empdate,
// chargeaccountid, chargetypeid, departmentid, salesmanid, opid, empid, companyid, docno, amtu,
// inu, indiscu, outu, outdiscu.
QString movementsPlain(const QString &condition, const QStringList &tables = {})
{
    // One select per kind of bill. The names in tables must be found in Arms: if none matched, the
    // result would be an empty text and the statement around it would not parse.
    QStringList parts;
    for (const Arm &a : Arms) {
        // An empty list means every kind of bill; otherwise the kinds not named are left out.
        if (!tables.isEmpty() && !tables.contains(QLatin1String(a.table)))
            continue;
        // {CT}: the arm's settlement method.
        const QString where = QString(condition).replace(QStringLiteral("{CT}"), QLatin1String(a.chargeType));
        // Charges start from the bill with a left join, so a posted one without a movement still
        // gives a row: amtu 0, the account of the bill, and -chargeid as moveid. The negative
        // number keeps it apart from positive movement ids and sorts it before them on the same
        // day. Only this arm tests billstate, because the others join ac_accountmove fully and a
        // bill without a movement falls away there.
        const bool charge = QLatin1String(a.table) == QLatin1String("ac_charge");
        // Null for a charge without a movement, which the charge branch turns into 0 with
        // coalesce.
        const QString amt = u(QStringLiteral("m.amt"));
        // The columns that both branches have in common, in one place, so that the parts of the
        // union line up by position. A column added here appears in each part; one added to a
        // single branch breaks the union.
        const QString common = QStringLiteral("'%1' as by_billtyp, h.%2 as by_id, h.billcode, %3 as by_billtype, %4 as billtype, h.billdate, h.empdate, "
                                              "%5 as chargetypeid, h.departmentid, h.salesmanid, h.opid, h.empid, %6 as companyid, %7 as docno")
                                   .arg(QLatin1String(a.kind), QLatin1String(a.key), QString::fromUtf8(a.words), QLatin1String(a.billType),
                                        QLatin1String(a.chargeType), QLatin1String(a.company), QLatin1String(a.docno));
        if (charge) {
            // For a charge both sides come from the bill, not from the movement, since the
            // discount is known there alone. A receipt with aramt 100 and discamt 5 gives inu
            // 1000000 and indiscu 50000, with both outgoing columns 0. The bill's amounts repeat
            // for each movement joined to it, so the sums rely on a charge having at most one.
            const QString sides = QStringLiteral("case when h.billtype=0 then %1 else 0 end as inu, case when h.billtype=0 then %2 else 0 end as indiscu, "
                                                 "case when h.billtype=1 then %3 else 0 end as outu, case when h.billtype=1 then %2 else 0 end as outdiscu")
                                      .arg(u(QStringLiteral("h.aramt")), u(QStringLiteral("h.discamt")), u(QStringLiteral("h.apamt")));
            // A receipt or payment moved money, or was settled wholly by 优惠 (posted, no movement).
            parts << QStringLiteral("select coalesce(m.accountmoveid,-h.chargeid) as moveid, %1, coalesce(m.chargeaccountid,h.chargeaccountid) as chargeaccountid, "
                                    "coalesce(%2,0) as amtu, %3 from ac_charge h left join ac_accountmove m on m.billtable='ac_charge' and m.billid=h.chargeid "
                                    "where h.billstate=1 and %4")
                         .arg(common, amt, sides, where);
            // The charge is done; going on would add it a second time through the general pattern.
            continue;
        }
        // Here the sign of the movement decides the side: -50 gives outu 500000 and inu 0. A
        // transfer with movements of -200 and +200 becomes two rows, one out and one in, which
        // cancel in the net sum. The discounts are constant zeros to keep the columns level with
        // those of a charge.
        parts << QStringLiteral("select m.accountmoveid as moveid, %1, m.chargeaccountid, %2 as amtu, case when m.amt>0 then %2 else 0 end as inu, 0 as indiscu, "
                                "case when m.amt<0 then -%2 else 0 end as outu, 0 as outdiscu from %3 h join ac_accountmove m on m.billtable='%3' and m.billid=h.%4 "
                                "where %5")
                     .arg(common, amt, QLatin1String(a.table), QLatin1String(a.key), where);
    }
    // Each arm asks for its own billtable, so no movement can come up in two parts, and union all
    // spares SQLite the search for duplicates that a plain union would make.
    return parts.join(QStringLiteral(" union all "));
}

// Expects movementsPlain() under the alias x. The amounts and discounts come from what the bills
// state, the "fact" sums from the sign of the money moved. Movements of 950000 and -200000 give
// infactamt 95, outfactamt 20 and netamt 75.
const QString CashSums = QStringLiteral(
    "sum(x.inu)/10000.0 as inamt, sum(x.indiscu)/10000.0 as indiscamt, sum(case when x.amtu>0 then x.amtu else 0 end)/10000.0 as infactamt, "
    "sum(x.outu)/10000.0 as outamt, sum(x.outdiscu)/10000.0 as outdiscamt, sum(case when x.amtu<0 then -x.amtu else 0 end)/10000.0 as outfactamt, "
    "sum(x.amtu)/10000.0 as netamt");

// The counterpart of StaffNames for rows called x. The aliases rd, rs, ro and re are the same in
// both, and rk is used by Receivable as well, for another table, so these texts cannot be combined
// in one from clause.
const QString MoneyNames = QStringLiteral(
    " left join aa_chargeaccount rk on rk.chargeaccountid=x.chargeaccountid left join aa_chargetype rt on rt.chargetypeid=x.chargetypeid"
    " left join aa_department rd on rd.departmentid=x.departmentid left join aa_staff rs on rs.staffid=x.salesmanid"
    " left join aa_staff ro on ro.staffid=x.opid left join aa_staff re on re.staffid=x.empid");
// Goes together with MoneyNames. These are left joins, so a movement without a department or a
// settlement method keeps its row and shows null.
const QString MoneyNameColumns = QStringLiteral(
    "rk.name as by_chargeaccount, rt.name as by_chargetype, rd.name as by_department, rs.name as by_salesman, ro.name as by_op, re.name as by_emp");

QString ledgerPlain()
{
    // The balance runs over everything up to the last day, and the start of the range is applied
    // outside, after the window function. Moving that condition inside would lose the opening
    // balance. With +100 before the range, then -30 and +50 in it, the rows shown have balances 70
    // and 120. The window and the final order both use billdate and moveid, so the balance follows
    // the rows as they are listed, though each account has its own.
    return QStringLiteral("select x.by_id, x.by_billtyp, x.billcode, x.by_billtype, x.billdate, x.empdate, x.docno, x.amtu/10000.0 as amt, %1, "
                          "x.balanceu/10000.0 as balance from (select y.*, sum(y.amtu) over (partition by y.chargeaccountid order by y.billdate, y.moveid "
                          "rows unbounded preceding) as balanceu from (%2) y) x%3 where x.billdate>='{F}' order by x.billdate, x.moveid")
        .arg(MoneyNameColumns, movementsPlain(QStringLiteral("h.billdate<'{N}'")), MoneyNames);
}

QString moneyDetailPlain(const QString &where)
{
    // where is a condition on h that may hold {CT}: movementsPlain() replaces that for each arm,
    // and the date placeholders stay until filled(). The columns show one movement each, so the
    // sign tests stand without sum here but are the same as in CashSums.
    return QStringLiteral("select x.by_id, x.by_billtyp, x.billcode, x.by_billtype, x.billdate, x.empdate, %1, rc.name as by_company, x.docno, "
                          "x.inu/10000.0 as inamt, x.indiscu/10000.0 as indiscamt, (case when x.amtu>0 then x.amtu else 0 end)/10000.0 as infactamt, "
                          "x.outu/10000.0 as outamt, x.outdiscu/10000.0 as outdiscamt, (case when x.amtu<0 then -x.amtu else 0 end)/10000.0 as outfactamt, "
                          "x.amtu/10000.0 as netamt from (%2) x%3 left join aa_company rc on rc.companyid=x.companyid order by x.billdate, x.moveid")
        .arg(MoneyNameColumns, movementsPlain(where), MoneyNames);
}

QString cashItemsPlain()
{
    // The amount of the detail line, not of the movement: one bill may spread its money over
    // several items.
    const QString line = u(QStringLiteral("b.amt"));
    // Nothing of m is shown; the join just keeps out bills for which no money was moved. A second
    // movement of the same bill would count its lines twice, so the sums rely on there being one.
    // The net sum adds income and subtracts expenses by the bill's type, for example 300 in and
    // 120 out give 180.
    return QStringLiteral("select b.chargeitemid as by_id, ri.tablecode as code, ri.name as name, sum(case when h.billtype=0 then %1 else 0 end)/10000.0 as inamt, "
                          "sum(case when h.billtype=1 then %1 else 0 end)/10000.0 as outamt, sum(case when h.billtype=0 then %1 else -%1 end)/10000.0 as netamt "
                          "from ac_cash h join ac_accountmove m on m.billtable='ac_cash' and m.billid=h.cashid join ac_cashdetail b on b.cashid=h.cashid "
                          "left join aa_chargeitem ri on ri.chargeitemid=b.chargeitemid where h.billdate>='{F}' and h.billdate<'{N}' "
                          "group by b.chargeitemid order by ri.tablecode")
        .arg(line);
}

QString cashLinesPlain()
{
    // x.by_id can be joined to ac_cashdetail.cashid because the union is limited to ac_cash. With
    // the other arms in it, a charge or purchase whose id happened to equal a cashid would pick up
    // foreign lines. cashdetailid ends the order, since the lines of one bill share billdate and
    // moveid.
    return QStringLiteral("select x.by_id, x.billdate, x.by_billtype, x.billcode, ri.name as by_chargeitem, %1/10000.0 as amt, d.name as by_company, %2, "
                          "x.empdate, x.docno, b.remark from (%3) x join ac_cashdetail b on b.cashid=x.by_id left join aa_company d on d.companyid=x.companyid "
                          "left join aa_chargeitem ri on ri.chargeitemid=b.chargeitemid%4 order by x.billdate, x.moveid, b.cashdetailid")
        .arg(u(QStringLiteral("b.amt")), MoneyNameColumns, movementsPlain(QStringLiteral("h.billdate>='{F}' and h.billdate<'{N}'"), {QStringLiteral("ac_cash")}),
             MoneyNames);
}

QString salaryPlain()
{
    // Pay and subsidy are read from the staff record as they stand and do not grow with the range:
    // the ten-year case shows the same base pay as the month.
    const QString base = u(QStringLiteral("coalesce(a.absepay,0)")), subsidy = u(QStringLiteral("coalesce(a.subsidy,0)"));
    // A dispatch line counts by one of two rules: with referbilltype 0 its order must have
    // billstate 6, otherwise the line itself must have billstate 1. Billtype 0 then adds to
    // commission and 1 to reward. Staff with useflag 0 are listed even without such lines, others
    // only if they have some, which rc.staffid tells. Pay 3000, subsidy 200 and commission 150.5
    // make a total of 3350.5. The total is added up in ten-thousandths before the one division.
    return QStringLiteral("select a.staffid, '{F}至{L}' as by_period, a.tablecode, a.name, rd.name as by_department, %1/10000.0 as absepay, "
                          "%2/10000.0 as subsidy, coalesce(rc.commu,0)/10000.0 as by_commission, coalesce(rc.rewardu,0)/10000.0 as by_reward, 0 as by_other, "
                          "(%1+%2+coalesce(rc.commu,0)+coalesce(rc.rewardu,0))/10000.0 as by_total, a.salaryaccount, a.phone, a.adr, a.remark "
                          "from aa_staff a left join aa_department rd on rd.departmentid=a.departmentid left join "
                          "(select l.staffid, sum(case when l.billtype=0 then %3 else 0 end) as commu, sum(case when l.billtype=1 then %3 else 0 end) as rewardu "
                          "from ac_dispatchdetail l left join ss_service o on l.referbilltype=0 and o.serviceid=l.referbillid "
                          "where case when l.referbilltype=0 then (case when o.billstate=6 then 1 else 0 end) else l.billstate end=1 "
                          "and l.billdate>='{F}' and l.billdate<'{N}' group by l.staffid) rc on rc.staffid=a.staffid "
                          "where a.useflag=0 or rc.staffid is not null order by a.tablecode, a.staffid")
        .arg(base, subsidy, u(QStringLiteral("coalesce(l.amt,0)")));
}

// ---- customer business and turnover (families 6 and 4)

const QString Receivable = QStringLiteral(" left join ac_counteract rk on rk.billtable='ss_service' and rk.billid=a.serviceid and rk.billtype=0");

// Columns for orders called a with Receivable joined. That join must find no more than one
// ac_counteract row per order, or the order would be counted and summed more than once.
QString businessSums()
{
    // Counts orders by their key; the left join to the receivable does not reduce the number.
    QStringList s{QStringLiteral("count(a.serviceid) as billcount")};
    // The list gives both the source column and the output name, and its order is the order of the
    // report's columns.
    for (const char *c : {"totalamt", "examt", "otheramt", "discamt", "factamt"})
        s << QStringLiteral("sum(%1)/10000.0 as %2").arg(u(QStringLiteral("coalesce(a.%1,0)").arg(QLatin1String(c))), QLatin1String(c));
    // What was received is made of two parts: payamt2 on the order and what has since been settled
    // on its receivable. With payamt2 200 and 300 settled it is 500.
    s << QStringLiteral("sum(%1+%2)/10000.0 as payamt").arg(u(QStringLiteral("coalesce(a.payamt2,0)")), u(QStringLiteral("coalesce(rk.referamt,0)")));
    // The debt is the receivable less what was settled on it: 800 less 300 leaves 500. An order
    // without a receivable counts as owing 0 through coalesce.
    s << QStringLiteral("sum(%1-%2)/10000.0 as oweamt").arg(u(QStringLiteral("coalesce(rk.totalamt,0)")), u(QStringLiteral("coalesce(rk.referamt,0)")));
    return s.join(QStringLiteral(", "));
}

QString businessPeriodPlain(bool month, bool turnover)
{
    // The bills store day and time as text, so the first 7 or 10 characters are the month or the
    // day. These keys are padded and sort in date order.
    const QString key = month ? QStringLiteral("substr(a.billdate,1,7)") : QStringLiteral("substr(a.billdate,1,10)");
    // The month is shown without its dash, "2025-06" as "202506". Unlike monthKey() it keeps the
    // zero. Days are shown as they are, so the first two columns of a daily report are equal.
    const QString shownKey = month ? QStringLiteral("replace(%1,'-','')").arg(key) : key;
    // Turnover has four figures where the business report has eight. %3, the settled amount, is
    // used twice: added to what was paid and taken from what is owed, by the same reckoning as in
    // businessSums().
    const QString sums = turnover ? QStringLiteral("count(a.serviceid) as billcount, sum(%1)/10000.0 as factamt, sum(%2+%3)/10000.0 as payamt, "
                                                   "sum(%4-%3)/10000.0 as oweamt")
                                        .arg(u(QStringLiteral("coalesce(a.factamt,0)")), u(QStringLiteral("coalesce(a.payamt2,0)")),
                                             u(QStringLiteral("coalesce(rk.referamt,0)")), u(QStringLiteral("coalesce(rk.totalamt,0)")))
                                  : businessSums();
    // Grouping and sorting use the raw key, not the shown one. A month or day without orders gives
    // no row. The + from {P} stands before both date bounds, so over ten years SQLite reads the
    // orders whole.
    return QStringLiteral("select %1 as %2, %3 as %4, %5 from ss_service a%6 where {P}a.billdate>='{F}' and {P}a.billdate<'{N}' group by %3 order by %3")
        .arg(shownKey, month ? QStringLiteral("by_curmonth") : QStringLiteral("by_curdate"), key, month ? QStringLiteral("curmonth") : QStringLiteral("curdate"),
             sums, Receivable);
}

QString businessTotalPlain(bool perCustomer)
{
    // The fixed + in the grouping keeps SQLite from walking an index on customerid for the groups
    // at any range, while the {P} on the dates changes with the range.
    if (perCustomer)
        return QStringLiteral("select a.customerid as by_id, c.tablecode as code, c.name as name, %1 from ss_service a%2 left join aa_company c on c.companyid=a.customerid "
                              "where {P}a.billdate>='{F}' and {P}a.billdate<'{N}' group by +a.customerid order by c.tablecode, a.customerid")
            .arg(businessSums(), Receivable);
    // The left join keeps orders without a department: they form one group with a null id, code
    // and name.
    return QStringLiteral("select a.departmentid as by_id, d.tablecode as code, d.name as name, %1 from ss_service a%2 left join aa_department d on d.departmentid=a.departmentid "
                          "where {P}a.billdate>='{F}' and {P}a.billdate<'{N}' group by a.departmentid order by d.tablecode, a.departmentid")
        .arg(businessSums(), Receivable);
}

QString statementPlain()
{
    // The same received amount as in businessSums(), but per order, in brackets so that it can be
    // divided as a whole.
    const QString received = QStringLiteral("(%1+%2)").arg(u(QStringLiteral("coalesce(a.payamt2,0)")), u(QStringLiteral("coalesce(rk.referamt,0)")));
    // Becomes oweu and stays in ten-thousandths through the inner select, so that the running
    // balance adds whole numbers.
    const QString open = QStringLiteral("(%1-%2)").arg(u(QStringLiteral("coalesce(rk.totalamt,0)")), u(QStringLiteral("coalesce(rk.referamt,0)")));
    // One row per order line, with the order's amounts repeated on each. The balance must take
    // each debt once, so only the row with rn=1 adds it. An order with three lines owing 500, then
    // one owing 200, gives balances 500, 500, 500 and 700. This works because rn and the window
    // both follow the detail key within an order. An order without lines still gets one row. The
    // balance starts at zero for each customer on the first day. sortdate keeps the time of day,
    // which the shown billdate cuts off.
    return QStringLiteral(
               "select serviceid, billcode, billdate, by_customercode, by_customer, by_department, by_salesman, by_billstate, by_goodscode, "
               "by_goodsname, content, width, height, number, qty, price, amt, by_itemamt, by_examt, by_otheramt, by_discamt, by_factamt, by_totalamt, "
               "by_referamt, oweu/10000.0 as by_shouldamt, sum(case when rn=1 then oweu else 0 end) over (partition by rcust order by sortdate, serviceid, "
               "lineid rows unbounded preceding)/10000.0 as by_balance from (select a.serviceid, b.servicedetailid as lineid, a.customerid as rcust, "
               "a.billdate as sortdate, a.billcode, substr(a.billdate,1,10) as billdate, c.tablecode as by_customercode, c.name as by_customer, "
               "d.name as by_department, s.name as by_salesman, case a.billstate when 0 then '业务确认' when 1 then '设计样图' when 2 then '加工制作' "
               "when 3 then '送货安装' when 4 then '业务结算' when 5 then '业务审核' when 6 then '业务结束' else '' end as by_billstate, "
               "g.tablecode as by_goodscode, g.name as by_goodsname, b.content, b.width, b.height, b.number, b.qty, b.price, b.amt, "
               "a.totalamt as by_itemamt, a.examt as by_examt, a.otheramt as by_otheramt, a.discamt as by_discamt, a.factamt as by_factamt, "
               "coalesce(rk.totalamt,0) as by_totalamt, %1/10000.0 as by_referamt, %2 as oweu, "
               "row_number() over (partition by a.serviceid order by b.servicedetailid) as rn "
               "from ss_service a%3 left join ss_servicedetail b on b.serviceid=a.serviceid left join aa_goods g on g.goodsid=b.goodsid "
               "left join aa_company c on c.companyid=a.customerid left join aa_department d on d.departmentid=a.departmentid "
               "left join aa_staff s on s.staffid=a.salesmanid where a.billdate>='{F}' and a.billdate<'{N}') "
               "order by by_customercode, rcust, sortdate, serviceid, lineid")
        .arg(received, open, Receivable);
}

QString turnoverListPlain()
{
    // Sorted by the day without its time, then by serviceid: two orders of one day come in the
    // order of their ids even if their times say otherwise. Sorting by the full billdate could
    // swap them and the comparison would report a difference.
    return QStringLiteral("select '客户业务' as by_billtype, a.serviceid as by_id, a.billcode, substr(a.billdate,1,10) as by_billdate, a.empdate as by_empdate, "
                          "c.name as by_customer, d.name as by_department, %1/10000.0 as factamt, (%2+%3)/10000.0 as payamt, (%4-%3)/10000.0 as oweamt "
                          "from ss_service a%5 left join aa_company c on c.companyid=a.customerid left join aa_department d on d.departmentid=a.departmentid "
                          "where {P}a.billdate>='{F}' and {P}a.billdate<'{N}' order by substr(a.billdate,1,10), a.serviceid")
        .arg(u(QStringLiteral("coalesce(a.factamt,0)")), u(QStringLiteral("coalesce(a.payamt2,0)")), u(QStringLiteral("coalesce(rk.referamt,0)")),
             u(QStringLiteral("coalesce(rk.totalamt,0)")), Receivable);
}

// The years a monthly window offers, from the first year of its rows to next year.
QString yearsPlain(const QString &firstYear)
{
    // firstYear is a select giving one value, and the brackets make it a scalar. Its min() is null
    // when there are no rows, and the current year takes its place. With rows from 2016 and a run
    // in 2026 the answer is 2016, 2027, 2026. arg() looks for a percent sign with a digit, so %Y
    // passes through to strftime unharmed.
    return QStringLiteral("select coalesce((%1), cast(strftime('%Y','now','localtime') as integer)) as firstyear, "
                          "cast(strftime('%Y','now','localtime') as integer)+1 as lastyear, cast(strftime('%Y','now','localtime') as integer) as thisyear")
        .arg(firstYear);
}

// The movements of a direction within the range, counted no further than one past the cap: what
// any decision that a list of them is too long reads at least (the index of their dates).
QString movementsCountedPlain(int inoutFlag)
{
    // The limit belongs in the inner select, where it ends the scan early; outside it would apply
    // to the single row of the count, after everything had been read. The names are not joined, as
    // they have no bearing on how many movements there are.
    return QStringLiteral("select count(*) from (select 1 from st_move m where m.inoutflag=%1 and m.billdate>='{F}' and m.billdate<'{N}' "
                          "limit 300001)")
        .arg(inoutFlag);
}

// One line of the table in busyCases(), from which a BusyCase is made for each range. The table
// fills it by position, so the members must keep their order, and the last two can be left out.
struct Report {
    QString name;
    int family;
    int code;
    // Their position carries the meaning. The days or months go in as the first two for some
    // reports, while others get them as a condition text in the third or fourth.
    QStringList elements; // 2..7, with the placeholders
    // Takes the range so that a report can decline a long one. The text it returns may still hold
    // placeholders; busyCases() fills them.
    std::function<QString(const Range &)> plain; // empty text: refused at that range
    bool everyRange = true;                       // false: once (the first range)
    // Left empty by most reports, so it has to be tested before it is called.
    std::function<QString(const Range &)> floor = {}; // where refused: BusyCase::floor
};

} // namespace

// Builds the list anew at each call, in the order of the table and, within a report, from the
// shortest range to the longest. An empty plain text in a case tells runCase() to expect a refusal
// and not rows.
QList<BusyCase> busyCases()
{
    // Most reports have one text for each range, but Report wants a function. The lambda holds its
    // own copy of the text, so the temporary it was made from may go.
    const auto fixed = [](const QString &sql) { return [sql](const Range &) { return sql; }; };
    // The condition in a request and the where of its plain SQL must pick the same rows, and the
    // statement must give them in the same order and columns, or the case ends as differing and is
    // not timed. Where the request changes, the plain side has to follow: 收支日报表 by audit date
    // sends "1" as its fifth element and reads empdate. Three lists return no plain SQL for ten
    // years: 2/6, 2/8 and 6/17; the first two also give a floor.
    const QList<Report> reports{
        // Stock.
        {QStringLiteral("库存汇总表"), 2, 0, {"{F}", "{L}", "", AllKinds, "0", "0"}, fixed(stockSummaryPlain())},
        {QStringLiteral("入库汇总表"), 2, 5, {"", "", "", BillDays, "0", "0"}, fixed(stockTotalPlain(0))},
        {QStringLiteral("出库汇总表"), 2, 7, {"", "", "", BillDays, "0", "0"}, fixed(stockTotalPlain(1))},
        {QStringLiteral("入库明细表"), 2, 6, {"", "", BillDays, "", "0", "0"},
         [](const Range &r) { return r.whole ? QString() : stockListPlain(QStringLiteral("m.inoutflag=0 and m.billdate>='{F}' and m.billdate<'{N}'"), false, 0); },
         true, fixed(movementsCountedPlain(0))},
        {QStringLiteral("出库明细表"), 2, 8, {"", "", BillDays, "", "0", "0"},
         [](const Range &r) { return r.whole ? QString() : stockListPlain(QStringLiteral("m.inoutflag=1 and m.billdate>='{F}' and m.billdate<'{N}'"), false, 1); },
         true, fixed(movementsCountedPlain(1))},
        {QStringLiteral("出入库明细 (one product, up to the last day)"), 2, 9,
         {"", "", " and convert(nvarchar,a.billdate,23)<='{L}' and a.goodsid=100077", "", "0", "0"},
         fixed(stockListPlain(QStringLiteral("m.goodsid=100077 and m.billdate<'{N}'"), true, -1))},
        // Purchases and outsourcing.
        {QStringLiteral("采购订单汇总表"), 0, 2, {"", "", BillDays, "", "0", "0"}, fixed(orderTotalPlain())},
        {QStringLiteral("采购订单明细表"), 0, 3, {"", "", BillDays, "", "0", "0"}, fixed(orderLinesPlain())},
        {QStringLiteral("采购入库汇总表 per product"), 0, 4, {"", "", BillDays, "", "0", "0"},
         fixed(supplyTotalPlain(QStringLiteral("pp_purchase"), QStringLiteral("pp_purchasedetail"), QStringLiteral("b"),
                                QStringLiteral("a.billstate=1 and a.billtype=0 and a.billdate>='{F}' and a.billdate<'{N}'"), QStringLiteral("b.goodsid"), true))},
        {QStringLiteral("采购入库汇总表 per supplier"), 0, 5, {"", "", BillDays, "", "0", "0"},
         fixed(supplyTotalPlain(QStringLiteral("pp_purchase"), QStringLiteral("pp_purchasedetail"), QStringLiteral("b"),
                                QStringLiteral("a.billstate=1 and a.billtype=0 and a.billdate>='{F}' and a.billdate<'{N}'"), QStringLiteral("a.providerid"), false))},
        {QStringLiteral("采购退货汇总表 per product"), 0, 6, {"", "", BillDays, "", "0", "0"},
         fixed(supplyTotalPlain(QStringLiteral("pp_purchase"), QStringLiteral("pp_purchasedetail"), QStringLiteral("b"),
                                QStringLiteral("a.billstate=1 and a.billtype=1 and a.billdate>='{F}' and a.billdate<'{N}'"), QStringLiteral("b.goodsid"), true))},
        {QStringLiteral("采购退货汇总表 per supplier"), 0, 7, {"", "", BillDays, "", "0", "0"},
         fixed(supplyTotalPlain(QStringLiteral("pp_purchase"), QStringLiteral("pp_purchasedetail"), QStringLiteral("b"),
                                QStringLiteral("a.billstate=1 and a.billtype=1 and a.billdate>='{F}' and a.billdate<'{N}'"), QStringLiteral("a.providerid"), false))},
        {QStringLiteral("采购入库明细表"), 0, 8, {"", "", BillDays, "", "0", "0"}, fixed(purchaseLinesPlain(0))},
        {QStringLiteral("采购退货明细表"), 0, 9, {"", "", BillDays, "", "0", "0"}, fixed(purchaseLinesPlain(1))},
        {QStringLiteral("外协业务汇总表 per item"), 5, 0, {"", "", BillDays, "", "0", "0"},
         fixed(supplyTotalPlain(QStringLiteral("ot_out"), QStringLiteral("ot_outdetail"), QStringLiteral("p"),
                                QStringLiteral("a.billstate>=1 and a.billdate>='{F}' and a.billdate<'{N}'"), QStringLiteral("p.goodsid"), true))},
        {QStringLiteral("外协业务汇总表 per processor"), 5, 1, {"", "", BillDays, "", "0", "0"},
         fixed(supplyTotalPlain(QStringLiteral("ot_out"), QStringLiteral("ot_outdetail"), QStringLiteral("p"),
                                QStringLiteral("a.billstate>=1 and a.billdate>='{F}' and a.billdate<'{N}'"), QStringLiteral("a.providerid"), false))},
        {QStringLiteral("外协业务明细表"), 5, 2, {"", "", BillDays, "", "0", "0"}, fixed(outLinesPlain())},
        // Money.
        {QStringLiteral("收支日报表"), 3, 0, {"{F}", "{L}", "", "", "0", "0"},
         fixed(QStringLiteral("select substr(x.billdate,1,10) as by_curdate, substr(x.billdate,1,10) as curdate, %1 from (%2) x group by 1 order by 1")
                   .arg(CashSums, movementsPlain(QStringLiteral("h.billdate>='{F}' and h.billdate<'{N}'"))))},
        {QStringLiteral("收支日报表 by audit date"), 3, 0, {"{F}", "{L}", "", "", "1", "0"},
         fixed(QStringLiteral("select substr(x.empdate,1,10) as by_curdate, substr(x.empdate,1,10) as curdate, %1 from (%2) x group by 1 order by 1")
                   .arg(CashSums, movementsPlain(QStringLiteral("h.empdate>='{F}' and h.empdate<'{N}'"))))},
        {QStringLiteral("收支月报表"), 3, 1, {"{MF}", "{MN}", "", "", "0", "0"},
         fixed(QStringLiteral("select substr(x.billdate,1,4) || cast(substr(x.billdate,6,2) as integer) as by_curmonth, substr(x.billdate,1,7) as curmonth, %1 "
                              "from (%2) x group by 2 order by 2")
                   .arg(CashSums, movementsPlain(QStringLiteral("h.billdate>='{F}' and h.billdate<'{N}'"))))},
        {QStringLiteral("收入费用汇总表"), 3, 2, {"", "", BillDays, "", "0", "0"}, fixed(cashItemsPlain())},
        {QStringLiteral("收入费用明细表"), 3, 3, {"", "", BillDays, "", "0", "0"}, fixed(cashLinesPlain())},
        {QStringLiteral("账户流水表"), 3, 11, {"", "", BillDays, " and convert(nvarchar,aa.billdate,23)<='{L}'", "0", "0"}, fixed(ledgerPlain())},
        {QStringLiteral("收支分布表 per method"), 3, 12, {"", "", "", BillDays, "0", "0"},
         fixed(QStringLiteral("select x.chargetypeid as by_id, case when x.chargetypeid is null then '未指定结算方式' else rn.name end as name, %1 "
                              "from (%2) x left join aa_chargetype rn on rn.chargetypeid=x.chargetypeid group by x.chargetypeid order by rn.tablecode")
                   .arg(CashSums, movementsPlain(QStringLiteral("h.billdate>='{F}' and h.billdate<'{N}'"))))},
        {QStringLiteral("收支分布表 per account"), 3, 13, {"", "", "", BillDays, "0", "0"},
         fixed(QStringLiteral("select x.chargeaccountid as by_id, case when x.chargeaccountid is null then '未指定结算账户' else rn.name end as name, %1 "
                              "from (%2) x left join aa_chargeaccount rn on rn.chargeaccountid=x.chargeaccountid group by x.chargeaccountid "
                              "order by rn.tablecode")
                   .arg(CashSums, movementsPlain(QStringLiteral("h.billdate>='{F}' and h.billdate<'{N}'"))))},
        // 收支明细表 as the three windows open it: a day of 收支日报表, a month of 收支月报表 (the
        // month of each range's end), a settlement method of 收支分布表 over its period.
        {QStringLiteral("收支明细表 (a day of 收支日报表)"), 3, 15, {"", "", " and convert(nvarchar,a.billdate,23)='{L}'", "", "0", "0"},
         fixed(moneyDetailPlain(QStringLiteral("h.billdate>='{L}' and h.billdate<'{N}'")))},
        {QStringLiteral("收支明细表 (a month of 收支月报表)"), 3, 15,
         {"", "", " and convert(nvarchar,a.billdate,23)>='{M}' and convert(nvarchar,a.billdate,23)<'{N}'", "", "0", "0"},
         fixed(moneyDetailPlain(QStringLiteral("h.billdate>='{M}' and h.billdate<'{N}'")))},
        {QStringLiteral("收支明细表 (a method of 收支分布表)"), 3, 15, {"", "", " and a.chargetypeid=912" + BillDays, "", "0", "0"},
         fixed(moneyDetailPlain(QStringLiteral("h.billdate>='{F}' and h.billdate<'{N}' and {CT}=912")))},
        {QStringLiteral("员工工资汇总"), 3, 14, {"{F}", "{L}", "", "", "0", "0"}, fixed(salaryPlain())},
        {QStringLiteral("收支月报表's years"), 3, 16, {"", "", "", "", "0", "0"},
         fixed(yearsPlain(QStringLiteral("select min(cast(substr(x.billdate,1,4) as integer)) from (%1) x").arg(movementsPlain(QStringLiteral("1=1"))))), false},
        // Customer business and turnover.
        {QStringLiteral("客户业务日报表"), 6, 0, {"{F}", "{L}", "", "", "0", "0"}, fixed(businessPeriodPlain(false, false))},
        {QStringLiteral("客户业务月报表"), 6, 1, {"{MF}", "{MN}", "", "", "0", "0"}, fixed(businessPeriodPlain(true, false))},
        {QStringLiteral("客户业务汇总表 per customer"), 6, 2, {"", "", BillDays, "", "0", "0"}, fixed(businessTotalPlain(true))},
        {QStringLiteral("客户业务汇总表 per department"), 6, 3, {"", "", BillDays, "", "1", "0"}, fixed(businessTotalPlain(false))},
        {QStringLiteral("客户业务对账表"), 6, 17, {"", "", BillDays, "", "0", "0"},
         [](const Range &r) { return r.whole ? QString() : statementPlain(); }},
        {QStringLiteral("客户业务月报表's years"), 6, 16, {"", "", "", "", "0", "0"},
         fixed(yearsPlain(QStringLiteral("select min(cast(substr(billdate,1,4) as integer)) from ss_service"))), false},
        {QStringLiteral("日营业额汇总表"), 4, 0, {"{F}", "{L}", "", "", "0", "0"}, fixed(businessPeriodPlain(false, true))},
        {QStringLiteral("月营业额汇总表"), 4, 1, {"{MF}", "{MN}", "", "", "0", "0"}, fixed(businessPeriodPlain(true, true))},
        {QStringLiteral("营业额明细"), 4, 2, {"", "", " and (a.by_billdate>='{F}' and a.by_billdate<'{N}')", "", "0", "0"}, fixed(turnoverListPlain())},
    };
    // Empty when the variable is not set, and then each report is taken.
    const QString only = qEnvironmentVariable("XH_ONLY");
    QList<BusyCase> out;
    for (const Report &report : reports) {
        const QString code = QStringLiteral("%1/%2").arg(report.family).arg(report.code);
        // The whole text must match, so "3/1" does not bring in 3/11, and "3" stands for the
        // family. A value that matches nothing leaves the list empty.
        if (!only.isEmpty() && only != code && only != QString::number(report.family))
            continue;
        // The same report text serves each range; only the filling differs.
        for (const Range &r : ranges()) {
            BusyCase c;
            c.report = report.name + u' ' + code;
            // A report that runs once does not depend on the dates, so naming it "a month" would
            // mislead.
            c.range = report.everyRange ? r.name : QStringLiteral("all");
            // Family and code come first, which is why the elements of a Report start at position
            // 2 of the request.
            c.request = QStringList{QString::number(report.family), QString::number(report.code)};
            // Elements without placeholders, such as "0" or an empty text, pass through unchanged
            // but must still be sent to keep the positions.
            for (const QString &e : report.elements)
                c.request << filled(e, r);
            // Asked anew for each range, since the answer may be empty for ten years and a
            // statement for the shorter ones.
            const QString plain = report.plain(r);
            c.plain = plain.isEmpty() ? QString() : filled(plain, r);
            // A floor is wanted only beside a refusal. The second test guards the call, because
            // calling an empty std::function throws; 客户业务对账表 is refused without having one.
            if (c.plain.isEmpty() && report.floor)
                c.floor = filled(report.floor(r), r);
            out << c;
            // Leaves the loop after one case; further ranges would repeat the same request.
            if (!report.everyRange)
                break;
        }
    }
    return out;
}

} // namespace xh::bench
