// The four stock bills. What tells them apart is the table below; the generic bill save
// (bill_methods.cpp) writes their headers and lines under the typed columns given here (a
// warehouse column names a warehouse that is there, refused in the kind's words), and the
// hooks add what is theirs:
//
// - the line columns: each figure's sign as a line statement writes it, in the purchase bills'
//   words, the line named (columns::positive, columns::notNegative): an in/out line's and a
//   transfer's quantity above 0 and price not below 0; an adjustment's old and new cost price and
//   its ratio (the header's and each line's) not below 0, the range the ratio box allows.
// - afterSave: the save rules (a warehouse on every in/out line, the two different warehouses
//   of a transfer, the counted warehouse of a stocktaking, a count and a price not below 0, an
//   in/out type that exists and is of the bill's direction, products that exist, no project: it
//   holds no stock; a stock-in's price and a new cost price below books::kPriceBound, a cost
//   price a line carries at most that; every quantity of stock below books::kStockBound); the
//   stocktaking and adjustment amounts the server keeps (plqty, plamt),
//   worked out exactly. A bill the server made from another one (in/out referbilltype not 0) is
//   never changed.
// - the posting (docs/BOOKS.md; the kind's books::PostingKind, posted at audit and reversed
//   at unaudit by the machinery): no project again (the list's 审核 saves nothing), then
//   in/out stock enters or leaves each line's warehouse; a transfer moves each line from the
//   out to the in warehouse at the cost price; a stocktaking posts the difference (qty -
//   accqty) into or out of the counted warehouse at the cost price, so that the warehouse
//   ends at the count, and keeps the value it moved as the line's plamt; an adjustment sets
//   each product's cost price.
// - afterAudit (before the posting): a stocktaking takes each line's book quantity and cost
//   price at the audit, the figures its posting stands on; afterUnaudit (after the reversal)
//   puts its lines back to the figures of the count.
// - beforeDelete and beforeUnaudit refuse server-made in/out bills.
#include "stock_kinds.h"
#include "order_production.h"
#include "common/rightcodes.h"

#include "bills/billcode.h"
#include "bills/registries.h"
#include "books/postingkind.h"
#include "core/database.h"

#include <QDateTime>
#include <QHash>
#include <functional>
#include <map>

