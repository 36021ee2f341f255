// Every header total the server reckons from a bill's lines is a stored value like any other,
// below 10^11 in size, and is decided at the save on figures its writer sees: a purchase order's
// and a purchase's 总数量 and 总金额, an outsourcing bill's 项目数量 and 项目金额, an order's and a
// quote's 总数量 and 项目金额 with 实际金额 made of it. Bills of lines each within their own
// bounds, as many lines as a request carries, through real HTTP: every bill is either stored
// with totals within the bound that are exactly the sums of its lines, and audited where its
// window audits, or refused at its save in words that name what its writer sees (the line at
// which a purchase's quantities together reach the bound of stock; the total an order's typed
// figures pass), with nothing stored. No total is refused at an audit.
#include "orderfixture.h"
#include "stockcalls.h"

#include "common/money.h"
#include "common/reckoning.h"

#include <QRandomGenerator>
#include <QTest>

using namespace xh::test;
using xh::Money;

namespace {

// A kind of bill with header totals, as its entry form sends a new one.
struct TotalKind {
    const char *name;
    int module;      // AA_EditBill module; -1: SO_EditBill
    int kind;        // AA_EditBill kind, or the SO_EditBill kind
    int action;      // SO_EditBill: the action that saves it (the outsourcing bill's 1 saves and audits)
    const char *header, *key, *lineKey;
    const char *cols, *vals;   // {e}: 送货费用 of an order or a quote
    const char *lineCols, *line; // {q} the quantity, {p} the price
    bool priced;     // a purchase's lines: quantities below the bound of stock at prices below the bound of prices
    bool signedQty;  // a line's quantity may be below 0
    const char *qtyCaption, *amtCaption;
    bool audited;    // its save audits it in the same request
    bool fees;       // 实际金额 = the lines' amount + 送货费用
};

const TotalKind kinds[] = {
    {"采购订单", 0, 0, 0, "pp_order", "orderid", "orderdetailid", "billdate,opid,providerid", "'2026-05-02',1,77", "goodsid,qty,price", "2,{q},{p}", true,
     false, "总数量", "总金额", true, false},
    {"采购入库", 0, 1, 0, "pp_purchase", "purchaseid", "purchasedetailid", "billdate,opid,billtype,providerid", "'2026-05-02',1,0,77",
     "storeid,goodsid,qty,price", "1,2,{q},{p}", true, false, "总数量", "总金额", true, false},
    {"采购退货", 0, 1, 0, "pp_purchase", "purchaseid", "purchasedetailid", "billdate,opid,billtype,providerid", "'2026-05-02',1,1,77",
     "storeid,goodsid,qty,price", "1,2,{q},{p}", true, false, "总数量", "总金额", true, false},
    {"外协单", -1, 1, 1, "ot_out", "outid", "outdetailid", "billdate,providerid,opid,factamt", "'2026-12-13 10:00:00',50,1,0",
     "goodsid,content,qty,price,calctype", "4,'喷绘',{q},{p},0", false, false, "项目数量", "项目金额", true, false},
    {"业务单", -1, 0, 0, "ss_service", "serviceid", "servicedetailid", "billdate,customerid,opid,examt", "'2026-12-13 10:11:12',1,1,{e}",
     "goodsid,content,qty,price,myprocess", "4,'门头',{q},{p},1", false, true, "总数量", "项目金额", false, true},
    {"报价单", -1, 2, 0, "ss_quote", "quoteid", "quotedetailid", "billdate,customerid,opid,examt", "'2026-12-13 10:11:12',1,1,{e}",
     "goodsid,content,qty,price,myprocess", "4,'灯箱',{q},{p},1", false, true, "总数量", "项目金额", false, true},
};

struct Line {
    Money qty, price;
};

// One bill of a kind: its lines and its 送货费用.
struct TotalCase {
    int kind;
    QList<Line> lines;
    Money fees = {};
};

Money units(qint64 u)
{
    return Money::fromUnits(u);
}
Money figure(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}
Money absolute(Money m)
{
    return m < Money() ? -m : m;
}

// What the server answers a new bill of the case, by the rules of figures its writer sees: the
// empty text when it is taken.
QString expectedReply(const TotalCase &c)
{
    const TotalKind &k = kinds[c.kind];
    const Money bound = Money::fromUnits(Money::kBound * Money::kUnit);
    const QString beyond = QStringLiteral("%1超出范围（绝对值须小于100000000000）！");
    __int128 qty = 0, amt = 0, quantities = 0;
    for (qsizetype i = 0; i < c.lines.size(); ++i) {
        const Line &l = c.lines[i];
        if (k.priced) {
            quantities += absolute(l.qty).units();
            if (quantities >= xh::kStockBound.units())
                return QStringLiteral("明细第%1行的数量超出范围（明细数量的绝对值合计须小于1000000）！").arg(i + 1);
        }
        qty += l.qty.units();
        amt += xh::money::lineAmount(l.qty, l.price, 2).units();
    }
    if (qty >= bound.units() || qty <= -bound.units())
        return beyond.arg(QString::fromUtf8(k.qtyCaption));
    if (amt >= bound.units() || amt <= -bound.units())
        return beyond.arg(QString::fromUtf8(k.amtCaption));
    if (k.fees && (amt + c.fees.units() >= bound.units() || amt + c.fees.units() <= -bound.units()))
        return beyond.arg(QStringLiteral("实际金额"));
    // Nothing is received in advance (预收金额 0), which may not be above 实际金额.
    if (k.fees && amt + c.fees.units() < 0)
        return QStringLiteral("预收金额不能大于实际金额，请修改预收金额！");
    return {};
}

} // namespace

