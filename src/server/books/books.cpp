#include "books.h"

#include "bills/bills.h"
#include "core/callcontext.h"
#include "core/database.h"
#include "sql/access.h"
#include "sql/readrights.h"

#include <QSet>
#include <bit>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace xh::server::books {

namespace {

// A stored quantity or amount in SQL as a whole number of units of the scale: round() of a
// double to no decimals gives an exact integer, and every value of the rule is a double that
// rounds to its own units; sums and differences of these are exact integer arithmetic, and
// "(units) / 10000.0" stores the double nearest to the decimal, as Money::stored() binds it.
static_assert(Money::kUnit == 10000, "the SQL below counts in ten-thousandths");
#define XH_UNITS(column) "cast(round(" column " * 10000) as integer)"

QString booksTime(const QDateTime &at)
{
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QVariant nullIfZero(qint64 id)
{
    return id == 0 ? QVariant() : QVariant(id);
}

QVariant nullIfEmpty(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

Money absolute(Money m)
{
    return m < Money() ? -m : m;
}

// A product's stock and value over all warehouses, its cost price and whether its stock may
// go below zero, as a posting reads and changes them (written when the posting finishes).
struct GoodsState {
    Money qty;
    Money value;
    Money cost;
    Money costRead; // the cost price it had when the posting read it
    Money baseCost;
    bool valueKept = false; // st_goodsvalue has its row
    bool mayGoNegative = false;
    bool project = false;   // goodsflag 1: a service, which holds no stock
    QString beyond;         // what a move left beyond the bound (数量, 金额, 成本价): refused at the end
    std::optional<Money> stockBeyond; // the first stock a move took beyond kStockBound: refused at the end
};

// The figures a product's stock value and cost price carry, as the declarations give them.
const std::vector<rights::Figure> &stockValueFigures()
{
    static const std::vector<rights::Figure> figures = sql::columnFigures(QStringLiteral("st_goodsvalue"), {QStringLiteral("stockamt")});
    return figures;
}

// A refusal that would quote a stock value or a cost price, in the words its caller may read.
QString stockValueWords(Database &db, const QString &full, const QString &plain)
{
    return sql::figureWords(db.handle(), stockValueFigures(), full, plain);
}

// "CP0012 户外喷绘布", for the refusals (read only when one is made).
QString goodsLabel(Database &db, qint64 goodsId)
{
    const DataSet g = db.queryKept(QStringLiteral("select tablecode, name from aa_goods where goodsid=?1"), {goodsId});
    return g.rows.isEmpty() ? QString::number(goodsId) : QStringLiteral("%1 %2").arg(g.rows[0].value(0).toString(), g.rows[0].value(1).toString());
}

// A partner's ar and ap (what is open of his receivables and payables) and balance (往来余款:
// what is open of the advances he paid us, source 100, less what is open of those we paid him,
// source 0), in units.
#define XH_PARTNER_BALANCES(company) \
    "ar = coalesce((select sum(" XH_UNITS("totalamt") " - " XH_UNITS("referamt") ") from ac_counteract " \
    "where companyid = " company " and billtype = 0), 0) / 10000.0, " \
    "ap = coalesce((select sum(" XH_UNITS("totalamt") " - " XH_UNITS("referamt") ") from ac_counteract " \
    "where companyid = " company " and billtype = 1), 0) / 10000.0, " \
    "balance = coalesce((select sum(case chargetype when 100 then 1 else -1 end * (" XH_UNITS("totalamt") " - " XH_UNITS("referamt") ")) " \
    "from ac_counteract where companyid = " company " and chargetype in (0, 100)), 0) / 10000.0 "

void keepPartnerBalances(Database &db, qint64 companyId)
{
    db.execKept(QStringLiteral("update aa_company set " XH_PARTNER_BALANCES("?1") "where companyid = ?1"), {companyId});
}

} // namespace

Money storedMoney(const QVariant &value, const QString &what)
{
    const std::optional<Money> m = Money::fromStored(value);
    if (!m)
        throw MethodError(409, QStringLiteral("%1的数值不正确：%2").arg(what, value.toString()));
    return *m;
}

QString stockBoundText(Database &db, qint64 goodsId, qint64 storeId, Money stock, const QString &verb)
{
    const QString goods = goodsLabel(db, goodsId);
    const QString where = storeId == 0 ? QString()
                                       : QStringLiteral("在仓库【%1】").arg(db.scalarKept(QStringLiteral("select name from aa_store where storeid=?1"),
                                                                                       {storeId}).toString());
    return QStringLiteral("库存数量超出范围，不能%1！\r\n产品【%2】%3的库存将为%4（绝对值须小于%5）。")
        .arg(verb, goods, where, stock.toString(), kStockBound.toString());
}

QString negativeStockText(Database &db, qint64 goodsId, qint64 storeId, Money stock, const QString &verb)
{
    const QString store = db.scalarKept(QStringLiteral("select name from aa_store where storeid=?1"), {storeId}).toString();
    const QString goods = goodsLabel(db, goodsId);
    return QStringLiteral("库存不足，不能%1！\r\n产品【%2】在仓库【%3】的库存将为%4，该产品不允许负库存。")
        .arg(verb, goods, store, stock.toString());
}

// Runs one statement for many rows at once: head (with the placeholders of headValues, the
// same for every row), then one group of placeholders per row ("(?, ?, ?)", width values
// each), then tail; rows go in chunks that stay far below SQLite's limit of bound values.
// Each row the statement gives back (a tail "returning ...") goes to eachRow.
// The statements are kept prepared on the connection (a long bill runs them again and again,
// and so does the next bill): chunks of 100 rows, then what is left in chunks of 64 or 32
// rows, and up to 16 rows in one statement of that many, so that a few statements serve
// every number of rows and a short bill takes one.
void runRows(Database &db, const QString &head, int width, const QString &tail, const QList<QVariantList> &rows,
             const QVariantList &headValues = {}, const std::function<void(Statement &)> &eachRow = {})
{
    constexpr qsizetype kRowsPerStatement = 100;
    constexpr qsizetype kExactRows = 16;
    QString group = QStringLiteral("(");
    for (int i = 0; i < width; ++i)
        group += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    group += QLatin1Char(')');
    for (qsizetype from = 0; from < rows.size();) {
        qsizetype n = rows.size() - from;
        if (n > kRowsPerStatement)
            n = kRowsPerStatement;
        else if (n > kExactRows)
            n = qsizetype(std::bit_floor(std::size_t(n)));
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
        while (st->step())
            if (eachRow)
                eachRow(*st);
        from += n;
    }
}

struct Posting::Impl {
    Database &db;
    PostedBill bill;
    Poster by;
    QString at;
    std::map<qint64, GoodsState> goods;                // products read by this posting, as it left them
    std::map<std::pair<qint64, qint64>, qint64> moved; // (goodsid, storeid): the change of its stock, in units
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
                                               "coalesce((select sum(" XH_UNITS("p.stock") ") from aa_partstore p where p.goodsid = g.goodsid), 0), "
                                               "v.stockamt, v.basecost, g.goodsflag from aa_goods g "
                                               "left join st_goodsvalue v on v.goodsid = g.goodsid "
                                               "where g.goodsid in (select value from json_each(?1))"));
        st->bind(1, QString::fromLatin1(ids));
        while (st->step()) {
            const qint64 id = st->value(0).toLongLong();
            const auto stored = [&](int column, const char *what) {
                const std::optional<Money> m = Money::fromStored(st->value(column));
                if (!m) {
                    const QString product = goodsLabel(db, id);
                    throw MethodError(409, stockValueWords(db, QStringLiteral("产品【%1】的%2的数值不正确：%3")
                                                                   .arg(product, QString::fromUtf8(what), st->value(column).toString()),
                                                           QStringLiteral("产品【%1】的%2的数值不正确！").arg(product, QString::fromUtf8(what))));
                }
                return *m;
            };
            GoodsState s;
            s.cost = s.costRead = stored(1, "成本价");
            s.mayGoNegative = st->value(2).toLongLong() != 0;
            s.qty = Money::fromUnits(st->value(3).toLongLong());
            // The first movement of the product: its stock so far (if any) at its cost
            // price, and the cost price it returns to when every movement is reversed.
            s.valueKept = !st->value(4).isNull();
            s.value = s.valueKept ? stored(4, "库存金额") : s.qty.times(s.cost);
            s.baseCost = s.valueKept ? stored(5, "成本价") : s.cost;
            s.project = st->value(6).toLongLong() == 1;
            goods.emplace(id, s);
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
        const KeptStatement st = db.kept(QStringLiteral("select 1 from aa_store where storeid = ?1"));
        st->bind(1, storeId);
        if (!st->step())
            throw MethodError(409, QStringLiteral("仓库不存在或已被删除（仓库ID：%1）！").arg(storeId));
        stores.insert(storeId);
    }