namespace xh::server::stockkinds {

namespace {

struct StockKind {
    int kind;
    QString name;        // "出入库单": the bill in messages
    QString header, key; // st_inout, inoutid
    QString lines, lineKey;
    int series;
    int logFlag;
    int reportKind;      // by_referbilltype of the movement reports
    rights::Function entry, list; // the windows whose rights it takes: 出入库开单, 出入库查询
    TypedColumns headerColumns;
    TypedColumns lineColumns;
};

using columns::col;
using columns::notNegative;
using columns::positive;
using columns::ref;

TypedColumn fixedOnceSaved(TypedColumn c)
{
    c.fixedOnceSaved = true;
    return c;
}

const QList<StockKind> &stockKinds()
{
    using K = ValueKind;
    static const QList<StockKind> kinds = {
        {0, QStringLiteral("出入库单"), QStringLiteral("st_inout"), QStringLiteral("inoutid"), QStringLiteral("st_inoutdetail"),
         QStringLiteral("inoutdetailid"), 19, 8, 3, rights::function("出入库开单"),
         rights::function("出入库查询"),
         {col("billdate", K::Date), col("opid", K::Id, true), col("billtype", K::Id, true), col("inouttypeid", K::Id),
          col("departmentid", K::Id), col("salesmanid", K::Id), col("remark", K::Text)},
         {ref("storeid", "aa_store", "storeid", "仓库", "明细中的仓库不存在或已被删除（仓库ID：%1）！"), col("goodsid", K::Id),
          positive("qty"), notNegative("price"), col("amt", K::Number), col("remark", K::Text)}},
        {1, QStringLiteral("调拨单"), QStringLiteral("st_allot"), QStringLiteral("allotid"), QStringLiteral("st_allotdetail"),
         QStringLiteral("allotdetailid"), 20, 9, 8, rights::function("调拨开单"),
         rights::function("调拨查询"),
         {col("billdate", K::Date), col("opid", K::Id, true), col("billtype", K::Id, true),
          ref("outstoreid", "aa_store", "storeid", "调出仓库", "调出仓库不存在或已被删除，请重新选择！"),
          ref("instoreid", "aa_store", "storeid", "调入仓库", "调入仓库不存在或已被删除，请重新选择！"), col("departmentid", K::Id),
          col("salesmanid", K::Id), col("remark", K::Text)},
         {col("goodsid", K::Id), positive("qty"), notNegative("price"), col("amt", K::Number), col("remark", K::Text)}},
        {2, QStringLiteral("盘点单"), QStringLiteral("st_bal"), QStringLiteral("balid"), QStringLiteral("st_baldetail"),
         QStringLiteral("baldetailid"), 23, 4, 9, rights::function("盘点开单"),
         rights::function("盘点查询"),
         {col("billdate", K::Date), col("opid", K::Id, true),
          fixedOnceSaved(ref("storeid", "aa_store", "storeid", "盘点仓库", "盘点仓库不存在或已被删除，请重新选择！")), col("departmentid", K::Id),
          col("salesmanid", K::Id), col("remark", K::Text)},
         {col("goodsid", K::Id), col("accqty", K::Number), col("qty", K::Number), col("plqty", K::Number), col("price", K::Number),
          col("plamt", K::Number), col("accamt", K::Number), col("amt", K::Number), col("remark", K::Text)}},
        {5, QStringLiteral("调价单"), QStringLiteral("st_adjust"), QStringLiteral("adjustid"), QStringLiteral("st_adjustdetail"),
         QStringLiteral("adjustdetailid"), 26, 16, 12, rights::function("调价开单"),
         rights::function("调价查询"),
         {col("billdate", K::Date), col("opid", K::Id, true), notNegative("disc"), col("departmentid", K::Id),
          col("salesmanid", K::Id), col("remark", K::Text)},
         {col("goodsid", K::Id), col("accqty", K::Number), notNegative("oldprice"), notNegative("disc"),
          notNegative("newprice"), col("plamt", K::Number), col("remark", K::Text)}},
    };
    return kinds;
}

const StockKind &stockKind(int kind)
{
    for (const StockKind &k : stockKinds())
        if (k.kind == kind)
            return k;
    throw MethodError(400, QStringLiteral("不支持的库存单据类型：%1").arg(kind));
}

qint64 stockHeaderId(Database &db, const StockKind &k, qint64 billId, const char *column)
{
    return db.scalar(QStringLiteral("select coalesce(%1, 0) from %2 where %3=?1").arg(QLatin1String(column), k.header, k.key), {billId})
        .toLongLong();
}

// Server-made in/out bills (referbilltype not 0) stay as the server made them.
void requireEnteredBill(Database &db, const StockKind &k, qint64 billId, const QString &what)
{
    if (k.kind == 0 && stockHeaderId(db, k, billId, "referbilltype") != 0)
        throw ruleRefusal(QStringLiteral("该出入库单由其它单据生成，不能%1！").arg(what));
}

// Every line holds a product that is there (and, on an in/out bill, a warehouse: its column
// names one that is there).
void checkStockLines(Database &db, const StockKind &k, qint64 billId)
{
    requireLinesWithProducts(db, k.lines, k.key, k.lineKey, billId);
    requireStockedProducts(db, k.lines, k.key, k.lineKey, billId);
    if (k.kind == 0
        && !db.scalar(QStringLiteral("select 1 from st_inoutdetail where inoutid=?1 and coalesce(storeid, 0) = 0 limit 1"), {billId}).isNull())
        throw ruleRefusal(QStringLiteral("明细中仓库不能为空，请添加！"));
}

// The amounts the server keeps on the lines of a stocktaking (plqty and plamt) or an
// adjustment (plamt), worked out exactly from the three columns read (null reads as 0). Every
// line is held first to seen, the rules of the figures every writer sees (its quantities), then
// to rule, which may read the prices (cost prices, hidden from whom 查看库存总价值 or 查看入库价
// holds) and gives its plqty and plamt: no price decides a refusal while a quantity of any line
// would refuse it (lines are counted from 1).
using KeptLineFigures = std::function<void(int, Money, Money, Money)>;
void keepLineAmounts(Database &db, const StockKind &k, qint64 billId, const QString &read, const KeptLineFigures &seen,
                     const std::function<std::pair<Money, Money>(int, Money, Money, Money)> &rule)
{
    const DataSet lines = db.query(QStringLiteral("select %1, %2 from %3 where %4=?1 order by %1").arg(k.lineKey, read, k.lines, k.key), {billId});
    const QStringList columns = read.split(QStringLiteral(", "));
    struct Figures {
        QVariant id;
        Money a, b, c;
    };
    QList<Figures> figures;
    for (const QVariantList &l : lines.rows)
        figures.append({l.value(0), books::storedMoney(l.value(1), columns.value(0)), books::storedMoney(l.value(2), columns.value(1)),
                        books::storedMoney(l.value(3), columns.value(2))});
    for (qsizetype i = 0; i < figures.size(); ++i)
        seen(int(i + 1), figures[i].a, figures[i].b, figures[i].c);
    // A stocktaking's count keeps its book quantity and price beside them (countaccqty, countprice).
    const KeptStatement st = db.kept(k.kind == 2 ? QStringLiteral("update st_baldetail set plqty = ?2, plamt = ?3, countaccqty = accqty, "
                                                                  "countprice = price where baldetailid = ?1")
                                                 : QStringLiteral("update st_adjustdetail set plamt = ?3 where adjustdetailid = ?1"));
    int n = 0;
    for (const Figures &l : figures) {
        ++n;
        const auto [plqty, plamt] = rule(n, l.a, l.b, l.c);
        if (!plqty.inRange() || !plamt.inRange())
            throw ruleRefusal(QStringLiteral("明细第%1行的盈亏金额超出范围（绝对值须小于%2）！").arg(n).arg(Money::kBound));
        st->bind(1, l.id);
        st->bind(2, plqty.stored());
        st->bind(3, plamt.stored());
        while (st->step()) {
        }
        st->reset();
    }
}

// A quantity of stock a line carries (a count, its book quantity, its difference; an
// adjustment's book quantity) stays within what a product's stock may hold (books::kStockBound): a
// figure its writer sees, whatever the stock is worth.
void requireStockQuantityInBound(int n, const QString &what, Money qty)
{
    if (!((qty < Money() ? -qty : qty) < books::kStockBound))
        throw ruleRefusal(QStringLiteral("明细第%1行的%2超出范围（绝对值须小于%3）！").arg(n).arg(what, books::kStockBound.toString()));
}

// A cost price a line carries (a stock-out's, a transfer's and a stocktaking's price, an
// adjustment's old cost price), copied from the product, is at most the bound of prices: every cost
// price the books make is (docs/BOOKS.md, the cost price), and one may be the bound itself (0.0232
// at 49,999.9999 into no stock is worth 1,160.00), so no line is refused on the price the books
// made. At most kStockBound × kPriceBound, its line's amount never meets the bound of a stored
// value, so that no change of a quantity by whom the price is hidden is refused on it.
void requireCostPriceInBound(int n, const QString &what, Money price)
{
    if (!((price < Money() ? -price : price) <= books::kPriceBound))
        throw ruleRefusal(QStringLiteral("明细第%1行的%2超出范围（绝对值不能大于%3）！").arg(n).arg(what, books::kPriceBound.toString()));
}

// The prices of the lines that leave at the cost price (a stock-out's, a transfer's), each a cost
// price within the bound of prices.
void requireLineCostPricesInBound(Database &db, const StockKind &k, qint64 billId)
{
    int n = 0;
    for (const QVariantList &l : db.query(QStringLiteral("select price from %1 where %2=?1 order by %3").arg(k.lines, k.key, k.lineKey), {billId}).rows)
        requireCostPriceInBound(++n, QStringLiteral("单价"), books::storedMoney(l.value(0), QStringLiteral("单价")));
}

// 盈亏 of a stocktaking as counted: the count against the book quantity of the count, whatever
// the client computed. A save holds the difference, then the count and the book quantity, to the
// bound of stock and the price to the bound of prices; the unaudit, which puts back what a save
// took, does not refuse on them.
void keepCountedAmounts(Database &db, const StockKind &k, qint64 billId, bool saving = true)
{
    keepLineAmounts(
        db, k, billId, QStringLiteral("qty, accqty, price"),
        [saving](int n, Money qty, Money accqty, Money) {
            if (qty < Money())
                throw ruleRefusal(QStringLiteral("明细第%1行的盘点数量不能小于0！").arg(n));
            if (saving) {
                requireStockQuantityInBound(n, QStringLiteral("盈亏数量"), qty - accqty);
                requireStockQuantityInBound(n, QStringLiteral("盘点数量"), qty);
                requireStockQuantityInBound(n, QStringLiteral("帐面数量"), accqty);
            }
        },
        [saving](int n, Money qty, Money accqty, Money price) {
            if (price < Money())
                throw ruleRefusal(QStringLiteral("明细第%1行的单价不能小于0！").arg(n));
            if (saving)
                requireCostPriceInBound(n, QStringLiteral("单价"), price);
            const Money difference = qty - accqty;
            return std::pair{difference, difference.times(price)};
        });
}

// A stocktaking is posted against the stock of its audit, so that the counted warehouse ends at
// the count whatever moved since the count was taken: each line's book quantity becomes the
// product's stock in that warehouse now (after the lines before it, should the bill count a
// product twice) and its price the product's cost price now, the price its difference is
// posted at; plqty and plamt follow. The count's own figures stay in countaccqty and countprice
// (bills saved before they were kept take theirs from accqty and price).
void takeStockAtAudit(Database &db, const StockKind &k, qint64 billId)
{
    db.exec(QStringLiteral("update st_baldetail set countaccqty = coalesce(countaccqty, accqty), countprice = coalesce(countprice, price) "
                           "where balid=?1"),
            {billId});
    const DataSet lines = db.query(QStringLiteral("select d.baldetailid, d.goodsid, d.qty, coalesce(s.stock, 0), coalesce(g.costprice, 0) "
                                                  "from st_baldetail d left join aa_partstore s on s.goodsid = d.goodsid and s.storeid = ?2 "
                                                  "left join aa_goods g on g.goodsid = d.goodsid where d.balid=?1 order by d.baldetailid"),
                                   {billId, stockHeaderId(db, k, billId, "storeid")});
    QHash<qint64, Money> counted; // the stock an earlier line of the bill leaves its product at
    const KeptStatement st =
        db.kept(QStringLiteral("update st_baldetail set accqty = ?2, price = ?3, plqty = ?4, plamt = ?5 where baldetailid = ?1"));
    int n = 0;
    for (const QVariantList &l : lines.rows) {
        ++n;
        const qint64 goods = l.value(1).toLongLong();
        const Money qty = books::storedMoney(l.value(2), QStringLiteral("盘点数量"));
        const Money book = counted.contains(goods) ? counted.value(goods) : books::storedMoney(l.value(3), QStringLiteral("库存数量"));
        const Money cost = books::storedMoney(l.value(4), QStringLiteral("成本价"));
        const Money difference = qty - book;
        requireStockQuantityInBound(n, QStringLiteral("盈亏数量"), difference);
        // Within the bounds of stock and prices the difference's value stays far inside the bound
        // of a stored value; checked all the same, as no stored value may leave it.
        const Money value = difference.times(cost);
        if (!difference.inRange() || !value.inRange())
            throw ruleRefusal(QStringLiteral("明细第%1行的盈亏金额超出范围（绝对值须小于%2）！").arg(n).arg(Money::kBound));
        counted.insert(goods, qty);
        st->bind(1, l.value(0));
        st->bind(2, book.stored());
        st->bind(3, cost.stored());
        st->bind(4, difference.stored());
        st->bind(5, value.stored());
        while (st->step()) {
        }
        st->reset();
    }
}

// The unaudit of a stocktaking: the line as counted again.
void restoreCount(Database &db, const StockKind &k, qint64 billId)
{
    db.exec(QStringLiteral("update st_baldetail set accqty = coalesce(countaccqty, accqty), price = coalesce(countprice, price) where balid=?1"),
            {billId});
    keepCountedAmounts(db, k, billId, false);
}

// Stock enters at a stock-in's prices: each below books::kPriceBound, a figure its writer types,
// at every save (the audit holds the price to it again), naming the first line beyond it.
void requireEnteringPrices(Database &db, const StockKind &k, qint64 billId, const QString &column)
{
    const QVariant line = db.scalar(QStringLiteral("select n from (select row_number() over (order by %1) as n, %2 as price from %3 where %4=?1) "
                                                   "where cast(round(price * 10000) as integer) >= ?2 order by n limit 1")
                                        .arg(k.lineKey, column, k.lines, k.key),
                                    {billId, books::kPriceBound.units()});
    if (!line.isNull())
        throw ruleRefusal(enteringPriceRefusal(line.toInt()));
}

// The save rules of each kind, on the bill as the save left it.
void checkStockBill(BillContext &bc, const StockKind &k)
{
    Database &db = bc.db;
    const qint64 id = bc.billId;
    requireEnteredBill(db, k, id, QStringLiteral("修改"));
    switch (k.kind) {
    case 0: {
        const DataSet h = db.query(QStringLiteral("select a.billtype, a.inouttypeid, t.typeflag, t.inouttypeid from st_inout a "
                                                  "left join aa_inouttype t on t.inouttypeid = a.inouttypeid where a.inoutid=?1"),
                                   {id});
        const qint64 billType = h.rows[0].value(0).toLongLong();
        if (billType != 0 && billType != 1)
            throw ruleRefusal(QStringLiteral("单据类型不正确：%1").arg(billType));
        if (h.rows[0].value(1).toLongLong() != 0) {
            if (h.rows[0].value(3).isNull())
                throw ruleRefusal(QStringLiteral("该出入库类型不存在，请重新选择！"));
            if (h.rows[0].value(2).toLongLong() != billType)
                throw ruleRefusal(billType == 0 ? QStringLiteral("入库单不能使用出库类型，请重新选择出入库类型！")
                                                 : QStringLiteral("出库单不能使用入库类型，请重新选择出入库类型！"));
        }
        // A price below 0 is refused by the line's columns (notNegative), as the line is written.
        if (billType == 1)
            requireLineCostPricesInBound(db, k, id);
        else
            requireEnteringPrices(db, k, id, QStringLiteral("price"));
        break;
    }
    case 1: {
        const qint64 out = stockHeaderId(db, k, id, "outstoreid");
        const qint64 in = stockHeaderId(db, k, id, "instoreid");
        if (out == 0)
            throw ruleRefusal(QStringLiteral("调出仓库不能为空，请重新选择！"));
        if (in == 0)
            throw ruleRefusal(QStringLiteral("调入仓库不能为空，请重新选择！"));
        if (out == in)
            throw ruleRefusal(QStringLiteral("调出仓库与调入仓库不能相同，请重新选择！"));
        requireLineCostPricesInBound(db, k, id);
        break;
    }
    case 2: {
        const qint64 store = stockHeaderId(db, k, id, "storeid");
        if (store == 0)
            throw ruleRefusal(QStringLiteral("盘点仓库不能为空，请重新选择！"));
        keepCountedAmounts(db, k, id);
        break;
    }
    case 5:
        // The book quantity is a quantity of stock, held to its bound before any price is read.
        keepLineAmounts(
            db, k, id, QStringLiteral("newprice, oldprice, accqty"),
            [](int n, Money, Money, Money accqty) { requireStockQuantityInBound(n, QStringLiteral("库存数量"), accqty); },
            [](int n, Money newPrice, Money oldPrice, Money accqty) {
                if (!(newPrice < books::kPriceBound))
                    throw ruleRefusal(QStringLiteral("明细第%1行的新成本价超出范围（须小于%2）！").arg(n).arg(books::kPriceBound.toString()));
                requireCostPriceInBound(n, QStringLiteral("原成本价"), oldPrice);
                return std::pair{Money(), (newPrice - oldPrice).times(accqty)};
            });
        break;
    }
    checkStockLines(db, k, id);
}

QString inoutMoveType(qint64 billType, qint64 referBillType)
{
    if (referBillType == 1)
        return QStringLiteral("采购入库");
    if (referBillType == 21)
        return QStringLiteral("采购退货");
    if (referBillType == 22)
        return QStringLiteral("业务领料");
    return billType == 0 ? QStringLiteral("其它入库") : QStringLiteral("其它出库");
}

books::StockMove stockMove(qint64 lineId, qint64 goodsId, qint64 storeId, Money qty, Money price, const QString &type)
{
    books::StockMove m;
    m.lineId = lineId;
    m.goodsId = goodsId;
    m.storeId = storeId;
    m.qty = qty;
    m.price = price;
    m.moveType = type;
    return m;
}

// Each line as the posting reads it: its id, its product, then per kind the warehouse, the
// quantity and the price (in/out), the quantity (transfer), the difference plqty (stocktaking)
// or the new price (adjustment).
QString postedLineFields(const StockKind &k)
{
    switch (k.kind) {
    case 0: return QStringLiteral("storeid, qty, price");
    case 1: return QStringLiteral("0, qty, 0");
    case 2: return QStringLiteral("0, plqty, 0");
    default: return QStringLiteral("0, newprice, 0");
    }
}

// A posted line as postedLineFields gives it.
struct PostedLine {
    qint64 line = 0;
    qint64 goods = 0;
    qint64 store = 0;
    Money number;
    Money price;
};

void postLines(books::Posting &p, const StockKind &k, const books::PostedHeader &head)
{
    Database &db = p.database();
    // Read straight from the kept statement: a long bill's lines are read by every audit.
    QList<PostedLine> lines;
    QList<qint64> products;
    {
        const KeptStatement st = db.kept(QStringLiteral("select %1, goodsid, %2 from %3 where %4=?1 order by %1")
                                             .arg(k.lineKey, postedLineFields(k), k.lines, k.key));
        st->bind(1, p.bill().id);
        while (st->step()) {
            const PostedLine l{st->value(0).toLongLong(), st->value(1).toLongLong(), st->value(2).toLongLong(),
                               books::storedMoney(st->value(3), QStringLiteral("数量")), books::storedMoney(st->value(4), QStringLiteral("单价"))};
            lines.append(l);
            products.append(l.goods);
        }
    }
    p.prepareProducts(products);
    // No line may be a project (checked at every save, and here again with the products read).
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!p.holdsStock(lines[i].goods)) {
            const DataSet g = db.query(QStringLiteral("select tablecode, name from aa_goods where goodsid=?1"), {lines[i].goods});
            throw ruleRefusal(projectLineRefusal(int(i + 1), g.rows.value(0).value(0).toString(), g.rows.value(0).value(1).toString()));
        }
    const qint64 billType = k.kind == 0 ? head.id("billtype") : 0;
    const QString inoutType = k.kind == 0 ? inoutMoveType(billType, head.id("referbilltype")) : QString();
    for (const PostedLine &r : lines) {
        const qint64 line = r.line;
        const qint64 goods = r.goods;
        const Money number = r.number;
        switch (k.kind) {
        case 0: {
            books::StockMove m = stockMove(line, goods, r.store, number, r.price, inoutType);
            m.billPrice = true;
            if (billType == 0)
                p.stockIn(m);
            else
                p.stockOut(m);
            break;
        }
        case 1:
            p.transfer(stockMove(line, goods, head.id("outstoreid"), number, Money(), QStringLiteral("调拨出库")), head.id("instoreid"),
                       QStringLiteral("调拨入库"));
            break;
        case 2: {
            // The line's 盈亏金额 is the value its difference moved.
            Money moved;
            if (number > Money())
                moved = p.stockIn(stockMove(line, goods, head.id("storeid"), number, p.costPrice(goods), QStringLiteral("盘点入库")));
            else if (number < Money())
                moved = p.stockOut(stockMove(line, goods, head.id("storeid"), -number, Money(), QStringLiteral("盘点出库")));
            db.execKept(QStringLiteral("update st_baldetail set plamt = ?2 where baldetailid = ?1"), {line, moved.stored()});
            break;
        }
        default:
            p.setCostPrice(line, goods, number, QStringLiteral("调价入库"));
        }
    }
}

// The kind's posting: its header table, the further header fields its lines' rule reads
// (billtype and referbilltype of an in/out bill, the out and in warehouse of a transfer, the
// counted warehouse of a stocktaking) and the rule.
const books::PostingKind &stockPosting(const StockKind &k)
{
    static const std::map<int, books::PostingKind> kinds = [] {
        std::map<int, books::PostingKind> out;
        for (const StockKind &sk : stockKinds()) {
            QStringList columns;
            switch (sk.kind) {
            case 0: columns = {QStringLiteral("billtype"), QStringLiteral("referbilltype")}; break;
            case 1: columns = {QStringLiteral("outstoreid"), QStringLiteral("instoreid")}; break;
            case 2: columns = {QStringLiteral("storeid")}; break;
            default: break;
            }
            const int kind = sk.kind;
            books::PostingKind p{sk.name, sk.header, sk.key, columns,
                                 [kind](books::Posting &posting, const books::PostedHeader &h) { postLines(posting, stockKind(kind), h); }};
            p.reportKind = sk.reportKind;
            out.emplace(sk.kind, p);
        }
        return out;
    }();
    return kinds.at(k.kind);
}

BillKind billKindOf(const StockKind &k)
{
    BillKind b;
    b.name = k.name;
    b.headerTable = k.header;
    b.headerKey = k.key;
    DetailSlot lines{k.lines, k.lineKey, k.key};
    lines.columns = k.lineColumns;
    // An in/out or transfer line's amount is its quantity at its price; a stocktaking's and an
    // adjustment's amounts are kept by the server (keepLineAmounts below).
    if (k.kind == 0 || k.kind == 1) {
        lines.amounts = LineAmounts::QtyTimesPrice;
        lines.quantityBound = books::kStockBound;
    }
    b.details = {lines};
    b.codeSeries = k.series;
    b.logFlag = k.logFlag;
    b.tablesKeptBySaves = true;
    b.headerColumns = k.headerColumns;
    const int kind = k.kind;
    b.afterSave = [kind](BillContext &bc) { checkStockBill(bc, stockKind(kind)); };
    b.posting = books::postingOf(stockPosting(k));
    // The stock-out of an order's materials is audited in the stock list, and taken back there:
    // an unaudit waits for the later bills of its products, so a bill no list could take back
    // would hold the bills before it for good.
    b.beforeUnaudit = [kind](BillContext &bc) {
        const StockKind &k = stockKind(kind);
        if (k.kind != 0 || stockHeaderId(bc.db, k, bc.billId, "referbilltype") != orderproduction::OrderMaterialsReferType)
            requireEnteredBill(bc.db, k, bc.billId, QStringLiteral("反审核"));
    };
    if (k.kind == 2) {
        // The count is posted against the stock of its audit, and is a count again once unaudited.
        b.afterAudit = [kind](BillContext &bc) { takeStockAtAudit(bc.db, stockKind(kind), bc.billId); };
        b.afterUnaudit = [kind](BillContext &bc) { restoreCount(bc.db, stockKind(kind), bc.billId); };
    }
    b.beforeDelete = [kind](BillContext &bc) { requireEnteredBill(bc.db, stockKind(kind), bc.billId, QStringLiteral("删除")); };
    return b;
}

// The rights of the windows that send each call: the editor tests the entry form's rights, the
// list its own.
void addStockRights(RightsTable &table, const StockKind &k)
{
    const QString edit = QStringLiteral("AA_EditBill");
    table.add(edit, 2, k.kind, billaction::Add, rightRule({k.entry}, "新增"));
    table.add(edit, 2, k.kind, billaction::Modify, rightRule({k.entry}, "修改"));
    table.add(edit, 2, k.kind, billaction::Audit, rightRule({k.entry}, "审核"));
    table.add(edit, 2, k.kind, billaction::ListAudit, rightRule({k.list}, "审核"));
    const QString noPass = QStringLiteral("AA_NoPassDelBill");
    table.add(noPass, 2, k.kind, 0, rightRule({k.list}, "反审核"));
    table.add(noPass, 2, k.kind, 1, rightRule({k.list}, "删除"));
}

// Print data sets: 0 the header (a print job asks for it first: it counts the print in
// printqty), 1 the lines, from the kind's views.
void addStockPrints(DatasetRegistry &datasets, const StockKind &k, int flag2)
{
    const QString view = QStringLiteral("v_") + k.header;
    const QString lineView = QStringLiteral("v_") + k.lines;
    const QString header = k.header, key = k.key, lineKey = k.lineKey;
    datasets.addPrint(2, flag2, 0, [header, key, view](DatasetRequest &req) {
        const qint64 id = req.args.value(3).trimmed().toLongLong();
        req.db.exec(QStringLiteral("update %1 set printqty = printqty + 1 where %2=?1").arg(header, key), {id});
        return req.db.query(QStringLiteral("select * from %1 where %2=?1").arg(view, key), {id});
    });
    datasets.addPrint(2, flag2, 1, [key, lineView, lineKey](DatasetRequest &req) {
        return req.db.query(QStringLiteral("select * from %1 where %2=?1 order by %3").arg(lineView, key, lineKey),
                            {req.args.value(3).trimmed().toLongLong()});
    });
}

void writeServerLog(Database &db, const StockKind &k, const books::Poster &by, qint64 billId, const QString &what)
{
    const QString code = db.scalar(QStringLiteral("select billcode from %1 where %2=?1").arg(k.header, k.key), {billId}).toString();
    writeOpLog(db, k.logFlag, billId, by.operatorId, by.at, QStringLiteral("%1：%2").arg(what, code));
}

} // namespace

