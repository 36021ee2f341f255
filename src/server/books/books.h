// The books: the one place where stock, stock value and cost prices, open items
// (receivables and payables, ac_counteract), the trading partners' ar/ap and the settlement
// accounts' balances change. docs/BOOKS.md says what each bill kind posts.
//
// A bill kind posts when it is audited (or at the stage that stands for it), inside the call's
// transaction, through post(): its rule calls the Posting below once per effect, and every
// effect is written as a row that names the posting bill (billtable, billid). reverse() undoes
// exactly those rows, whatever the bill looks like by then, and refuses while something
// depends on them. Nothing here opens a transaction: the caller's call holds one, so a refusal
// anywhere leaves everything as it was.
//
// Quantities, prices and amounts are exact (common/money.h): every sum, settlement and
// reversal comes out to the last decimal and is compared exactly; a result beyond the bound
// of the rule is refused.
#pragma once

#include "common/money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace xh::server {
class BillRegistry;
class Database;
}

namespace xh::server::books {

// The bill a posting belongs to. table and id are the posting's key (reverse() finds it by
// them; one posting per key: a bill that posts at two moments uses a second key such as
// "ss_service.settle"); the rest is what the movement and open-item lists show of it.
struct PostedBill {
    QString table;
    qint64 id = 0;
    QString code;
    QString date;           // the bill date, "yyyy-mm-dd"
    int reportKind = 0;     // by_referbilltype of the movement reports: 3 in/out, 8 transfer, 9 stocktaking, 12 adjustment
    qint64 departmentId = 0;
    qint64 salesmanId = 0;
    qint64 opId = 0;        // who wrote the bill
};

// Who posts, and when (the audit).
struct Poster {
    qint64 operatorId = 0;
    QDateTime at;
};

// One line's stock entering or leaving one warehouse.
struct StockMove {
    qint64 lineId = 0;      // the bill line (billdetailid of the movement)
    qint64 goodsId = 0;
    qint64 storeId = 0;
    Money qty;              // more than 0
    Money price;            // stockIn: the unit cost the stock enters at; stockOut, transfer: not read
    QString moveType;       // the movement's name in the reports: "其它入库", "调拨出库", ...
    // stockIn: the price is the bill's own (what its line says), not a cost price the books
    // hold: held below kPriceBound.
    bool billPrice = false;
};

// The bounds of what a bill brings into the books, every one of them a figure its writer sees:
// a product's stock (over all warehouses, after every move of a posting and at its end; and in
// each warehouse) stays below kStockBound in size, and every price stock enters at by a bill's
// own figures (a stock-in's price, a new cost price) below kPriceBound. A cost price is a
// weighted average of such prices, rounded: at most kPriceBound (a value rounded up may reach it,
// never pass it), so a product's stock value, and any one move of it, stays at most
// kStockBound × kPriceBound, half of what a stored value may hold (Money::kBound): the bound
// of the stored values is never what decides a bill, and no refusal tells what a product is
// worth, or what it costs, to whom that is hidden (docs/BOOKS.md). Both lie far beyond what a
// shop holds: a million pieces, metres or square metres of one product, fifty thousand a unit.
using xh::kStockBound;
using xh::kPriceBound;
static_assert((kStockBound.units() / Money::kUnit) * (kPriceBound.units() / Money::kUnit) * 2 <= Money::kBound,
              "a stock at the bound, valued at a price at the bound, leaves room for what rounding adds");

// The side of a partner's account an open item stands on (billtype of ac_counteract).
enum class Side { Receivable = 0, Payable = 1 };

// The kind of document that made an open item (chargetype of ac_counteract): a receivable's
// source is the kind's number, a payable's the kind's number + 100 (sourceOf). The views and
// reports that name an item's document read the same numbers (schema/ac.sql).
enum class OpenItemSource {
    Advance = 0,      // what a receipt (100) or payment (0) took beyond the items it settled
    PurchaseBill = 1, // a purchase receipt's payable (101), a purchase return's receivable (1)
    Order = 2,        // a business order's receivable at 结算收款 (2)
    Outsourcing = 3,  // an outsourcing bill's payable (103)
    Opening = 19,     // 期初应收 / 期初应付 of a supplementary bill (19, 119)
    Other = 20,       // 其它应收 / 其它应付 of a supplementary bill (20, 120)
};
constexpr int sourceOf(OpenItemSource kind, Side side)
{
    return int(kind) + (side == Side::Payable ? 100 : 0);
}

// A receivable (side 0) or payable (side 1) of a trading partner.
struct OpenItem {
    qint64 companyId = 0;
    int side = 0;           // billtype of ac_counteract (Side)
    int source = 0;         // chargetype: the kind of document (sourceOf)
    qint64 sourceId = 0;    // referbillid; 0: the posting bill's id
    Money amount;           // totalamt; may be negative (a return)
    QString remark;
};

// Part of an open item settled by a line of the posting bill.
struct Settlement {
    qint64 counteractId = 0;
    Money amount;
    qint64 lineId = 0;
};

// One posting, handed to the rule by post(). Stock, movements, the products' stock values and
// cost prices are written when the rule is done (a few statements for a bill of any size):
// within the rule, costPrice() reads a product's cost price as it stands.
class Posting {
public:
    ~Posting();
    Posting(const Posting &) = delete;
    Posting &operator=(const Posting &) = delete;