    void requireQty(const StockMove &m)
    {
        if (!(m.qty > Money()) || !m.qty.inRange())
            throw MethodError(409, QStringLiteral("数量必须大于0（产品ID：%1，数量：%2）！").arg(m.goodsId).arg(m.qty.toString()));
    }

    // What a move leaves of the product stays within the rule: its stock, the stock's value, the
    // cost price and the movement's amount. A value beyond it is noted and refused when the
    // posting finishes, after the stock below zero it leaves: whether a stock-out is worth more
    // than the bound at a cost price hidden from its writer is no answer he gets before the
    // answer that needs no figure.
    // A move that takes the product's stock beyond kStockBound, away from zero, is noted and
    // refused when the posting finishes (after stock below zero): a figure the writer sees.
    void noteStock(GoodsState &s, Money before)
    {
        const Money size = absolute(s.qty);
        if (!s.stockBeyond && !(size < kStockBound) && size > absolute(before))
            s.stockBeyond = s.qty;
    }

    void noteRange(GoodsState &s, Money amount)
    {
        const QString what = !s.qty.inRange() ? QStringLiteral("数量")
                             : !s.value.inRange() || !amount.inRange() ? QStringLiteral("金额")
                             : !s.cost.inRange() ? QStringLiteral("成本价")
                                                 : QString();
        if (s.beyond.isEmpty())
            s.beyond = what;
    }

