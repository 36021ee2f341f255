// The stock reports of RE_AllReport (family 2) over real HTTP, against stock bills of two
// months made as their windows send them (stock-ins into two warehouses, a stock-out, a
// transfer, a cost adjustment, a stocktaking; one bill only saved, one audited and unaudited
// again): 库存汇总表's opening + received − issued = closing per product and warehouse, in
// quantity against figures worked out here from the bills and in value exactly, its closing
// the stock and value the books held at the end of each month; the detail lists summing to
// their summaries and to 库存汇总表's received and issued; every drill-down summing to its row;
// then the conditions the windows send, the rights of each report and a hostile condition.
#include "orderfixture.h"
#include "stockcalls.h"

#include "common/dataset.h"
#include "common/money.h"
#include "testday.h"

#include <QTest>

using namespace xh::test;
using namespace stocktest;
using xh::Money;

namespace {

const QString October = QStringLiteral("2026-10-31");
const QString November = QStringLiteral("2026-11-30");

Money money(const QVariant &v)
{
    return *Money::fromStored(v.isNull() ? QVariant(0) : v);
}

// The rows of a stock summary as "code open in out close" of the quantities, "; " between.
QString quantities(const xh::DataSet &ds)
{
    QStringList rows;
    for (int r = 0; r < ds.rowCount(); ++r) {
        QStringList t{ds.value(r, QStringLiteral("by_goodsno")).toString()};
        for (const char *c : {"openqty", "inqty", "outqty", "closeqty"})
            t << money(ds.value(r, QLatin1String(c))).toString();
        rows << t.join(QLatin1Char(' '));
    }
    return rows.join(QStringLiteral("; "));
}

// The sums of a column over the rows of a data set.
Money sumOf(const xh::DataSet &ds, const char *column)
{
    Money s;
    for (int r = 0; r < ds.rowCount(); ++r)
        s += money(ds.value(r, QLatin1String(column)));
    return s;
}

int rowOf(const xh::DataSet &ds, const QString &goodsId)
{
    for (int r = 0; r < ds.rowCount(); ++r)
        if (ds.value(r, QStringLiteral("by_id")).toString() == goodsId)
            return r;
    return -1;
}

} // namespace

class TstServerStockReports : public QObject, public OrderFixture {
    Q_OBJECT

    // The stock of every product and warehouse, and the value of every product, as the books
    // hold them: "goods/store=stock" and "goods=value".
    QString booksStock() { return text(QStringLiteral("select group_concat(goodsid || '/' || storeid || '=' || stock, ' ') from (select * from aa_partstore order by goodsid, storeid)")); }
    std::map<QString, Money> booksValue()
    {
        std::map<QString, Money> out;
        for (const QVariantList &r : db().query(QStringLiteral("select goodsid, stockamt from st_goodsvalue")).rows)
            out[r.value(0).toString()] = money(r.value(1));
        return out;
    }
    std::map<std::pair<QString, int>, Money> booksStores()
    {
        std::map<std::pair<QString, int>, Money> out;
        for (const QVariantList &r : db().query(QStringLiteral("select goodsid, storeid, stock from aa_partstore")).rows)
            out[{r.value(0).toString(), r.value(1).toInt()}] = money(r.value(2));
        return out;
    }
    QString octoberStock;
    std::map<QString, Money> octoberValue;
    std::map<std::pair<QString, int>, Money> octoberStores;
    qint64 transferId = 0, savedId = 0, unauditedId = 0;

    HttpReply ask(TestClient &c, int code, const QString &from, const QString &to, const QString &where1, const QString &where2 = {},
                  const QString &point = QStringLiteral("0"))
    {
        return c.call(QStringLiteral("RE_AllReport"), QJsonArray{arr({"2", QString::number(code), from, to, where1, where2, point, "0"})});
    }
    xh::DataSet report(int code, const QString &from, const QString &to, const QString &where1, const QString &where2 = {},
                       const QString &point = QStringLiteral("0"))
    {
        const HttpReply r = ask(*admin, code, from, to, where1, where2, point);
        if (r.status != 200)
            qFatal("report 2/%d refused: %s", code, qPrintable(r.error()));
        return xh::dataSetFromJson(r.result().toObject());
    }
    xh::DataSet summary(const QString &from, const QString &to, const QString &where2 = {}, const QString &where1 = {})
    {
        return report(0, from, to, where1, where2);
    }

