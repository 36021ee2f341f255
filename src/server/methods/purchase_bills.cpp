// The purchase bill (AA_EditBill module 0 kind 1): a receipt of goods from a supplier
// (billtype 0, 采购入库) or a return of goods to him (billtype 1, 采购退货). The generic bill
// save writes its header and lines under the typed columns given here; the hooks add:
//
// - afterSave: a supplier that is one; 本次现结 from 0 up to the bill's total, with a
//   settlement method that has an account when it is not 0; at least one line, each with a
//   product that holds stock (no project) and a warehouse that exist, a quantity above 0 and a
//   price not below 0 and below books::kPriceBound (a receipt's the price stock enters at, a
//   return's what the supplier owes back a unit); a line taken from another bill names a line of the same
//   supplier's audited bill of the right kind (a receipt: an open line of an order that is
//   neither terminated nor stopped; a return: a line of a receipt) and takes no more than is
//   still open of it (the order line's notqty; what returns have not taken of the receipt line).
// - afterAudit (docs/BOOKS.md): the checks again (another bill may have taken the lines
//   meanwhile); an in/out bill the server makes and audits (a receipt: 入库, referbilltype 1;
//   a return: 出库, 21) moves each line's quantity at its warehouse; the order lines' open
//   quantity falls (a return: the receipt lines' referqty grows).
// - the posting (purchasePosting(), posted at audit after afterAudit and reversed at unaudit
//   by the machinery): the open item of totalamt (a receipt: the supplier's payable; a return:
//   his receivable of what he owes back), of which 本次现结 is settled at once by the money paid
//   from the settlement method's account (into it for a return: books/payment.h).
// - beforeUnaudit: refused while returns have taken lines of the receipt; the posting is then
//   reversed, and afterUnaudit takes back the rest: the in/out bill (refused like any reversal
//   while stock would go below zero), the open quantities.
#include "purchase_bills.h"
#include "common/rightcodes.h"

#include "bills/registries.h"
#include "books/payment.h"
#include "books/postingkind.h"
#include "core/database.h"
#include "core/fragments.h"
#include "sql/access.h"
#include "sql/readrights.h"
#include "sql/rights.h"
#include "stock_kinds.h"

