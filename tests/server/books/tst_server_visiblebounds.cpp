// Whether a bill that moves stock is taken, the line its refusal names and its words turn only on
// figures its writer sees: the quantities (his own, and the stock of the warehouses, which the
// stock windows show him) and the prices he types. A keeper from whom the stock value is hidden
// (查看库存总价值) probes two products that hold the same stock at very different cost prices,
// through real HTTP, as the one who must not get through would: each bound he finds, and every
// reply on the way, is the same for both.
#include "orderfixture.h"
#include "stockcalls.h"

#include "common/rightcodes.h"

#include <QRegularExpression>
#include <QTest>

using namespace xh::test;

namespace {

// Two products of the same stock that the keeper cannot tell apart but by their hidden cost.
struct ProductPair {
    int cheap, dear;
};

// One kind of bill the keeper sends, saved and audited in one request, with a figure of his
// choosing: {op} stands for him, {g} for the product, {v} for the figure (plus offset). An
// accepted one is taken back by the administrator (AA_NoPassDelBill of module and kind).
struct Probe {
    const char *name;
    ProductPair products;
    int module, kind; // 2/k a stock bill, 0/1 a purchase
    const char *headerColumns, *header, *lineColumns, *line;
    qint64 expected; // the largest whole figure taken: a bound of the figures the keeper sees
    qint64 offset = 0;
};

const ProductPair held{1, 3};      // no stock below zero
const ProductPair belowZero{2, 6}; // stock below zero allowed

const Probe probes[] = {
    {"a stock-in's quantity", held, 2, 0, "billdate,opid,billtype,inouttypeid", "'2026-05-02',{op},0,1", "storeid,goodsid,qty,price", "2,{g},{v},1", 999'899},
    {"a stock-in's price", held, 2, 0, "billdate,opid,billtype,inouttypeid", "'2026-05-02',{op},0,1", "storeid,goodsid,qty,price", "2,{g},1,{v}", 49'999},
    {"a stock-out below zero", belowZero, 2, 0, "billdate,opid,billtype,inouttypeid", "'2026-05-02',{op},1,4", "storeid,goodsid,qty,price", "2,{g},{v},0",
     1'000'099},
    {"a transfer", belowZero, 2, 1, "billdate,opid,billtype,outstoreid,instoreid", "'2026-05-02',{op},0,2,1", "goodsid,qty,price", "{g},{v},0", 999'999},
    {"a count", held, 2, 2, "billdate,opid,storeid", "'2026-05-02',{op},2", "goodsid,accqty,qty,price", "{g},100,{v},0", 999'899, 100},
    {"a new cost price", held, 2, 5, "billdate,opid,disc", "'2026-05-02',{op},1", "goodsid,accqty,oldprice,newprice", "{g},100,0,{v}", 49'999},
    {"a purchase's quantity", held, 0, 1, "billdate,opid,billtype,providerid", "'2026-05-02',{op},0,77", "storeid,goodsid,qty,price", "2,{g},{v},1", 999'899},
    {"a purchase's price", held, 0, 1, "billdate,opid,billtype,providerid", "'2026-05-02',{op},0,77", "storeid,goodsid,qty,price", "2,{g},1,{v}", 49'999},
};

QString filled(const char *text, int op, int goods, qint64 value)
{
    return QString::fromLatin1(text)
        .replace(QStringLiteral("{op}"), QString::number(op))
        .replace(QStringLiteral("{g}"), QString::number(goods))
        .replace(QStringLiteral("{v}"), QString::number(value));
}

// The new bill of the probe as its entry form sends it, audited.
HttpReply send(TestClient &c, const Probe &p, int op, int goods, qint64 value)
{
    const QString key = p.module == 0 ? QStringLiteral("purchaseid") : stocktest::stockHeaderKey(p.kind);
    const QString lineKey = p.module == 0 ? QStringLiteral("purchasedetailid") : stocktest::stockLineKey(p.kind);
    return c.call(QStringLiteral("AA_EditBill"),
                  {TestClient::texts({QString::number(p.module), QString::number(p.kind), "1", "0", key, QString::fromLatin1(p.headerColumns),
                                      filled(p.header, op, goods, value), QString::number(op), "1", "0", "1"}),
                   TestClient::texts({"1"}),
                   TestClient::texts({QString::fromLatin1(p.lineColumns), filled(p.line, op, goods, value + p.offset), lineKey + QStringLiteral("=0"),
                                      QString(), lineKey}),
                   TestClient::texts({"0"}), QJsonValue(QJsonValue::Null), TestClient::texts({"0"}), QJsonValue(QJsonValue::Null)});
}

QString label(int goods)
{
    switch (goods) {
    case 1: return QStringLiteral("CP0012 户外喷绘布");
    case 2: return QStringLiteral("CP0017 LED模组");
    case 3: return QStringLiteral("CP0014 亚克力板");
    default: return QStringLiteral("CP0019 铝型材");
    }
}

// A reply with the product's own name taken out: what is left must not tell the products apart.
QString withoutProduct(QString reply, int goods)
{
    return reply.replace(label(goods), QStringLiteral("{product}"));
}

void takeBack(TestClient &admin, const QString &module, const QString &kind, qint64 bill)
{
    for (const char *op : {"0", "1"}) {
        const HttpReply r = admin.call(QStringLiteral("AA_NoPassDelBill"),
                                       QJsonArray{QJsonValue(TestClient::texts({module, QString::fromLatin1(op), kind, QString::number(bill), "1"}))});
        if (r.status != 200 || !r.at(0).isEmpty())
            qFatal("an accepted probe cannot be taken back: %s", qPrintable(r.at(0) + r.error()));
    }
}

HttpReply stockBill(TestClient &c, int keeper, int kind, const char *cols, const QString &vals, const QList<QStringList> &lines)
{
    return c.call(QStringLiteral("AA_EditBill"), stocktest::stockNewBill(kind, QString::fromLatin1(cols), vals, lines, true, keeper).params());
}

} // namespace

class TstServerVisibleBounds : public QObject, public OrderFixture {
    Q_OBJECT

    std::unique_ptr<TestClient> keeper;
    int keeperId = 0;

    // The largest whole value in [0, 10^10] the probe takes for a product, by bisection, with
    // every reply on the way; each accepted bill is taken back, so every probe meets the same
    // books.
    std::pair<qint64, QStringList> bisect(const Probe &p, int goods)
    {
        QStringList replies;
        const auto taken = [&](qint64 value) {
            const HttpReply r = send(*keeper, p, keeperId, goods, value);
            if (r.status != 200)
                qFatal("%s: HTTP %d %s", p.name, r.status, qPrintable(r.error()));
            replies << withoutProduct(r.at(0), goods);
            if (!r.at(0).isEmpty())
                return false;
            takeBack(*admin, QString::number(p.module), QString::number(p.kind), r.at(1).toLongLong());
            return true;
        };
        const qint64 bound = stocktest::largestTaken(taken);
        return {bound, replies};
    }

    // The books as the probes may not leave them changed: stock per product and warehouse (a
    // warehouse's row of no stock left by a reversal is as good as none), stock values, cost
    // prices, movements, postings and open items.
    QString books()
    {
        return rowsOf({"st_goodsvalue", "st_move", "xt_posting", "ac_counteract"})
               + rowsOf(QStringLiteral("(select goodsid, storeid, stock from aa_partstore where stock <> 0)"))
               + rowsOf(QStringLiteral("(select goodsid, costprice from aa_goods)"));
    }

private slots:
    void initTestCase()
    {
        start();
        stocktest::addStockFixture(*srv);
        db().execScript(QStringLiteral(
            "insert into aa_company (companyid, tablecode, name, provider, outflag) values (77, 'GY0077', '宏达材料', 1, 0);"
            "insert into aa_goods (goodsid, tablecode, name, goodsflag, costprice, losestock) values (6, 'CP0019', '铝型材', 2, 0, 1);"));
        // 100 of each product in 材料仓, at cost prices far apart.
        QCOMPARE(admin->call(QStringLiteral("AA_EditBill"),
                             stocktest::stockNewBill(0, "billdate,opid,billtype,inouttypeid", "'2026-05-01',1,0,1",
                                                     {stocktest::stockLine(0, "storeid,goodsid,qty,price", "2,1,100,3.4706"),
                                                      stocktest::stockLine(0, "storeid,goodsid,qty,price", "2,3,100,31.42"),
                                                      stocktest::stockLine(0, "storeid,goodsid,qty,price", "2,2,100,0.8"),
                                                      stocktest::stockLine(0, "storeid,goodsid,qty,price", "2,6,100,93.17")},
                                                     true)
                                 .params())
                     .at(0),
                 QString());
        QStringList codes{xh::rights::restriction("查看库存总价值").text()};
        for (const char *action : {"浏览", "新增", "修改", "删除", "审核", "反审核"}) {
            codes << xh::rights::everyFunction("仓库管理", action);
            codes << xh::rights::everyFunction("采购管理", action);
        }
        keeper = operatorWith(codes);
        keeperId = idOf(*keeper);
        // He reads no cost price.
        const HttpReply seen = keeper->call(QStringLiteral("AA_GetDataSet"),
                                            QJsonArray{arr({"0", "aa_goods", "goodsid,costprice", "goodsid asc", "1", "goodsid in (1,3)"})});
        QCOMPARE(seen.status, 200);
        for (const QJsonValue &row : seen.result().toObject().value(QStringLiteral("rows")).toArray())
            QVERIFY(row.toArray().at(1).isNull());
    }
    void cleanupTestCase()
    {
        keeper.reset();
        stop();
    }

    // Per kind of bill that moves stock, the bound the keeper finds by bisection and every reply
    // on the way: the same for two products whose hidden cost prices lie far apart, and a bound
    // of what he sees; nothing of the probing stays in the books.
    void everyBoundIsOfFiguresTheWriterSees_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(probes)); ++i)
            QTest::newRow(probes[i].name) << i;
    }
    void everyBoundIsOfFiguresTheWriterSees()
    {
        QFETCH(int, row);
        const Probe &p = probes[row];
        const QString before = books();
        const auto [cheap, cheapReplies] = bisect(p, p.products.cheap);
        const auto [dear, dearReplies] = bisect(p, p.products.dear);
        QVERIFY2(cheapReplies == dearReplies,
                 qPrintable(cheapReplies.join(QLatin1Char('|')) + QStringLiteral(" / ") + dearReplies.join(QLatin1Char('|'))));
        QCOMPARE(cheap, p.expected);
        QCOMPARE(dear, p.expected);
        QCOMPARE(books(), before);
    }

    // A reversal out of order that would take a product's stock beyond the bound of stock is
    // refused as a posting is, by the stock alone: the same words for both products, nothing
    // changed; taken back from the latest, every bill goes.
    void aReversalKeepsStockWithinItsBound()
    {
        const QString before = books();
        QStringList replies;
        for (const int goods : {1, 3}) {
            const auto bill = [&](int type, const QString &qty) {
                const HttpReply r = stockBill(*keeper, keeperId, 0, "billdate,opid,billtype,inouttypeid",
                                              QStringLiteral("'2026-05-02',%1,%2,%3").arg(keeperId).arg(type).arg(type == 0 ? 1 : 4),
                                              {stocktest::stockLine(0, "storeid,goodsid,qty,price", QStringLiteral("2,%1,%2,2").arg(goods).arg(qty))});
                if (!r.at(0).isEmpty())
                    qFatal("%s", qPrintable(r.at(0)));
                return r.at(1).toLongLong();
            };
            const qint64 in = bill(0, QStringLiteral("998000")), out = bill(1, QStringLiteral("500000")), again = bill(0, QStringLiteral("500000"));
            const QString held = books();
            const HttpReply r = keeper->call(QStringLiteral("AA_NoPassDelBill"), stocktest::stockNoPassDel(0, 0, out, keeperId));
            replies << withoutProduct(r.at(0), goods);
            QCOMPARE(books(), held);
            for (const qint64 id : {again, out, in})
                takeBack(*admin, QStringLiteral("2"), QStringLiteral("0"), id);
        }
        QCOMPARE(replies.value(0), QStringLiteral("库存数量超出范围，不能反审核！\r\n产品【{product}】在仓库【材料仓】的库存将为1498100（绝对值须小于1000000）。"));
        QCOMPARE(replies.value(1), replies.value(0));
        QCOMPARE(books(), before);
    }

    // A count of 801 lines, alternating the book quantity plus a rising difference and the book
    // quantity, saved and audited in one request: the line a refusal names narrows the next
    // request's differences, four times over. The four replies are the same for both products,
    // whatever their cost prices; none of them leaves anything in the books.
    void aCountOfManyLinesTellsNoCostPrice()
    {
        const QString before = books();
        QStringList seen[2];
        for (int which = 0; which < 2; ++which) {
            const int goods = which == 0 ? 1 : 3;
            qint64 lo = 0, hi = 10'000'000'000LL;
            for (int round = 0; round < 4; ++round) {
                QList<QStringList> lines;
                QList<qint64> differences;
                for (int k = 1; k <= 400; ++k) {
                    const qint64 d = lo + (hi - lo) * k / 400;
                    differences << d;
                    lines << stocktest::stockLine(2, "goodsid,accqty,qty,price", QStringLiteral("%1,100,%2,0").arg(goods).arg(100 + d));
                    lines << stocktest::stockLine(2, "goodsid,accqty,qty,price", QStringLiteral("%1,100,100,0").arg(goods));
                }
                lines << stocktest::stockLine(2, "goodsid,accqty,qty,price", QStringLiteral("%1,100,100,0").arg(goods));
                const HttpReply r = stockBill(*keeper, keeperId, 2, "billdate,opid,storeid", QStringLiteral("'2026-05-02',%1,2").arg(keeperId), lines);
                QCOMPARE(r.status, 200);
                seen[which] << withoutProduct(r.at(0), goods);
                if (r.at(0).isEmpty()) {
                    takeBack(*admin, QStringLiteral("2"), QStringLiteral("2"), r.at(1).toLongLong());
                    break;
                }
                const QRegularExpressionMatch line = QRegularExpression(QStringLiteral("^明细第(\\d+)行")).match(r.at(0));
                if (!line.hasMatch())
                    continue; // nothing to narrow by
                const int pair = (line.captured(1).toInt() + 1) / 2;
                hi = differences.value(pair - 1, hi);
                lo = pair >= 2 ? differences.value(pair - 2) : lo;
            }
            const QString after = books();
            QVERIFY2(after == before, qPrintable(after.mid(before.size() - 400)));
        }
        QCOMPARE(seen[0], seen[1]);
        // The difference itself is held to what a product's stock may hold.
        QCOMPARE(seen[0].value(0), QStringLiteral("明细第1行的盈亏数量超出范围（绝对值须小于1000000）！"));
    }
};

QTEST_GUILESS_MAIN(TstServerVisibleBounds)
#include "tst_server_visiblebounds.moc"