    // Notes the warehouse's change of stock and the movement row.
    void move(const StockMove &m, qint64 storeId, int inoutFlag, Money qty, Money price, Money amt, Money valueChange, const GoodsState &s)
    {
        if (storeId != 0)
            moved[{m.goodsId, storeId}] += inoutFlag == 0 ? qty.units() : -qty.units();
        moves.append({nullIfZero(m.lineId), m.moveType, inoutFlag, m.goodsId, nullIfZero(storeId), qty.stored(), price.stored(), amt.stored(),
                      valueChange.stored(), s.cost.stored(), s.qty.stored(), s.value.stored()});
    }

    void settleCheck(Money open, Money amount, const QString &code)
    {
        const bool inside = open >= Money() ? (amount >= Money() && amount <= open) : (amount <= Money() && amount >= open);
        if (!inside)
            throw MethodError(409, QStringLiteral("本次结算金额超出未结金额！单据%1未结%2，本次结算%3。")
                                       .arg(code, open.toString(), amount.toString()));
    }
};

Posting::Posting(Database &db, const PostedBill &bill, const Poster &by) : d(std::make_unique<Impl>(db, bill, by)) {}
Posting::~Posting() = default;

const PostedBill &Posting::bill() const
{
    return d->bill;
}

Database &Posting::database()
{
    return d->db;
}

Money Posting::stockIn(const StockMove &m)
{
    d->requireQty(m);
    // A price of the bill's own: not below zero, and below what keeps every stock value far
    // inside the bound. A cost price the books move stock at (a count's) is no figure of the bill.
    if (m.billPrice && m.price < Money())
        throw MethodError(409, sql::figureWords(d->db.handle(), sql::columnFigures(QStringLiteral("st_inoutdetail"), {QStringLiteral("price")}),
                                                QStringLiteral("单价不能为负数（产品ID：%1，单价：%2）！").arg(m.goodsId).arg(m.price.toString()),
                                                QStringLiteral("单价不能为负数（产品ID：%1）！").arg(m.goodsId)));
    d->requireStore(m.storeId);
    GoodsState &s = d->state(m.goodsId);
    const Money before = s.qty;
    const Money after = before + m.qty;
    const Money amount = m.qty.times(m.price);
    if (m.billPrice && !(m.price < kPriceBound))
        throw MethodError(409, QStringLiteral("产品【%1】的入库单价超出范围（须小于%2），不能记账！")
                                   .arg(goodsLabel(d->db, m.goodsId), kPriceBound.toString()));
    // Stock above zero takes in the value of what enters (weighted average). Stock that crosses
    // zero upwards starts again at the entering price; stock that comes back towards zero from
    // below takes its share of the value it stood at (value × quantity ÷ stock), and stock that
    // comes to nothing leaves no value behind. So the value keeps the stock's sign.
    Money change = amount;
    if (!(before > Money())) {
        if (after > Money())
            change = after.times(m.price) - s.value;
        else if (after == Money())
            change = -s.value;
        else
            change = -s.value.share(m.qty, -before);
    }
    s.value += change;
    s.qty = after;
    if (after > Money())
        s.cost = s.value.over(after);
    d->noteStock(s, before);
    d->noteRange(s, amount);
    d->move(m, m.storeId, 0, m.qty, m.price, amount, change, s);
    return change;
}