    const PostedBill &bill() const;

    // Stock enters a warehouse. The product's cost price becomes the weighted average of the
    // stock it had and the stock that enters (the entering price when it had none). Gives the
    // change of the product's stock value (docs/BOOKS.md, "The cost price").
    Money stockIn(const StockMove &move);
    // Stock leaves a warehouse: stock above zero with its share of the value (value × quantity
    // ÷ stock), never more than the stock holds; what goes below zero at the cost price. Gives
    // the change of the product's stock value.
    Money stockOut(const StockMove &move);
    // Stock moves from move.storeId into toStoreId at the cost price; the product's stock and
    // value stay. move.moveType names the way out, inType the way in.
    void transfer(const StockMove &move, qint64 toStoreId, const QString &inType);
    // The product's cost price set to a new price (a cost adjustment); the value of its stock,
    // above or below zero, becomes the stock at the new price, its quantities stay. One movement
    // of value alone, moveType, carries the change of value, whatever its sign: whether the value
    // rose or fell turns on the old cost price and the stock's value, which the new price's writer
    // may not read, so the movement's kind and direction never do.
    void setCostPrice(qint64 lineId, qint64 goodsId, Money newPrice, const QString &moveType);
    // The product's cost price as it stands now (as the rule's earlier moves left it).
    Money costPrice(qint64 goodsId);
    // False for a project (aa_goods.goodsflag 1: a service, which holds no stock); true for
    // any other product, and for one that is none (moving it is refused).
    bool holdsStock(qint64 goodsId);
    // Reads the products a rule is about to move in one go (a bill of many lines); optional.
    void prepareProducts(const QList<qint64> &goodsIds);

    // A new open item of the posting bill; gives its counteractid. ar/ap of the partner follow.
    // It falls due (warndate) on the bill's date plus the partner's credit days (信用天数,
    // aa_company.creditdays), on the bill's date when he has none.
    qint64 openItem(const OpenItem &item);
    // Part of an open item settled by the posting bill (a receipt, a payment, an offset): its
    // referamt grows by amount, which must lie between 0 and what is still open (for an item of
    // a negative amount, between what is open and 0).
    void settle(qint64 counteractId, Money amount, qint64 lineId = 0);
    // Many items settled at once (the lines of a receipt or payment): read in one query and
    // written in a few statements whatever their number, each checked as above (an item named
    // twice with its amounts together). With a partner (companyId not 0) every item must be
    // his, on the side given.
    void settle(const QList<Settlement> &items, qint64 companyId = 0, int side = 0);
    // Money entering (amount > 0) or leaving (amount < 0) a settlement account.
    void account(qint64 chargeAccountId, Money amount, qint64 lineId = 0);

    // The connection the posting writes on (for a rule's own reads).
    Database &database();

private:
    friend void post(Database &, const PostedBill &, const Poster &, const std::function<void(Posting &)> &);
    Posting(Database &db, const PostedBill &bill, const Poster &by);
    // Writes the products' stock values and cost prices, then checks what the posting may not
    // leave behind: stock it took below zero for a product that does not allow it.
    void finish();

    struct Impl;
    std::unique_ptr<Impl> d;
};

// Posts a bill: opens its posting (refused when the key has one already), runs the rule, checks
// the result. A refusal throws MethodError.
void post(Database &db, const PostedBill &bill, const Poster &by, const std::function<void(Posting &)> &rule);

// Reverses exactly what the posting of that key wrote, and forgets the posting. Refused
// (MethodError 409, nothing changed) while an open item it made is partly settled, while a
// posting after it has moved one of its products (the latest postings of a product are taken
// back first, so every product comes back to exactly what it was), or when stock would go below
// zero for a product that does not allow it. A key without a posting is left alone (a bill
// audited before the books kept it).
void reverse(Database &db, const QString &billTable, qint64 billId);

// True when the key has a posting.
bool isPosted(Database &db, const QString &billTable, qint64 billId);

// Puts the books' own tables (movements, stock values, settlements, account movements,
// postings) out of every generic row write's reach; the server calls it once at start.
void keepBooksTables(BillRegistry &bills);

// The refusal of stock below zero, for the rules that check before they post.
QString negativeStockText(Database &db, qint64 goodsId, qint64 storeId, Money stock, const QString &verb);
// The refusal of stock beyond kStockBound: in a warehouse, or over all of them (storeId 0).
QString stockBoundText(Database &db, qint64 goodsId, qint64 storeId, Money stock, const QString &verb);

// A stored quantity, price or amount read exactly (common/money.h); a value that is none
// (a text, infinite, beyond 64 bits) is refused with what: "库存数量".
Money storedMoney(const QVariant &value, const QString &what);

} // namespace xh::server::books