    qint64 bill(const StockSave &s)
    {
        const HttpReply r = admin->call(QStringLiteral("AA_EditBill"), s.params());
        if (r.status != 200 || !r.at(0).isEmpty())
            qFatal("stock bill refused: %s", qPrintable(r.at(0) + r.error()));
        return r.at(1).toLongLong();
    }
    qint64 inout(const char *date, int billType, const QList<QStringList> &lines, bool audit = true)
    {
        return bill(stockNewBill(0, QStringLiteral("billdate,opid,billtype,inouttypeid,departmentid"),
                                 QStringLiteral("'%1',1,%2,%3,51").arg(QLatin1String(date)).arg(billType).arg(billType == 0 ? 1 : 4), lines, audit));
    }
    static QStringList inoutLine(int store, int goods, const char *qty, const char *price)
    {
        return stockLine(0, QStringLiteral("storeid,goodsid,qty,price"),
                         QStringLiteral("%1,%2,%3,%4").arg(store).arg(goods).arg(QLatin1String(qty), QLatin1String(price)));
    }

    // Every row of a summary keeps opening + received − issued = closing, in quantity and value.
    static void rowsAddUp(const xh::DataSet &ds)
    {
        for (int r = 0; r < ds.rowCount(); ++r) {
            const auto v = [&](const char *c) { return money(ds.value(r, QLatin1String(c))); };
            QCOMPARE((v("openqty") + v("inqty") - v("outqty")).toString(), v("closeqty").toString());
            QCOMPARE((v("openamt") + v("inamt") - v("outamt")).toString(), v("closeamt").toString());
        }
    }

private slots:
    void initTestCase()
    {
        start();
        addStockFixture(*srv);
        db().execScript(QStringLiteral("insert into aa_department (departmentid, tablecode, name) values (51, 'BM51', '仓储部');"));
        // October: stock in to both warehouses, out of 主仓库, a transfer to 材料仓, product 3's
        // cost price raised (a change of value without a warehouse).
        inout("2026-10-02", 0, {inoutLine(1, 1, "100", "3.5"), inoutLine(1, 3, "40", "2"), inoutLine(2, 1, "50", "4")});
        inout("2026-10-15", 1, {inoutLine(1, 1, "30", "0")});
        transferId = bill(stockNewBill(1, QStringLiteral("billdate,opid,billtype,outstoreid,instoreid"), QStringLiteral("'2026-10-20',1,0,1,2"),
                                       {stockLine(1, QStringLiteral("goodsid,qty,price,amt"), QStringLiteral("1,20,0,0"))}, true));
        bill(stockNewBill(5, QStringLiteral("billdate,opid,disc"), QStringLiteral("'2026-10-25',1,1.25"),
                          {stockLine(5, QStringLiteral("goodsid,accqty,oldprice,disc,newprice,plamt"), QStringLiteral("3,40,2,1.25,2.5,0"))}, true));
        octoberStock = booksStock();
        octoberValue = booksValue();
        octoberStores = booksStores();
        // November: stock in, a count of 材料仓 finding 5 of product 1 missing, a stock-out; a
        // bill only saved and one audited and unaudited again move nothing.
        inout("2026-11-03", 0, {inoutLine(2, 2, "10", "1.25"), inoutLine(1, 3, "10", "3")});
        bill(stockNewBill(2, QStringLiteral("billdate,opid,storeid"), QStringLiteral("'2026-11-10',1,2"),
                          {stockLine(2, QStringLiteral("goodsid,accqty,qty,plqty,price,plamt"), QStringLiteral("1,70,65,-5,0,0"))}, true));
        inout("2026-11-20", 1, {inoutLine(2, 1, "15", "0")});
        // Product 3's cost price cut from 2.6 (130 for 50) to 2.4: its value falls by 10.
        bill(stockNewBill(5, QStringLiteral("billdate,opid,disc"), QStringLiteral("'2026-11-25',1,1"),
                          {stockLine(5, QStringLiteral("goodsid,accqty,oldprice,disc,newprice,plamt"), QStringLiteral("3,50,2.6,1,2.4,0"))}, true));
        savedId = inout("2026-11-21", 0, {inoutLine(1, 1, "999", "1")}, false);
        unauditedId = inout("2026-11-22", 1, {inoutLine(1, 3, "5", "0")});
        const HttpReply r = admin->call(QStringLiteral("AA_NoPassDelBill"), stockNoPassDel(0, 0, unauditedId));
        QVERIFY2(r.status == 200 && r.at(0).isEmpty(), qPrintable(r.at(0) + r.error()));
        QCOMPARE(booksStock(), QStringLiteral("1/1=50 1/2=50 2/2=10 3/1=50"));
    }
    void cleanupTestCase() { stop(); }

