// The purchase order (AA_EditBill module 0 kind 0). The generic bill save (bill_methods.cpp)
// writes its header and lines under the typed columns given here; the hooks add what is its:
//
// - afterSave: the save rules (a supplier that is one, at least one line, products that
//   exist, quantities above 0 and prices not below 0 nor at books::kPriceBound or above, the
//   prices its receipts bring stock in at); the open quantity the server keeps:
//   a saved order is never audited, so no receipt has taken anything from it yet (referqty 0)
//   and each line's notqty is its qty.
// - afterAudit: nothing is posted. An audited order's lines are in transit (notqty, as
//   v_pp_ordertransit) until receipts take them, the order is terminated or a line stopped.
// - beforeUnaudit: refused while receipts have taken some of its lines, and while the order is
//   terminated (反终止整单 first: an unaudited order is never terminated).
//
// The state actions of AA_NoPassDelBill op 0: kind 4 terminates an audited order (termflag),
// 5 resumes it, 6 stops one line of an audited order that is not terminated (stopflag, by
// orderdetailid), 7 resumes it. Each checks the state it changes again.
#include "purchase_kinds.h"
#include "common/rightcodes.h"

#include "kind_checks.h"
#include "purchase_bills.h"
#include "stock_kinds.h"

#include "bills/registries.h"
#include "books/postingkind.h"
#include "core/database.h"

