#include "books.h"

#include "bills/bills.h"
#include "core/callcontext.h"
#include "core/database.h"

#include <QSet>
#include <bit>
#include <cmath>
#include <map>
#include <memory>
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

// Runs one statement for many rows at once: head (with the placeholders of headValues, the
// same for every row), then one group of placeholders per row ("(?, ?, ?)", width values
// each), then tail; rows go in chunks that stay far below SQLite's limit of bound values.
// The statements are kept prepared on the connection (a long bill runs them again and again,
// and so does the next bill): chunks of 100 rows, then what is left in chunks of 64, 32, ...,
// 1 rows, so that a few statements serve every number of rows.
void runRows(Database &db, const QString &head, int width, const QString &tail, const QList<QVariantList> &rows,
             const QVariantList &headValues = {})
{
    constexpr qsizetype kRowsPerStatement = 100;
    QString group = QStringLiteral("(");
    for (int i = 0; i < width; ++i)
        group += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    group += QLatin1Char(')');
    for (qsizetype from = 0; from < rows.size();) {
        qsizetype n = kRowsPerStatement;
        if (n > rows.size() - from)
            n = qsizetype(std::bit_floor(std::size_t(rows.size() - from)));
        QStringList groups;
        for (qsizetype i = 0; i < n; ++i)
            groups << group;
        const KeptStatement st = db.kept(head + groups.join(QStringLiteral(", ")) + tail);
        int index = 1;
        for (const QVariant &v : headValues)
            st->bind(index++, v);
        for (qsizetype r = from; r < from + n; ++r)
            for (const QVariant &v : rows[r])
                st->bind(index++, v);
        while (st->step()) {
        }
        from += n;
    }
}

struct Posting::Impl {
    Database &db;
    PostedBill bill;
    Poster by;
    QString at;
    std::map<qint64, GoodsState> goods;                // products read by this posting, as it left them
    std::map<std::pair<qint64, qint64>, double> moved; // (goodsid, storeid): the change of its stock
    std::set<qint64> stores;                            // warehouses known to be there
    QList<QVariantList> moves;                          // the movement rows, written when the rule is done

    Impl(Database &db, const PostedBill &bill, const Poster &by) : db(db), bill(bill), by(by), at(booksTime(by.at)) {}

    // Reads the products not read yet, in one query.
    void read(const QList<qint64> &goodsIds)
    {
        std::set<qint64> missing;
        for (const qint64 id : goodsIds)
            if (!goods.count(id))
                missing.insert(id);
        if (missing.empty())
            return;
        QByteArray ids = "[";
        for (const qint64 id : missing)
            ids += QByteArray::number(id) + ',';
        ids.back() = ']';
        const KeptStatement st = db.kept(QStringLiteral("select g.goodsid, g.costprice, g.losestock, "
                                               "coalesce((select sum(p.stock) from aa_partstore p where p.goodsid = g.goodsid), 0), "
                                               "v.stockamt, v.basecost from aa_goods g left join st_goodsvalue v on v.goodsid = g.goodsid "
                                               "where g.goodsid in (select value from json_each(?1))"));
        st->bind(1, QString::fromLatin1(ids));
        while (st->step()) {
            GoodsState s;
            s.cost = s.costRead = st->value(1).toDouble();
            s.mayGoNegative = st->value(2).toLongLong() != 0;
            s.qty = st->value(3).toDouble();
            // The first movement of the product: its stock so far (if any) at its cost
            // price, and the cost price it returns to when every movement is reversed.
            const bool first = st->value(4).isNull();
            s.value = first ? s.qty * s.cost : st->value(4).toDouble();
            s.baseCost = first ? s.cost : st->value(5).toDouble();
            goods.emplace(st->value(0).toLongLong(), s);
        }
    }

    GoodsState &state(qint64 goodsId)
    {
        read({goodsId});
        auto it = goods.find(goodsId);
        if (it == goods.end())
            throw MethodError(409, QStringLiteral("产品不存在或已被删除（产品ID：%1）！").arg(goodsId));
        return it->second;
    }

    void requireStore(qint64 storeId)
    {
        if (stores.count(storeId))
            return;
        if (db.scalar(QStringLiteral("select 1 from aa_store where storeid = ?1"), {storeId}).isNull())
            throw MethodError(409, QStringLiteral("仓库不存在或已被删除（仓库ID：%1）！").arg(storeId));
        stores.insert(storeId);
    }

    void requireQty(const StockMove &m)
    {
        if (!(m.qty > 0) || !std::isfinite(m.qty))
            throw MethodError(409, QStringLiteral("数量必须大于0（产品ID：%1，数量：%2）！").arg(m.goodsId).arg(booksNumber(m.qty)));
    }