Money Posting::stockOut(const StockMove &m)
{
    d->requireQty(m);
    d->requireStore(m.storeId);
    GoodsState &s = d->state(m.goodsId);
    const Money before = s.qty;
    const Money after = before - m.qty;
    // Stock above zero gives up its share of the value (value × quantity ÷ stock, the last
    // piece what is left): never more than the stock holds, so what stays keeps its sign.
    // Stock that crosses zero, or goes further below it, leaves at the cost price.
    Money change;
    if (before > Money() && after > Money())
        change = -s.value.share(m.qty, before);
    else if (before >= Money())
        change = after.times(s.cost) - s.value;
    else
        change = -m.qty.times(s.cost);
    s.value += change;
    s.qty = after;
    d->noteStock(s, before);
    d->noteRange(s, change);
    d->move(m, m.storeId, 1, m.qty, s.cost, -change, change, s);
    return change;
}

void Posting::transfer(const StockMove &m, qint64 toStoreId, const QString &inType)
{
    d->requireQty(m);
    d->requireStore(m.storeId);
    d->requireStore(toStoreId);
    GoodsState &s = d->state(m.goodsId);
    // The product's stock and value stay; each warehouse's movement shows the quantity at the
    // cost price.
    const Money amount = m.qty.times(s.cost);
    d->noteRange(s, amount);
    d->move(m, m.storeId, 1, m.qty, s.cost, amount, -amount, s);
    StockMove in = m;
    in.moveType = inType;
    d->move(in, toStoreId, 0, m.qty, s.cost, amount, amount, s);
}

void Posting::setCostPrice(qint64 lineId, qint64 goodsId, Money newPrice, const QString &moveType)
{
    if (newPrice < Money() || !newPrice.inRange())
        throw MethodError(409, QStringLiteral("新成本价不正确（产品ID：%1）！").arg(goodsId));
    if (!(newPrice < kPriceBound))
        throw MethodError(409, QStringLiteral("产品【%1】的新成本价超出范围（须小于%2），不能记账！").arg(goodsLabel(d->db, goodsId), kPriceBound.toString()));
    GoodsState &s = d->state(goodsId);
    // The stock, above or below zero, is valued at the new price. The movement enters the value
    // it changed, below zero when the value fell: every reader of the movements reads it as the
    // same kind and direction, at every new price, and its amount is the stock's value hidden
    // from whom the value is.
    const Money change = s.qty.times(newPrice) - s.value;
    s.value += change;
    s.cost = newPrice;
    d->noteRange(s, change);
    StockMove m;
    m.lineId = lineId;
    m.goodsId = goodsId;
    m.moveType = moveType;
    d->move(m, 0, 0, Money(), newPrice, change, change, s);
}

Money Posting::costPrice(qint64 goodsId)
{
    return d->state(goodsId).cost;
}

bool Posting::holdsStock(qint64 goodsId)
{
    d->read({goodsId});
    const auto it = d->goods.find(goodsId);
    return it == d->goods.end() || !it->second.project;
}

qint64 Posting::openItem(const OpenItem &item)
{
    if (!item.amount.inRange())
        throw MethodError(409, QStringLiteral("应收应付金额不正确！"));
    const QVariant creditDays = d->db.scalarKept(QStringLiteral("select max(coalesce(creditdays, 0), 0) from aa_company where companyid=?1"),
                                                 {item.companyId});
    if (creditDays.isNull())
        throw MethodError(409, QStringLiteral("往来单位不存在或已被删除（ID：%1）！").arg(item.companyId));
    // The item falls due on the bill's date plus the partner's credit days (信用天数).
    const QDate billDate = QDate::fromString(d->bill.date, Qt::ISODate);
    const QString warnDate = billDate.isValid() ? billDate.addDays(creditDays.toLongLong()).toString(Qt::ISODate) : QString();
    d->db.execKept(QStringLiteral("insert into ac_counteract (companyid, billtype, chargetype, referbillid, billcode, billdate, warndate, remark, totalamt, "
           "referamt, opid, departmentid, salesmanid, billtable, billid, empdate) values "
           "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, 0, ?10, ?11, ?12, ?13, ?14, ?15)"),
           {item.companyId, item.side, item.source, item.sourceId != 0 ? item.sourceId : d->bill.id, d->bill.code,
            nullIfEmpty(d->bill.date), nullIfEmpty(warnDate), nullIfEmpty(item.remark), item.amount.stored(),
            nullIfZero(d->bill.opId), nullIfZero(d->bill.departmentId), nullIfZero(d->bill.salesmanId), d->bill.table, d->bill.id, d->at});
    const qint64 id = d->db.lastInsertId();
    keepPartnerBalances(d->db, item.companyId);
    return id;
}

