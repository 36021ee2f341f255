// Whether a bill that moves stock is taken, the line its refusal names and its words turn only on
// figures its writer sees: the quantities (his own, and the stock of the warehouses, which the
// stock windows show him) and the prices he types. A keeper from whom the stock value is hidden
// (查看库存总价值) probes two products that hold the same stock at very different cost prices,
// through real HTTP, as the one who must not get through would: each bound he finds, and every
// reply on the way, is the same for both.
#include "orderfixture.h"
#include "stockcalls.h"

#include "common/reckoning.h"
#include "common/rightcodes.h"

#include <QMap>
#include <QRandomGenerator>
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
    // The line's quantity meets the bound of stock before the stock it leaves (100 less it) does.
    {"a stock-out below zero", belowZero, 2, 0, "billdate,opid,billtype,inouttypeid", "'2026-05-02',{op},1,4", "storeid,goodsid,qty,price", "2,{g},{v},0",
     999'999},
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

    // The keys of a kind's header and lines: a purchase order (0/0), a purchase (0/1), a stock bill (2/k).
    static std::pair<QString, QString> billKeys(int module, int kind)
    {
        if (module == 0)
            return kind == 0 ? std::pair{QStringLiteral("orderid"), QStringLiteral("orderdetailid")}
                             : std::pair{QStringLiteral("purchaseid"), QStringLiteral("purchasedetailid")};
        return {stocktest::stockHeaderKey(kind), stocktest::stockLineKey(kind)};
    }
    // A new bill of one line as its entry form sends it, saved (and audited, when audit is set).
    static HttpReply newBill(TestClient &c, int op, int module, int kind, const QString &cols, const QString &vals, const QString &lineCols,
                             const QString &line, bool audit)
    {
        const auto [key, lineKey] = billKeys(module, kind);
        return c.call(QStringLiteral("AA_EditBill"),
                      {TestClient::texts({QString::number(module), QString::number(kind), "1", "0", key, cols, vals, QString::number(op), audit ? "1" : "0",
                                          "0", "1"}),
                       TestClient::texts({"1"}), TestClient::texts({lineCols, line, lineKey + QStringLiteral("=0"), QString(), lineKey}),
                       TestClient::texts({"0"}), QJsonValue(QJsonValue::Null), TestClient::texts({"0"}), QJsonValue(QJsonValue::Null)});
    }
    // The editor's save of a stored bill changing its first line by a SET list.
    HttpReply lineChanged(TestClient &c, int op, int module, int kind, qint64 bill, const QString &set)
    {
        const auto [key, lineKey] = billKeys(module, kind);
        const QString table = module == 0 ? (kind == 0 ? QStringLiteral("pp_orderdetail") : QStringLiteral("pp_purchasedetail"))
                                          : QStringLiteral("st_%1detail").arg(key.chopped(2));
        const QString cond = QStringLiteral("%1=%2").arg(lineKey).arg(db().scalar(QStringLiteral("select min(%1) from %2 where %3=%4").arg(lineKey, table, key).arg(bill)).toLongLong());
        return c.call(QStringLiteral("AA_EditBill"),
                      {TestClient::texts({QString::number(module), QString::number(kind), "0", QString::number(bill), key, "", "", QString::number(op), "0", "0", "1"}),
                       TestClient::texts({"0"}), QJsonValue(QJsonValue::Null), TestClient::texts({"1"}),
                       TestClient::texts({set, cond, lineKey + QStringLiteral("=0"), cond}), TestClient::texts({"0"}), QJsonValue(QJsonValue::Null)});
    }
    // The kind of bill a row names by its columns module, kind, cols, vals ({op}: the keeper),
    // lineCols and line ({v}: the figure under test), with the table of its headers.
    struct OneLineKind {
        int module = 0, kind = 0;
        QString cols, vals, lineCols, line, table;
    };
    static void oneLineColumns()
    {
        QTest::addColumn<int>("module");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("cols");
        QTest::addColumn<QString>("vals");
        QTest::addColumn<QString>("lineCols");
        QTest::addColumn<QString>("line");
    }
    static OneLineKind oneLineKind()
    {
        QFETCH(int, module);
        QFETCH(int, kind);
        QFETCH(QString, cols);
        QFETCH(QString, vals);
        QFETCH(QString, lineCols);
        QFETCH(QString, line);
        const QString key = billKeys(module, kind).first;
        return {module, kind, cols, vals, lineCols, line,
                module == 0 ? (kind == 0 ? QStringLiteral("pp_order") : QStringLiteral("pp_purchase")) : QStringLiteral("st_%1").arg(key.chopped(2))};
    }
    // The keeper's new bill of the kind, saved, its figure given.
    HttpReply saveOneLine(const OneLineKind &k, const QString &figure)
    {
        return newBill(*keeper, keeperId, k.module, k.kind, k.cols, QString(k.vals).replace(QStringLiteral("{op}"), QString::number(keeperId)), k.lineCols,
                       QString(k.line).replace(QStringLiteral("{v}"), figure), false);
    }
    // Each figure refused at the save in the words given, answering id 0, no bill nor line stored.
    void refusedAtTheSave(const OneLineKind &k, const QStringList &figures, const QString &refusal)
    {
        const QString stored = QStringLiteral("select (select count(*) from %1) || '/' || (select count(*) from %1detail)").arg(k.table);
        const QString nothing = db().scalar(stored).toString();
        for (const QString &figure : figures) {
            const HttpReply r = saveOneLine(k, figure);
            QCOMPARE(r.status, 200);
            QCOMPARE(r.at(0), refusal);
            QCOMPARE(r.at(1), QStringLiteral("0"));
            QCOMPARE(db().scalar(stored).toString(), nothing);
        }
    }
    static HttpReply noPassDel(TestClient &c, int op, int module, int action, int kind, qint64 bill)
    {
        return c.call(QStringLiteral("AA_NoPassDelBill"),
                      QJsonArray{QJsonValue(TestClient::texts({QString::number(module), QString::number(action), QString::number(kind), QString::number(bill),
                                                               QString::number(op)}))});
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

    // A reversal out of order, which would take a product's stock beyond the bound of stock
    // (998,000 in, 500,000 out, 500,000 in, the stock-out taken back alone), is refused by the
    // order of the bills alone: the same words for both products, naming the latest bill,
    // nothing changed; taken back from the latest, every bill goes.
    void aReversalOutOfOrderIsRefusedAlike()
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
            const QString code = db().scalar(QStringLiteral("select billcode from st_inout where inoutid=?1"), {again}).toString();
            replies << withoutProduct(r.at(0), goods).replace(code, QStringLiteral("{again}"));
            QCOMPARE(books(), held);
            for (const qint64 id : {again, out, in})
                takeBack(*admin, QStringLiteral("2"), QStringLiteral("0"), id);
        }
        QCOMPARE(replies.value(0), QStringLiteral("库存已变动，不能反审核！\r\n产品【{product}】在本单之后又由入库单{again}记账，请先反审核入库单{again}。"));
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

    // Whether an unaudit is taken turns on the bills alone, never on what the stock is worth:
    // the keeper runs the same requests against two products that hold the same stock at cost
    // prices far apart (3.4706 and 31.42; allowed below zero, 0.8 and 93.17), and every reply
    // (its status, its words, the bill it answers) is the same for both, whatever the price p
    // of his stock-in, new cost price or purchase. Each script names its bills; a reply names
    // them by those names. Nothing of it stays in the books.
    void anUnauditAnswersAlikeWhateverTheStockIsWorth_data()
    {
        QTest::addColumn<bool>("negativeAllowed");
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QString>("refusal"); // the reply to the script's first unaudit
        const QString changed = QStringLiteral("库存已变动，不能反审核！\r\n产品【{product}】在本单之后又由%1{%2}记账，请先反审核%1{%2}。");
        for (const char *p : {"5", "6", "7.5", "8", "9.25", "10"}) {
            const QString price = QLatin1String(p);
            QTest::addRow("a stock-in at %s, 99 out", p)
                << false << QStringList{"in a 100 " + price, "out b 99", "unaudit a", "delete a", "unaudit b", "unaudit a", "delete b", "delete a"}
                << changed.arg(QStringLiteral("出库单"), QStringLiteral("b"));
            QTest::addRow("a new cost price of %s, 99 out", p)
                << false << QStringList{"adjust a " + price, "out b 99", "unaudit a", "unaudit b", "unaudit a", "delete b", "delete a"}
                << changed.arg(QStringLiteral("出库单"), QStringLiteral("b"));
            QTest::addRow("a purchase at %s, 99 returned", p)
                << false << QStringList{"buy a 100 " + price, "return b 99 " + price, "unaudit a", "delete a", "unaudit b", "unaudit a", "delete b", "delete a"}
                << changed.arg(QStringLiteral("采购单"), QStringLiteral("b"));
        }
        QTest::newRow("below zero: 200 out, 200 in at 49,999, 50 out")
            << true << QStringList{"out a 200", "in b 200 49999", "out c 50", "unaudit b", "delete b", "unaudit c", "unaudit b", "delete b", "delete c",
                                   "unaudit a", "delete a"}
            << changed.arg(QStringLiteral("出库单"), QStringLiteral("c"));
    }
    void anUnauditAnswersAlikeWhateverTheStockIsWorth()
    {
        QFETCH(bool, negativeAllowed);
        QFETCH(QStringList, script);
        QFETCH(QString, refusal);
        const QString before = books();
        const ProductPair pair = negativeAllowed ? belowZero : held;
        QStringList replies[2];
        for (int which = 0; which < 2; ++which) {
            const int goods = which == 0 ? pair.cheap : pair.dear;
            QMap<QString, std::tuple<int, int, qint64>> bills; // name: module, kind, id
            QMap<QString, QString> codes;                       // name: code
            QStringList raw;
            for (const QString &step : script) {
                const QStringList w = step.split(QLatin1Char(' '));
                const QString &name = w[1];
                HttpReply r;
                int module = 2, kind = 0;
                if (w[0] == QLatin1String("unaudit") || w[0] == QLatin1String("delete")) {
                    const auto [m, k, id] = bills.value(name);
                    r = noPassDel(*keeper, keeperId, m, w[0] == QLatin1String("unaudit") ? 0 : 1, k, id);
                } else {
                    const QString today = QStringLiteral("'2026-05-02',%1,").arg(keeperId);
                    if (w[0] == QLatin1String("in") || w[0] == QLatin1String("out")) {
                        const bool in = w[0] == QLatin1String("in");
                        r = newBill(*keeper, keeperId, 2, 0, QStringLiteral("billdate,opid,billtype,inouttypeid"), today + (in ? "0,1" : "1,4"),
                                    QStringLiteral("storeid,goodsid,qty,price"), QStringLiteral("2,%1,%2,%3").arg(goods).arg(w[2], in ? w[3] : QStringLiteral("0")), true);
                    } else if (w[0] == QLatin1String("adjust")) {
                        kind = 5;
                        r = newBill(*keeper, keeperId, 2, 5, QStringLiteral("billdate,opid,disc"), today + "1", QStringLiteral("goodsid,accqty,oldprice,newprice"),
                                    QStringLiteral("%1,100,0,%2").arg(goods).arg(w[2]), true);
                    } else {
                        module = 0;
                        kind = 1;
                        r = newBill(*keeper, keeperId, 0, 1, QStringLiteral("billdate,opid,billtype,providerid"),
                                    today + (w[0] == QLatin1String("buy") ? "0,77" : "1,77"), QStringLiteral("storeid,goodsid,qty,price"),
                                    QStringLiteral("2,%1,%2,%3").arg(goods).arg(w[2], w[3]), true);
                    }
                    if (r.at(0).isEmpty()) {
                        const qint64 id = r.at(1).toLongLong();
                        bills.insert(name, {module, kind, id});
                        const QString table = module == 0 ? QStringLiteral("pp_purchase") : kind == 5 ? QStringLiteral("st_adjust") : QStringLiteral("st_inout");
                        codes.insert(name, db().scalar(QStringLiteral("select billcode from %1 where %2=%3").arg(table, billKeys(module, kind).first).arg(id)).toString());
                    }
                }
                if (r.status != 200)
                    QFAIL(qPrintable(step + QStringLiteral(": HTTP %1 %2").arg(r.status).arg(r.error())));
                raw << QStringLiteral("%1: %2 | %3").arg(step, r.at(0), r.at(1));
            }
            // The bills by their names: their codes and ids.
            for (auto it = bills.cbegin(); it != bills.cend(); ++it) {
                const qint64 id = std::get<2>(it.value());
                const QString code = codes.value(it.key());
                for (QString &reply : raw) {
                    if (!code.isEmpty())
                        reply.replace(code, QLatin1Char('{') + it.key() + QLatin1Char('}'));
                    if (reply.endsWith(QStringLiteral("| %1").arg(id)))
                        reply = reply.chopped(QString::number(id).size()) + QLatin1Char('{') + it.key() + QLatin1Char('}');
                }
            }
            for (const QString &reply : raw)
                replies[which] << withoutProduct(reply, goods);
            QCOMPARE(books(), before);
        }
        QCOMPARE(replies[0], replies[1]);
        const qsizetype first = script.indexOf(QRegularExpression(QStringLiteral("unaudit .*")));
        QCOMPARE(replies[0].value(first).section(QStringLiteral(": "), 1).section(QStringLiteral(" | "), 0, 0), refusal);
    }

    // A product's stock over all warehouses is bound as it is in each: 600,000 into each of two
    // warehouses (each below the bound, 1,200,100 in all with the 100 there) is refused, by one
    // bill of two lines, by a second bill, or by a second purchase, in the same words for both
    // products; nothing stays in the books. One purchase of the two lines is refused at its save:
    // its quantities together reach the bound of stock.
    void stockOverAllWarehousesIsBound_data()
    {
        QTest::addColumn<int>("module");
        QTest::addColumn<bool>("twoBills");
        QTest::addColumn<QString>("reply");
        const QString stock = QStringLiteral("200 库存数量超出范围，不能审核！\r\n产品【{product}】的库存将为1200100（绝对值须小于1000000）。 0");
        QTest::newRow("one stock-in of two lines") << 2 << false << stock;
        QTest::newRow("two stock-ins") << 2 << true << stock;
        QTest::newRow("two purchases") << 0 << true << stock;
        QTest::newRow("one purchase of two lines") << 0 << false
                                                   << QStringLiteral("200 明细第2行的数量超出范围（明细数量的绝对值合计须小于1000000）！ 0");
    }
    void stockOverAllWarehousesIsBound()
    {
        QFETCH(int, module);
        QFETCH(bool, twoBills);
        QFETCH(QString, reply);
        const QString before = books();
        const QString cols = module == 0 ? QStringLiteral("billdate,opid,billtype,providerid") : QStringLiteral("billdate,opid,billtype,inouttypeid");
        const QString vals = QStringLiteral("'2026-05-02',%1,0,%2").arg(keeperId).arg(module == 0 ? 77 : 1);
        const QString key = billKeys(module, module == 0 ? 1 : 0).first, lineKey = billKeys(module, module == 0 ? 1 : 0).second;
        const auto line = [&](int store, int goods) {
            return QStringList{QStringLiteral("storeid,goodsid,qty,price"), QStringLiteral("%1,%2,600000,1").arg(store).arg(goods), lineKey + QStringLiteral("=0"),
                               QString(), lineKey};
        };
        QStringList replies;
        for (const int goods : {held.cheap, held.dear}) {
            const auto bill = [&](const QList<QStringList> &lines) {
                stocktest::StockSave s = stocktest::stockNewBill(module == 0 ? 1 : 0, cols, vals, lines, true, keeperId);
                s.header[0] = QString::number(module);
                s.header[4] = key;
                return keeper->call(QStringLiteral("AA_EditBill"), s.params());
            };
            qint64 taken = 0;
            HttpReply r;
            if (twoBills) {
                r = bill({line(1, goods)});
                QCOMPARE(r.at(0), QString());
                taken = r.at(1).toLongLong();
                r = bill({line(2, goods)});
            } else {
                r = bill({line(1, goods), line(2, goods)});
            }
            replies << QStringLiteral("%1 %2 %3").arg(r.status).arg(withoutProduct(r.at(0), goods), r.at(1));
            if (taken != 0)
                takeBack(*admin, QString::number(module), module == 0 ? QStringLiteral("1") : QStringLiteral("0"), taken);
        }
        QCOMPARE(replies.value(0), reply);
        QCOMPARE(replies.value(1), replies.value(0));
        QCOMPARE(books(), before);
    }

    // A price no stock may enter at (50,000 or more) is refused at every save of a bill whose
    // price stock enters at: a stock-in, a purchase receipt, a purchase order (its receipts
    // enter at it) and a new cost price, in the bound's words, the line named, nothing stored;
    // so is the editor's change of a saved line to it. Just below it is taken. A purchase return's
    // price, what the supplier owes back a unit, is held to the same bound. A stock-out's line
    // carries a cost price, which the books make at most 50,000: held to that, 50,000 taken.
    void aPriceNoStockMayEnterIsRefusedAtEverySave_data()
    {
        oneLineColumns(); // {v}: the price
        QTest::addColumn<QString>("priceColumn");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("refused"); // the least price refused
        QTest::addColumn<QString>("taken");   // the greatest price taken
        const QString entering = QStringLiteral("明细第1行的入库单价超出范围（须小于50000）！");
        QTest::newRow("a stock-in") << 2 << 0 << "billdate,opid,billtype,inouttypeid" << "'2026-05-02',{op},0,1" << "storeid,goodsid,qty,price" << "2,1,3,{v}"
                                    << "price" << entering << "50000" << "49999.9999";
        QTest::newRow("a purchase receipt") << 0 << 1 << "billdate,opid,billtype,providerid" << "'2026-05-02',{op},0,77" << "storeid,goodsid,qty,price"
                                            << "2,1,3,{v}" << "price" << entering << "50000" << "49999.9999";
        QTest::newRow("a purchase order") << 0 << 0 << "billdate,opid,providerid" << "'2026-05-02',{op},77" << "goodsid,qty,price" << "1,3,{v}" << "price"
                                          << entering << "50000" << "49999.9999";
        QTest::newRow("a new cost price") << 2 << 5 << "billdate,opid,disc" << "'2026-05-02',{op},1" << "goodsid,accqty,oldprice,newprice" << "1,100,0,{v}"
                                          << "newprice" << "明细第1行的新成本价超出范围（须小于50000）！" << "50000" << "49999.9999";
        QTest::newRow("a purchase return") << 0 << 1 << "billdate,opid,billtype,providerid" << "'2026-05-02',{op},1,77" << "storeid,goodsid,qty,price"
                                           << "2,1,3,{v}" << "price" << "明细第1行的单价超出范围（须小于50000）！" << "50000" << "49999.9999";
        // A stock-out's line carries a cost price, which the books make at most 50,000.
        QTest::newRow("a stock-out") << 2 << 0 << "billdate,opid,billtype,inouttypeid" << "'2026-05-02',{op},1,4" << "storeid,goodsid,qty,price" << "2,1,3,{v}"
                                     << "price" << "明细第1行的单价超出范围（绝对值不能大于50000）！" << "50000.0001" << "50000";
    }
    void aPriceNoStockMayEnterIsRefusedAtEverySave()
    {
        QFETCH(QString, priceColumn);
        QFETCH(QString, refusal);
        QFETCH(QString, refused);
        QFETCH(QString, taken);
        const OneLineKind k = oneLineKind();
        const int module = k.module, kind = k.kind;
        const QString before = books();
        const QString key = billKeys(module, kind).first, table = k.table;
        refusedAtTheSave(k, {refused, QStringLiteral("60000"), QStringLiteral("1e6")}, refusal);
        const HttpReply r = saveOneLine(k, QStringLiteral("1"));
        QCOMPARE(r.at(0), QString());
        const qint64 bill = r.at(1).toLongLong();
        const QString price = QStringLiteral("select %1 from %2detail where %3=%4").arg(priceColumn, table, key).arg(bill);
        // A line's amount is its quantity (3) at its price, at two places; an adjustment's the server keeps.
        const auto priced = [&](const QString &to) {
            const auto amount = xh::money::reckonExactly({0, {}, {}, {}, xh::Money::whole(3), *xh::Money::parse(to)}, 2, 3).amt;
            return priceColumn + QLatin1Char('=') + to + (priceColumn == QLatin1String("price") ? QStringLiteral(",amt=") + amount->toString() : QString());
        };
        QCOMPARE(lineChanged(*keeper, keeperId, module, kind, bill, priced(refused)).at(0), refusal);
        QCOMPARE(db().scalar(price).toString(), QStringLiteral("1"));
        QCOMPARE(lineChanged(*keeper, keeperId, module, kind, bill, priced(taken)).at(0), QString());
        QCOMPARE(db().scalar(price).toString(), taken);
        QCOMPARE(noPassDel(*admin, 1, module, 1, kind, bill).at(0), QString());
        QCOMPARE(books(), before);
    }

    // Every quantity a line of a bill that moves stock carries stays below the bound of stock, a
    // figure its writer sees, at every save: a new bill's line and an editor's change of a saved
    // one, in the bound's words, the line named, nothing stored; so that no bill is saved that
    // could never be audited. Just below it is taken (a stock-in of 999,999.9999 at 0, never
    // audited here). A count's difference is held to it before the count itself.
    void aQuantityBeyondTheBoundOfStockIsRefusedAtEverySave_data()
    {
        oneLineColumns(); // {v}: the quantity
        QTest::addColumn<QString>("column"); // what the editor's change sets
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<QString>("refusal");
        const QString quantity = QStringLiteral("明细第1行的数量超出范围（绝对值须小于1000000）！");
        const QStringList beyond{QStringLiteral("1000000"), QStringLiteral("99999999999.9999")};
        QTest::newRow("a stock-in") << 2 << 0 << "billdate,opid,billtype,inouttypeid" << "'2026-05-02',{op},0,1" << "storeid,goodsid,qty,price" << "2,1,{v},0"
                                    << "qty" << beyond << quantity;
        QTest::newRow("a stock-out") << 2 << 0 << "billdate,opid,billtype,inouttypeid" << "'2026-05-02',{op},1,4" << "storeid,goodsid,qty,price" << "2,1,{v},0"
                                     << "qty" << beyond << quantity;
        QTest::newRow("a transfer") << 2 << 1 << "billdate,opid,billtype,outstoreid,instoreid" << "'2026-05-02',{op},0,2,1" << "goodsid,qty,price" << "1,{v},0"
                                    << "qty" << beyond << quantity;
        QTest::newRow("a count") << 2 << 2 << "billdate,opid,storeid" << "'2026-05-02',{op},2" << "goodsid,accqty,qty,price" << "1,{v},{v},0" << "qty"
                                 << beyond << "明细第1行的盘点数量超出范围（绝对值须小于1000000）！";
        QTest::newRow("a count's book quantity") << 2 << 2 << "billdate,opid,storeid" << "'2026-05-02',{op},2" << "goodsid,accqty,qty,price"
                                                 << "1,{v},999999,0" << "accqty" << QStringList{QStringLiteral("1000000")}
                                                 << "明细第1行的帐面数量超出范围（绝对值须小于1000000）！";
        QTest::newRow("an adjustment's book quantity") << 2 << 5 << "billdate,opid,disc" << "'2026-05-02',{op},1" << "goodsid,accqty,oldprice,newprice"
                                                       << "1,{v},0,1" << "accqty" << beyond << "明细第1行的库存数量超出范围（绝对值须小于1000000）！";
        QTest::newRow("a purchase receipt") << 0 << 1 << "billdate,opid,billtype,providerid" << "'2026-05-02',{op},0,77" << "storeid,goodsid,qty,price"
                                            << "2,1,{v},1" << "qty" << beyond << quantity;
        QTest::newRow("a purchase return") << 0 << 1 << "billdate,opid,billtype,providerid" << "'2026-05-02',{op},1,77" << "storeid,goodsid,qty,price"
                                           << "2,1,{v},1" << "qty" << beyond << quantity;
        QTest::newRow("a purchase order") << 0 << 0 << "billdate,opid,providerid" << "'2026-05-02',{op},77" << "goodsid,qty,price" << "1,{v},1" << "qty"
                                          << beyond << quantity;
    }
    void aQuantityBeyondTheBoundOfStockIsRefusedAtEverySave()
    {
        QFETCH(QString, column);
        QFETCH(QStringList, refused);
        QFETCH(QString, refusal);
        const OneLineKind k = oneLineKind();
        const int module = k.module, kind = k.kind;
        const QString before = books();
        const QString key = billKeys(module, kind).first, table = k.table;
        refusedAtTheSave(k, refused, refusal);
        const HttpReply r = saveOneLine(k, QStringLiteral("999999.9999"));
        QCOMPARE(r.at(0), QString());
        const qint64 bill = r.at(1).toLongLong();
        const QString figure = QStringLiteral("select %1 from %2detail where %3=%4").arg(column, table, key).arg(bill);
        const QString kept = db().scalar(figure).toString();
        // An amount at a price of 1 follows the quantity; at 0 it stays 0.
        const QString amount = k.line.endsWith(QLatin1String(",1")) && column == QLatin1String("qty") && kind != 5 ? QStringLiteral(",amt=1000000") : QString();
        QCOMPARE(lineChanged(*keeper, keeperId, module, kind, bill, column + QStringLiteral("=1000000") + amount).at(0), refusal);
        QCOMPARE(db().scalar(figure).toString(), kept);
        QCOMPARE(noPassDel(*admin, 1, module, 1, kind, bill).at(0), QString());
        QCOMPARE(books(), before);
    }

    // The sign of every figure of a stock bill's line, and of an adjustment's ratio, at every
    // save: a quantity of 0 or less on an in/out or transfer line, a price below 0 on one, an
    // adjustment's old or new cost price or ratio (its line's and the bill's, which the ratio box
    // holds at 0 or more) below 0, refused in the purchase bills' words, the line named, nothing
    // stored; so is the editor's change of a saved line (or header) to it. The smallest figure
    // of the rule is taken.
    void aSignBeyondTheLinesRuleIsRefusedAtEverySave_data()
    {
        oneLineColumns(); // {v}: the figure, in the line or the header's values
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("taken");
        const QStringList quantities{QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("-999999.9999")};
        const QStringList prices{QStringLiteral("-0.0001"), QStringLiteral("-49999.9999")};
        const QString quantity = QStringLiteral("明细第1行的数量必须大于0！"), price = QStringLiteral("明细第1行的单价不能小于0！");
        const char *in = "'2026-05-02',{op},0,1", *out = "'2026-05-02',{op},1,4", *inout = "billdate,opid,billtype,inouttypeid";
        const char *transfer = "billdate,opid,billtype,outstoreid,instoreid", *between = "'2026-05-02',{op},0,2,1";
        QTest::newRow("a stock-in's quantity") << 2 << 0 << inout << in << "storeid,goodsid,qty,price" << "2,1,{v},1" << "qty" << quantities << quantity << "0.0001";
        QTest::newRow("a stock-out's quantity") << 2 << 0 << inout << out << "storeid,goodsid,qty,price" << "2,1,{v},0" << "qty" << quantities << quantity << "0.0001";
        QTest::newRow("a transfer's quantity") << 2 << 1 << transfer << between << "goodsid,qty,price" << "1,{v},0" << "qty" << quantities << quantity << "0.0001";
        QTest::newRow("a stock-in's price") << 2 << 0 << inout << in << "storeid,goodsid,qty,price" << "2,1,1,{v}" << "price" << prices << price << "0";
        QTest::newRow("a stock-out's price") << 2 << 0 << inout << out << "storeid,goodsid,qty,price" << "2,1,1,{v}" << "price" << prices << price << "0";
        QTest::newRow("a transfer's price") << 2 << 1 << transfer << between << "goodsid,qty,price" << "1,1,{v}" << "price" << prices << price << "0";
        const char *adjust = "billdate,opid,disc", *ratio = "'2026-05-02',{op},1";
        QTest::newRow("an adjustment's old cost price") << 2 << 5 << adjust << ratio << "goodsid,accqty,oldprice,newprice" << "1,100,{v},1" << "oldprice"
                                                        << QStringList{"-0.0001", "-50000"} << "明细第1行的原成本价不能小于0！" << "0";
        QTest::newRow("an adjustment's new cost price") << 2 << 5 << adjust << ratio << "goodsid,accqty,oldprice,newprice" << "1,100,0,{v}" << "newprice"
                                                        << prices << "明细第1行的新成本价不能小于0！" << "0";
        QTest::newRow("an adjustment line's ratio") << 2 << 5 << adjust << ratio << "goodsid,accqty,oldprice,disc,newprice" << "1,100,0,{v},0" << "disc"
                                                    << QStringList{"-0.0001", "-1000000"} << "明细第1行的调价比率不能小于0！" << "0";
        QTest::newRow("an adjustment's ratio") << 2 << 5 << adjust << "'2026-05-02',{op},{v}" << "goodsid,accqty,oldprice,newprice" << "1,100,0,0" << "disc"
                                               << QStringList{"-0.0001", "-1000000"} << "调价比率不能小于0！" << "0";
    }
    void aSignBeyondTheLinesRuleIsRefusedAtEverySave()
    {
        QFETCH(QString, column);
        QFETCH(QStringList, refused);
        QFETCH(QString, refusal);
        QFETCH(QString, taken);
        OneLineKind k = oneLineKind();
        const bool header = k.vals.contains(QLatin1String("{v}"));
        const auto withFigure = [&](const QString &figure) {
            OneLineKind f = k;
            f.vals.replace(QStringLiteral("{v}"), figure);
            return f;
        };
        const QString before = books();
        const QString key = billKeys(k.module, k.kind).first;
        for (const QString &figure : refused)
            refusedAtTheSave(withFigure(figure), {figure}, refusal);
        const HttpReply r = saveOneLine(withFigure(taken), taken);
        QCOMPARE(r.at(0), QString());
        const qint64 bill = r.at(1).toLongLong();
        const QString stored = header ? QStringLiteral("select %1 from %2 where %3=%4").arg(column, k.table, key).arg(bill)
                                      : QStringLiteral("select %1 from %2detail where %3=%4").arg(column, k.table, key).arg(bill);
        const auto figure = [&] { return xh::Money::fromStored(db().scalar(stored))->toString(); };
        QCOMPARE(figure(), taken);
        const QString set = column + QLatin1Char('=') + refused.first();
        if (header) {
            const HttpReply changed = keeper->call(
                QStringLiteral("AA_EditBill"),
                {TestClient::texts({QString::number(k.module), QString::number(k.kind), "2", QString::number(bill), key, "", set, QString::number(keeperId),
                                    "0", "0", "1"}),
                 TestClient::texts({"0"}), QJsonValue(QJsonValue::Null), TestClient::texts({"0"}), QJsonValue(QJsonValue::Null), TestClient::texts({"0"}),
                 QJsonValue(QJsonValue::Null)});
            QCOMPARE(changed.at(0), refusal);
        } else {
            QCOMPARE(lineChanged(*keeper, keeperId, k.module, k.kind, bill, set).at(0), refusal);
        }
        QCOMPARE(figure(), taken);
        QCOMPARE(noPassDel(*admin, 1, k.module, 1, k.kind, bill).at(0), QString());
        QCOMPARE(books(), before);
    }

    // A line that leaves its quantity out would hold 0: refused as that, the line named.
    void aLineWithoutAQuantityIsRefusedAtTheSave_data()
    {
        oneLineColumns();
        QTest::newRow("a stock-in") << 2 << 0 << "billdate,opid,billtype,inouttypeid" << "'2026-05-02',{op},0,1" << "storeid,goodsid,price" << "2,1,1";
        QTest::newRow("a stock-out") << 2 << 0 << "billdate,opid,billtype,inouttypeid" << "'2026-05-02',{op},1,4" << "storeid,goodsid,price" << "2,1,0";
        QTest::newRow("a transfer") << 2 << 1 << "billdate,opid,billtype,outstoreid,instoreid" << "'2026-05-02',{op},0,2,1" << "goodsid,price" << "1,0";
    }
    void aLineWithoutAQuantityIsRefusedAtTheSave()
    {
        refusedAtTheSave(oneLineKind(), {QString()}, QStringLiteral("明细第1行的数量必须大于0！"));
    }

    // What a line copies of a product as its cost price (a stock-out's, a transfer's and a
    // count's price, an adjustment's old cost price) is never refused: the books make no cost
    // price above the bound of prices, though one may reach it (0.0232 at 49,999.9999 into no stock
    // is worth 1,160.00, a cost price of 50,000). Generated stock-ins of tiny quantities at prices
    // near the bound (seeded, the same every run), each followed by a stock-out, a transfer, a
    // count or an adjustment at the cost price as the administrator's window copies it from the
    // product, saved and audited in one request: every one is taken, and every cost price made is
    // at most 50,000; some of them exactly that.
    void aCostPriceTheBooksMadeIsNeverRefused()
    {
        QRandomGenerator random(20261219);
        const auto figure = [&](qint64 units) { return xh::Money::fromUnits(units).toString(); };
        // The product's cost price as a list gives it to the window: a number, copied as it reads.
        const auto costPrice = [&](int goods) {
            const HttpReply r = admin->call(QStringLiteral("AA_GetDataSet"), QJsonArray{arr({"0", "aa_goods", "costprice", "", "1", QStringLiteral("goodsid=%1").arg(goods)})});
            return QString::number(r.result().toObject().value(QStringLiteral("rows")).toArray().at(0).toArray().at(0).toDouble(), 'g', 15);
        };
        int atTheBound = 0, steps = 0;
        for (int round = 0; round < 24; ++round) {
            const int goods = 200 + round;
            db().exec(QStringLiteral("insert into aa_goods (goodsid, tablecode, name, goodsflag, costprice, losestock) values (?1, ?2, ?3, 2, 0, 0)"),
                      {goods, QStringLiteral("CP9%1").arg(goods), QStringLiteral("边界材料%1").arg(goods)});
            for (int i = 0; i < 6; ++i) {
                // A stock-in: mostly a few ten-thousandths to a tenth, at most a hundred, at 49,999.99xx;
                // the first of the first two products 0.0232 and 0.1 at 49,999.9999 into no stock,
                // each a cost price of 50,000.
                const bool known = round < 2 && i == 0;
                const qint64 qty = known ? (round == 0 ? 232 : 1000) : random.bounded(4) == 0 ? 1 + random.bounded(1'000'000) : 1 + random.bounded(1000);
                const qint64 price = known ? 499'999'999 : 499'999'999 - (random.bounded(3) == 0 ? random.bounded(100) : 0);
                const int store = 1 + random.bounded(2);
                HttpReply r = newBill(*admin, 1, 2, 0, QStringLiteral("billdate,opid,billtype,inouttypeid"), QStringLiteral("'2026-05-02',1,0,1"),
                                      QStringLiteral("storeid,goodsid,qty,price"), QStringLiteral("%1,%2,%3,%4").arg(store).arg(goods).arg(figure(qty), figure(price)), true);
                QCOMPARE(r.at(0), QString());
                const QString cost = costPrice(goods);
                if (known)
                    QCOMPARE(cost, QStringLiteral("50000"));
                QVERIFY2(*xh::Money::parse(cost) <= xh::Money::whole(50'000), qPrintable(cost));
                atTheBound += cost == QLatin1String("50000");
                // Then one bill at that cost price, as the window copies it.
                const auto held = [&](int s) { return xh::Money::fromStored(db().scalar(QStringLiteral("select coalesce((select stock from aa_partstore where goodsid=%1 and storeid=%2), 0)").arg(goods).arg(s))).value(); };
                const int from = held(1) > xh::Money() ? 1 : 2;
                const xh::Money there = held(from);
                const QString part = figure(1 + random.bounded(there.units()));
                QString step;
                switch (random.bounded(4)) {
                case 0:
                    step = QStringLiteral("stock-out");
                    r = newBill(*admin, 1, 2, 0, QStringLiteral("billdate,opid,billtype,inouttypeid"), QStringLiteral("'2026-05-02',1,1,4"),
                                QStringLiteral("storeid,goodsid,qty,price"), QStringLiteral("%1,%2,%3,%4").arg(from).arg(goods).arg(part, cost), true);
                    break;
                case 1:
                    step = QStringLiteral("transfer");
                    r = newBill(*admin, 1, 2, 1, QStringLiteral("billdate,opid,billtype,outstoreid,instoreid"), QStringLiteral("'2026-05-02',1,0,%1,%2").arg(from).arg(3 - from),
                                QStringLiteral("goodsid,qty,price"), QStringLiteral("%1,%2,%3").arg(goods).arg(part, cost), true);
                    break;
                case 2:
                    step = QStringLiteral("count");
                    r = newBill(*admin, 1, 2, 2, QStringLiteral("billdate,opid,storeid"), QStringLiteral("'2026-05-02',1,%1").arg(from),
                                QStringLiteral("goodsid,accqty,qty,price"), QStringLiteral("%1,%2,%3,%4").arg(goods).arg(there.toString(), part, cost), true);
                    break;
                default:
                    step = QStringLiteral("adjustment");
                    r = newBill(*admin, 1, 2, 5, QStringLiteral("billdate,opid,disc"), QStringLiteral("'2026-05-02',1,1"), QStringLiteral("goodsid,accqty,oldprice,newprice"),
                                QStringLiteral("%1,%2,%3,%4").arg(goods).arg((held(1) + held(2)).toString(), cost, figure(price)), true);
                }
                ++steps;
                QVERIFY2(r.at(0).isEmpty(), qPrintable(QStringLiteral("round %1: a %2 at %3: %4").arg(round).arg(step, cost, r.at(0))));
                const QString after = costPrice(goods);
                QVERIFY2(*xh::Money::parse(after) <= xh::Money::whole(50'000), qPrintable(after));
            }
        }
        QCOMPARE(steps, 24 * 6);
        QVERIFY2(atTheBound >= 10, qPrintable(QString::number(atTheBound)));
    }
};

QTEST_GUILESS_MAIN(TstServerVisibleBounds)
#include "tst_server_visiblebounds.moc"