    // Notes the warehouse's change of stock and the movement row.
    void move(const StockMove &m, qint64 storeId, int inoutFlag, double qty, double price, double amt, double valueChange,
              const GoodsState &s)
    {
        if (storeId != 0)
            moved[{m.goodsId, storeId}] += inoutFlag == 0 ? qty : -qty;
        moves.append({nullIfZero(m.lineId), m.moveType, inoutFlag, m.goodsId, nullIfZero(storeId), qty, price, amt, valueChange, s.cost});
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
    if (!(m.price >= 0) || !std::isfinite(m.price))
        throw MethodError(409, QStringLiteral("单价不能为负数（产品ID：%1，单价：%2）！").arg(m.goodsId).arg(booksNumber(m.price)));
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
    d->db.exec(QStringLiteral("insert into ac_counteract (companyid, billtype, chargetype, referbillid, billcode, billdate, warndate, remark, totalamt, "
           "referamt, opid, departmentid, salesmanid, billtable, billid, empdate) values "
           "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, 0, ?10, ?11, ?12, ?13, ?14, ?15)"),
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
    d->db.exec(QStringLiteral("insert into ac_settle (counteractid, amt, billtable, billid, billcode, billdetailid, empdate) values (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
           {counteractId, amount, d->bill.table, d->bill.id, d->bill.code, nullIfZero(lineId), d->at});
    keepPartnerBalances(d->db, item.rows[0].value(1).toLongLong());
}

void Posting::account(qint64 chargeAccountId, double amount, qint64 lineId)
{
    if (!std::isfinite(amount))
        throw MethodError(409, QStringLiteral("结算金额不正确！"));
    if (d->db.scalar(QStringLiteral("select 1 from aa_chargeaccount where chargeaccountid=?1"), {chargeAccountId}).isNull())
        throw MethodError(409, QStringLiteral("结算账户不存在或已被删除（ID：%1）！").arg(chargeAccountId));
    d->db.exec(QStringLiteral("insert into ac_accountmove (chargeaccountid, amt, billtable, billid, billcode, billdetailid, billdate, empdate) "
           "values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"),
           {chargeAccountId, amount, d->bill.table, d->bill.id, d->bill.code, nullIfZero(lineId), nullIfEmpty(d->bill.date), d->at});
}

void Posting::prepareProducts(const QList<qint64> &goodsIds)
{
    d->read(goodsIds);
}

void Posting::finish()
{
    Database &db = d->db;
    // The warehouses' stock, the movements, the products' stock values and cost prices: a few
    // statements for the whole posting, however many lines it had.
    QList<QVariantList> rows;
    for (const auto &[pair, change] : d->moved)
        rows.append({pair.first, pair.second, change});
    // Warehouses that hold the product already are updated, a warehouse's first stock of it is
    // inserted (the row rule on inserts runs for those alone: docs/BOOKS.md).
    runRows(db, QStringLiteral("with c(goodsid, storeid, change) as (values "), 3,
            QStringLiteral(") update aa_partstore set stock = stock + c.change from c "
                           "where aa_partstore.goodsid = c.goodsid and aa_partstore.storeid = c.storeid"),
            rows);
    runRows(db, QStringLiteral("insert into aa_partstore (goodsid, storeid, stock) select column1, column2, column3 from (values "), 3,
            QStringLiteral(") v where not exists (select 1 from aa_partstore p where p.goodsid = v.column1 and p.storeid = v.column2)"),
            rows);
    const PostedBill &b = d->bill;
    runRows(db,
            QStringLiteral("insert into st_move (billtable, billid, billcode, referbilltype, billdate, empdate, departmentid, salesmanid, "
                           "opid, empid, billdetailid, movetype, inoutflag, goodsid, storeid, qty, price, amt, stockamt, costprice) "
                           "select ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, column1, column2, column3, column4, column5, column6, column7, "
                           "column8, column9, column10 from (values "),
            10, QStringLiteral(")"), d->moves,
            {b.table, b.id, b.code, b.reportKind, nullIfEmpty(b.date), d->at, nullIfZero(b.departmentId), nullIfZero(b.salesmanId),
             nullIfZero(b.opId), d->by.operatorId});
    rows.clear();
    QList<QVariantList> costs;
    for (const auto &[goodsId, st] : d->goods) {
        rows.append({goodsId, st.value, st.baseCost});
        if (st.cost != st.costRead)
            costs.append({goodsId, st.cost});
    }
    runRows(db, QStringLiteral("insert into st_goodsvalue (goodsid, stockamt, basecost) values "), 3,
            QStringLiteral(" on conflict(goodsid) do update set stockamt = excluded.stockamt"), rows);
    runRows(db, QStringLiteral("with c(goodsid, cost) as (values "), 2,
            QStringLiteral(") update aa_goods set costprice = c.cost from c where aa_goods.goodsid = c.goodsid"), costs);
    // Only stock this posting took down is checked: a stock-in into a warehouse that stood
    // below zero already is no refusal.
    for (const auto &[pair, change] : d->moved) {
        if (change >= 0 || d->goods.at(pair.first).mayGoNegative)
            continue;
        const double stock = db.scalar(QStringLiteral("select stock from aa_partstore where goodsid = ?1 and storeid = ?2"),
                                       {pair.first, pair.second})
                                 .toDouble();
        if (stock < -kBooksEpsilon)
            throw MethodError(409, negativeStockText(db, pair.first, pair.second, stock, QStringLiteral("审核")));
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

void keepBooksTables(BillRegistry &bills)
{
    for (const char *table : {"st_move", "st_goodsvalue", "ac_settle", "ac_accountmove", "xt_posting"})
        bills.addServerTable(QString::fromLatin1(table), QStringLiteral("库存和往来账款由单据审核记账，不能直接修改！"));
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