QString enteringPriceRefusal(int line)
{
    return QStringLiteral("明细第%1行的入库单价超出范围（须小于%2）！").arg(line).arg(books::kPriceBound.toString());
}

QString projectLineRefusal(int line, const QString &code, const QString &name)
{
    return QStringLiteral("明细第%1行的产品【%2 %3】是项目，不计库存，请重新选择！").arg(line).arg(code, name);
}

void requireStockedProducts(Database &db, const QString &lines, const QString &billKey, const QString &lineKey, qint64 billId)
{
    const DataSet project = db.query(QStringLiteral("select n, code, name from (select row_number() over (order by d.%3) as n, g.goodsflag as flag, "
                                                    "g.tablecode as code, g.name as name from %1 d left join aa_goods g on g.goodsid = d.goodsid "
                                                    "where d.%2=?1) where flag = 1 order by n limit 1")
                                         .arg(lines, billKey, lineKey),
                                     {billId});
    if (!project.rows.isEmpty())
        throw ruleRefusal(projectLineRefusal(project.rows[0].value(0).toInt(), project.rows[0].value(1).toString(),
                                             project.rows[0].value(2).toString()));
}

qint64 makeServerInout(Database &db, const books::Poster &by, int billType, int referBillType, qint64 referBillId,
                       const QList<InoutLine> &lines, bool audit, qint64 departmentId, qint64 salesmanId)
{
    const StockKind &k = stockKind(0);
    const QString code = takeBillCode(db, k.series, by.at.date(), departmentId);
    db.exec(QStringLiteral("insert into st_inout (billcode, billtype, billstate, billdate, opid, departmentid, salesmanid, "
                           "referbilltype, referbillid) values (?1, ?2, 0, ?3, ?4, ?5, ?6, ?7, ?8)"),
            {code, billType, by.at.date().toString(QStringLiteral("yyyy-MM-dd")), by.operatorId,
             departmentId == 0 ? QVariant() : QVariant(departmentId), salesmanId == 0 ? QVariant() : QVariant(salesmanId), referBillType,
             referBillId});
    const qint64 id = db.lastInsertId();
    for (const InoutLine &l : lines)
        db.exec(QStringLiteral("insert into st_inoutdetail (inoutid, storeid, goodsid, qty, price, amt, remark) values (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
                {id, l.storeId, l.goodsId, l.qty.stored(), l.price.stored(), l.amt.stored(),
                 l.remark.isEmpty() ? QVariant() : QVariant(l.remark)});
    writeServerLog(db, k, by, id, QStringLiteral("新增单据"));
    if (audit) {
        db.exec(QStringLiteral("update st_inout set billstate=1, empid=?2, empdate=?3 where inoutid=?1"),
                {id, by.operatorId, by.at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
        books::post(db, stockPosting(k), id, by);
        writeServerLog(db, k, by, id, QStringLiteral("审核单据"));
    }
    return id;
}

bool serverInoutAudited(Database &db, int referBillType, qint64 referBillId)
{
    return !db.scalar(QStringLiteral("select 1 from st_inout where referbilltype=?1 and referbillid=?2 and billstate=1 limit 1"),
                      {referBillType, referBillId})
                .isNull();
}

void dropServerInouts(Database &db, int referBillType, qint64 referBillId)
{
    const DataSet made = db.query(QStringLiteral("select inoutid from st_inout where referbilltype=?1 and referbillid=?2"),
                                  {referBillType, referBillId});
    for (const QVariantList &r : made.rows) {
        const qint64 id = r.value(0).toLongLong();
        books::reverse(db, stockPosting(stockKind(0)), id);
        db.exec(QStringLiteral("delete from st_inoutdetail where inoutid=?1"), {id});
        db.exec(QStringLiteral("delete from st_inout where inoutid=?1"), {id});
    }
}

} // namespace xh::server::stockkinds

namespace xh::server {

void registerStockKinds(Registries &r)
{
    using namespace stockkinds;
    for (const StockKind &k : stockKinds()) {
        r.bills.addEditBill(2, k.kind, billKindOf(k));
        addStockRights(r.rights, k);
    }
    // Each print kind with the 打印 of its entry form (after a save) or of its list.
    const auto prints = [&r](const StockKind &k, int flag2) {
        addStockPrints(r.datasets, k, flag2);
        r.rights.addPrint(2, flag2, rightRule({k.list, k.entry}, "打印"));
    };
    prints(stockKind(0), 0);
    prints(stockKind(0), 1);
    prints(stockKind(1), 2);
    prints(stockKind(2), 3);
    prints(stockKind(5), 4);
}

} // namespace xh::server
