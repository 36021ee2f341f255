#include "books.h"

#include "core/callcontext.h"
#include "core/database.h"

#include <QHash>
#include <QSet>
#include <cmath>
#include <map>
#include <set>

namespace xh::server::books {

namespace {

// Quantities and amounts are sums of decimal numbers: a remainder below this is nothing.
constexpr double kBooksEpsilon = 1e-9;

QString booksTime(const QDateTime &at)
{
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString booksNumber(double v)
{
    return QString::number(std::abs(v) < kBooksEpsilon ? 0.0 : v, 'g', 12);
}

QVariant nullIfZero(qint64 id)
{
    return id == 0 ? QVariant() : QVariant(id);
}

QVariant nullIfEmpty(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// A product's stock and value over all warehouses, its cost price and whether its stock may
// go below zero, as a posting reads and changes them (written when the posting finishes).
struct GoodsState {
    double qty = 0;
    double value = 0;
    double cost = 0;
    double costRead = 0; // the cost price it had when the posting read it
    double baseCost = 0;
    bool mayGoNegative = false;
};

void keepPartnerBalances(Database &db, qint64 companyId)
{
    db.exec(QStringLiteral("update aa_company set "
                           "ar = coalesce((select sum(totalamt - referamt) from ac_counteract where companyid = ?1 and billtype = 0), 0), "
                           "ap = coalesce((select sum(totalamt - referamt) from ac_counteract where companyid = ?1 and billtype = 1), 0) "
                           "where companyid = ?1"),
            {companyId});
}

} // namespace

QString negativeStockText(Database &db, qint64 goodsId, qint64 storeId, double stock, const QString &verb)
{
    const DataSet g = db.query(QStringLiteral("select tablecode, name from aa_goods where goodsid=?1"), {goodsId});
    const QString store = db.scalar(QStringLiteral("select name from aa_store where storeid=?1"), {storeId}).toString();
    const QString goods = g.rows.isEmpty() ? QString::number(goodsId)
                                           : QStringLiteral("%1 %2").arg(g.rows[0].value(0).toString(), g.rows[0].value(1).toString());
    return QStringLiteral("库存不足，不能%1！\r\n产品【%2】在仓库【%3】的库存将为%4，该产品不允许负库存。")
        .arg(verb, goods, store, booksNumber(stock));
}

struct Posting::Impl {
    Database &db;
    PostedBill bill;
    Poster by;
    QString at;
    std::map<qint64, GoodsState> goods;                     // products read by this posting, as it left them
    std::map<std::pair<qint64, qint64>, double> moved;      // (goodsid, storeid): the change of its stock
    std::set<qint64> stores;                                 // warehouses known to be there
    QHash<const char *, std::shared_ptr<Statement>> statements;

    Impl(Database &db, const PostedBill &bill, const Poster &by) : db(db), bill(bill), by(by), at(booksTime(by.at)) {}

    // A statement prepared once per posting (a bill of many lines runs each many times).
    Statement &statement(const char *sql)
    {
        auto it = statements.find(sql);
        if (it == statements.end())
            it = statements.insert(sql, std::make_shared<Statement>(db.prepare(QString::fromUtf8(sql))));
        Statement &st = **it;
        st.reset();
        return st;
    }
    void run(const char *sql, const QVariantList &params)
    {
        Statement &st = statement(sql);
        st.bindAll(params);
        st.step();
        st.reset();
    }

    GoodsState &state(qint64 goodsId)
    {
        auto it = goods.find(goodsId);
        if (it != goods.end())
            return it->second;
        Statement &g = statement("select g.costprice, g.losestock, "
                                 "coalesce((select sum(p.stock) from aa_partstore p where p.goodsid = g.goodsid), 0), "
                                 "v.stockamt, v.basecost from aa_goods g left join st_goodsvalue v on v.goodsid = g.goodsid "
                                 "where g.goodsid = ?1");
        g.bind(1, goodsId);
        if (!g.step())
            throw MethodError(409, QStringLiteral("产品不存在或已被删除（产品ID：%1）！").arg(goodsId));
        GoodsState s;
        s.cost = s.costRead = g.value(0).toDouble();
        s.mayGoNegative = g.value(1).toLongLong() != 0;
        s.qty = g.value(2).toDouble();
        const QVariant value = g.value(3);
        // The first movement of the product: its stock so far (if any) at its cost price, and
        // the cost price it returns to when every movement is reversed.
        s.value = value.isNull() ? s.qty * s.cost : value.toDouble();
        s.baseCost = value.isNull() ? s.cost : g.value(4).toDouble();
        g.reset();
        return goods.emplace(goodsId, s).first->second;
    }

    void requireStore(qint64 storeId)
    {
        if (stores.count(storeId))
            return;
        Statement &st = statement("select 1 from aa_store where storeid = ?1");
        st.bind(1, storeId);
        const bool found = st.step();
        st.reset();
        if (!found)
            throw MethodError(409, QStringLiteral("仓库不存在或已被删除（仓库ID：%1）！").arg(storeId));
        stores.insert(storeId);
    }

    void requireQty(const StockMove &m)
    {
        if (!(m.qty > 0) || !std::isfinite(m.qty))
            throw MethodError(409, QStringLiteral("数量必须大于0（产品ID：%1，数量：%2）！").arg(m.goodsId).arg(booksNumber(m.qty)));
    }

    // Writes the warehouse's stock and the movement row.
    void move(const StockMove &m, qint64 storeId, int inoutFlag, double qty, double price, double amt, double valueChange,
              const GoodsState &s)
    {
        if (storeId != 0) {
            const double change = inoutFlag == 0 ? qty : -qty;
            run("insert into aa_partstore (goodsid, storeid, stock) values (?1, ?2, ?3) "
                "on conflict(goodsid, storeid) do update set stock = stock + excluded.stock",
                {m.goodsId, storeId, change});
            moved[{m.goodsId, storeId}] += change;
        }
        run("insert into st_move (billtable, billid, billcode, billdetailid, referbilltype, movetype, inoutflag, goodsid, storeid, "
            "qty, price, amt, stockamt, costprice, billdate, empdate, departmentid, salesmanid, opid, empid) values "
            "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20)",
            {bill.table, bill.id, bill.code, nullIfZero(m.lineId), bill.reportKind, m.moveType, inoutFlag, m.goodsId,
             nullIfZero(storeId), qty, price, amt, valueChange, s.cost, nullIfEmpty(bill.date), at, nullIfZero(bill.departmentId),
             nullIfZero(bill.salesmanId), nullIfZero(bill.opId), by.operatorId});
    }

    void settleCheck(double open, double amount, const QString &code)
    {
        const bool inside = open >= 0 ? (amount >= -kBooksEpsilon && amount <= open + kBooksEpsilon)
                                       : (amount <= kBooksEpsilon && amount >= open - kBooksEpsilon);
        if (!inside)
            throw MethodError(409, QStringLiteral("本次结算金额超出未结金额！单据%1未结%2，本次结算%3。")
                                       .arg(code, booksNumber(open), booksNumber(amount)));
    }
};

Posting::Posting(Database &db, const PostedBill &bill, const Poster &by) : d(std::make_unique<Impl>(db, bill, by)) {}
Posting::~Posting() = default;

const PostedBill &Posting::bill() const
{
    return d->bill;
}

void Posting::stockIn(const StockMove &m)
{
    d->requireQty(m);
    d->requireStore(m.storeId);
    GoodsState &s = d->state(m.goodsId);
    const double before = s.qty;
    const double after = before + m.qty;
    // Weighted average: the value of what was there plus what enters. Stock taken below zero
    // was valued at the cost price of the time; once stock is back above zero it stands at
    // the entering price (the difference is written into this movement's change of value).
    double change = m.qty * m.price;
    if (before < -kBooksEpsilon)
        change = after > kBooksEpsilon ? after * m.price - s.value : m.qty * s.cost;
    s.value += change;
    s.qty = after;
    if (after > kBooksEpsilon)
        s.cost = s.value / after;
    d->move(m, m.storeId, 0, m.qty, m.price, m.qty * m.price, change, s);
}

void Posting::stockOut(const StockMove &m)
{
    d->requireQty(m);
    d->requireStore(m.storeId);
    GoodsState &s = d->state(m.goodsId);
    const double change = -m.qty * s.cost;
    s.value += change;
    s.qty -= m.qty;
    d->move(m, m.storeId, 1, m.qty, s.cost, m.qty * s.cost, change, s);
}

void Posting::setCostPrice(qint64 lineId, qint64 goodsId, double newPrice, const QString &riseType, const QString &fallType)
{
    if (!std::isfinite(newPrice) || newPrice < 0)
        throw MethodError(409, QStringLiteral("新成本价不正确（产品ID：%1）！").arg(goodsId));
    GoodsState &s = d->state(goodsId);
    const double old = s.cost;
    const double change = s.qty > kBooksEpsilon ? newPrice * s.qty - s.value : 0.0;
    s.value += change;
    s.cost = newPrice;
    const bool fall = change < -kBooksEpsilon || (std::abs(change) <= kBooksEpsilon && newPrice < old);
    StockMove m;
    m.lineId = lineId;
    m.goodsId = goodsId;
    m.moveType = fall ? fallType : riseType;
    d->move(m, 0, fall ? 1 : 0, 0.0, newPrice, std::abs(change), change, s);
}

double Posting::costPrice(qint64 goodsId)
{
    return d->state(goodsId).cost;
}

qint64 Posting::openItem(const OpenItem &item)
{
    if (!std::isfinite(item.amount))
        throw MethodError(409, QStringLiteral("应收应付金额不正确！"));
    if (d->db.scalar(QStringLiteral("select 1 from aa_company where companyid=?1"), {item.companyId}).isNull())
        throw MethodError(409, QStringLiteral("往来单位不存在或已被删除（ID：%1）！").arg(item.companyId));
    d->run("insert into ac_counteract (companyid, billtype, chargetype, referbillid, billcode, billdate, warndate, remark, totalamt, "
           "referamt, opid, departmentid, salesmanid, billtable, billid, empdate) values "
           "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, 0, ?10, ?11, ?12, ?13, ?14, ?15)",
           {item.companyId, item.side, item.source, item.sourceId != 0 ? item.sourceId : d->bill.id, d->bill.code,
            nullIfEmpty(d->bill.date), nullIfEmpty(item.warnDate), nullIfEmpty(item.remark), item.amount,
            nullIfZero(d->bill.opId), nullIfZero(d->bill.departmentId), nullIfZero(d->bill.salesmanId), d->bill.table, d->bill.id, d->at});
    const qint64 id = d->db.lastInsertId();
    keepPartnerBalances(d->db, item.companyId);
    return id;
}

void Posting::settle(qint64 counteractId, double amount, qint64 lineId)
{
    const DataSet item = d->db.query(QStringLiteral("select totalamt - referamt, companyid, billcode from ac_counteract where counteractid=?1"),
                                     {counteractId});
    if (item.rows.isEmpty())
        throw MethodError(409, QStringLiteral("未结应收应付不存在或已被删除（ID：%1）！").arg(counteractId));
    if (!std::isfinite(amount))
        throw MethodError(409, QStringLiteral("本次结算金额不正确！"));
    d->settleCheck(item.rows[0].value(0).toDouble(), amount, item.rows[0].value(2).toString());
    d->db.exec(QStringLiteral("update ac_counteract set referamt = referamt + ?2 where counteractid=?1"), {counteractId, amount});
    d->run("insert into ac_settle (counteractid, amt, billtable, billid, billcode, billdetailid, empdate) values (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
           {counteractId, amount, d->bill.table, d->bill.id, d->bill.code, nullIfZero(lineId), d->at});
    keepPartnerBalances(d->db, item.rows[0].value(1).toLongLong());
}

void Posting::account(qint64 chargeAccountId, double amount, qint64 lineId)
{
    if (!std::isfinite(amount))
        throw MethodError(409, QStringLiteral("结算金额不正确！"));
    if (d->db.scalar(QStringLiteral("select 1 from aa_chargeaccount where chargeaccountid=?1"), {chargeAccountId}).isNull())
        throw MethodError(409, QStringLiteral("结算账户不存在或已被删除（ID：%1）！").arg(chargeAccountId));
    d->run("insert into ac_accountmove (chargeaccountid, amt, billtable, billid, billcode, billdetailid, billdate, empdate) "
           "values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
           {chargeAccountId, amount, d->bill.table, d->bill.id, d->bill.code, nullIfZero(lineId), nullIfEmpty(d->bill.date), d->at});
}

void Posting::finish()
{
    for (const auto &[goodsId, st] : d->goods) {
        d->run("insert into st_goodsvalue (goodsid, stockamt, basecost) values (?1, ?2, ?3) "
               "on conflict(goodsid) do update set stockamt = excluded.stockamt",
               {goodsId, st.value, st.baseCost});
        if (st.cost != st.costRead)
            d->run("update aa_goods set costprice = ?2 where goodsid = ?1", {goodsId, st.cost});
    }
    // Only stock this posting took down is checked: a stock-in into a warehouse that stood
    // below zero already is no refusal.
    for (const auto &[pair, change] : d->moved) {
        if (change >= 0 || d->goods.at(pair.first).mayGoNegative)
            continue;
        Statement &st = d->statement("select stock from aa_partstore where goodsid = ?1 and storeid = ?2");
        st.bindAll({pair.first, pair.second});
        const double stock = st.step() ? st.value(0).toDouble() : 0.0;
        st.reset();
        if (stock < -kBooksEpsilon)
            throw MethodError(409, negativeStockText(d->db, pair.first, pair.second, stock, QStringLiteral("审核")));
    }
}

void post(Database &db, const PostedBill &bill, const Poster &by, const std::function<void(Posting &)> &rule)
{
    if (isPosted(db, bill.table, bill.id))
        throw MethodError(409, QStringLiteral("单据%1已记账，不能重复记账！").arg(bill.code));
    db.exec(QStringLiteral("insert into xt_posting (billtable, billid, billcode, opid, postdate) values (?1, ?2, ?3, ?4, ?5)"),
            {bill.table, bill.id, bill.code, by.operatorId, booksTime(by.at)});
    Posting posting(db, bill, by);
    rule(posting);
    posting.finish();
}

bool isPosted(Database &db, const QString &billTable, qint64 billId)
{
    return !db.scalar(QStringLiteral("select 1 from xt_posting where billtable=?1 and billid=?2"), {billTable, billId}).isNull();
}

void reverse(Database &db, const QString &billTable, qint64 billId)
{
    if (!isPosted(db, billTable, billId))
        return;
    const QVariantList key{billTable, billId};

    // What this posting settled of other items (or of its own) is given back first ...
    QSet<qint64> partners;
    const DataSet settled = db.query(QStringLiteral("select s.counteractid, s.amt, c.companyid from ac_settle s "
                                                    "join ac_counteract c on c.counteractid = s.counteractid "
                                                    "where s.billtable=?1 and s.billid=?2"),
                                     key);
    for (const QVariantList &r : settled.rows) {
        db.exec(QStringLiteral("update ac_counteract set referamt = referamt - ?2 where counteractid=?1"), {r.value(0), r.value(1)});
        partners.insert(r.value(2).toLongLong());
    }
    db.exec(QStringLiteral("delete from ac_settle where billtable=?1 and billid=?2"), key);
    // ... then its own items go, unless a later bill settled part of them.
    const DataSet held = db.query(QStringLiteral("select billcode, referamt from ac_counteract where billtable=?1 and billid=?2 "
                                                 "and abs(referamt) > ?3 limit 1"),
                                  {billTable, billId, kBooksEpsilon});
    if (!held.rows.isEmpty())
        throw MethodError(409, QStringLiteral("单据%1生成的应收应付已结算%2，请先反审核结算它的单据！")
                                   .arg(held.rows[0].value(0).toString(), booksNumber(held.rows[0].value(1).toDouble())));
    const DataSet own = db.query(QStringLiteral("select distinct companyid from ac_counteract where billtable=?1 and billid=?2"), key);
    for (const QVariantList &r : own.rows)
        partners.insert(r.value(0).toLongLong());
    db.exec(QStringLiteral("delete from ac_counteract where billtable=?1 and billid=?2"), key);
    for (const qint64 company : partners)
        keepPartnerBalances(db, company);

    db.exec(QStringLiteral("delete from ac_accountmove where billtable=?1 and billid=?2"), key);

    // Stock and value: every movement taken back, set-based through the net change of each
    // product and warehouse (books_undo, a table of the connection's own), then each product's
    // cost price found anew from what remains: its value over its stock; with no stock left, the
    // cost price after its latest remaining movement, or the one it had before its first.
    db.execScript(QStringLiteral("create temp table if not exists books_undo (goodsid integer not null, storeid integer not null, "
                                 "qty numeric not null, value numeric not null, primary key (goodsid, storeid))"));
    db.exec(QStringLiteral("delete from temp.books_undo"));
    db.exec(QStringLiteral("insert into temp.books_undo (goodsid, storeid, qty, value) "
                           "select goodsid, coalesce(storeid, 0), sum(case inoutflag when 0 then qty else -qty end), sum(stockamt) "
                           "from st_move where billtable=?1 and billid=?2 group by goodsid, coalesce(storeid, 0)"),
            key);
    db.exec(QStringLiteral("update aa_partstore set stock = stock - (select u.qty from temp.books_undo u "
                           "where u.goodsid = aa_partstore.goodsid and u.storeid = aa_partstore.storeid) "
                           "where (goodsid, storeid) in (select goodsid, storeid from temp.books_undo)"));
    db.exec(QStringLiteral("update st_goodsvalue set stockamt = stockamt - (select sum(u.value) from temp.books_undo u "
                           "where u.goodsid = st_goodsvalue.goodsid) where goodsid in (select goodsid from temp.books_undo)"));
    db.exec(QStringLiteral("delete from st_move where billtable=?1 and billid=?2"), key);
    db.exec(QStringLiteral("update aa_goods set costprice = (select case when q.qty > ?1 then v.stockamt * 1.0 / q.qty "
                           "else coalesce((select m.costprice from st_move m where m.goodsid = v.goodsid order by m.moveid desc limit 1), "
                           "v.basecost) end from st_goodsvalue v, (select coalesce(sum(p.stock), 0) as qty from aa_partstore p "
                           "where p.goodsid = aa_goods.goodsid) q where v.goodsid = aa_goods.goodsid) "
                           "where goodsid in (select goodsid from temp.books_undo) "
                           "and exists (select 1 from st_goodsvalue v where v.goodsid = aa_goods.goodsid)"),
            {kBooksEpsilon});
    // Stock the reversal took down may not stand below zero where the product does not allow it.
    const DataSet below = db.query(QStringLiteral("select p.goodsid, p.storeid, p.stock from temp.books_undo u "
                                                  "join aa_partstore p on p.goodsid = u.goodsid and p.storeid = u.storeid "
                                                  "join aa_goods g on g.goodsid = u.goodsid "
                                                  "where u.qty > 0 and g.losestock = 0 and p.stock < ?1 limit 1"),
                                   {-kBooksEpsilon});
    if (!below.rows.isEmpty())
        throw MethodError(409, negativeStockText(db, below.rows[0].value(0).toLongLong(), below.rows[0].value(1).toLongLong(),
                                                 below.rows[0].value(2).toDouble(), QStringLiteral("反审核")));
    db.exec(QStringLiteral("delete from xt_posting where billtable=?1 and billid=?2"), key);
}

} // namespace xh::server::books
