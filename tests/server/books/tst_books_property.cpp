// The books under many bills, through real HTTP: a few hundred random stock bills of all four
// kinds saved, edited, audited, unaudited and deleted in random order, with the invariants
// checked after every step; and eight clients auditing and unauditing bills of the same
// products at once.
#include "stockcalls.h"

#include <QRandomGenerator>
#include <QTest>
#include <atomic>
#include <cmath>
#include <map>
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

        // Every random bill unaudited in random order: the books are as they started. A bill
        // whose reversal would take a product below zero, or leave its stock at a value no
        // posting gives it (a later bill valued it at a cost price this one had a part in), waits
        // for a later round. Reversals out of order can block each other for good (two transfers
        // the opposite way, each of whose reversal would empty a warehouse below zero first):
        // when a whole round is refused for that, the products may go below zero for the rest,
        // as an operator would allow them.
        QList<RandomBill> audited;
        for (const RandomBill &b : bills)
            if (b.audited)
                audited << b;
        QVERIFY(audited.size() > 50);
        bool belowZeroAllowed = false;
        while (!audited.isEmpty()) {
            const qsizetype round = audited.size();
            QList<RandomBill> waiting;
            while (!audited.isEmpty()) {
                const RandomBill b = audited.takeAt(int(rnd.bounded(int(audited.size()))));
                const QString before = books();
                const HttpReply r = admin->call("AA_NoPassDelBill", stockNoPassDel(b.kind, 0, b.id));
                step(QStringLiteral("final unaudit %1/%2").arg(b.kind).arg(b.id), r, before);
                if (!r.at(0).isEmpty()) {
                    QVERIFY2(r.at(0).startsWith(QStringLiteral("库存不足，不能反审核！")) || r.at(0).startsWith(QStringLiteral("库存金额不符，不能反审核！")),
                             qPrintable(r.at(0)));
                    waiting << b;
                }
            }
            if (waiting.size() == round) {
                qInfo("%lld bills block each other's reversal", qlonglong(round));
                QVERIFY2(!belowZeroAllowed, "bills block each other's reversal with stock below zero allowed");
                srv->db().exec(QStringLiteral("update aa_goods set losestock=1"));
                belowZeroAllowed = true;
            }
            audited = waiting;
        }
        srv->db().exec(QStringLiteral("update aa_goods set losestock=0 where goodsid<>2"));
        checkInvariants(QStringLiteral("at the end"));
        QCOMPARE(books(), start);
        QCOMPARE(number("select count(*) from st_move where billid > 1 or billtable <> 'st_inout'"), 0.0);
    }

    // Amounts around ten billion with cents and prices whose averages repeat, through the
    // windows' requests, near the bounds of stock and prices: 299,999.99 in at 33,333.3333 and,
    // by a bill of its own, one at a cent, a transfer and a stock-out of part of it, a count and
    // a new cost price of 12,345.6789; unaudited, the adjustment first (out of order), then the
    // rest from the last: stock, values and cost prices are bit for bit what they were.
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