void Posting::settle(qint64 counteractId, Money amount, qint64 lineId)
{
    settle(QList<Settlement>{{counteractId, amount, lineId}});
}

void Posting::settle(const QList<Settlement> &items, qint64 companyId, int side)
{
    if (items.isEmpty())
        return;
    struct Item {
        Money total, settled;
        qint64 companyId = 0;
        int side = 0;
        QString code;
    };
    std::map<qint64, Item> read;
    QByteArray ids = "[";
    for (const Settlement &s : items)
        ids += QByteArray::number(s.counteractId) + ',';
    ids.back() = ']';
    const KeptStatement st = d->db.kept(QStringLiteral("select counteractid, totalamt, referamt, companyid, billtype, billcode from ac_counteract "
                                                       "where counteractid in (select value from json_each(?1))"));
    st->bind(1, QString::fromLatin1(ids));
    while (st->step()) {
        const QString code = st->value(5).toString();
        read[st->value(0).toLongLong()] = {storedMoney(st->value(1), QStringLiteral("单据%1的金额").arg(code)),
                                           storedMoney(st->value(2), QStringLiteral("单据%1的已结金额").arg(code)),
                                           st->value(3).toLongLong(), int(st->value(4).toLongLong()), code};
    }
    QList<QVariantList> settles;
    std::set<qint64> partners;
    for (const Settlement &s : items) {
        const auto it = read.find(s.counteractId);
        if (it == read.end())
            throw MethodError(409, QStringLiteral("未结应收应付不存在或已被删除（ID：%1）！").arg(s.counteractId));
        if (!s.amount.inRange())
            throw MethodError(409, QStringLiteral("本次结算金额不正确！"));
        Item &item = it->second;
        if (companyId != 0 && (item.companyId != companyId || item.side != side))
            throw MethodError(409, QStringLiteral("单据%1的%2不属于该往来单位，请重新选择！")
                                       .arg(item.code, side == 0 ? QStringLiteral("应收款") : QStringLiteral("应付款")));
        d->settleCheck(item.total - item.settled, s.amount, item.code);
        item.settled += s.amount;
        settles.append({s.counteractId, s.amount.stored(), nullIfZero(s.lineId)});
        partners.insert(item.companyId);
    }
    QList<QVariantList> referamts;
    for (const auto &[id, item] : read)
        referamts.append({id, item.settled.stored()});
    runRows(d->db, QStringLiteral("with c(id, referamt) as (values "), 2,
            QStringLiteral(") update ac_counteract set referamt = c.referamt from c where ac_counteract.counteractid = c.id"), referamts);
    runRows(d->db,
            QStringLiteral("insert into ac_settle (billtable, billid, billcode, empdate, counteractid, amt, billdetailid) "
                           "select ?, ?, ?, ?, column1, column2, column3 from (values "),
            3, QStringLiteral(")"), settles, {d->bill.table, d->bill.id, d->bill.code, d->at});
    for (const qint64 company : partners)
        keepPartnerBalances(d->db, company);
}

