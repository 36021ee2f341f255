// The books' posting API on a database of its own (no server): stock, movements, cost prices,
// open items with their settlement and the partners' ar/ap, account balances, and reverse()
// undoing exactly what a posting wrote, the latest postings of a product first.
#include "books/books.h"
#include "core/callcontext.h"
#include "core/database.h"
#include "core/schema.h"
#include "testday.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <functional>
#include <sqlite3.h>

using namespace xh::server;
using books::OpenItem;
using books::Posting;
using books::PostedBill;
using books::StockMove;
using xh::Money;

namespace {
// A value of the tests' own tables, exact at the books' scale.
Money m(double v)
{
    return *Money::fromDouble(v);
}
} // namespace

class TstBooksPosting : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Database> db;
    int nextBill = 1;

    double num(const QString &sql) { return db->scalar(sql).toDouble(); }
    double stock(int goods, int store)
    {
        return num(QStringLiteral("select coalesce((select stock from aa_partstore where goodsid=%1 and storeid=%2), 0)").arg(goods).arg(store));
    }
    double movedStock(int goods, int store)
    {
        return num(QStringLiteral("select coalesce(sum(case inoutflag when 0 then qty else -qty end), 0) from st_move "
                                  "where goodsid=%1 and storeid=%2").arg(goods).arg(store));
    }
    double cost(int goods) { return num(QStringLiteral("select costprice from aa_goods where goodsid=%1").arg(goods)); }

    // Posts one bill in a transaction of its own; gives the refusal text, empty when it passed.
    QString postBill(const QString &table, qint64 id, const std::function<void(Posting &)> &rule)
    {
        try {
            Transaction tx(*db);
            books::post(*db, {table, id, QStringLiteral("B%1").arg(id), QStringLiteral("2026-05-01"), 3}, {1, xh::test::testNow()},
                        rule);
            tx.commit();
            return {};
        } catch (const MethodError &e) {
            return e.text();
        }
    }
    QString reverseBill(const QString &table, qint64 id)
    {
        try {
            Transaction tx(*db);
            books::reverse(*db, table, id);
            tx.commit();
            return {};
        } catch (const MethodError &e) {
            return e.text();
        }
    }
    static OpenItem item(int company, int side, int source, double amount)
    {
        OpenItem it;
        it.companyId = company;
        it.side = side;
        it.source = source;
        it.amount = m(amount);
        return it;
    }
    static StockMove mv(int goods, int store, double qty, double price = 0) { return mv(goods, store, qty, m(price)); }
    static StockMove mv(int goods, int store, double qty, Money price)
    {
        StockMove move;
        move.goodsId = goods;
        move.storeId = store;
        move.qty = m(qty);
        move.price = price;
        move.moveType = QStringLiteral("其它入库");
        return move;
    }