class TstServerBillTotals : public QObject, public OrderFixture {
    Q_OBJECT

    // The new bill of the case as its entry form sends it (saved and, where its window does,
    // audited in the same request).
    HttpReply send(const TotalCase &c)
    {
        const TotalKind &k = kinds[c.kind];
        QStringList inserts;
        for (const Line &l : c.lines)
            inserts << QLatin1String(k.lineCols)
                    << QString::fromLatin1(k.line).replace(QStringLiteral("{q}"), l.qty.toString()).replace(QStringLiteral("{p}"), l.price.toString())
                    << QLatin1String(k.lineKey) + QStringLiteral("=0") << QString() << QLatin1String(k.lineKey);
        const QString vals = QString::fromLatin1(k.vals).replace(QStringLiteral("{e}"), c.fees.toString());
        if (k.module < 0)
            return so({QString::number(k.kind), "1", QLatin1String(k.cols), vals, QString::number(k.action), "0", "1", "1"}, {inserts, {}, {}});
        return admin->call(QStringLiteral("AA_EditBill"),
                           {arr({QString::number(k.module), QString::number(k.kind), "1", "0", QLatin1String(k.key), QLatin1String(k.cols), vals, "1",
                                 k.audited ? "1" : "0", "0", "1"}),
                            arr({QString::number(c.lines.size())}), arr(inserts), arr({"0"}), null(), arr({"0"}), null()});
    }

    // An audited bill taken back and deleted, so that the next meets the same books.
    void takeBack(const TotalKind &k, qint64 id)
    {
        if (k.module < 0) {
            if (!k.audited)
                return;
            for (const int action : {2, 5})
                QCOMPARE(move(action, int(id), k.kind).at(0), QString());
            return;
        }
        for (const char *op : {"0", "1"})
            QCOMPARE(admin->call(QStringLiteral("AA_NoPassDelBill"),
                                 QJsonArray{arr({QString::number(k.module), QLatin1String(op), QString::number(k.kind), QString::number(id), "1"})})
                         .at(0),
                     QString());
    }

