// The books under many bills, through real HTTP: a few hundred random stock bills of all four
// kinds saved, edited, audited, unaudited and deleted in random order, with the invariants
// checked after every step; random stock bills and purchases whose books are replayed after
// every step from the bills that remain audited; and eight clients auditing and unauditing
// bills of the same products at once.
#include "stockcalls.h"

#include <QRandomGenerator>
#include <QTest>
#include <atomic>
#include <cmath>
#include <map>
#include <set>
#include <thread>

using namespace stocktest;

namespace {

constexpr int kProducts = 4;   // 1 and 3 may not go below zero, 2 may; 4 starts with no stock
constexpr int kStores = 3;

struct RandomBill {
    int kind = 0;
    qint64 id = 0;
    bool audited = false;
};

// A stock bill as the replay below reads it: module 2 kind 0 in/out (billType 0 in, 1 out),
// 1 transfer, 2 count, 5 new cost price; module 0 kind 1 purchase (billType 0 receipt, 1
// return). Each line: product, warehouse (a transfer's and a count's from the header), the
// quantity (a count's: the count) and the price (an adjustment's: the new price).
struct ReplayLine {
    int goods = 0;
    int store = 0;
    xh::Money qty, price;
};
struct ReplayBill {
    int module = 2, kind = 0, billType = 0;
    qint64 id = 0;
    int outStore = 0, inStore = 0; // a transfer; a count's warehouse is inStore
    QList<ReplayLine> lines;
};

// A product as the replay leaves it.
struct ReplayGoods {
    xh::Money qty, value, cost;
    bool negativeAllowed = false;
};

// The books replayed from nothing: the products' stock, value and cost price, the stock of each
// warehouse, by the rules the books state. Stock in adds its value (quantity × price) while the
// stock is not below zero, and the cost price becomes value ÷ stock; stock out of stock above
// zero takes its share of the value (value × quantity ÷ stock), the last piece what is left;
// what crosses zero starts again from nothing at the price (in) or the cost price (out); what
// goes further below zero leaves at the cost price, and stock coming back towards zero takes
// its share of that value. A transfer moves no value; a count posts its difference from the
// warehouse's stock at the audit; a new cost price values the stock at it.
struct BooksReplay {
    std::map<int, ReplayGoods> goods;
    std::map<std::pair<int, int>, xh::Money> stock;

    void in(int g, int store, xh::Money q, xh::Money price)
    {
        ReplayGoods &s = goods[g];
        const xh::Money before = s.qty, after = before + q;
        if (before > xh::Money())
            s.value += q.times(price);
        else if (after > xh::Money())
            s.value = after.times(price);
        else if (after == xh::Money())
            s.value = xh::Money();
        else
            s.value -= s.value.share(q, -before);
        s.qty = after;
        if (after > xh::Money())
            s.cost = s.value.over(after);
        stock[{g, store}] += q;
    }
    void out(int g, int store, xh::Money q)
    {
        ReplayGoods &s = goods[g];
        const xh::Money before = s.qty, after = before - q;
        if (before > xh::Money() && after > xh::Money())
            s.value -= s.value.share(q, before);
        else if (before >= xh::Money())
            s.value = after.times(s.cost);
        else
            s.value -= q.times(s.cost);
        s.qty = after;
        stock[{g, store}] -= q;
    }
    // Posts a bill and notes the products it moved; false, nothing posted, when the books refuse
    // it (stock it took below zero in a warehouse of a product that may not go there).
    bool post(const ReplayBill &b, std::set<int> *movedProducts = nullptr)
    {
        const auto undo = *this;
        std::set<int> moved;
        std::map<std::pair<int, int>, xh::Money> change;
        std::map<int, xh::Money> counted;
        const auto move = [&](int g, int store, xh::Money q, bool entering, xh::Money price) {
            if (entering)
                in(g, store, q, price);
            else
                out(g, store, q);
            change[{g, store}] += entering ? q : -q;
            moved.insert(g);
        };
        for (const ReplayLine &l : b.lines) {
            if (b.module == 0 || b.kind == 0) {
                move(l.goods, l.store, l.qty, b.billType == 0, l.price);
            } else if (b.kind == 1) {
                stock[{l.goods, b.outStore}] -= l.qty;
                stock[{l.goods, b.inStore}] += l.qty;
                change[{l.goods, b.outStore}] -= l.qty;
                change[{l.goods, b.inStore}] += l.qty;
                moved.insert(l.goods);
            } else if (b.kind == 2) {
                const xh::Money book = counted.count(l.goods) ? counted[l.goods] : stock[{l.goods, b.inStore}];
                counted[l.goods] = l.qty;
                if (l.qty > book)
                    move(l.goods, b.inStore, l.qty - book, true, goods[l.goods].cost);
                else if (l.qty < book)
                    move(l.goods, b.inStore, book - l.qty, false, {});
            } else {
                ReplayGoods &s = goods[l.goods];
                s.value = s.qty.times(l.price);
                s.cost = l.price;
                moved.insert(l.goods);
            }
        }
        for (const auto &[key, c] : change)
            if (c < xh::Money() && !goods[key.first].negativeAllowed && stock[key] < xh::Money()) {
                *this = undo;
                return false;
            }
        if (movedProducts)
            *movedProducts = moved;
        return true;
    }
};

} // namespace