namespace xh::server {

namespace {

const QString orderName = QStringLiteral("采购订单");

using columns::col;

void checkOrder(BillContext &bc)
{
    Database &db = bc.db;
    const qint64 id = bc.billId;
    // The supplier: a partner that is one.
    const books::PostedHeader h = books::readBillHeader(db,
                                                        QStringLiteral("select a.providerid, case when c.provider <> 0 then c.companyid end as provider "
                                                                       "from pp_order a left join aa_company c on c.companyid = a.providerid "
                                                                       "where a.orderid=?1"),
                                                        id, orderName);
    requireReference(h, "providerid", "provider", QStringLiteral("厂商名称"), QStringLiteral("厂商"));
    requireLinesWithProducts(db, QStringLiteral("pp_orderdetail"), QStringLiteral("orderid"), QStringLiteral("orderdetailid"), id);
    // What is ordered comes in: a quantity above 0 at a price not below 0, and below the bound of
    // the prices stock may enter at (its receipts enter at it).
    const DataSet wrong = db.query(QStringLiteral("select n, qty > 0 as counted, price >= 0 as priced from (select row_number() over (order by orderdetailid) as n, "
                                                  "coalesce(qty, 0) as qty, cast(round(coalesce(price, 0) * 10000) as integer) as price "
                                                  "from pp_orderdetail where orderid=?1) "
                                                  "where qty <= 0 or price < 0 or price >= ?2 order by n limit 1"),
                                   {id, books::kPriceBound.units()});
    if (!wrong.rows.isEmpty()) {
        const books::PostedHeader line(wrong, 0);
        const int n = int(line.id("n"));
        throw ruleRefusal(line.id("counted") == 0  ? QStringLiteral("明细第%1行的数量必须大于0！").arg(n)
                          : line.id("priced") == 0 ? QStringLiteral("明细第%1行的单价不能小于0！").arg(n)
                                                   : stockkinds::enteringPriceRefusal(n));
    }
    db.exec(QStringLiteral("update pp_orderdetail set referqty=0, notqty=coalesce(qty, 0) where orderid=?1"), {id});
}

void beforeUnaudit(BillContext &bc)
{
    const books::PostedHeader h = books::readBillHeader(
        bc.db,
        QStringLiteral("select termflag, (select count(*) from pp_orderdetail d where d.orderid=a.orderid and d.referqty <> 0) as taken "
                       "from pp_order a where a.orderid=?1"),
        bc.billId, orderName);
    if (h.id("termflag") != 0)
        throw ruleRefusal(QStringLiteral("采购订单已终止，不能反审核！"));
    if (h.id("taken") != 0)
        throw ruleRefusal(QStringLiteral("采购订单已被采购单引用，不能反审核！"));
}

BillKind orderKind()
{
    using K = ValueKind;
    BillKind b;
    b.name = orderName;
    b.headerTable = QStringLiteral("pp_order");
    b.headerKey = QStringLiteral("orderid");
    DetailSlot lines{QStringLiteral("pp_orderdetail"), QStringLiteral("orderdetailid"), QStringLiteral("orderid")};
    lines.columns = {col("goodsid", K::Id),  col("qty", K::Number), col("referqty", K::Number), col("notqty", K::Number),
                     col("price", K::Number), col("amt", K::Number), col("remark", K::Text)};
    lines.amounts = LineAmounts::QtyTimesPrice;
    // What is ordered comes into stock: its quantity within what stock may hold.
    lines.quantityBound = books::kStockBound;
    // Its lines together order no more than a product's stock may hold, so that its total, of
    // prices a buyer may not see, stays far inside the bound of a stored value.
    lines.quantitySumBound = books::kStockBound;
    b.details = {lines};
    b.lineSums = {{QStringLiteral("totalqty"), QStringLiteral("qty"), QStringLiteral("总数量")},
                  {QStringLiteral("totalamt"), QStringLiteral("amt"), QStringLiteral("总金额")}};
    b.codeSeries = 4;
    b.logFlag = 1;
    b.tablesKeptBySaves = true;
    b.headerColumns = {col("billdate", K::Date),     col("opid", K::Id, true), col("totalamt", K::Number),
                       col("totalqty", K::Number),   col("providerid", K::Id), col("departmentid", K::Id),
                       col("salesmanid", K::Id),     col("remark", K::Text),   col("revdate", K::Date)};
    b.afterSave = checkOrder;
    b.beforeUnaudit = beforeUnaudit;
    return b;
}

// --- 终止整单, 反终止整单, 中止明细, 反中止明细 ------------------------------------------------

struct OrderState {
    qint64 orderId = 0;
    QString code;
    qint64 billState = 0;
    qint64 termFlag = 0;
};

OrderState orderState(Database &db, qint64 orderId)
{
    const books::PostedHeader h =
        books::readBillHeader(db, QStringLiteral("select orderid, billcode, billstate, termflag from pp_order where orderid=?1"), orderId, orderName);
    return {h.id("orderid"), h.value("billcode").toString(), h.id("billstate"), h.id("termflag")};
}

void logOrder(CallContext &ctx, Database &db, const OrderState &o, const QString &what)
{
    writeOpLog(db, 1, o.orderId, ctx.session.operatorId, ctx.now(), QStringLiteral("%1：%2").arg(what, o.code));
}

void setTerminated(CallContext &ctx, Database &db, qint64 orderId, bool terminate)
{
    const OrderState o = orderState(db, orderId);
    if (o.billState != 1)
        throw ruleRefusal(terminate ? QStringLiteral("采购订单未审核，不能终止！") : QStringLiteral("采购订单未审核，不能反终止！"));
    if (terminate && o.termFlag != 0)
        throw ruleRefusal(QStringLiteral("采购订单已终止，不能重复终止！"));
    if (!terminate && o.termFlag == 0)
        throw ruleRefusal(QStringLiteral("采购订单未终止，不能反终止！"));
    db.exec(QStringLiteral("update pp_order set termflag=?2 where orderid=?1"), {orderId, terminate ? 1 : 0});
    logOrder(ctx, db, o, terminate ? QStringLiteral("终止整单") : QStringLiteral("反终止整单"));
}

void setLineStopped(CallContext &ctx, Database &db, qint64 lineId, bool stop)
{
    const books::PostedHeader l = books::readBillHeader(
        db,
        QStringLiteral("select orderid, stopflag, (select tablecode from aa_goods g where g.goodsid = d.goodsid) as goodscode "
                       "from pp_orderdetail d where orderdetailid=?1"),
        lineId, QStringLiteral("采购订单明细"));
    const OrderState o = orderState(db, l.id("orderid"));
    const QString what = stop ? QStringLiteral("中止明细") : QStringLiteral("反中止明细");
    if (o.billState != 1)
        throw ruleRefusal(QStringLiteral("采购订单未审核，不能%1！").arg(what));
    if (o.termFlag != 0)
        throw ruleRefusal(QStringLiteral("采购订单已终止，不能%1！").arg(what));
    const qint64 stopped = l.id("stopflag");
    if (stop && stopped != 0)
        throw ruleRefusal(QStringLiteral("该明细已中止，不能重复中止！"));
    if (!stop && stopped == 0)
        throw ruleRefusal(QStringLiteral("该明细未中止，不能反中止！"));
    db.exec(QStringLiteral("update pp_orderdetail set stopflag=?2 where orderdetailid=?1"), {lineId, stop ? 1 : 0});
    logOrder(ctx, db, o, QStringLiteral("%1：%2").arg(what, l.value("goodscode").toString()));
}

// --- Rights -----------------------------------------------------------------------------

// 采购订单 sends the new order and its 审核; its editor, opened by 采购订单查询, sends changes
// (修改) and its 审核, both told as rights of 采购订单; the query's list actions are its own.
void addOrderRights(RightsTable &rights)
{
    const QString edit = QStringLiteral("AA_EditBill");
    rights.add(edit, 0, 0, billaction::Add, menuRightRule("采购管理", {rights::right("采购订单", "新增")}, "采购订单", "新增"));
    rights.add(edit, 0, 0, billaction::Modify, menuRightRule("采购管理", {rights::right("采购订单查询", "修改")}, "采购订单", "修改"));
    rights.add(edit, 0, 0, billaction::Audit, menuRightRule("采购管理", {rights::right("采购订单", "审核"), rights::right("采购订单查询", "审核")}, "采购订单", "审核"));
    rights.add(edit, 0, 0, billaction::ListAudit, menuRightRule("采购管理", {rights::right("采购订单查询", "审核")}, "采购订单查询", "审核"));
    const QString noPass = QStringLiteral("AA_NoPassDelBill");
    rights.add(noPass, 0, 0, 0, menuRightRule("采购管理", {rights::right("采购订单查询", "反审核")}, "采购订单查询", "反审核"));
    rights.add(noPass, 0, 0, 1, menuRightRule("采购管理", {rights::right("采购订单查询", "删除")}, "采购订单查询", "删除"));
    rights.add(noPass, 0, 4, 0, menuRightRule("采购管理", {rights::right("采购订单查询", "审核")}, "采购订单查询", "审核"));
    rights.add(noPass, 0, 5, 0, menuRightRule("采购管理", {rights::right("采购订单查询", "反审核")}, "采购订单查询", "反审核"));
    rights.add(noPass, 0, 6, 0, menuRightRule("采购管理", {rights::right("采购订单查询", "审核")}, "采购订单查询", "审核"));
    rights.add(noPass, 0, 7, 0, menuRightRule("采购管理", {rights::right("采购订单查询", "反审核")}, "采购订单查询", "反审核"));
    // 打印 of 采购订单 (after a save) or of 采购订单查询.
    rights.addPrint(0, 0, menuRightRule("采购管理", {rights::right("采购订单", "打印"), rights::right("采购订单查询", "打印")}, "采购订单查询", "打印"));
}

// Print data sets of PR_Print 0/0: 0 the header (asked for first by a print job: it counts the
// print in printqty), 1 the lines.
void addOrderPrints(DatasetRegistry &datasets)
{
    datasets.addPrint(0, 0, 0, [](DatasetRequest &req) {
        const qint64 id = req.args.value(3).trimmed().toLongLong();
        req.db.exec(QStringLiteral("update pp_order set printqty = printqty + 1 where orderid=?1"), {id});
        return req.db.query(QStringLiteral("select * from v_pp_order where orderid=?1"), {id});
    });
    datasets.addPrint(0, 0, 1, [](DatasetRequest &req) {
        return req.db.query(QStringLiteral("select * from v_pp_orderdetail where orderid=?1 order by orderdetailid"),
                            {req.args.value(3).trimmed().toLongLong()});
    });
}

} // namespace

void registerPurchaseKinds(Registries &r)
{
    r.bills.addEditBill(0, 0, orderKind());
    r.bills.addNoPassAction(0, 4, 0, [](CallContext &ctx, Database &db, qint64 id) { setTerminated(ctx, db, id, true); });
    r.bills.addNoPassAction(0, 5, 0, [](CallContext &ctx, Database &db, qint64 id) { setTerminated(ctx, db, id, false); });
    r.bills.addNoPassAction(0, 6, 0, [](CallContext &ctx, Database &db, qint64 id) { setLineStopped(ctx, db, id, true); });
    r.bills.addNoPassAction(0, 7, 0, [](CallContext &ctx, Database &db, qint64 id) { setLineStopped(ctx, db, id, false); });
    addOrderRights(r.rights);
    addOrderPrints(r.datasets);
    registerPurchaseBills(r);
}

} // namespace xh::server