    // The case sent: the reply the rules give, nothing stored when refused; when taken, every
    // total within the bound and exactly the sums of the lines as stored, the bill audited where
    // its window audits it.
    void check(const TotalCase &c, const QString &what)
    {
        const TotalKind &k = kinds[c.kind];
        const QString count = QStringLiteral("select (select count(*) from %1) || '/' || (select count(*) from %1detail)").arg(QLatin1String(k.header));
        const QString before = text(count);
        const QString expected = expectedReply(c);
        const HttpReply r = send(c);
        QVERIFY2(r.status == 200, qPrintable(QStringLiteral("%1: HTTP %2 %3").arg(what).arg(r.status).arg(r.error())));
        QVERIFY2(r.at(0) == expected, qPrintable(QStringLiteral("%1: replied \"%2\", expected \"%3\"").arg(what, r.at(0), expected)));
        if (!expected.isEmpty()) {
            QVERIFY2(r.at(1) == QLatin1String("0"), qPrintable(what + QStringLiteral(": id ") + r.at(1)));
            QVERIFY2(text(count) == before, qPrintable(what + QStringLiteral(": stored something")));
            return;
        }
        const qint64 id = r.at(1).toLongLong();
        const QVariantList h = db().query(QStringLiteral("select totalqty, totalamt, %1, billstate from %2 where %3=?1")
                                              .arg(k.fees ? QStringLiteral("factamt") : QStringLiteral("0"), QLatin1String(k.header), QLatin1String(k.key)),
                                          {id})
                                   .rows.value(0);
        const QVariantList sums = db().query(QStringLiteral("select sum(cast(round(qty * 10000) as integer)), sum(cast(round(amt * 10000) as integer)) "
                                                            "from %1detail where %2=?1")
                                                 .arg(QLatin1String(k.header), QLatin1String(k.key)),
                                             {id})
                                      .rows.value(0);
        const Money totalQty = *Money::fromStored(h.value(0)), totalAmt = *Money::fromStored(h.value(1));
        QVERIFY2(totalQty.inRange() && totalAmt.inRange() && Money::fromStored(h.value(2))->inRange(), qPrintable(what));
        QVERIFY2(totalQty == units(sums.value(0).toLongLong()) && totalAmt == units(sums.value(1).toLongLong()),
                 qPrintable(QStringLiteral("%1: totals %2 and %3").arg(what, totalQty.toString(), totalAmt.toString())));
        if (k.fees)
            QVERIFY2(*Money::fromStored(h.value(2)) == totalAmt + c.fees, qPrintable(what));
        if (k.audited)
            QVERIFY2(h.value(3).toInt() == 1, qPrintable(what + QStringLiteral(": not audited")));
        takeBack(k, id);
    }