class TstBooksProperty : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServer> srv;
    std::unique_ptr<TestClient> admin;

    double number(const QString &sql) { return srv->db().scalar(sql).toDouble(); }

    // Stock, stock value and cost price of every product, each to the last bit of its stored
    // value, as one comparable text.
    QString books()
    {
        return srv->db()
            .scalar(QStringLiteral("select group_concat(t, ' ') from (select g.goodsid || ':' || "
                                   "printf('%.17g', coalesce((select sum(stock) from aa_partstore p where p.goodsid = g.goodsid), 0)) || ':' || "
                                   "typeof(g.costprice) || printf('%.17g', g.costprice) || ':' || coalesce((select typeof(stockamt) || "
                                   "printf('%.17g', stockamt) from st_goodsvalue v where v.goodsid = g.goodsid and v.stockamt <> 0), '') || '|' || (select "
                                   "group_concat(p.storeid || '=' || typeof(p.stock) || printf('%.17g', p.stock), ',') "
                                   "from aa_partstore p where p.goodsid = g.goodsid and p.stock <> 0) as t from aa_goods g order by g.goodsid)"))
            .toString();
    }

    // Stock per product and warehouse is the sum of its movements, each product's stock value
    // the sum of its movements' changes of value, exactly (in units of the books' scale), and
    // no product that may not go below zero is.
    void checkInvariants(const QString &step)
    {
        const QString bad = srv->db()
                                .scalar(QStringLiteral(
                                    "select group_concat(x, ' ') from ("
                                    "select 'stock ' || p.goodsid || '/' || p.storeid || ' ' || p.stock as x from aa_partstore p "
                                    "where cast(round(p.stock * 10000) as integer) <> coalesce((select sum(case m.inoutflag when 0 then 1 else -1 end "
                                    "* cast(round(m.qty * 10000) as integer)) from st_move m where m.goodsid = p.goodsid and m.storeid = p.storeid), 0) "
                                    "union all select 'value ' || v.goodsid from st_goodsvalue v where cast(round(v.stockamt * 10000) as integer) <> "
                                    "coalesce((select sum(cast(round(m.stockamt * 10000) as integer)) from st_move m where m.goodsid = v.goodsid), 0) "
                                    "union all select 'below zero ' || p.goodsid || '/' || p.storeid from aa_partstore p join aa_goods g "
                                    "on g.goodsid = p.goodsid where g.losestock = 0 and p.stock < 0)"))
                                .toString();
        QVERIFY2(bad.isEmpty(), qPrintable(step + QStringLiteral(": ") + bad));
    }

    QStringList randomLines(QRandomGenerator &rnd, int kind)
    {
        QStringList inserts;
        const int n = 1 + int(rnd.bounded(3));
        for (int i = 0; i < n; ++i) {
            const int goods = 1 + int(rnd.bounded(kProducts));
            const int store = 1 + int(rnd.bounded(kStores));
            const double qty = double(1 + rnd.bounded(40)) / 2;
            const double price = double(rnd.bounded(1000)) / 100;
            const QString q = QString::number(qty), p = QString::number(price);
            switch (kind) {
            case 0:
                inserts << stockLine(0, "storeid,goodsid,qty,price", QStringLiteral("%1,%2,%3,%4").arg(store).arg(goods).arg(q, p));
                break;
            case 1:
                inserts << stockLine(1, "goodsid,qty,price,amt", QStringLiteral("%1,%2,0,0").arg(goods).arg(q));
                break;
            case 2:
                inserts << stockLine(2, "goodsid,accqty,qty,price",
                                     QStringLiteral("%1,%2,%3,%4").arg(goods).arg(QString::number(double(rnd.bounded(20))), q, p));
                break;
            default:
                inserts << stockLine(5, "goodsid,accqty,oldprice,newprice",
                                     QStringLiteral("%1,0,0,%2").arg(goods).arg(QString::number(0.5 + double(rnd.bounded(2000)) / 100)));
            }
        }
        return inserts;
    }

    StockSave randomNewBill(QRandomGenerator &rnd, int kind)
    {
        const QStringList ins = randomLines(rnd, kind);
        QList<QStringList> lines;
        for (qsizetype i = 0; i < ins.size(); i += 5)
            lines << ins.mid(i, 5);
        const bool audit = rnd.bounded(3) == 0;
        const int out = 1 + int(rnd.bounded(kStores));
        switch (kind) {
        case 0: return stockNewBill(0, "billdate,opid,billtype", QStringLiteral("'2026-05-01',1,%1").arg(rnd.bounded(2)), lines, audit);
        case 1:
            return stockNewBill(1, "billdate,opid,billtype,outstoreid,instoreid",
                                QStringLiteral("'2026-05-01',1,0,%1,%2").arg(out).arg(out % kStores + 1), lines, audit);
        case 2: return stockNewBill(2, "billdate,opid,storeid", QStringLiteral("'2026-05-01',1,%1").arg(out), lines, audit);
        default: return stockNewBill(5, "billdate,opid,disc", "'2026-05-01',1,1", lines, audit);
        }
    }