    // 库存汇总表 per month, over all warehouses and each one: the quantities the bills make
    // (worked out by hand), each row adding up in quantity and value.
    void summaryPerMonthAndWarehouse_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("where2");
        QTest::addColumn<QString>("expected");
        const QString store1 = QStringLiteral(" and (a.storeid=1 or a.storeid is null)");
        const QString store2 = QStringLiteral(" and (a.storeid=2 or a.storeid is null)");
        QTest::newRow("October") << "2026-10-01" << October << QString() << "CP0012 0 170 50 120; CP0014 0 40 0 40";
        QTest::newRow("October, 主仓库") << "2026-10-01" << October << store1 << "CP0012 0 100 50 50; CP0014 0 40 0 40";
        // Product 3's change of value has no warehouse: it counts in every warehouse's value.
        QTest::newRow("October, 材料仓") << "2026-10-01" << October << store2 << "CP0012 0 70 0 70; CP0014 0 0 0 0";
        QTest::newRow("November") << "2026-11-01" << November << QString() << "CP0012 120 0 20 100; CP0014 40 10 0 50; CP0017 0 10 0 10";
        QTest::newRow("November, 主仓库") << "2026-11-01" << November << store1 << "CP0012 50 0 0 50; CP0014 40 10 0 50";
        QTest::newRow("November, 材料仓") << "2026-11-01" << November << store2 << "CP0012 70 0 20 50; CP0014 0 0 0 0; CP0017 0 10 0 10";
        QTest::newRow("both months") << "2026-10-01" << November << QString() << "CP0012 0 170 70 100; CP0014 0 50 0 50; CP0017 0 10 0 10";
        QTest::newRow("before any bill") << "2026-09-01" << "2026-09-30" << QString() << "";
        QTest::newRow("the default condition keeps every movement") << "2026-10-01" << October << " and a.typeflag1=0"
                                                                    << "CP0012 0 170 50 120; CP0014 0 40 0 40";
        // The kinds of movement that count, as the two check lists send them.
        QTest::newRow("only 其它入库 and 采购入库") << "2026-10-01" << November << " and ( billtype='其它入库' or billtype='采购入库')"
                                                << "CP0012 0 150 0 150; CP0014 0 50 0 50; CP0017 0 10 0 10";
        QTest::newRow("only 调拨入库 and 调拨出库") << "2026-10-01" << November << " and ( billtype='调拨入库' or billtype='调拨出库')"
                                                << "CP0012 0 20 20 0";
    }
    void summaryPerMonthAndWarehouse()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, where2);
        QFETCH(QString, expected);
        const xh::DataSet ds = summary(from, to, where2);
        QCOMPARE(quantities(ds), expected);
        rowsAddUp(ds);
    }

    // The closing stock of each product in each warehouse is the stock the books held at the
    // end of the period; over all warehouses the closing value is the value the books held.
    void closingIsTheBooksStock_data()
    {
        QTest::addColumn<QString>("to");
        QTest::newRow("end of October") << October;
        QTest::newRow("end of November") << November;
    }
    void closingIsTheBooksStock()
    {
        QFETCH(QString, to);
        const bool oct = to == October;
        const auto stores = oct ? octoberStores : booksStores();
        const auto values = oct ? octoberValue : booksValue();
        for (int store : {1, 2}) {
            const xh::DataSet ds = summary(QStringLiteral("2026-10-01"), to, QStringLiteral(" and (a.storeid=%1 or a.storeid is null)").arg(store));
            for (const auto &[key, stock] : stores) {
                if (key.second != store)
                    continue;
                const int r = rowOf(ds, key.first);
                QVERIFY2(r >= 0 || stock == Money(), qPrintable(key.first));
                if (r >= 0)
                    QCOMPARE(money(ds.value(r, QStringLiteral("closeqty"))).toString(), stock.toString());
            }
            for (int r = 0; r < ds.rowCount(); ++r) {
                const Money held = stores.count({ds.value(r, QStringLiteral("by_id")).toString(), store})
                                       ? stores.at({ds.value(r, QStringLiteral("by_id")).toString(), store}) : Money();
                QCOMPARE(money(ds.value(r, QStringLiteral("closeqty"))).toString(), held.toString());
            }
        }
        const xh::DataSet all = summary(QStringLiteral("2026-10-01"), to);
        QCOMPARE(all.rowCount(), int(values.size()));
        for (const auto &[goods, value] : values) {
            const int r = rowOf(all, goods);
            QVERIFY(r >= 0);
            QCOMPARE(money(all.value(r, QStringLiteral("closeamt"))).toString(), value.toString());
        }
        // Product 3 by hand: 40 at 2 in, its cost price raised to 2.5 (+20), in November 10 at 3
        // and its cost price cut to 2.4 (−10).
        const int p3 = rowOf(all, QStringLiteral("3"));
        QCOMPARE(money(all.value(p3, QStringLiteral("closeamt"))).toString(), oct ? QStringLiteral("100") : QStringLiteral("120"));
    }

    // By audit date: every bill was audited today, so today's period holds every movement and
    // ends at the stock the books hold now.
    void byAuditDate()
    {
        const QString today = xh::test::testDay().toString(Qt::ISODate);
        const xh::DataSet ds = report(0, today, today, {}, {}, QStringLiteral("1"));
        QCOMPARE(quantities(ds), QStringLiteral("CP0012 0 170 70 100; CP0014 0 50 0 50; CP0017 0 10 0 10"));
        QCOMPARE(sumOf(ds, "openamt").toString(), QStringLiteral("0"));
        rowsAddUp(ds);
    }

    // WHERE1 chooses the products (alias a: the product).
    void productConditions()
    {
        QCOMPARE(quantities(summary(QStringLiteral("2026-10-01"), November, {}, QStringLiteral(" and a.tablecode like '%0012%'"))),
                 QStringLiteral("CP0012 0 170 70 100"));
        db().exec(QStringLiteral("insert into aa_brand (brandid, tablecode, name) values (7, '07', '品牌甲')"));
        db().exec(QStringLiteral("update aa_goods set brandid=7 where goodsid=2"));
        QCOMPARE(quantities(summary(QStringLiteral("2026-10-01"), November, {}, QStringLiteral(" and a.brandid=7"))),
                 QStringLiteral("CP0017 0 10 0 10"));
    }

    // 入库汇总表 and 出库汇总表 sum their detail lists; both equal 库存汇总表's received and issued
    // over the same period; each row's drill-down (the summary's WHERE2, the product, its WHERE1)
    // sums to the row. Bills only saved or unaudited are in none of them.
    void detailsSumToTheSummaries_data()
    {
        QTest::addColumn<int>("totalCode");
        QTest::addColumn<int>("listCode");
        QTest::newRow("入库") << 5 << 6;
        QTest::newRow("出库") << 7 << 8;
    }
    void detailsSumToTheSummaries()
    {
        QFETCH(int, totalCode);
        QFETCH(int, listCode);
        const bool in = totalCode == 5;
        const QString period = QStringLiteral(" and convert(nvarchar,a.billdate,23)>='2026-10-01' and convert(nvarchar,a.billdate,23)<='2026-11-30'");
        const xh::DataSet totals = report(totalCode, {}, {}, {}, period);
        const xh::DataSet stock = summary(QStringLiteral("2026-10-01"), November);
        QVERIFY(totals.rowCount() > 0);
        for (int r = 0; r < totals.rowCount(); ++r) {
            const QString goods = totals.value(r, QStringLiteral("by_id")).toString();
            const xh::DataSet lines = report(listCode, {}, {}, period + QStringLiteral(" and a.goodsid=") + goods);
            QVERIFY(lines.rowCount() > 0);
            QCOMPARE(sumOf(lines, "qty").toString(), money(totals.value(r, QStringLiteral("qty"))).toString());
            QCOMPARE(sumOf(lines, "amt").toString(), money(totals.value(r, QStringLiteral("amt"))).toString());
            const int s = rowOf(stock, goods);
            QVERIFY(s >= 0);
            QCOMPARE(money(totals.value(r, QStringLiteral("qty"))).toString(), money(stock.value(s, QLatin1String(in ? "inqty" : "outqty"))).toString());
            QCOMPARE(money(totals.value(r, QStringLiteral("amt"))).toString(), money(stock.value(s, QLatin1String(in ? "inamt" : "outamt"))).toString());
        }
        const xh::DataSet all = report(listCode, {}, {}, period);
        QCOMPARE(sumOf(all, "qty").toString(), sumOf(totals, "qty").toString());
        QCOMPARE(sumOf(all, "amt").toString(), sumOf(totals, "amt").toString());
        for (int r = 0; r < all.rowCount(); ++r) {
            QCOMPARE(all.value(r, QStringLiteral("by_inoutflag")).toString(), in ? QStringLiteral("入库") : QStringLiteral("出库"));
            QVERIFY(all.value(r, QStringLiteral("by_referbillid")).toLongLong() != savedId);
            QVERIFY(all.value(r, QStringLiteral("by_referbillid")).toLongLong() != unauditedId
                    || all.value(r, QStringLiteral("by_referbilltype")).toString() != QLatin1String("3"));
        }
        // A product condition in WHERE1 (b the product) and a bill type in WHERE2 narrow both.
        const QString type = in ? QStringLiteral(" and a.billtype='调拨入库'") : QStringLiteral(" and a.billtype='调拨出库'");
        const xh::DataSet transfers = report(totalCode, {}, {}, QStringLiteral(" and b.tablecode like '%0012%'"), period + type);
        QCOMPARE(transfers.rowCount(), 1);
        QCOMPARE(money(transfers.value(0, QStringLiteral("qty"))).toString(), QStringLiteral("20"));
        const xh::DataSet moved = report(listCode, {}, {}, period + type + QStringLiteral(" and a.goodsid=1 and b.tablecode like '%0012%'"));
        QCOMPARE(moved.rowCount(), 1);
        QCOMPARE(moved.value(0, QStringLiteral("by_referbilltype")).toString(), QStringLiteral("8"));
        QCOMPARE(moved.value(0, QStringLiteral("by_referbillid")).toLongLong(), transferId);
        QCOMPARE(moved.value(0, QStringLiteral("by_billtype")).toString(), in ? QStringLiteral("调拨入库") : QStringLiteral("调拨出库"));
        QCOMPARE(moved.value(0, QStringLiteral("by_store")).toString(), in ? QStringLiteral("材料仓") : QStringLiteral("主仓库"));
    }

    // A new cost price is one movement of value whatever it does to the value: 调价入库, entering
    // the change, below zero for a cut. Its kind and direction, in the lists and the summaries,
    // never tell whether the new price lies above the old cost price, which its reader may not see.
    void aNewCostPriceEntersTheChangeOfValue()
    {
        const QString product3 = QStringLiteral(" and a.goodsid=3 and a.by_referbilltype=12");
        const xh::DataSet all = report(9, {}, {}, product3);
        QCOMPARE(all.rowCount(), 2);
        for (int r = 0; r < all.rowCount(); ++r) {
            QCOMPARE(all.value(r, QStringLiteral("by_inoutflag")).toString(), QStringLiteral("入库"));
            QCOMPARE(all.value(r, QStringLiteral("by_billtype")).toString(), QStringLiteral("调价入库"));
            QCOMPARE(money(all.value(r, QStringLiteral("qty"))).toString(), QStringLiteral("0"));
            QVERIFY(all.value(r, QStringLiteral("by_store")).isNull());
        }
        QCOMPARE(money(all.value(0, QStringLiteral("amt"))).toString(), QStringLiteral("20"));
        QCOMPARE(money(all.value(1, QStringLiteral("amt"))).toString(), QStringLiteral("-10"));
        // The list of what entered shows both, that of what left neither.
        QCOMPARE(report(6, {}, {}, product3).rowCount(), 2);
        QCOMPARE(sumOf(report(6, {}, {}, product3), "amt").toString(), QStringLiteral("10"));
        QCOMPARE(report(8, {}, {}, product3).rowCount(), 0);
        // In November's summary the cut is received value below zero: 130 less 10.
        const xh::DataSet november = summary(QStringLiteral("2026-11-01"), November);
        const int p3 = rowOf(november, QStringLiteral("3"));
        QVERIFY(p3 >= 0);
        QCOMPARE(money(november.value(p3, QStringLiteral("inamt"))).toString(), QStringLiteral("20"));
        QCOMPARE(money(november.value(p3, QStringLiteral("outamt"))).toString(), QStringLiteral("0"));
        QCOMPARE(money(november.value(p3, QStringLiteral("closeamt"))).toString(), QStringLiteral("120"));
    }

    // 出入库明细 (9) of a stock summary row, as the window sends it (every movement up to the
    // end date, the warehouse, the product): its quantities and amounts, what leaves counted
    // negative, sum to the row's closing stock and value.
    void movementsSumToTheClosing_data()
    {
        QTest::addColumn<int>("store");
        QTest::addColumn<QString>("to");
        QTest::newRow("all warehouses, October") << 0 << October;
        QTest::newRow("主仓库, November") << 1 << November;
        QTest::newRow("材料仓, November") << 2 << November;
    }
    void movementsSumToTheClosing()
    {
        QFETCH(int, store);
        QFETCH(QString, to);
        const QString where = store == 0 ? QString() : QStringLiteral(" and (a.storeid=%1 or a.storeid is null)").arg(store);
        const xh::DataSet ds = summary(QStringLiteral("2026-10-01"), to, where);
        QVERIFY(ds.rowCount() > 0);
        for (int r = 0; r < ds.rowCount(); ++r) {
            const xh::DataSet moves = report(9, {}, {}, QStringLiteral(" and convert(nvarchar,a.billdate,23)<='%1'").arg(to) + where +
                                                            QStringLiteral(" and a.goodsid=") + ds.value(r, QStringLiteral("by_id")).toString());
            QCOMPARE(sumOf(moves, "qty").toString(), money(ds.value(r, QStringLiteral("closeqty"))).toString());
            QCOMPARE(sumOf(moves, "amt").toString(), money(ds.value(r, QStringLiteral("closeamt"))).toString());
        }
    }

    // Each report under its own right; the movement list also under those of the windows that
    // open it (the stock summary, the in and out summaries, 总库存 and 分仓库存).
    void rightsAreCheckedByTheServer_data()
    {
        QTest::addColumn<QString>("right");
        QTest::addColumn<QList<int>>("allowed");
        QTest::newRow("库存汇总表") << "1801503" << QList<int>{0, 9};
        QTest::newRow("入库汇总表") << "1801603" << QList<int>{5, 6};
        QTest::newRow("入库明细表") << "1801703" << QList<int>{6};
        QTest::newRow("出库汇总表") << "1801803" << QList<int>{7, 8};
        QTest::newRow("出库明细表") << "1801903" << QList<int>{8};
        QTest::newRow("总库存") << "1500103" << QList<int>{9};
        QTest::newRow("分仓库存") << "1500203" << QList<int>{9};
        QTest::newRow("another report") << "1802003" << QList<int>{};
    }
    void rightsAreCheckedByTheServer()
    {
        QFETCH(QString, right);
        QFETCH(QList<int>, allowed);
        const auto op = operatorWith({right});
        for (int code : {0, 5, 6, 7, 8, 9}) {
            const bool days = code == 0;
            const HttpReply r = ask(*op, code, days ? QStringLiteral("2026-10-01") : QString(), days ? November : QString(), {});
            if (allowed.contains(code)) {
                QVERIFY2(r.status == 200, qPrintable(QStringLiteral("2/%1: %2").arg(code).arg(r.error())));
            } else {
                QCOMPARE(r.status, 403);
                QVERIFY2(r.error().startsWith(QStringLiteral("操作被阻止！")), qPrintable(r.error()));
            }
        }
    }

    // A condition that reaches outside its brackets, or a period that is none, is refused
    // whole: an error and no row.
    void badRequestsAreRefused_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("where1");
        QTest::addColumn<QString>("where2");
        QTest::newRow("a second statement") << 9 << QString() << " and 1=1; delete from st_move" << QString();
        QTest::newRow("a bracket closed early") << 5 << QString() << QString() << " and 1=1) or (1=1";
        QTest::newRow("no period") << 0 << QString() << QString() << QString();
        QTest::newRow("a start after the end") << 0 << "2026-12-01" << QString() << QString();
    }
    void badRequestsAreRefused()
    {
        QFETCH(int, code);
        QFETCH(QString, from);
        QFETCH(QString, where1);
        QFETCH(QString, where2);
        const QString before = booksStock();
        const HttpReply r = ask(*admin, code, from, code == 0 && !from.isEmpty() ? November : QString(), where1, where2);
        QCOMPARE(r.status, 400);
        QVERIFY(!r.error().isEmpty());
        QCOMPARE(booksStock(), before);
    }
};

QTEST_GUILESS_MAIN(TstServerStockReports)
#include "tst_server_stockreports.moc"