void Posting::account(qint64 chargeAccountId, Money amount, qint64 lineId)
{
    if (!amount.inRange())
        throw MethodError(409, QStringLiteral("结算金额不正确！"));
    if (d->db.scalarKept(QStringLiteral("select 1 from aa_chargeaccount where chargeaccountid=?1"), {chargeAccountId}).isNull())
        throw MethodError(409, QStringLiteral("结算账户不存在或已被删除（ID：%1）！").arg(chargeAccountId));
    d->db.execKept(QStringLiteral("insert into ac_accountmove (chargeaccountid, amt, billtable, billid, billcode, billdetailid, billdate, empdate) "
           "values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"),
           {chargeAccountId, amount.stored(), d->bill.table, d->bill.id, d->bill.code, nullIfZero(lineId), nullIfEmpty(d->bill.date), d->at});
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
    // Warehouses that hold the product already are updated and give back their new stock; a
    // warehouse's first stock of it is inserted (the row rule on inserts runs for those alone:
    // docs/BOOKS.md).
    std::map<std::pair<qint64, qint64>, qint64> stock; // (goodsid, storeid): its stock now, in units
    runRows(db, QStringLiteral("with c(goodsid, storeid, change) as (values "), 3,
            QStringLiteral(") update aa_partstore set stock = (" XH_UNITS("stock") " + c.change) / 10000.0 from c "
                           "where aa_partstore.goodsid = c.goodsid and aa_partstore.storeid = c.storeid "
                           "returning aa_partstore.goodsid, aa_partstore.storeid, " XH_UNITS("aa_partstore.stock")),
            rows, {}, [&](Statement &st) { stock[{st.value(0).toLongLong(), st.value(1).toLongLong()}] = st.value(2).toLongLong(); });
    rows.clear();
    for (const auto &[pair, change] : d->moved) {
        if (stock.count(pair))
            continue;
        rows.append({pair.first, pair.second, Money::fromUnits(change).stored()});
        stock[pair] = change;
    }
    runRows(db, QStringLiteral("insert into aa_partstore (goodsid, storeid, stock) values "), 3, QString(), rows);
    const PostedBill &b = d->bill;
    runRows(db,
            QStringLiteral("insert into st_move (billtable, billid, billcode, referbilltype, billdate, empdate, departmentid, salesmanid, "
                           "opid, empid, billdetailid, movetype, inoutflag, goodsid, storeid, qty, price, amt, stockamt, costprice, "
                           "afterqty, afteramt) select ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, column1, column2, column3, column4, column5, column6, "
                           "column7, column8, column9, column10, column11, column12 from (values "),
            12, QStringLiteral(")"), d->moves,
            {b.table, b.id, b.code, b.reportKind, nullIfEmpty(b.date), d->at, nullIfZero(b.departmentId), nullIfZero(b.salesmanId),
             nullIfZero(b.opId), d->by.operatorId});
    rows.clear();
    QList<QVariantList> costs;
    for (const auto &[goodsId, st] : d->goods) {
        rows.append({goodsId, st.value.stored(), st.baseCost.stored()});
        if (st.cost != st.costRead)
            costs.append({goodsId, st.cost.stored()});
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
        const Money now = Money::fromUnits(stock.at(pair));
        if (now < Money())
            throw MethodError(409, negativeStockText(db, pair.first, pair.second, now, QStringLiteral("审核")));
    }
    // Then the bound of stock, a figure the writer sees: over all warehouses as any move left it,
    // and in each warehouse at the end, where the posting took it further from zero.
    for (const auto &[goodsId, st] : d->goods)
        if (st.stockBeyond)
            throw MethodError(409, stockBoundText(db, goodsId, 0, *st.stockBeyond, QStringLiteral("审核")));
    for (const auto &[pair, change] : d->moved) {
        const Money now = Money::fromUnits(stock.at(pair));
        if (!(absolute(now) < kStockBound) && absolute(now) > absolute(now - Money::fromUnits(change)))
            throw MethodError(409, stockBoundText(db, pair.first, pair.second, now, QStringLiteral("审核")));
    }
    // What no bill within the bounds above comes near: refused all the same, as no stored value
    // may leave it.
    for (const auto &[goodsId, st] : d->goods)
        if (!st.beyond.isEmpty())
            throw MethodError(409, QStringLiteral("产品【%1】的库存%2超出范围（绝对值须小于%3），不能记账！").arg(goodsLabel(db, goodsId), st.beyond).arg(Money::kBound));
}