    // A figure within its line's bounds, drawn often at the bound itself.
    static Money quantity(QRandomGenerator &random, const TotalKind &k)
    {
        Money q;
        if (k.priced) {
            const int pick = int(random.bounded(10));
            q = pick < 3 ? units(xh::kStockBound.units() - 1) : pick < 6 ? units(1 + random.bounded(xh::kStockBound.units() - 1))
                                                                         : Money::whole(1 + random.bounded(999'999));
        } else {
            const int pick = int(random.bounded(10));
            q = pick < 2 ? Money::whole(1 + random.bounded(Money::kBound - 1)) : pick < 6 ? Money::whole(1) : Money::whole(1 + random.bounded(1000));
        }
        return k.signedQty && random.bounded(3) == 0 ? -q : q;
    }
    static Money priceFor(QRandomGenerator &random, const TotalKind &k, Money qty)
    {
        if (k.priced)
            return random.bounded(10) < 4 ? units(xh::kPriceBound.units() - 1) : units(random.bounded(xh::kPriceBound.units()));
        // In cents, so that the line's amount at two places is its quantity at it, below 10^11.
        const qint64 cents = (Money::kBound * 100 - 1) / std::max<qint64>(1, absolute(qty).units() / Money::kUnit);
        return units(100 * (random.bounded(10) < 4 ? cents : random.bounded(cents + 1)));
    }

private slots:
    void initTestCase()
    {
        start();
        stocktest::addStockFixture(*srv);
        db().execScript(QStringLiteral("insert into aa_company (companyid, tablecode, name, provider, outflag) values (77, 'GY0077', '宏达材料', 1, 0), "
                                       "(50, 'WX50', '快印外协', 0, 1);"));
    }
    void cleanupTestCase() { stop(); }

    // Named bills at the edges: the lines of a purchase that reach the bound of stock together,
    // one at a time or all at once, and those just below it at the dearest price; an order's and
    // an outsourcing bill's amounts and quantities that pass the bound of a stored value
    // together, 实际金额 passing it by its 送货费用, amounts of both signs that cancel.
    void namedBills_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("lines"); // qty*price
        QTest::addColumn<QString>("fees");
        QTest::addColumn<QString>("reply");
        const QString sum = QStringLiteral("明细第%1行的数量超出范围（明细数量的绝对值合计须小于1000000）！");
        const QString dear = QStringLiteral("*49999.9999");
        QTest::newRow("a receipt of three lines of 990,000 at 49,999.9999")
            << 1 << QStringList{"990000" + dear, "990000" + dear, "990000" + dear} << "0" << sum.arg(2);
        QTest::newRow("an order of three lines of 999,999.9999 at 49,999.9999")
            << 0 << QStringList{"999999.9999" + dear, "999999.9999" + dear, "999999.9999" + dear} << "0" << sum.arg(2);
        QTest::newRow("a return reaching the bound at its third line") << 2 << QStringList{"400000*1", "500000*1", "100000*1"} << "0" << sum.arg(3);
        QTest::newRow("a receipt just below it, at the dearest price")
            << 1 << QStringList{"500000" + dear, "499999.9998" + dear, "0.0001" + dear} << "0" << QString();
        QTest::newRow("an order just below it") << 0 << QStringList{"999999.9999" + dear} << "0" << QString();
        QTest::newRow("an order's two lines of 60,000,000,000")
            << 4 << QStringList{"1*60000000000", "1*60000000000"} << "0" << QStringLiteral("项目金额超出范围（绝对值须小于100000000000）！");
        QTest::newRow("an order's amounts of both signs") << 4 << QStringList{"1*99999999999.99", "-1*99999999999.99", "1*99999999999.99"} << "0"
                                                          << QString();
        QTest::newRow("an order's 实际金额 beyond by its 送货费用")
            << 4 << QStringList{"1*99999999999.98"} << "0.02" << QStringLiteral("实际金额超出范围（绝对值须小于100000000000）！");
        QTest::newRow("an order's 实际金额 at its edge") << 4 << QStringList{"1*99999999999.98"} << "0.01" << QString();
        QTest::newRow("a quote's quantities") << 5 << QStringList{"60000000000*0", "60000000000*0"} << "0"
                                              << QStringLiteral("总数量超出范围（绝对值须小于100000000000）！");
        QTest::newRow("an outsourcing bill's two lines of 50,000,000,000")
            << 3 << QStringList{"2*25000000000", "1*50000000000"} << "0" << QStringLiteral("项目金额超出范围（绝对值须小于100000000000）！");
        QTest::newRow("an outsourcing bill's quantities")
            << 3 << QStringList{"99999999999*0", "1*0"} << "0" << QStringLiteral("项目数量超出范围（绝对值须小于100000000000）！");
    }
    void namedBills()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, lines);
        QFETCH(QString, fees);
        QFETCH(QString, reply);
        TotalCase c{kind, {}, *Money::parse(fees)};
        for (const QString &l : lines)
            c.lines.append({*Money::parse(l.section(QLatin1Char('*'), 0, 0)), *Money::parse(l.section(QLatin1Char('*'), 1, 1))});
        // The rules the property checks by give the words named here.
        QCOMPARE(expectedReply(c), reply);
        check(c, QString::fromLatin1(QTest::currentDataTag()));
    }

    // Generated bills of every kind with header totals (seeded, the same every run): one to a
    // hundred and twenty lines, each within its line's bounds and often at them.
    void everyTotalIsWithinItsBoundOrRefusedAtTheSave()
    {
        QRandomGenerator random(20261221);
        int taken = 0, refused = 0;
        for (int round = 0; round < 40; ++round) {
            for (int kind = 0; kind < int(std::size(kinds)); ++kind) {
                const TotalKind &k = kinds[kind];
                const int pick = int(random.bounded(10));
                const int n = pick < 1 ? 1 : pick < 4 ? 2 : pick < 7 ? 3 : pick < 9 ? 4 + int(random.bounded(9)) : 13 + int(random.bounded(108));
                TotalCase c{kind, {}, k.fees ? units(100 * random.bounded(Money::kBound * 100)) : Money()};
                for (int i = 0; i < n; ++i) {
                    const Money q = quantity(random, k);
                    c.lines.append({q, priceFor(random, k, q)});
                }
                check(c, QStringLiteral("round %1, %2 of %3 lines").arg(round).arg(QString::fromUtf8(k.name)).arg(n));
                if (QTest::currentTestFailed())
                    return;
                (expectedReply(c).isEmpty() ? taken : refused) += 1;
            }
        }
        // The cases reach both sides of the bounds.
        QVERIFY2(taken >= 40 && refused >= 40, qPrintable(QStringLiteral("%1 taken, %2 refused").arg(taken).arg(refused)));
    }

    // Many lines in one request: two thousand lines of a purchase order just within the bound of
    // stock together at the dearest price, taken and audited, its totals within the bound of a
    // stored value; one line more refused at the save, naming it. 9,300 lines of an outsourcing
    // bill at the largest amount a line may carry pass any 64-bit sum of their units: refused as
    // the amount they pass the bound by, not as a fault of the store.
    void aRequestOfManyLinesKeepsItsTotalsWithinTheBound()
    {
        TotalCase order{0, {}, {}};
        for (int i = 0; i < 2'000; ++i)
            order.lines.append({figure("499.9999"), figure("49999.9999")});
        check(order, QStringLiteral("a purchase order of 2,000 lines"));
        order.lines.append({figure("1"), figure("49999.9999")});
        QCOMPARE(expectedReply(order), QStringLiteral("明细第2001行的数量超出范围（明细数量的绝对值合计须小于1000000）！"));
        check(order, QStringLiteral("a purchase order of 2,001 lines"));
        TotalCase outsourcing{3, {}, {}};
        for (int i = 0; i < 9'300; ++i)
            outsourcing.lines.append({Money::whole(1), figure("99999999999.99")});
        QCOMPARE(expectedReply(outsourcing), QStringLiteral("项目金额超出范围（绝对值须小于100000000000）！"));
        check(outsourcing, QStringLiteral("an outsourcing bill of 9,300 lines"));
    }

    // An editor's change of a saved bill is held as a new one is: a purchase receipt's quantity
    // or a line added that takes its lines to the bound of stock together is refused naming that
    // line, the bill as it was; just below it is taken. An order's line changed so that 项目金额
    // passes the bound of a stored value is refused naming it.
    void aChangeIsHeldAsANewBillIs()
    {
        const HttpReply made = send({1, {{Money::whole(500'000), Money::whole(1)}, {Money::whole(400'000), Money::whole(1)}}, {}});
        QCOMPARE(made.at(0), QString());
        const qint64 id = made.at(1).toLongLong();
        QCOMPARE(admin->call(QStringLiteral("AA_NoPassDelBill"), QJsonArray{arr({"0", "0", "1", QString::number(id), "1"})}).at(0), QString());
        const qint64 second = db().scalar(QStringLiteral("select max(purchasedetailid) from pp_purchasedetail where purchaseid=?1"), {id}).toLongLong();
        const QString lines = QStringLiteral("select group_concat(qty || '*' || price || '=' || amt, ' ') || ' ' || (select totalqty || ' ' || totalamt "
                                             "from pp_purchase where purchaseid=%1) from pp_purchasedetail where purchaseid=%1")
                                  .arg(id);
        const QString stored = text(lines);
        QCOMPARE(stored, QStringLiteral("500000*1=500000 400000*1=400000 900000 900000"));
        const auto change = [&](const QStringList &inserts, const QStringList &updates) {
            return admin->call(QStringLiteral("AA_EditBill"),
                               {arr({"0", "1", "0", QString::number(id), "purchaseid", "", "", "1", "0", "0", "1"}), arr({QString::number(inserts.size() / 5)}),
                                statements(inserts), arr({QString::number(updates.size() / 4)}), statements(updates), arr({"0"}), null()});
        };
        const QString cond = QStringLiteral("purchasedetailid=%1").arg(second);
        QCOMPARE(change({}, {"qty=500000,amt=500000", cond, "purchasedetailid=0", cond}).at(0),
                 QStringLiteral("明细第2行的数量超出范围（明细数量的绝对值合计须小于1000000）！"));
        QCOMPARE(change(inserted(QStringLiteral("purchasedetailid"), QStringLiteral("storeid,goodsid,qty,price"), QStringLiteral("1,2,100000,1")), {}).at(0),
                 QStringLiteral("明细第3行的数量超出范围（明细数量的绝对值合计须小于1000000）！"));
        QCOMPARE(text(lines), stored);
        QCOMPARE(change({}, {"qty=499999.9999,amt=500000", cond, "purchasedetailid=0", cond}).at(0), QString());
        QCOMPARE(text(lines), QStringLiteral("500000*1=500000 499999.9999*1=500000 999999.9999 1000000"));

        const HttpReply order = send({4, {{Money::whole(1), figure("60000000000")}, {Money::whole(1), figure("1")}}, {}});
        QCOMPARE(order.at(0), QString());
        const QString service = order.at(1);
        const QString line = QStringLiteral("servicedetailid=%1")
                                 .arg(db().scalar(QStringLiteral("select max(servicedetailid) from ss_servicedetail where serviceid=?1"), {service}).toLongLong());
        const QString orderStored = text(QStringLiteral("select totalamt || ' ' || factamt from ss_service where serviceid=%1").arg(service));
        const HttpReply r = so({"0", "0", "", "", "0", service, "1", "1"}, {{}, {"price=60000000000,amt=60000000000", line, "servicedetailid=0", line}, {}});
        QCOMPARE(r.at(0), QStringLiteral("项目金额超出范围（绝对值须小于100000000000）！"));
        QCOMPARE(text(QStringLiteral("select totalamt || ' ' || factamt from ss_service where serviceid=%1").arg(service)), orderStored);
    }
};

QTEST_GUILESS_MAIN(TstServerBillTotals)
#include "tst_server_billtotals.moc"