namespace xh::server {

namespace {

TypedColumn purchaseBillColumn(const char *name, ValueKind kind, bool fixed = false)
{
    return {QString::fromLatin1(name), kind, fixed};
}

struct PurchaseBillHead {
    QString code;
    QString date;
    int billType = 0;
    qint64 providerId = 0;
    qint64 departmentId = 0;
    qint64 salesmanId = 0;
    qint64 opId = 0;
    qint64 chargeTypeId = 0;
    Money totalAmt;
    Money payAmt;
};

PurchaseBillHead purchaseBillHead(Database &db, qint64 id)
{
    const DataSet h = db.query(QStringLiteral("select billcode, substr(billdate, 1, 10), billtype, coalesce(providerid, 0), "
                                              "coalesce(departmentid, 0), coalesce(salesmanid, 0), coalesce(opid, 0), "
                                              "coalesce(chargetypeid, 0), totalamt, payamt from pp_purchase where purchaseid=?1"),
                               {id});
    if (h.rows.isEmpty())
        throw MethodError(404, QStringLiteral("采购单不存在或已被删除！"));
    const QVariantList &r = h.rows[0];
    return {r.value(0).toString(),   r.value(1).toString(),    r.value(2).toInt(),       r.value(3).toLongLong(),
            r.value(4).toLongLong(), r.value(5).toLongLong(),  r.value(6).toLongLong(), r.value(7).toLongLong(),
            books::storedMoney(r.value(8), QStringLiteral("totalamt")), books::storedMoney(r.value(9), QStringLiteral("payamt"))};
}

// True when the writer of the call reads a purchase bill's 本次现结 as null (查看入库价).
bool paidNowHidden(Database &db)
{
    return sql::callerHiddenColumns(db.handle()).hides(QStringLiteral("pp_purchase"), QStringLiteral("payamt"));
}

// The line rules of the bill as it stands (a save, and its audit again).
void checkPurchaseBill(Database &db, qint64 id)
{
    using stockkinds::projectLineRefusal;
    const PurchaseBillHead h = purchaseBillHead(db, id);
    if (h.billType != 0 && h.billType != 1)
        throw ruleRefusal(QStringLiteral("单据类型不正确，请重新选择！"));
    if (h.providerId == 0)
        throw ruleRefusal(QStringLiteral("厂商名称不能为空，请重新选择！"));
    if (db.scalar(QStringLiteral("select 1 from aa_company where companyid=?1 and provider<>0"), {h.providerId}).isNull())
        throw ruleRefusal(QStringLiteral("该厂商不存在，请重新选择！"));
    // The lines with what each rule needs of them, in one read: the product and the
    // warehouse as they stand, the line a line takes from (an order's, or a receipt's for a
    // return) with its bill, and what this bill takes of that line over all its lines.
    const DataSet lines = db.query(
        QStringLiteral("select d.purchasedetailid, coalesce(d.goodsid, 0), g.goodsid, coalesce(d.storeid, 0), s.storeid, d.qty, "
                       "coalesce(d.referbilltype, 0), coalesce(d.referbillid, 0), "
                       "coalesce(sum(cast(round(d.qty * 10000) as integer)) over (partition by d.referbilltype, d.referbillid), 0), "
                       "od.orderdetailid, o.providerid, o.billstate, o.termflag, od.stopflag, od.notqty, od.goodsid, "
                       "rd.purchasedetailid, r.providerid, r.billstate, r.billtype, "
                       "cast(round(rd.qty * 10000) as integer) - cast(round(rd.referqty * 10000) as integer), rd.goodsid, "
                       "d.price, g.goodsflag, g.tablecode, g.name "
                       "from pp_purchasedetail d "
                       "left join aa_goods g on g.goodsid = d.goodsid left join aa_store s on s.storeid = d.storeid "
                       "left join pp_orderdetail od on d.referbilltype = 1 and od.orderdetailid = d.referbillid "
                       "left join pp_order o on o.orderid = od.orderid "
                       "left join pp_purchasedetail rd on d.referbilltype = 2 and rd.purchasedetailid = d.referbillid "
                       "left join pp_purchase r on r.purchaseid = rd.purchaseid "
                       "where d.purchaseid=?1 order by d.purchasedetailid"),
        {id});
    if (lines.rows.isEmpty())
        throw ruleRefusal(QStringLiteral("明细不能为空，请新增！"));
    int n = 0;
    for (const QVariantList &l : lines.rows) {
        ++n;
        if (l.value(1).toLongLong() == 0 || l.value(2).isNull())
            throw ruleRefusal(QStringLiteral("明细第%1行的产品不存在或已被删除！").arg(n));
        if (l.value(23).toInt() == 1)
            throw ruleRefusal(projectLineRefusal(n, l.value(24).toString(), l.value(25).toString()));
        if (l.value(3).toLongLong() == 0 || l.value(4).isNull())
            throw ruleRefusal(QStringLiteral("明细第%1行的仓库不能为空，请选择！").arg(n));
        if (books::storedMoney(l.value(5), QStringLiteral("qty")) <= Money())
            throw ruleRefusal(QStringLiteral("明细第%1行的数量必须大于0！").arg(n));
        const Money price = books::storedMoney(l.value(22), QStringLiteral("price"));
        if (price < Money())
            throw ruleRefusal(QStringLiteral("明细第%1行的单价不能小于0！").arg(n));
        // Every price a line carries is held to the bound of prices: a receipt's is what stock
        // enters at, a return's what the supplier owes back a unit. So the amount a quantity makes
        // at it stays within a stored value, and no change of a quantity by whom the price is
        // hidden is refused on the price.
        if (!(price < books::kPriceBound))
            throw ruleRefusal(h.billType == 0 ? stockkinds::enteringPriceRefusal(n)
                                              : QStringLiteral("明细第%1行的单价超出范围（须小于%2）！").arg(n).arg(books::kPriceBound.toString()));
        const int referType = l.value(6).toInt();
        if (referType == 0)
            continue;
        const Money taken = Money::fromUnits(l.value(8).toLongLong());
        if (referType == 1 && h.billType == 0) {
            // The order line: 9 its id, 10 the supplier, 11 the state, 12 terminated, 13 stopped,
            // 14 still open, 15 the product.
            if (l.value(9).isNull() || l.value(11).toInt() != 1 || l.value(12).toInt() != 0 || l.value(13).toInt() != 0)
                throw ruleRefusal(QStringLiteral("明细第%1行引用的采购订单明细不存在或已不能入库！").arg(n));
            if (l.value(10).toLongLong() != h.providerId)
                throw ruleRefusal(QStringLiteral("明细第%1行引用的是其它厂商的采购订单！").arg(n));
            if (l.value(15).toLongLong() != l.value(1).toLongLong())
                throw ruleRefusal(QStringLiteral("明细第%1行的产品与引用的采购订单明细不符！").arg(n));
            const Money open = books::storedMoney(l.value(14), QStringLiteral("notqty"));
            if (taken > open)
                throw ruleRefusal(QStringLiteral("明细第%1行的数量超过采购订单的未入库数量（%2）！").arg(n).arg(open.toString()));
        } else if (referType == 2 && h.billType == 1) {
            // The receipt line: 16 its id, 17 the supplier, 18 the state, 19 the bill type, 20
            // what returns have not taken, 21 the product.
            if (l.value(16).isNull() || l.value(18).toInt() != 1 || l.value(19).toInt() != 0)
                throw ruleRefusal(QStringLiteral("明细第%1行引用的采购入库明细不存在或未审核！").arg(n));
            if (l.value(17).toLongLong() != h.providerId)
                throw ruleRefusal(QStringLiteral("明细第%1行引用的是其它厂商的采购入库单！").arg(n));
            if (l.value(21).toLongLong() != l.value(1).toLongLong())
                throw ruleRefusal(QStringLiteral("明细第%1行的产品与引用的采购入库明细不符！").arg(n));
            const Money open = Money::fromUnits(l.value(20).toLongLong());
            if (taken > open)
                throw ruleRefusal(QStringLiteral("明细第%1行的数量超过可退货数量（%2）！").arg(n).arg(open.toString()));
        } else {
            throw ruleRefusal(QStringLiteral("明细第%1行的引用单据类型不正确！").arg(n));
        }
    }
    // 本次现结 against the total of the lines (the header's, reckoned from them).
    if (h.payAmt < Money())
        throw ruleRefusal(QStringLiteral("本次现结不能小于0，请重新输入！"));
    if (h.payAmt > h.totalAmt)
        throw ruleRefusal(sql::figureWords(db.handle(), sql::columnFigures(QStringLiteral("pp_purchase"), {QStringLiteral("totalamt"), QStringLiteral("payamt")}),
                                           QStringLiteral("本次现结金额(%1)大于总金额(%2)！").arg(h.payAmt.toString(), h.totalAmt.toString()),
                                           QStringLiteral("本次现结金额大于总金额！")));
    // The account money paid now moves through. To whom 本次现结 is hidden it is decided on the
    // method he sees: a bill that names one may pay now, and needs its account whatever is paid.
    if (paidNowHidden(db))
        books::settlementAccount(db, h.chargeTypeId, 0, h.chargeTypeId != 0 ? Money::whole(1) : Money());
    else
        books::settlementAccount(db, h.chargeTypeId, 0, h.payAmt);
}

// A saved bill whose 本次现结 its writer reads as null and which names a settlement method (so
// that it may pay now) keeps its lines and its method from him, whatever is paid now: the lines
// make the total 本次现结 may not exceed, and the method pays it. A bill of no method pays
// nothing now; what is no money (its remark, dates, partner) stays his to change.
void keepPaidNowFromWhomItIsHidden(BillContext &bc)
{
    requireUnaudited(bc, QStringLiteral("采购单已审核，不能修改！"));
    if (!paidNowHidden(bc.db) || purchaseBillHead(bc.db, bc.billId).chargeTypeId == 0)
        return;
    bool money = bc.lineChanges && !bc.lineChanges->empty();
    for (const QString &item : splitList(bc.setList))
        money = money || item.section(QLatin1Char('='), 0, 0).trimmed().compare(QLatin1String("chargetypeid"), Qt::CaseInsensitive) == 0;
    if (money)
        throw ruleRefusal(QStringLiteral("该采购单已选结算方式，本次现结对您隐藏，您不能修改它的明细和结算方式！"));
}

void afterPurchaseBillSave(BillContext &bc)
{
    // Kept by the server: what returns and stock took of the lines.
    bc.db.exec(QStringLiteral("update pp_purchasedetail set referqty=0, outinqty=0 where purchaseid=?1"), {bc.billId});
    checkPurchaseBill(bc.db, bc.billId);
}

int inoutReferType(int billType)
{
    return billType == 0 ? 1 : 21;
}

// The source lines' open quantities: sign 1 at audit, -1 at unaudit.
void movePurchaseBillSources(Database &db, qint64 id, int sign)
{
    // In units of the scale (books.cpp): the open quantities come back exactly at unaudit.
    db.exec(QStringLiteral("with t(line, qty) as (select referbillid, sum(cast(round(qty * 10000) as integer)) from pp_purchasedetail "
                           "where purchaseid=?1 and referbilltype=1 group by referbillid) "
                           "update pp_orderdetail set referqty = (cast(round(referqty * 10000) as integer) + ?2 * t.qty) / 10000.0, "
                           "notqty = (cast(round(notqty * 10000) as integer) - ?2 * t.qty) / 10000.0 from t where orderdetailid = t.line"),
            {id, sign});
    db.exec(QStringLiteral("with t(line, qty) as (select referbillid, sum(cast(round(qty * 10000) as integer)) from pp_purchasedetail "
                           "where purchaseid=?1 and referbilltype=2 group by referbillid) "
                           "update pp_purchasedetail set referqty = (cast(round(referqty * 10000) as integer) + ?2 * t.qty) / 10000.0 "
                           "from t where purchasedetailid = t.line"),
            {id, sign});
}

// The bill's open item of its total: a receipt's payable to the supplier (source 101), a
// return's receivable of what he owes back (source 1), of which 本次现结 is settled at once by
// the money paid from the settlement method's account (a return: paid back into it).
const books::PostingKind &purchasePosting()
{
    static const books::PostingKind kind{
        QStringLiteral("采购单"), QStringLiteral("pp_purchase"), QStringLiteral("purchaseid"),
        {QStringLiteral("billtype"), QStringLiteral("providerid"), QStringLiteral("totalamt"), QStringLiteral("payamt"), QStringLiteral("chargetypeid")},
        [](books::Posting &p, const books::PostedHeader &h) {
            const bool receipt = h.id("billtype") == 0;
            const books::Side side = receipt ? books::Side::Payable : books::Side::Receivable;
            const Money total = h.money("totalamt");
            qint64 item = 0;
            if (!total.isZero())
                item = p.openItem({h.id("providerid"), int(side), books::sourceOf(books::OpenItemSource::PurchaseBill, side), 0, total, QString()});
            books::changeHands(p, {h.id("providerid"), int(side), item, h.id("chargetypeid"), 0, h.money("payamt")});
        }};
    return kind;
}

// What an audit changes beside the books: the in/out bill of the lines and the open quantities.
void auditPurchaseBill(BillContext &bc)
{
    Database &db = bc.db;
    checkPurchaseBill(db, bc.billId);
    const PurchaseBillHead h = purchaseBillHead(db, bc.billId);
    const books::Poster by = books::posterOf(bc);
    QList<stockkinds::InoutLine> moves;
    const DataSet lines = db.query(QStringLiteral("select goodsid, storeid, qty, price, amt, remark from pp_purchasedetail where purchaseid=?1 "
                                                  "order by purchasedetailid"),
                                   {bc.billId});
    for (const QVariantList &l : lines.rows)
        moves << stockkinds::InoutLine{l.value(0).toLongLong(), l.value(1).toLongLong(), books::storedMoney(l.value(2), QStringLiteral("qty")),
                                       books::storedMoney(l.value(3), QStringLiteral("price")), books::storedMoney(l.value(4), QStringLiteral("amt")),
                                       l.value(5).toString()};
    stockkinds::makeServerInout(db, by, h.billType == 0 ? 0 : 1, inoutReferType(h.billType), bc.billId, moves, true, h.departmentId,
                                h.salesmanId);
    db.exec(QStringLiteral("update pp_purchasedetail set outinqty=qty where purchaseid=?1"), {bc.billId});
    movePurchaseBillSources(db, bc.billId, 1);
}

void requireNotReturned(BillContext &bc)
{
    if (!bc.db.scalar(QStringLiteral("select 1 from pp_purchasedetail where purchaseid=?1 and referqty<>0 limit 1"), {bc.billId}).isNull())
        throw ruleRefusal(QStringLiteral("采购入库单已被采购退货单引用，不能反审核！"));
}

// After the posting's reversal: the in/out bill and the open quantities as before the audit.
void unauditPurchaseBill(BillContext &bc)
{
    Database &db = bc.db;
    const PurchaseBillHead h = purchaseBillHead(db, bc.billId);
    stockkinds::dropServerInouts(db, inoutReferType(h.billType), bc.billId);
    db.exec(QStringLiteral("update pp_purchasedetail set outinqty=0 where purchaseid=?1"), {bc.billId});
    movePurchaseBillSources(db, bc.billId, -1);
}

BillKind purchaseBillKind()
{
    using K = ValueKind;
    BillKind b;
    b.name = QStringLiteral("采购单");
    b.headerTable = QStringLiteral("pp_purchase");
    b.headerKey = QStringLiteral("purchaseid");
    DetailSlot lines{QStringLiteral("pp_purchasedetail"), QStringLiteral("purchasedetailid"), QStringLiteral("purchaseid")};
    lines.columns = {purchaseBillColumn("storeid", K::Id),     purchaseBillColumn("goodsid", K::Id),
                     purchaseBillColumn("qty", K::Number),     purchaseBillColumn("price", K::Number),
                     purchaseBillColumn("amt", K::Number),     purchaseBillColumn("remark", K::Text),
                     purchaseBillColumn("referbillid", K::Id), purchaseBillColumn("referbilltype", K::Id)};
    lines.amounts = LineAmounts::QtyTimesPrice;
    lines.quantityBound = books::kStockBound;
    // Its lines together bring in (or send back) no more than a product's stock may hold, so that
    // its total, of prices a buyer may not see, stays far inside the bound of a stored value.
    lines.quantitySumBound = books::kStockBound;
    b.details = {lines};
    b.lineSums = {{QStringLiteral("totalqty"), QStringLiteral("qty"), QStringLiteral("总数量")},
                  {QStringLiteral("totalamt"), QStringLiteral("amt"), QStringLiteral("总金额")}};
    b.codeSeries = 5;
    b.logFlag = 2;
    b.tablesKeptBySaves = true;
    b.headerColumns = {purchaseBillColumn("billdate", K::Date),    purchaseBillColumn("opid", K::Id, true),
                       purchaseBillColumn("billtype", K::Flag),    purchaseBillColumn("providerid", K::Id),
                       purchaseBillColumn("departmentid", K::Id),  purchaseBillColumn("salesmanid", K::Id),
                       purchaseBillColumn("remark", K::Text),      purchaseBillColumn("totalqty", K::Number),
                       purchaseBillColumn("totalamt", K::Number),  purchaseBillColumn("payamt", K::Number),
                       purchaseBillColumn("chargetypeid", K::Id),  purchaseBillColumn("chargedate", K::Date),
                       purchaseBillColumn("invoiceid", K::Id),     purchaseBillColumn("invoiceno", K::Text)};
    b.afterSave = afterPurchaseBillSave;
    b.beforeChange = keepPaidNowFromWhomItIsHidden;
    b.afterAudit = auditPurchaseBill;
    b.posting = books::postingOf(purchasePosting());
    b.beforeUnaudit = requireNotReturned;
    b.afterUnaudit = unauditPurchaseBill;
    return b;
}

// 采购开单 sends the new bill and its 审核; its editor, opened by 采购查询,
// its changes and 审核; the query's list actions are its own.
void addPurchaseBillRights(RightsTable &rights)
{
    const QString edit = QStringLiteral("AA_EditBill");
    rights.add(edit, 0, 1, billaction::Add, menuRightRule("采购管理", {rights::right("采购开单", "新增")}, "采购开单", "新增"));
    // The editor's 保存 asks for 修改 of 采购开单 (the right its refusal names); 修改 of 采购查询
    // opens that editor.
    rights.add(edit, 0, 1, billaction::Modify, menuRightRule("采购管理", {rights::right("采购开单", "修改"), rights::right("采购查询", "修改")}, "采购开单", "修改"));
    rights.add(edit, 0, 1, billaction::Audit, menuRightRule("采购管理", {rights::right("采购开单", "审核"), rights::right("采购查询", "审核")}, "采购开单", "审核"));
    rights.add(edit, 0, 1, billaction::ListAudit, menuRightRule("采购管理", {rights::right("采购查询", "审核")}, "采购查询", "审核"));
    const QString noPass = QStringLiteral("AA_NoPassDelBill");
    rights.add(noPass, 0, 1, 0, menuRightRule("采购管理", {rights::right("采购查询", "反审核")}, "采购查询", "反审核"));
    rights.add(noPass, 0, 1, 1, menuRightRule("采购管理", {rights::right("采购查询", "删除")}, "采购查询", "删除"));
    // 打印 of 采购开单 (after a save) or of 采购查询, receipts and returns alike.
    for (const int kind : {1, 2})
        rights.addPrint(0, kind, menuRightRule("采购管理", {rights::right("采购开单", "打印"), rights::right("采购查询", "打印")}, "采购查询", "打印"));
}

// Print data sets of PR_Print 0/1 (采购入库单) and 0/2 (采购退货单): 0 the header (asked for first
// by a print job: it counts the print in printqty), 1 the lines. Either style prints a receipt or
// a return alike (采购查询 prints every ticked bill with the style chosen); the row names its own
// kind.
void addPurchaseBillPrints(DatasetRegistry &datasets)
{
    for (const int kind : {1, 2}) {
        datasets.addPrint(0, kind, 0, [](DatasetRequest &req) {
            const qint64 id = req.args.value(3).trimmed().toLongLong();
            req.db.exec(QStringLiteral("update pp_purchase set printqty = printqty + 1 where purchaseid=?1"), {id});
            return req.db.query(QStringLiteral("select * from v_pp_purchase where purchaseid=?1"), {id});
        });
        datasets.addPrint(0, kind, 1, [](DatasetRequest &req) {
            return req.db.query(QStringLiteral("select * from v_pp_purchasedetail where purchaseid=?1 order by purchasedetailid"),
                                {req.args.value(3).trimmed().toLongLong()});
        });
    }
}

} // namespace

void registerPurchaseBills(Registries &r)
{
    r.bills.addEditBill(0, 1, purchaseBillKind());
    addPurchaseBillRights(r.rights);
    addPurchaseBillPrints(r.datasets);
}

} // namespace xh::server