void post(Database &db, const PostedBill &bill, const Poster &by, const std::function<void(Posting &)> &rule)
{
    if (isPosted(db, bill.table, bill.id))
        throw MethodError(409, QStringLiteral("单据%1已记账，不能重复记账！").arg(bill.code));
    db.execKept(QStringLiteral("insert into xt_posting (billtable, billid, billcode, opid, postdate) values (?1, ?2, ?3, ?4, ?5)"),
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
    const KeptStatement st = db.kept(QStringLiteral("select 1 from xt_posting where billtable=?1 and billid=?2"));
    st->bind(1, billTable);
    st->bind(2, billId);
    return st->step();
}

namespace {

// The kind of bill a posting of stock is, as its user knows it: the purchase a server-made
// in/out bill stands for, else the stock bill itself ("调价单TJ…").
QString stockBillName(Database &db, const QString &billTable, qint64 billId, const QString &code)
{
    if (billTable == QLatin1String("st_inout")) {
        const DataSet b = db.queryKept(QStringLiteral("select a.billtype, a.referbilltype, p.billcode from st_inout a left join pp_purchase p "
                                                      "on a.referbilltype in (1, 21) and p.purchaseid = a.referbillid where a.inoutid = ?1"),
                                       {billId});
        if (!b.rows.isEmpty() && !b.rows[0].value(2).isNull())
            return QStringLiteral("采购单") + b.rows[0].value(2).toString();
        return (!b.rows.isEmpty() && b.rows[0].value(0).toLongLong() == 0 ? QStringLiteral("入库单") : QStringLiteral("出库单")) + code;
    }
    if (billTable == QLatin1String("st_allot"))
        return QStringLiteral("调拨单") + code;
    if (billTable == QLatin1String("st_bal"))
        return QStringLiteral("盘点单") + code;
    if (billTable == QLatin1String("st_adjust"))
        return QStringLiteral("调价单") + code;
    return QStringLiteral("单据") + code;
}

// An unaudit takes back the latest postings of a product only: while a posting after this one
// has moved one of its products (stock into or out of a warehouse, or its value), it is refused,
// naming the latest such bill and the product. Taken back in that order, every reversal brings
// the product back to exactly where the postings before it left it, and the cost price is the
// one the latest remaining movement left; so after any sequence of audits and unaudits a
// product's stock, value and cost price are what its remaining postings made, in their order.
// The refusal turns on the bills alone, never on what the stock is worth.
void requireLatestPostings(Database &db, const QString &billTable, qint64 billId)
{
    const DataSet later = db.queryKept(
        QStringLiteral("select m.billtable, m.billid, m.billcode, m.goodsid from st_move m "
                       "where m.goodsid in (select goodsid from st_move where billtable = ?1 and billid = ?2) "
                       "and m.moveid > (select min(moveid) from st_move where billtable = ?1 and billid = ?2) "
                       "and not (m.billtable = ?1 and m.billid = ?2) order by m.moveid desc limit 1"),
        {billTable, billId});
    if (later.rows.isEmpty())
        return;
    const QVariantList &r = later.rows[0];
    const QString bill = stockBillName(db, r.value(0).toString(), r.value(1).toLongLong(), r.value(2).toString());
    throw MethodError(409, QStringLiteral("库存已变动，不能反审核！\r\n产品【%1】在本单之后又由%2记账，请先反审核%2。")
                               .arg(goodsLabel(db, r.value(3).toLongLong()), bill));
}

// The cost price of each product the reversal in books_undo moved: the one its latest
// remaining movement left, to the last decimal (the reversal took back the latest movements,
// requireLatestPostings); with no movement left, the one it had before its first (basecost).
void restoreCostPrices(Database &db)
{
    db.execKept(QStringLiteral("update aa_goods set costprice = coalesce((select m.costprice from st_move m where m.goodsid = aa_goods.goodsid "
                               "order by m.moveid desc limit 1), (select v.basecost from st_goodsvalue v where v.goodsid = aa_goods.goodsid), "
                               "costprice) where goodsid in (select goodsid from temp.books_undo)"));
}

} // namespace

void reverse(Database &db, const QString &billTable, qint64 billId)
{
    if (!isPosted(db, billTable, billId))
        return;
    const QVariantList key{billTable, billId};

    // What this posting settled of other items (or of its own) is given back first ...
    QSet<qint64> partners;
    const DataSet settled = db.queryKept(QStringLiteral("select s.counteractid, sum(" XH_UNITS("s.amt") "), c.companyid, c.referamt, c.billcode "
                                                    "from ac_settle s join ac_counteract c on c.counteractid = s.counteractid "
                                                    "where s.billtable=?1 and s.billid=?2 group by s.counteractid"),
                                     key);
    for (const QVariantList &r : settled.rows) {
        const Money referamt = storedMoney(r.value(3), QStringLiteral("单据%1的已结金额").arg(r.value(4).toString()));
        db.execKept(QStringLiteral("update ac_counteract set referamt = ?2 where counteractid=?1"),
                {r.value(0), (referamt - Money::fromUnits(r.value(1).toLongLong())).stored()});
        partners.insert(r.value(2).toLongLong());
    }
    db.execKept(QStringLiteral("delete from ac_settle where billtable=?1 and billid=?2"), key);
    // ... then its own items go, unless a later bill settled part of them.
    const DataSet held = db.queryKept(QStringLiteral("select billcode, referamt from ac_counteract where billtable=?1 and billid=?2 "
                                                 "and " XH_UNITS("referamt") " <> 0 limit 1"),
                                  key);
    if (!held.rows.isEmpty())
        throw MethodError(409, QStringLiteral("单据%1生成的应收应付已结算%2，请先反审核结算它的单据！")
                                   .arg(held.rows[0].value(0).toString(),
                                        storedMoney(held.rows[0].value(1), QStringLiteral("已结金额")).toString()));
    const DataSet own = db.queryKept(QStringLiteral("select distinct companyid from ac_counteract where billtable=?1 and billid=?2"), key);
    for (const QVariantList &r : own.rows)
        partners.insert(r.value(0).toLongLong());
    db.execKept(QStringLiteral("delete from ac_counteract where billtable=?1 and billid=?2"), key);
    for (const qint64 company : partners)
        keepPartnerBalances(db, company);

    db.execKept(QStringLiteral("delete from ac_accountmove where billtable=?1 and billid=?2"), key);

    requireLatestPostings(db, billTable, billId);
    // Stock and value: every movement taken back, set-based through the net change of each
    // product and warehouse in units (books_undo, a table of the connection's own).
    db.execScript(QStringLiteral("create temp table if not exists books_undo (goodsid integer not null, storeid integer not null, "
                                 "qty integer not null, value integer not null, primary key (goodsid, storeid))"));
    db.execKept(QStringLiteral("delete from temp.books_undo"));
    db.execKept(QStringLiteral("insert into temp.books_undo (goodsid, storeid, qty, value) "
                           "select goodsid, coalesce(storeid, 0), sum(case inoutflag when 0 then " XH_UNITS("qty") " else -" XH_UNITS("qty") " end), "
                           "sum(" XH_UNITS("stockamt") ") from st_move where billtable=?1 and billid=?2 group by goodsid, coalesce(storeid, 0)"),
            key);
    db.execKept(QStringLiteral("update aa_partstore set stock = (" XH_UNITS("stock") " - (select u.qty from temp.books_undo u "
                           "where u.goodsid = aa_partstore.goodsid and u.storeid = aa_partstore.storeid)) / 10000.0 "
                           "where (goodsid, storeid) in (select goodsid, storeid from temp.books_undo)"));
    db.execKept(QStringLiteral("update st_goodsvalue set stockamt = (" XH_UNITS("stockamt") " - (select sum(u.value) from temp.books_undo u "
                           "where u.goodsid = st_goodsvalue.goodsid)) / 10000.0 where goodsid in (select goodsid from temp.books_undo)"));
    db.execKept(QStringLiteral("delete from st_move where billtable=?1 and billid=?2"), key);
    restoreCostPrices(db);
    // Stock the reversal took down may not stand below zero where the product does not allow it.
    const DataSet below = db.queryKept(QStringLiteral("select p.goodsid, p.storeid, " XH_UNITS("p.stock") " from temp.books_undo u "
                                                  "join aa_partstore p on p.goodsid = u.goodsid and p.storeid = u.storeid "
                                                  "join aa_goods g on g.goodsid = u.goodsid "
                                                  "where u.qty > 0 and g.losestock = 0 and " XH_UNITS("p.stock") " < 0 limit 1"));
    if (!below.rows.isEmpty())
        throw MethodError(409, negativeStockText(db, below.rows[0].value(0).toLongLong(), below.rows[0].value(1).toLongLong(),
                                                 Money::fromUnits(below.rows[0].value(2).toLongLong()), QStringLiteral("反审核")));
    // Nor beyond the bound of stock where the reversal took it further from zero: in a
    // warehouse, or over all of them (storeid 0 in the answer).
    const DataSet beyond = db.queryKept(
        QStringLiteral("select goodsid, storeid, stock from (select p.goodsid, p.storeid, " XH_UNITS("p.stock") " as stock, u.qty as undone "
                       "from temp.books_undo u join aa_partstore p on p.goodsid = u.goodsid and p.storeid = u.storeid "
                       "union all select u.goodsid, 0, (select sum(" XH_UNITS("p.stock") ") from aa_partstore p where p.goodsid = u.goodsid), "
                       "sum(u.qty) from temp.books_undo u where u.storeid <> 0 group by u.goodsid) "
                       "where abs(stock) >= ?1 and abs(stock) > abs(stock + undone) order by storeid = 0, goodsid, storeid limit 1"),
        {kStockBound.units()});
    if (!beyond.rows.isEmpty())
        throw MethodError(409, stockBoundText(db, beyond.rows[0].value(0).toLongLong(), beyond.rows[0].value(1).toLongLong(),
                                              Money::fromUnits(beyond.rows[0].value(2).toLongLong()), QStringLiteral("反审核")));
    db.execKept(QStringLiteral("delete from xt_posting where billtable=?1 and billid=?2"), key);
}

#undef XH_UNITS

} // namespace xh::server::books