private slots:
    void init()
    {
        srv = std::make_unique<TestServer>();
        addStockFixture(*srv);
        srv->db().execScript(QStringLiteral(
            "insert into aa_store (storeid, tablecode, name) values (3, '03', '门店');"
            "insert into aa_goods (goodsid, tablecode, name, goodsflag, costprice, losestock) values (4, 'CP0020', '易拉宝架', 0, 25, 0);"));
        admin = std::make_unique<TestClient>(srv->port());
        QCOMPARE(admin->login(1, xh::test::AdminPassword).at(0), QStringLiteral("0"));
    }
    void cleanup()
    {
        admin.reset();
        srv.reset();
    }

    void randomBillsKeepTheBooksWhole()
    {
        // Opening stock of products 1 to 3 in every warehouse, by one audited stock-in bill.
        QList<QStringList> opening;
        for (int g = 1; g <= 3; ++g)
            for (int s = 1; s <= kStores; ++s)
                opening << stockLine(0, "storeid,goodsid,qty,price", QStringLiteral("%1,%2,20,%3").arg(s).arg(g).arg(g * 1.5));
        QCOMPARE(admin->call("AA_EditBill", stockNewBill(0, "billdate,opid,billtype", "'2026-04-30',1,0", opening, true).params()).at(0),
                 QString());
        const QString start = books();

        const quint32 seed = qEnvironmentVariableIsSet("XH_BOOKS_SEED") ? quint32(qEnvironmentVariableIntValue("XH_BOOKS_SEED")) : 20260501u;
        qInfo("seed %u (XH_BOOKS_SEED)", seed);
        QRandomGenerator rnd(seed);
        QList<RandomBill> bills;
        int refused = 0, steps = 0;
        // Every step keeps the invariants; a refused one leaves the books as they were.
        const auto step = [&](const QString &what, const HttpReply &r, const QString &before) {
            ++steps;
            QVERIFY2(r.status == 200, qPrintable(what + QStringLiteral(": HTTP %1 %2").arg(r.status).arg(r.error())));
            checkInvariants(QStringLiteral("step %1 (%2)").arg(steps).arg(what));
            if (!r.at(0).isEmpty()) {
                ++refused;
                QVERIFY2(books() == before, qPrintable(what + QStringLiteral(": refused (") + r.at(0) + QStringLiteral(") yet changed the books")));
            }
        };
        while (bills.size() < 300) {
            const int action = int(rnd.bounded(10));
            const QString before = books();
            if (action < 5 || bills.isEmpty()) {
                const int kind = QList<int>{0, 0, 1, 2, 5}.at(int(rnd.bounded(5)));
                const StockSave s = randomNewBill(rnd, kind);
                const HttpReply r = admin->call("AA_EditBill", s.params());
                step(QStringLiteral("new %1").arg(kind), r, before);
                const qint64 id = r.at(1).toLongLong();
                if (r.at(0).isEmpty()) {
                    QVERIFY(id > 0);
                    bills.append({kind, id, s.header[8] == QLatin1String("1")});
                } else {
                    QCOMPARE(id, 0); // a refused new bill answers 0
                }
                continue;
            }
            RandomBill &b = bills[int(rnd.bounded(int(bills.size())))];
            if (!b.audited && action < 8) {
                const HttpReply r = admin->call("AA_EditBill", stockListAudit(b.kind, b.id).params());
                step(QStringLiteral("audit %1/%2").arg(b.kind).arg(b.id), r, before);
                b.audited = r.at(0).isEmpty();
            } else if (b.audited) {
                const HttpReply r = admin->call("AA_NoPassDelBill", stockNoPassDel(b.kind, 0, b.id));
                step(QStringLiteral("unaudit %1/%2").arg(b.kind).arg(b.id), r, before);
                b.audited = !r.at(0).isEmpty();
            } else {
                // An editor change of the first line: its quantity, or an adjustment's new price.
                const QString lineTable = b.kind == 0 ? "st_inoutdetail" : b.kind == 1 ? "st_allotdetail" : b.kind == 2 ? "st_baldetail" : "st_adjustdetail";
                const QString set = b.kind == 5 ? QStringLiteral("newprice=%1").arg(1 + rnd.bounded(30))
                                                : QStringLiteral("qty=%1").arg(1 + rnd.bounded(30));
                const qint64 line = srv->db()
                                        .scalar(QStringLiteral("select min(%1) from %2 where %3=%4").arg(stockLineKey(b.kind), lineTable, stockHeaderKey(b.kind)).arg(b.id))
                                        .toLongLong();
                step(QStringLiteral("edit %1/%2").arg(b.kind).arg(b.id),
                     admin->call("AA_EditBill", stockEditorSave(b.kind, b.id, "", {}, {stockLineUpdate(b.kind, set, line)}, {}).params()), before);
            }
        }
        qInfo("%d steps, %d refused", steps, refused);
        QVERIFY(refused > 0); // some bills asked for more stock than there was

        // Every random bill unaudited in random order: the books are as they started. A bill a
        // later bill has moved a product of since it was posted waits for a later round; the
        // latest posting of all is always taken back, so every round takes back at least one.
        QList<RandomBill> audited;
        for (const RandomBill &b : bills)
            if (b.audited)
                audited << b;
        QVERIFY(audited.size() > 50);
        while (!audited.isEmpty()) {
            const qsizetype round = audited.size();
            QList<RandomBill> waiting;
            while (!audited.isEmpty()) {
                const RandomBill b = audited.takeAt(int(rnd.bounded(int(audited.size()))));
                const QString before = books();
                const HttpReply r = admin->call("AA_NoPassDelBill", stockNoPassDel(b.kind, 0, b.id));
                step(QStringLiteral("final unaudit %1/%2").arg(b.kind).arg(b.id), r, before);
                if (!r.at(0).isEmpty()) {
                    QVERIFY2(r.at(0).startsWith(QStringLiteral("库存已变动，不能反审核！")), qPrintable(r.at(0)));
                    waiting << b;
                }
            }
            QVERIFY2(waiting.size() < round, "a round of reversals took back nothing");
            audited = waiting;
        }
        checkInvariants(QStringLiteral("at the end"));
        QCOMPARE(books(), start);
        QCOMPARE(number("select count(*) from st_move where billid > 1 or billtable <> 'st_inout'"), 0.0);
    }

    // Random stock bills of every kind that moves stock (stock-ins and stock-outs, transfers,
    // counts, new cost prices, purchase receipts and returns) at cheap prices and four-decimal
    // quantities, some issued down to the last piece, for products that may and may not go
    // below zero, saved, audited, unaudited and deleted in random order through real HTTP.
    // After every step each product's stock in each warehouse, stock value and cost price are
    // exactly what replaying its remaining audited bills in the order they were posted gives;
    // the value keeps the stock's sign, no stock holds no value and no cost price is below zero;
    // an audit is taken exactly when the replay takes it, and an unaudit exactly when no bill
    // posted after it moved one of its products.
    void unauditsLeaveWhatTheRemainingBillsMake()
    {
        using xh::Money;
        srv->db().execScript(QStringLiteral(
            "insert into aa_goods (goodsid, tablecode, name, goodsflag, costprice, losestock) values (5, 'CP0021', '背胶', 2, 7.5, 1);"
            "insert into aa_company (companyid, tablecode, name, provider) values (77, 'GY0077', '宏达材料', 1);"));
        BooksReplay start;
        for (const QVariantList &r : srv->db().query(QStringLiteral("select goodsid, costprice, losestock from aa_goods")).rows)
            start.goods[r.value(0).toInt()] = {Money(), Money(), *Money::fromStored(r.value(1)), r.value(2).toInt() != 0};
        const QList<int> products = QList<int>{1, 2, 3, 4, 5};

        const quint32 seed = qEnvironmentVariableIsSet("XH_BOOKS_SEED") ? quint32(qEnvironmentVariableIntValue("XH_BOOKS_SEED")) : 20260512u;
        qInfo("seed %u (XH_BOOKS_SEED)", seed);
        QRandomGenerator rnd(seed);
        QList<ReplayBill> saved;   // unaudited
        QList<ReplayBill> posted;  // audited, in the order they were posted
        BooksReplay now = start;
        const auto replay = [&](const QList<ReplayBill> &bills) {
            BooksReplay r = start;
            for (const ReplayBill &b : bills)
                if (!r.post(b))
                    qFatal("a posted bill no longer posts");
            return r;
        };
        const auto quantity = [&]() {
            switch (rnd.bounded(3)) {
            case 0: return Money::whole(1 + rnd.bounded(40));
            case 1: return Money::fromUnits(1 + rnd.bounded(400'000));
            default: return Money::whole(1000 + rnd.bounded(9000));
            }
        };
        const auto price = [&]() {
            switch (rnd.bounded(4)) {
            case 0: return Money::fromUnits(100 + rnd.bounded(30)); // 0.01 to 0.0129
            case 1: return Money::fromUnits(rnd.bounded(1'000'000));
            case 2: return Money::fromUnits(1 + rnd.bounded(9) * 1111);
            default: return Money();
            }
        };
        // Stock leaving a warehouse: at random, or all of it, or all but a ten-thousandth.
        const auto leaving = [&](int g, int store) {
            const Money there = now.stock[{g, store}];
            switch (there > Money() ? rnd.bounded(3) : 0) {
            case 1: return there;
            case 2: return there > Money::fromUnits(1) ? there - Money::fromUnits(1) : there;
            default: return quantity();
            }
        };
        const auto randomBill = [&]() {
            // in, out, out, transfer, count, new cost price, purchase receipt, purchase return
            static constexpr int kinds[][3] = {{2, 0, 0}, {2, 0, 1}, {2, 0, 1}, {2, 1, 0}, {2, 2, 0}, {2, 5, 0}, {0, 1, 0}, {0, 1, 1}};
            const int *k = kinds[rnd.bounded(int(std::size(kinds)))];
            ReplayBill b;
            b.module = k[0];
            b.kind = k[1];
            b.billType = k[2];
            b.outStore = 1 + int(rnd.bounded(kStores));
            b.inStore = b.kind == 1 ? b.outStore % kStores + 1 : 1 + int(rnd.bounded(kStores));
            const int n = 1 + int(rnd.bounded(3));
            for (int i = 0; i < n; ++i) {
                ReplayLine l;
                l.goods = products.at(int(rnd.bounded(int(products.size()))));
                l.store = 1 + int(rnd.bounded(kStores));
                const bool out = (b.kind == 0 || b.module == 0) && b.billType == 1;
                l.qty = b.kind == 1 ? leaving(l.goods, b.outStore) : b.kind == 2 ? Money::fromUnits(rnd.bounded(200'000)) : out ? leaving(l.goods, l.store) : quantity();
                l.price = b.kind == 5 ? Money::fromUnits(rnd.bounded(1'000'000)) : price();
                b.lines << l;
            }
            return b;
        };
        const auto newBillRequest = [&](const ReplayBill &b) {
            QList<QStringList> lines;
            const QString lineKey = b.module == 0 ? QStringLiteral("purchasedetailid") : stockLineKey(b.kind);
            for (const ReplayLine &l : b.lines) {
                QString cols, vals;
                switch (b.module == 0 ? 0 : b.kind) {
                case 0: cols = "storeid,goodsid,qty,price", vals = QStringLiteral("%1,%2,%3,%4").arg(l.store).arg(l.goods).arg(l.qty.toString(), l.price.toString()); break;
                case 1: cols = "goodsid,qty", vals = QStringLiteral("%1,%2").arg(l.goods).arg(l.qty.toString()); break;
                case 2: cols = "goodsid,accqty,qty,price", vals = QStringLiteral("%1,0,%2,0").arg(l.goods).arg(l.qty.toString()); break;
                default: cols = "goodsid,accqty,oldprice,newprice", vals = QStringLiteral("%1,0,0,%2").arg(l.goods).arg(l.price.toString());
                }
                lines << QStringList{cols, vals, lineKey + QStringLiteral("=0"), QString(), lineKey};
            }
            StockSave s;
            switch (b.module == 0 ? 3 : b.kind) {
            case 0: s = stockNewBill(0, "billdate,opid,billtype", QStringLiteral("'2026-05-01',1,%1").arg(b.billType), lines); break;
            case 1: s = stockNewBill(1, "billdate,opid,billtype,outstoreid,instoreid", QStringLiteral("'2026-05-01',1,0,%1,%2").arg(b.outStore).arg(b.inStore), lines); break;
            case 2: s = stockNewBill(2, "billdate,opid,storeid", QStringLiteral("'2026-05-01',1,%1").arg(b.inStore), lines); break;
            case 5: s = stockNewBill(5, "billdate,opid,disc", "'2026-05-01',1,1", lines); break;
            default:
                s = stockNewBill(1, "billdate,opid,billtype,providerid", QStringLiteral("'2026-05-01',1,%1,77").arg(b.billType), lines);
                s.header[0] = QStringLiteral("0");
                s.header[4] = QStringLiteral("purchaseid");
            }
            return s;
        };
        const auto moduleOf = [](const ReplayBill &b) { return QString::number(b.module); };
        const auto noPassDel = [&](const ReplayBill &b, int op) {
            return admin->call("AA_NoPassDelBill", QJsonArray{TestClient::texts({moduleOf(b), QString::number(op), QString::number(b.kind), QString::number(b.id), "1"})});
        };
        // The server's books against the replay, and what the books may never hold.
        const auto agree = [&](const QString &step) {
            QStringList wrong;
            for (const QVariantList &r : srv->db().query(QStringLiteral("select goodsid, costprice, coalesce((select stockamt from st_goodsvalue v "
                                                                        "where v.goodsid = g.goodsid), 0) from aa_goods g")).rows) {
                const int g = r.value(0).toInt();
                const ReplayGoods &e = now.goods[g];
                const Money cost = *Money::fromStored(r.value(1)), value = *Money::fromStored(r.value(2));
                if (cost != e.cost || value != e.value)
                    wrong << QStringLiteral("product %1 at %2 worth %3, replayed %4 worth %5").arg(g).arg(cost.toString(), value.toString(), e.cost.toString(), e.value.toString());
                if (cost < Money() || (e.qty > Money() && value < Money()) || (e.qty < Money() && value > Money()) || (e.qty == Money() && value != Money()))
                    wrong << QStringLiteral("product %1: %2 pieces worth %3 at %4").arg(g).arg(e.qty.toString(), value.toString(), cost.toString());
            }
            std::map<std::pair<int, int>, Money> kept;
            for (const QVariantList &r : srv->db().query(QStringLiteral("select goodsid, storeid, stock from aa_partstore")).rows)
                kept[{r.value(0).toInt(), r.value(1).toInt()}] = *Money::fromStored(r.value(2));
            for (const auto &[key, q] : now.stock)
                if (kept[key] != q)
                    wrong << QStringLiteral("stock %1/%2 %3, replayed %4").arg(key.first).arg(key.second).arg(kept[key].toString(), q.toString());
            for (const auto &[key, q] : kept)
                if (q != now.stock[key])
                    wrong << QStringLiteral("stock %1/%2 %3, replayed %4").arg(key.first).arg(key.second).arg(q.toString(), now.stock[key].toString());
            QVERIFY2(wrong.isEmpty(), qPrintable(step + QStringLiteral(": ") + wrong.join(QStringLiteral("; "))));
        };
        int audits = 0, unaudits = 0, refusedAudits = 0, refusedUnaudits = 0;
        for (int step = 1; step <= 500; ++step) {
            const int action = int(rnd.bounded(10));
            QString what;
            if (action < 3 || (saved.isEmpty() && posted.isEmpty())) {
                ReplayBill b = randomBill();
                const HttpReply r = admin->call("AA_EditBill", newBillRequest(b).params());
                what = QStringLiteral("step %1: new %2/%3").arg(step).arg(b.module).arg(b.kind);
                QVERIFY2(r.status == 200 && r.at(0).isEmpty(), qPrintable(what + QStringLiteral(": ") + r.at(0) + r.error()));
                b.id = r.at(1).toLongLong();
                saved << b;
            } else if (action < 6 && !saved.isEmpty()) {
                const ReplayBill b = saved.takeAt(int(rnd.bounded(int(saved.size()))));
                what = QStringLiteral("step %1: audit %2/%3/%4").arg(step).arg(b.module).arg(b.kind).arg(b.id);
                BooksReplay after = now;
                const bool expected = after.post(b);
                StockSave audit = stockListAudit(b.kind, b.id);
                audit.header[0] = moduleOf(b);
                if (b.module == 0)
                    audit.header[4] = QStringLiteral("purchaseid");
                const HttpReply r = admin->call("AA_EditBill", audit.params());
                QVERIFY2(r.status == 200 && r.at(0).isEmpty() == expected, qPrintable(what + QStringLiteral(": ") + r.at(0) + r.error()));
                if (expected) {
                    posted << b;
                    now = after;
                    ++audits;
                } else {
                    QVERIFY2(r.at(0).startsWith(QStringLiteral("库存不足，不能审核！")), qPrintable(what + QStringLiteral(": ") + r.at(0)));
                    saved << b;
                    ++refusedAudits;
                }
            } else if (action < 9 && !posted.isEmpty()) {
                // The latest bill half the time, else any.
                const int at = rnd.bounded(2) ? int(posted.size()) - 1 : int(rnd.bounded(int(posted.size())));
                const ReplayBill b = posted.at(at);
                what = QStringLiteral("step %1: unaudit %2/%3/%4").arg(step).arg(b.module).arg(b.kind).arg(b.id);
                std::set<int> mine;
                BooksReplay walk = replay(posted.mid(0, at));
                walk.post(b, &mine);
                bool later = false;
                for (int i = at + 1; i < posted.size(); ++i) {
                    std::set<int> theirs;
                    walk.post(posted.at(i), &theirs);
                    for (const int g : theirs)
                        later = later || mine.count(g);
                }
                const HttpReply r = noPassDel(b, 0);
                QVERIFY2(r.status == 200 && r.at(0).isEmpty() == !later, qPrintable(what + QStringLiteral(": ") + r.at(0) + r.error()));
                if (!later) {
                    posted.removeAt(at);
                    saved << b;
                    now = replay(posted);
                    ++unaudits;
                } else {
                    QVERIFY2(r.at(0).startsWith(QStringLiteral("库存已变动，不能反审核！")), qPrintable(what + QStringLiteral(": ") + r.at(0)));
                    ++refusedUnaudits;
                }
            } else if (!saved.isEmpty() || !posted.isEmpty()) {
                // A delete: of a saved bill taken, of an audited one refused.
                const bool audited = saved.isEmpty() || (!posted.isEmpty() && rnd.bounded(4) == 0);
                QList<ReplayBill> &from = audited ? posted : saved;
                const int at = int(rnd.bounded(int(from.size())));
                const ReplayBill b = from.at(at);
                what = QStringLiteral("step %1: delete %2/%3/%4").arg(step).arg(b.module).arg(b.kind).arg(b.id);
                const HttpReply r = noPassDel(b, 1);
                QVERIFY2(r.status == 200 && r.at(0).isEmpty() == !audited, qPrintable(what + QStringLiteral(": ") + r.at(0) + r.error()));
                if (!audited)
                    saved.removeAt(at);
            }
            if (what.isEmpty())
                continue;
            agree(what);
            if (QTest::currentTestFailed())
                return;
        }
        qInfo("%d audits (%d refused), %d unaudits (%d refused)", audits, refusedAudits, unaudits, refusedUnaudits);
        QVERIFY(audits > 50 && unaudits > 20 && refusedAudits > 0 && refusedUnaudits > 0);
        // Taken back from the latest, every bill goes, and the books are what they were.
        while (!posted.isEmpty()) {
            const ReplayBill b = posted.takeLast();
            QCOMPARE(noPassDel(b, 0).at(0), QString());
            now = replay(posted);
            agree(QStringLiteral("taken back"));
        }
    }

    // Amounts around ten billion with cents and prices whose averages repeat, through the
    // windows' requests, near the bounds of stock and prices: 299,999.99 in at 33,333.3333 and,
    // by a bill of its own, one at a cent, a transfer and a stock-out of part of it, a count and
    // a new cost price of 12,345.6789; unaudited, the adjustment first (out of the order of
    // posting, but the latest bill of its product), then the rest from the last: stock, values
    // and cost prices are bit for bit what they were.
    void largeAmountsComeBackExactly()
    {
        QCOMPARE(admin->call("AA_EditBill", stockNewBill(0, "billdate,opid,billtype", "'2026-04-30',1,0",
                                                         {stockLine(0, "storeid,goodsid,qty,price", "1,1,2,0.3333"),
                                                          stockLine(0, "storeid,goodsid,qty,price", "2,3,7.25,1.1")},
                                                         true)
                                                .params())
                     .at(0),
                 QString());
        const QString start = books();
        QList<std::pair<int, qint64>> bills;
        const auto audited = [&](int kind, const StockSave &s) {
            const HttpReply r = admin->call("AA_EditBill", s.params());
            QVERIFY2(r.at(0).isEmpty(), qPrintable(r.at(0)));
            bills.append({kind, r.at(1).toLongLong()});
            checkInvariants(QStringLiteral("bill %1").arg(bills.size()));
        };
        audited(0, stockNewBill(0, "billdate,opid,billtype", "'2026-05-01',1,0",
                                {stockLine(0, "storeid,goodsid,qty,price", "1,1,299999.99,33333.3333"),
                                 stockLine(0, "storeid,goodsid,qty,price", "2,3,0.07,49999.99")},
                                true));
        audited(0, stockNewBill(0, "billdate,opid,billtype", "'2026-05-01',1,0", {stockLine(0, "storeid,goodsid,qty,price,amt", "2,1,1,0.01,0.01")},
                                true));
        audited(1, stockNewBill(1, "billdate,opid,billtype,outstoreid,instoreid", "'2026-05-02',1,0,1,3",
                                {stockLine(1, "goodsid,qty,price,amt", "1,1.5,0,0")}, true));
        audited(0, stockNewBill(0, "billdate,opid,billtype", "'2026-05-03',1,1",
                                {stockLine(0, "storeid,goodsid,qty,price,amt", "1,1,2.33,0,0"),
                                 stockLine(0, "storeid,goodsid,qty,price,amt", "2,3,1.01,0,0")},
                                true));
        audited(2, stockNewBill(2, "billdate,opid,storeid", "'2026-05-04',1,2", {stockLine(2, "goodsid,accqty,qty,price", "3,6.31,6.3,0")}, true));
        audited(5, stockNewBill(5, "billdate,opid,disc", "'2026-05-05',1,1",
                                {stockLine(5, "goodsid,accqty,oldprice,newprice", "3,6.3,0,12345.6789")}, true));
        audited(0, stockNewBill(0, "billdate,opid,billtype", "'2026-05-06',1,0",
                                {stockLine(0, "storeid,goodsid,qty,price", "3,1,0.01,49999.99")}, true));
        QVERIFY(books() != start);
        QCOMPARE(admin->call("AA_NoPassDelBill", stockNoPassDel(5, 0, bills[5].second)).at(0), QString());
        checkInvariants(QStringLiteral("the adjustment taken back"));
        bills.removeAt(5);
        while (!bills.isEmpty()) {
            const auto [kind, id] = bills.takeLast();
            QCOMPARE(admin->call("AA_NoPassDelBill", stockNoPassDel(kind, 0, id)).at(0), QString());
            checkInvariants(QStringLiteral("bill %1 taken back").arg(bills.size() + 1));
        }
        QCOMPARE(books(), start);
    }

    // Eight clients audit (and then unaudit half of) bills that move the same products at once:
    // every call either posts whole or not at all, and the stock is what the audited bills say.
    void eightClientsAuditTheSameProducts()
    {
        QList<QStringList> opening;
        for (int g = 1; g <= 3; ++g)
            for (int s = 1; s <= kStores; ++s)
                opening << stockLine(0, "storeid,goodsid,qty,price", QStringLiteral("%1,%2,200,%3").arg(s).arg(g).arg(g * 2));
        QCOMPARE(admin->call("AA_EditBill", stockNewBill(0, "billdate,opid,billtype", "'2026-04-30',1,0", opening, true).params()).at(0),
                 QString());
        constexpr int kClients = 8, kBillsEach = 6;
        QList<QList<std::pair<int, qint64>>> work(kClients);
        QRandomGenerator rnd(7);
        for (int c = 0; c < kClients; ++c)
            for (int i = 0; i < kBillsEach; ++i) {
                const int kind = QList<int>{0, 1, 2, 5}.at((c + i) % 4);
                StockSave s = randomNewBill(rnd, kind);
                s.header[8] = "0";
                const HttpReply r = admin->call("AA_EditBill", s.params());
                QCOMPARE(r.at(0), QString());
                work[c].append({kind, r.at(1).toLongLong()});
            }
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        for (int c = 0; c < kClients; ++c)
            threads.emplace_back([&, c] {
                TestClient client(srv->port());
                if (client.login(1, xh::test::AdminPassword).at(0) != QLatin1String("0")) {
                    ++failures;
                    return;
                }
                for (const auto &[kind, id] : work[c])
                    if (client.call("AA_EditBill", stockListAudit(kind, id).params()).status != 200)
                        ++failures;
                for (int i = 0; i < work[c].size(); i += 2)
                    if (client.call("AA_NoPassDelBill", stockNoPassDel(work[c][i].first, 0, work[c][i].second)).status != 200)
                        ++failures;
            });
        for (std::thread &t : threads)
            t.join();
        QCOMPARE(failures.load(), 0);
        checkInvariants(QStringLiteral("after the clients"));
        // The stock straight from the audited bills' lines, beside the stock the books keep.
        const QString fromBills = QStringLiteral(
            "select group_concat(goodsid || '/' || storeid || '=' || printf('%.6f', q), ' ') from (select goodsid, storeid, sum(q) as q from ("
            "select d.goodsid, d.storeid, case a.billtype when 0 then d.qty else -d.qty end as q from st_inoutdetail d "
            "join st_inout a on a.inoutid = d.inoutid where a.billstate = 1 "
            "union all select d.goodsid, a.outstoreid, -d.qty from st_allotdetail d join st_allot a on a.allotid = d.allotid where a.billstate = 1 "
            "union all select d.goodsid, a.instoreid, d.qty from st_allotdetail d join st_allot a on a.allotid = d.allotid where a.billstate = 1 "
            "union all select d.goodsid, a.storeid, d.qty - d.accqty from st_baldetail d join st_bal a on a.balid = d.balid where a.billstate = 1"
            ") group by goodsid, storeid having abs(sum(q)) > 1e-9 order by goodsid, storeid)");
        const QString kept = QStringLiteral("select group_concat(goodsid || '/' || storeid || '=' || printf('%.6f', stock), ' ') from "
                                            "(select * from aa_partstore where abs(stock) > 1e-9 order by goodsid, storeid)");
        QCOMPARE(srv->db().scalar(kept).toString(), srv->db().scalar(fromBills).toString());
        const int audited = int(number("select (select count(*) from st_inout where billstate=1) + (select count(*) from st_allot where billstate=1) "
                                       "+ (select count(*) from st_bal where billstate=1) + (select count(*) from st_adjust where billstate=1)"));
        QCOMPARE(int(number("select count(*) from xt_posting")), audited);
        qInfo("%d of %d bills stand audited", audited - 1, kClients * kBillsEach);
    }
};

QTEST_GUILESS_MAIN(TstBooksProperty)
#include "tst_books_property.moc"