private slots:
    void init()
    {
        db = std::make_unique<Database>(QStringLiteral(":memory:"));
        applySchema(*db, accountSetSchemaFiles());
        db->execScript(QStringLiteral(
            "insert into aa_store (storeid, name) values (1, '主仓库'), (2, '材料仓');"
            "insert into aa_goods (goodsid, tablecode, name, costprice, losestock) values "
            "(1, 'CP1', '喷绘布', 2, 0), (2, 'CP2', '灯带', 0, 1), (3, 'CP3', '亚克力板', 5, 0);"
            "insert into aa_company (companyid, tablecode, name, customer, provider) values (1, 'KH1', '闽江饮料', 1, 0), (2, 'GY1', '远东材料', 0, 1);"
            "insert into aa_chargeaccount (chargeaccountid, name) values (1, '现金'), (2, '银行');"));
    }

    // Stock in at two prices gives the weighted average; stock out leaves at that cost; every
    // movement is a row and the stock is their sum.
    void stockInAndOutWithWeightedAverageCost()
    {
        QCOMPARE(postBill("t", 1, [](Posting &p) {
                     p.stockIn(mv(1, 1, 10, 3));
                     p.stockIn(mv(1, 2, 30, 5));
                 }),
                 QString());
        // (2 at 0 stock is the starting cost, unused) 10 at 3 and 30 at 5: 180 / 40.
        QCOMPARE(cost(1), 4.5);
        QCOMPARE(stock(1, 1), 10.0);
        QCOMPARE(stock(1, 2), 30.0);
        QCOMPARE(postBill("t", 2, [](Posting &p) { p.stockOut(mv(1, 2, 12)); }), QString());
        QCOMPARE(stock(1, 2), 18.0);
        QCOMPARE(cost(1), 4.5);
        QCOMPARE(db->scalar(QStringLiteral("select movetype || '/' || inoutflag || '/' || qty || '/' || price || '/' || amt || '/' || "
                                           "stockamt from st_move where billid=2")).toString(),
                 QStringLiteral("其它入库/1/12/4.5/54/-54"));
        for (int store : {1, 2})
            QCOMPARE(stock(1, store), movedStock(1, store));
        QCOMPARE(num("select stockamt from st_goodsvalue where goodsid=1"), 28 * 4.5);
    }

    // A reversal takes back the latest postings of a product only: while a later posting moved
    // it, one is refused naming that posting's bill, nothing changed. From the latest, each takes
    // back exactly its movements and leaves the product where the postings before it left it;
    // once every one is reversed the stock and cost price are those of the start.
    void reversingFromTheLatestRestoresTheStart()
    {
        QCOMPARE(postBill("t", 1, [](Posting &p) { p.stockIn(mv(3, 1, 10, 7)); }), QString());
        QCOMPARE(cost(3), 7.0);
        QCOMPARE(postBill("t", 2, [](Posting &p) { p.stockIn(mv(3, 1, 10, 9)); }), QString());
        QCOMPARE(cost(3), 8.0);
        QCOMPARE(postBill("t", 3, [](Posting &p) { p.setCostPrice(1, 3, m(10), "调价入库"); }), QString());
        QCOMPARE(cost(3), 10.0);
        QCOMPARE(postBill("t", 4, [](Posting &p) { p.stockOut(mv(3, 1, 5)); }), QString());
        QCOMPARE(num("select stockamt from st_goodsvalue where goodsid=3"), 150.0);
        for (const int earlier : {1, 2, 3})
            QCOMPARE(reverseBill("t", earlier), QStringLiteral("库存已变动，不能反审核！\r\n产品【CP3 亚克力板】在本单之后又由单据B4记账，请先反审核单据B4。"));
        QCOMPARE(stock(3, 1), 15.0);
        QCOMPARE(num("select stockamt from st_goodsvalue where goodsid=3"), 150.0);
        QCOMPARE(reverseBill("t", 4), QString());
        QCOMPARE(stock(3, 1), 20.0);
        QCOMPARE(num("select stockamt from st_goodsvalue where goodsid=3"), 200.0);
        QCOMPARE(cost(3), 10.0);
        QCOMPARE(reverseBill("t", 1), QStringLiteral("库存已变动，不能反审核！\r\n产品【CP3 亚克力板】在本单之后又由单据B3记账，请先反审核单据B3。"));
        QCOMPARE(reverseBill("t", 3), QString());
        QCOMPARE(stock(3, 1), 20.0);
        QCOMPARE(cost(3), 8.0);
        QCOMPARE(reverseBill("t", 2), QString());
        QCOMPARE(stock(3, 1), 10.0);
        QCOMPARE(cost(3), 7.0);
        QCOMPARE(reverseBill("t", 1), QString());
        QCOMPARE(stock(3, 1), 0.0);
        QCOMPARE(cost(3), 5.0);
        QCOMPARE(num("select count(*) from st_move"), 0.0);
        QCOMPARE(num("select count(*) from xt_posting"), 0.0);
        QCOMPARE(num("select stockamt from st_goodsvalue where goodsid=3"), 0.0);
    }

    // Whole quantities and values are stored as whole numbers: the cost price a reversal gives
    // back keeps its fraction to the books' four decimals (4 for 3 pieces, not 1), the one the
    // latest remaining movement left.
    void aReversalKeepsTheCostPriceFraction()
    {
        QCOMPARE(postBill("t", 1, [](Posting &p) { p.stockIn(mv(3, 1, 2, 1)); }), QString());
        QCOMPARE(postBill("t", 2, [](Posting &p) { p.stockIn(mv(3, 1, 1, 2)); }), QString());
        QCOMPARE(postBill("t", 3, [](Posting &p) { p.stockIn(mv(3, 2, 1, 7)); }), QString());
        QCOMPARE(cost(3), 2.75);
        QCOMPARE(reverseBill("t", 3), QString());
        QCOMPARE(cost(3), 1.3333);
        QCOMPARE(postBill("t", 4, [](Posting &p) { p.stockIn(mv(3, 2, 2, 7)); }), QString());
        // 1 at 4/3 and 2 at 7: 18 for 5 pieces.
        QCOMPARE(cost(3), 3.6);
        QCOMPARE(reverseBill("t", 4), QString());
        QCOMPARE(cost(3), 1.3333);
    }

    // Stock below zero is refused for a product that does not allow it, at posting and at
    // reversal, and the refused call leaves nothing behind; a product with losestock may.
    void negativeStock_data()
    {
        QTest::addColumn<int>("goods");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("losestock 0") << 1 << false;
        QTest::newRow("losestock 1") << 2 << true;
    }
    void negativeStock()
    {
        QFETCH(int, goods);
        QFETCH(bool, allowed);
        QCOMPARE(postBill("t", 1, [&](Posting &p) { p.stockIn(mv(goods, 1, 4, 1)); }), QString());
        const QString out = postBill("t", 2, [&](Posting &p) {
            p.stockOut(mv(goods, 1, 3));
            p.stockOut(mv(goods, 1, 3));
        });
        if (allowed) {
            QCOMPARE(out, QString());
            QCOMPARE(stock(goods, 1), -2.0);
            QCOMPARE(reverseBill("t", 2), QString());
        } else {
            QVERIFY2(out.startsWith(QStringLiteral("库存不足，不能审核！")) && out.contains(QStringLiteral("【CP1 喷绘布】"))
                         && out.contains(QStringLiteral("【主仓库】")) && out.contains(QStringLiteral("-2")),
                     qPrintable(out));
            QCOMPARE(num("select count(*) from st_move"), 1.0);
            QCOMPARE(num("select count(*) from xt_posting"), 1.0);
        }
        QCOMPARE(stock(goods, 1), 4.0);
        // The stock-in is not taken back while the 3 of the 4 that left after it stay out, whether
        // the product may go below zero or not; once they are back, it is.
        QCOMPARE(postBill("t", 3, [&](Posting &p) { p.stockOut(mv(goods, 1, 3)); }), QString());
        const QString back = reverseBill("t", 1);
        QVERIFY2(back.startsWith(QStringLiteral("库存已变动，不能反审核！")) && back.contains(QStringLiteral("单据B3")), qPrintable(back));
        QCOMPARE(stock(goods, 1), 1.0);
        QCOMPARE(reverseBill("t", 3), QString());
        QCOMPARE(reverseBill("t", 1), QString());
        QCOMPARE(stock(goods, 1), 0.0);
    }

    void badMovesAreRefused_data()
    {
        QTest::addColumn<int>("goods");
        QTest::addColumn<int>("store");
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no product") << 9 << 1 << 1.0 << 1.0 << "产品不存在或已被删除（产品ID：9）！";
        QTest::newRow("no warehouse") << 1 << 9 << 1.0 << 1.0 << "仓库不存在或已被删除（仓库ID：9）！";
        QTest::newRow("zero") << 1 << 1 << 0.0 << 1.0 << "数量必须大于0（产品ID：1，数量：0）！";
        QTest::newRow("negative") << 1 << 1 << -2.0 << 1.0 << "数量必须大于0（产品ID：1，数量：-2）！";
        QTest::newRow("negative price") << 1 << 1 << 1.0 << -1.0 << "单价不能为负数（产品ID：1，单价：-1）！";
    }
    void badMovesAreRefused()
    {
        QFETCH(int, goods);
        QFETCH(int, store);
        QFETCH(double, qty);
        QFETCH(double, price);
        QFETCH(QString, refusal);
        QCOMPARE(postBill("t", 1, [&](Posting &p) {
                     StockMove move = mv(goods, store, qty, price);
                     move.billPrice = true; // the bill's own price
                     p.stockIn(move);
                 }),
                 refusal);
        QCOMPARE(num("select count(*) from st_move") + num("select count(*) from xt_posting") + num("select count(*) from aa_partstore"), 0.0);
    }

    void aKeyPostsOnce()
    {
        QCOMPARE(postBill("t", 1, [](Posting &p) { p.stockIn(mv(1, 1, 1, 1)); }), QString());
        QCOMPARE(postBill("t", 1, [](Posting &p) { p.stockIn(mv(1, 1, 1, 1)); }), QStringLiteral("单据B1已记账，不能重复记账！"));
        // Another table's bill of the same id is another posting.
        QCOMPARE(postBill("u", 1, [](Posting &p) { p.stockIn(mv(3, 1, 1, 1)); }), QString());
        QCOMPARE(stock(1, 1), 1.0);
        QCOMPARE(stock(3, 1), 1.0);
        QVERIFY(books::isPosted(*db, QStringLiteral("t"), 1));
        QCOMPARE(reverseBill("t", 1), QString());
        QVERIFY(!books::isPosted(*db, QStringLiteral("t"), 1));
        QVERIFY(books::isPosted(*db, QStringLiteral("u"), 1));
        // A key that never posted is left alone.
        QCOMPARE(reverseBill("t", 77), QString());
        QCOMPARE(stock(1, 1), 0.0);
        QCOMPARE(stock(3, 1), 1.0);
    }

    // An open item is listed while something of it is open; ar/ap follow; the bill that made
    // it cannot be reversed while a later bill settled part of it; the settling bill can.
    void openItemsSettlementAndPartnerBalances()
    {
        qint64 receivable = 0;
        QCOMPARE(postBill("ss_service", 5, [&](Posting &p) {
                     receivable = p.openItem(item(1, 0, 2, 500));
                     p.openItem(item(2, 1, 101, 80));
                 }),
                 QString());
        QCOMPARE(num("select ar from aa_company where companyid=1"), 500.0);
        QCOMPARE(num("select ap from aa_company where companyid=2"), 80.0);
        QCOMPARE(db->scalar(QStringLiteral("select by_billtype || '/' || referbillid || '/' || by_shouldamt from v_ac_counteract "
                                           "where counteractid=%1").arg(receivable)).toString(),
                 QStringLiteral("业务单/5/500.0"));
        // Settled beyond what is open: refused, nothing written.
        QCOMPARE(postBill("ac_charge", 1, [&](Posting &p) { p.settle(receivable, m(600)); }),
                 QStringLiteral("本次结算金额超出未结金额！单据B5未结500，本次结算600。"));
        QCOMPARE(postBill("ac_charge", 1, [&](Posting &p) { p.settle(receivable, m(-1)); }),
                 QStringLiteral("本次结算金额超出未结金额！单据B5未结500，本次结算-1。"));
        QCOMPARE(postBill("ac_charge", 1, [&](Posting &p) {
                     p.settle(receivable, m(200), 11);
                     p.account(1, m(200), 11);
                 }),
                 QString());
        QCOMPARE(num("select ar from aa_company where companyid=1"), 300.0);
        QCOMPARE(num("select amt from v_aa_chargeaccount where chargeaccountid=1"), 200.0);
        QCOMPARE(reverseBill("ss_service", 5), QStringLiteral("单据B5生成的应收应付已结算200，请先反审核结算它的单据！"));
        QCOMPARE(num("select count(*) from v_ac_counteract"), 2.0);
        // The rest settled: the item leaves the open list.
        QCOMPARE(postBill("ac_charge", 2, [&](Posting &p) { p.settle(receivable, m(300)); }), QString());
        QCOMPARE(num("select count(*) from v_ac_counteract where companyid=1"), 0.0);
        QCOMPARE(num("select ar from aa_company where companyid=1"), 0.0);
        QCOMPARE(reverseBill("ac_charge", 1), QString());
        QCOMPARE(reverseBill("ac_charge", 2), QString());
        QCOMPARE(num("select ar from aa_company where companyid=1"), 500.0);
        QCOMPARE(num("select amt from v_aa_chargeaccount where chargeaccountid=1"), 0.0);
        QCOMPARE(reverseBill("ss_service", 5), QString());
        QCOMPARE(num("select count(*) from ac_counteract") + num("select count(*) from ac_settle") + num("select count(*) from ac_accountmove"),
                 0.0);
        QCOMPARE(num("select sum(abs(ar) + abs(ap)) from aa_company"), 0.0);
    }

    // An open item falls due on its bill's date plus its partner's credit days (信用天数), on
    // the bill's date when he has none; a bill without a date makes an item without one.
    void anOpenItemFallsDueByItsPartnersCreditDays_data()
    {
        QTest::addColumn<QString>("billDate");
        QTest::addColumn<int>("creditDays");
        QTest::addColumn<QString>("due");
        QTest::newRow("no credit days") << "2026-05-01" << 0 << "2026-05-01";
        QTest::newRow("thirty days, into the next month") << "2026-05-10" << 30 << "2026-06-09";
        QTest::newRow("over the year's end") << "2026-12-20" << 15 << "2027-01-04";
        QTest::newRow("over a leap day") << "2028-02-20" << 10 << "2028-03-01";
        QTest::newRow("days below 0 are none") << "2026-05-01" << -5 << "2026-05-01";
        QTest::newRow("a bill without a date") << "" << 30 << "";
    }
    void anOpenItemFallsDueByItsPartnersCreditDays()
    {
        QFETCH(QString, billDate);
        QFETCH(int, creditDays);
        QFETCH(QString, due);
        db->exec(QStringLiteral("update aa_company set creditdays=?1 where companyid=1"), {creditDays});
        Transaction tx(*db);
        books::post(*db, {QStringLiteral("ss_service"), 9, QStringLiteral("B9"), billDate, 3}, {1, xh::test::testNow()},
                    [](Posting &p) { p.openItem(item(1, 0, 2, 500)); });
        tx.commit();
        QCOMPARE(db->scalar(QStringLiteral("select coalesce(warndate, '') from ac_counteract")).toString(), due);
    }

    // For any bill date and any credit days of its partner, the item the books make falls due
    // on the bill's date plus the days; and an item an earlier account set left without a date
    // (its bill's date kept with or without a time) is given the same date when the schema is
    // applied to it (seed XH_DUE_SEED).
    void anUndatedItemIsDatedAsTheBooksDateOne()
    {
        const quint32 seed = qEnvironmentVariableIsSet("XH_DUE_SEED") ? quint32(qEnvironmentVariableIntValue("XH_DUE_SEED")) : 20261216u;
        qInfo("seed %u (XH_DUE_SEED)", seed);
        QRandomGenerator rnd(seed);
        QStringList expected;
        for (int i = 0; i < 200; ++i) {
            const int company = 100 + i;
            const int days = int(rnd.bounded(-3, 400));
            const QDate billDate = QDate(2020, 1, 1).addDays(rnd.bounded(4000));
            db->exec(QStringLiteral("insert into aa_company (companyid, tablecode, name, creditdays) values (?1, ?2, ?2, ?3)"),
                     {company, QStringLiteral("WL%1").arg(company), days});
            Transaction tx(*db);
            books::post(*db, {QStringLiteral("t"), 1000 + i, QStringLiteral("B%1").arg(i), billDate.toString(Qt::ISODate), 3}, {1, xh::test::testNow()},
                        [&](Posting &p) { p.openItem(item(company, i % 2, i % 2 ? 101 : 2, 10)); });
            tx.commit();
            expected << billDate.addDays(std::max(days, 0)).toString(Qt::ISODate);
        }
        const auto dates = [this] {
            return db->scalar(QStringLiteral("select group_concat(warndate, '|') from (select warndate from ac_counteract order by counteractid)"))
                .toString()
                .split(QLatin1Char('|'));
        };
        QCOMPARE(dates(), expected);
        db->execScript(QStringLiteral("update ac_counteract set warndate = null;"
                                      "update ac_counteract set billdate = billdate || ' 16:55:45' where counteractid % 2 = 0;"));
        applySchema(*db, accountSetSchemaFiles());
        QCOMPARE(dates(), expected);
    }

    // A return is a negative item: it is settled by negative amounts down to its total.
    void negativeItemsSettleDownwards()
    {
        qint64 returned = 0;
        QCOMPARE(postBill("pp_purchase", 3, [&](Posting &p) { returned = p.openItem(item(2, 1, 101, -40)); }), QString());
        QCOMPARE(num("select ap from aa_company where companyid=2"), -40.0);
        QVERIFY(!postBill("ac_charge", 1, [&](Posting &p) { p.settle(returned, m(10)); }).isEmpty());
        QVERIFY(!postBill("ac_charge", 1, [&](Posting &p) { p.settle(returned, m(-50)); }).isEmpty());
        QCOMPARE(postBill("ac_charge", 1, [&](Posting &p) { p.settle(returned, m(-40)); }), QString());
        QCOMPARE(num("select ap from aa_company where companyid=2"), 0.0);
    }

    // A posting of any number of lines writes each line once, whatever chunks its statements
    // take (100 rows, then 64, 32, ..., 1), and leaves none of the connection's statements
    // running: the ones it keeps prepared hold no lock between postings.
    void postingsOfManyLinesWriteEachLineOnce()
    {
        db->execScript(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i < 400) "
                                      "insert into aa_goods (goodsid, tablecode, name, costprice, losestock) "
                                      "select 100 + i, 'M' || i, '材料' || i, 1, 0 from n;"));
        int bill = 0;
        for (const int lines : {1, 100, 237, 199}) {
            ++bill;
            QCOMPARE(postBill("t", bill, [lines, bill](Posting &p) {
                         for (int i = 1; i <= lines; ++i)
                             p.stockIn(mv(100 + i, 1 + bill % 2, i, 2 + bill));
                     }),
                     QString());
            QCOMPARE(num(QStringLiteral("select count(*) from st_move where billid=%1").arg(bill)), double(lines));
            QCOMPARE(num(QStringLiteral("select count(distinct goodsid) from st_move where billid=%1").arg(bill)), double(lines));
            for (sqlite3_stmt *st = sqlite3_next_stmt(db->handle(), nullptr); st; st = sqlite3_next_stmt(db->handle(), st))
                QVERIFY2(!sqlite3_stmt_busy(st), sqlite3_sql(st));
        }
        // Every warehouse row is the sum of its movements; the cost prices are the weighted
        // averages of what came in (bills 2 and 4 into warehouse 1 at 4 and 6, 1 and 3 into 2).
        QCOMPARE(num("select count(*) from aa_partstore p where p.stock <> (select sum(qty) from st_move m "
                     "where m.goodsid = p.goodsid and m.storeid = p.storeid)"),
                 0.0);
        QCOMPARE(stock(150, 1), 50.0 + 50.0);
        QCOMPARE(stock(150, 2), 50.0);
        QCOMPARE(cost(150), (50 * 4 + 50 * 6 + 50 * 5) / 150.0);
        QCOMPARE(cost(101), (1 * 3 + 1 * 4 + 1 * 5 + 1 * 6) / 4.0);
        QCOMPARE(num("select count(*) from aa_goods where goodsid > 337 and costprice <> 1"), 0.0);
    }

    // Ten billion and a cent, open, settled in three parts by three bills of which the last
    // pays exactly what is left; stock entering at prices whose average repeats, part of it
    // leaving and moving between warehouses; every bill reversed, the payments in another order
    // than they were posted, the stock from the latest: the partner's ar, the open item, the
    // account, the stock, its value and the cost price are bit for bit what they were (the
    // warehouse row the postings made for the product stays, holding 0).
    void tenBillionsWithCentsComeBackExactly()
    {
        QCOMPARE(postBill("opening", 1, [](Posting &p) { p.stockIn(mv(3, 1, 2, 0.3333)); }), QString());
        const QString exact = QStringLiteral(
            "select (select group_concat(companyid || '=' || typeof(ar) || printf('%.17g', ar) || '/' || typeof(ap) || printf('%.17g', ap)) "
            "from aa_company) || ' items ' || coalesce((select group_concat(typeof(totalamt) || printf('%.17g', totalamt) || '/' || "
            "typeof(referamt) || printf('%.17g', referamt)) from ac_counteract), '') || ' accounts ' || (select group_concat("
            "chargeaccountid || '=' || typeof(amt) || printf('%.17g', amt)) from v_aa_chargeaccount) || ' stock ' || (select group_concat("
            "goodsid || '@' || storeid || '=' || typeof(stock) || printf('%.17g', stock)) from aa_partstore where stock <> 0) || ' value ' || (select "
            "group_concat(goodsid || '=' || typeof(stockamt) || printf('%.17g', stockamt)) from st_goodsvalue) || ' cost ' || (select "
            "group_concat(goodsid || '=' || typeof(costprice) || printf('%.17g', costprice)) from aa_goods)");
        const QString start = db->scalar(exact).toString();
        qint64 owed = 0;
        OpenItem big = item(1, 0, 2, 0);
        big.amount = *Money::parse(u"10000000000.01");
        QCOMPARE(postBill("ss_service", 7, [&](Posting &p) { owed = p.openItem(big); }), QString());
        const char *parts[] = {"3333333333.34", "3333333333.34", "3333333333.33"};
        for (int i = 0; i < 3; ++i) {
            const Money part = *Money::parse(QString::fromLatin1(parts[i]));
            QCOMPARE(postBill("ac_charge", 10 + i, [&](Posting &p) {
                         p.settle(owed, part, 1);
                         p.account(1 + i % 2, part, 1);
                     }),
                     QString());
        }
        QCOMPARE(num("select count(*) from v_ac_counteract"), 0.0);
        QCOMPARE(db->scalar(QStringLiteral("select ar from aa_company where companyid=1")).toString(), QStringLiteral("0"));
        QCOMPARE(db->scalar(QStringLiteral("select printf('%.2f', amt) from v_aa_chargeaccount where chargeaccountid=1")).toString(),
                 QStringLiteral("6666666666.67"));
        // 1 at ten billion and a cent, 2 at a cent: 10,000,000,000.03 over 3 pieces; one leaves
        // with its third of the value, a transfer moves another between the warehouses.
        QCOMPARE(postBill("st_inout", 20, [](Posting &p) {
                     p.stockIn(mv(3, 1, 1, *Money::parse(u"10000000000.01")));
                     p.stockIn(mv(3, 2, 2, 0.01));
                 }),
                 QString());
        QCOMPARE(postBill("st_inout", 21, [](Posting &p) { p.stockOut(mv(3, 1, 1)); }), QString());
        QCOMPARE(postBill("st_allot", 22, [&](Posting &p) { p.transfer(mv(3, 2, 1), 1, QStringLiteral("调拨入库")); }), QString());
        // The stock-in is not taken back before the stock-out after it: refused, nothing changed;
        // taken back after.
        for (const auto &[table, id] : std::initializer_list<std::pair<const char *, int>>{{"ac_charge", 11}, {"st_allot", 22}, {"ac_charge", 12}})
            QVERIFY2(reverseBill(QLatin1String(table), id).isEmpty(), table);
        const QString held = db->scalar(exact).toString();
        QVERIFY(reverseBill(QStringLiteral("st_inout"), 20).startsWith(QStringLiteral("库存已变动，不能反审核！")));
        QCOMPARE(db->scalar(exact).toString(), held);
        for (const auto &[table, id] : std::initializer_list<std::pair<const char *, int>>{{"ac_charge", 10}, {"st_inout", 21}, {"st_inout", 20}, {"ss_service", 7}})
            QVERIFY2(reverseBill(QLatin1String(table), id).isEmpty(), table);
        QCOMPARE(db->scalar(exact).toString(), start);
    }

    void unknownTargetsAreRefused()
    {
        QCOMPARE(postBill("x", 1, [](Posting &p) { p.openItem(item(9, 0, 2, 1)); }), QStringLiteral("往来单位不存在或已被删除（ID：9）！"));
        QCOMPARE(postBill("x", 1, [](Posting &p) { p.settle(9, m(1)); }), QStringLiteral("未结应收应付不存在或已被删除（ID：9）！"));
        QCOMPARE(postBill("x", 1, [](Posting &p) { p.account(9, m(1)); }), QStringLiteral("结算账户不存在或已被删除（ID：9）！"));
    }
};

QTEST_GUILESS_MAIN(TstBooksPosting)
#include "tst_books_posting.moc"
