// Every quantity, price and amount of every bill kind through real HTTP, read by one rule:
// a number written as a number, finite, of at most four decimals and less than 10^11 in size;
// a value beyond it (1e308, -1e308, inf, nan, 1e400, a text, a fifth decimal, 10^11) is
// refused in words that name the column, and nothing of the call is kept. Where a kind's rules
// forbid a negative value, -5 is refused too. What such values did before stays out of the
// books for good: a refused stock-in of 1e308 leaves the product taking stock as before, an
// adjustment's stock value is never infinite, a count of 1e308 is no count. A product that
// holds no stock (a project, goodsflag 1) is refused on every bill that moves stock.
#include "bills/billcolumns.h"
#include "orderfixture.h"
#include "stockcalls.h"

#include <QTest>

using namespace xh::test;

namespace {

struct Field {
    const char *name;
    const char *value;
};

// A column tried with every bad value; negative: the refusal of -5, null where a negative
// value is the operator's to send (a returned piece, a book quantity below zero).
struct Probe {
    const char *column;
    bool line;
    const char *negative = nullptr;
};

// One bill kind as its window sends a new bill of one line (and its audit where it has one).
struct BoundedKind {
    const char *name;
    int module;  // AA_EditBill module; -1: SO_EditBill
    int kind;    // AA_EditBill kind, or the SO_EditBill kind
    int action;  // SO_EditBill: the action sent (1 the outsourcing bill's 审核, 0 an order's save)
    const char *key, *lineKey;
    QList<Field> header, line;
    QList<Probe> probes;
};

QList<BoundedKind> boundedKinds()
{
    return {
        {"出入库单", 2, 0, 0, "inoutid", "inoutdetailid",
         {{"billdate", "'2026-05-01'"}, {"opid", "1"}, {"billtype", "0"}},
         {{"storeid", "1"}, {"goodsid", "1"}, {"qty", "2"}, {"price", "10"}, {"amt", "20"}},
         {{"qty", true, "明细第1行的数量必须大于0！"}, {"price", true, "明细第1行的单价不能小于0！"}, {"amt", true}}},
        {"调拨单", 2, 1, 0, "allotid", "allotdetailid",
         {{"billdate", "'2026-05-01'"}, {"opid", "1"}, {"billtype", "0"}, {"outstoreid", "1"}, {"instoreid", "2"}},
         {{"goodsid", "1"}, {"qty", "2"}, {"price", "0"}, {"amt", "0"}},
         {{"qty", true, "明细第1行的数量必须大于0！"}, {"price", true, "明细第1行的单价不能小于0！"}}},
        {"盘点单", 2, 2, 0, "balid", "baldetailid",
         {{"billdate", "'2026-05-01'"}, {"opid", "1"}, {"storeid", "1"}},
         {{"goodsid", "1"}, {"accqty", "100"}, {"qty", "98"}, {"price", "2"}},
         {{"qty", true, "明细第1行的盘点数量不能小于0"}, {"accqty", true}, {"price", true, "明细第1行的单价不能小于0"}}},
        {"调价单", 2, 5, 0, "adjustid", "adjustdetailid",
         {{"billdate", "'2026-05-01'"}, {"opid", "1"}, {"disc", "1"}},
         {{"goodsid", "1"}, {"accqty", "100"}, {"oldprice", "2"}, {"newprice", "3"}},
         {{"newprice", true, "明细第1行的新成本价不能小于0！"}, {"oldprice", true, "明细第1行的原成本价不能小于0！"}, {"accqty", true},
          {"disc", true, "明细第1行的调价比率不能小于0！"}, {"disc", false, "调价比率不能小于0！"}}},
        {"采购订单", 0, 0, 0, "orderid", "orderdetailid",
         {{"billdate", "'2026-05-01'"}, {"opid", "1"}, {"totalamt", "20"}, {"totalqty", "2"}, {"providerid", "77"}},
         {{"goodsid", "1"}, {"qty", "2"}, {"price", "10"}, {"amt", "20"}},
         {{"qty", true, "明细第1行的数量必须大于0"}, {"price", true, "明细第1行的单价不能小于0"}, {"amt", true}, {"totalamt", false}}},
        {"采购单", 0, 1, 0, "purchaseid", "purchasedetailid",
         {{"billdate", "'2026-05-02'"}, {"opid", "1"}, {"billtype", "0"}, {"providerid", "77"}, {"totalqty", "2"}, {"totalamt", "20"}},
         {{"storeid", "1"}, {"goodsid", "1"}, {"qty", "2"}, {"price", "10"}, {"amt", "20"}},
         {{"qty", true, "明细第1行的数量必须大于0"}, {"price", true, "明细第1行的单价不能小于0"}, {"amt", true},
          {"totalamt", false}, {"payamt", false, "本次现结不能小于0"}}},
        {"外协单", -1, 1, 1, "outid", "outdetailid",
         {{"billdate", "'2026-12-13 10:00:00'"}, {"providerid", "50"}, {"opid", "1"}, {"factamt", "20"}},
         {{"goodsid", "4"}, {"content", "'喷绘'"}, {"qty", "2"}, {"price", "10"}, {"amt", "20"}, {"calctype", "0"}},
         {{"qty", true, "明细第1行的数量不正确：-5（不能为负数）"}, {"price", true, "明细第1行的单价不正确：-5（不能为负数）"},
          {"amt", true, "明细第1行的金额不正确：-5（不能为负数）"}, {"factamt", false, "实际金额不能小于0"}, {"payamt", false, "本次现结不能小于0"}}},
        {"业务单", -1, 0, 0, "serviceid", "servicedetailid",
         {{"billdate", "'2026-12-13 10:11:12'"}, {"customerid", "1"}, {"opid", "1"}},
         {{"goodsid", "4"}, {"content", "'门头'"}, {"qty", "2"}, {"price", "10"}, {"amt", "20"}, {"myprocess", "1"}},
         {{"qty", true}, {"price", true, "明细第1行的单价不正确：-5"}, {"amt", true}, {"discamt", false, "discamt的值不正确：-5"}}},
        {"收款单", 3, 0, 0, "chargeid", "chargedetailid",
         {{"billtype", "0"}, {"chargetype", "0"}, {"billdate", "'2026-05-03'"}, {"aramt", "20"}, {"discamt", "0"}, {"factaramt", "20"},
          {"opid", "1"}, {"companyid", "1"}, {"chargeaccountid", "71"}},
         {{"counteractid", "901"}, {"amt", "20"}},
         {{"amt", true, "明细第1行的本次结算不能小于0"}, {"aramt", false, "应收金额不能小于等于零"}, {"discamt", false, "优惠金额不能小于零"},
          {"factaramt", false, "实收金额(-5)必须等于应收金额减去优惠金额(20)"}}},
        {"付款单", 3, 1, 0, "chargeid", "chargedetailid",
         {{"billtype", "1"}, {"chargetype", "2"}, {"billdate", "'2026-05-03'"}, {"apamt", "20"}, {"discamt", "0"}, {"factapamt", "20"},
          {"opid", "1"}, {"companyid", "77"}, {"chargeaccountid", "71"}},
         {{"counteractid", "902"}, {"amt", "20"}},
         {{"amt", true, "明细第1行的本次结算不能小于0"}, {"apamt", false, "应付金额不能小于等于零"}, {"factapamt", false, "实付金额(-5)"}}},
        {"报价单", -1, 2, 0, "quoteid", "quotedetailid",
         {{"billdate", "'2026-12-13 10:11:12'"}, {"customerid", "1"}, {"opid", "1"}},
         {{"goodsid", "4"}, {"content", "'灯箱'"}, {"qty", "3"}, {"price", "10"}, {"amt", "30"}, {"myprocess", "1"}},
         {{"qty", true}, {"price", true, "明细第1行的单价不正确：-5"}, {"amt", true}, {"examt", false, "examt的值不正确：-5"}}},
    };
}

// The values no bill takes, with the words after "列的值不正确：value" that say why (empty:
// no number at all).
struct BadValue {
    const char *value;
    const char *why;
};
const BadValue badValues[] = {
    {"1e308", "（绝对值须小于100000000000）"},
    {"-1e308", "（绝对值须小于100000000000）"},
    {"1e400", "（绝对值须小于100000000000）"},
    {"100000000000", "（绝对值须小于100000000000）"},
    {"inf", ""},
    {"nan", ""},
    {"'5'", ""},
    {"1.23456", "（最多保留4位小数）"},
    {"1e-5", "（最多保留4位小数）"},
};

QString names(const QList<Field> &fields, const char *column, bool with)
{
    QStringList out;
    for (const Field &f : fields)
        out << QLatin1String(f.name);
    if (with && !out.contains(QLatin1String(column)))
        out << QLatin1String(column);
    return out.join(QLatin1Char(','));
}

QString values(const QList<Field> &fields, const char *column, bool with, const QString &value)
{
    QStringList out;
    bool replaced = false;
    for (const Field &f : fields) {
        const bool it = with && qstrcmp(f.name, column) == 0;
        out << (it ? value : QLatin1String(f.value));
        replaced = replaced || it;
    }
    if (with && !replaced)
        out << value;
    return out.join(QLatin1Char(','));
}

} // namespace

class TstServerBoundedValues : public QObject, public OrderFixture {
    Q_OBJECT

    // A new bill of the kind, its value of column (header or line) replaced by value (or
    // added); saved and audited where the kind's window audits.
    HttpReply send(const BoundedKind &k, const char *column, bool line, const QString &value, bool with = true)
    {
        const QString hc = names(k.header, column, with && !line), hv = values(k.header, column, with && !line, value);
        // A negative quantity or price goes with no amount of its own: the server reckons the
        // line's amount from them, and what is tried is the kind's rule of the figure itself.
        QList<Field> lineFields;
        for (const Field &f : k.line)
            if (!(with && line && value == QLatin1String("-5") && qstrcmp(f.name, "amt") == 0
                  && (qstrcmp(column, "qty") == 0 || qstrcmp(column, "price") == 0)))
                lineFields << f;
        const QString lc = names(lineFields, column, with && line), lv = values(lineFields, column, with && line, value);
        const QString lineKey = QString::fromLatin1(k.lineKey);
        const QJsonArray inserts = arr({lc, lv, lineKey + QStringLiteral("=0"), QString(), lineKey});
        if (k.module < 0)
            return admin->call(QStringLiteral("SO_EditBill"),
                               {arr({QString::number(k.kind), "1", hc, hv, QString::number(k.action), "0", "1", "1"}), arr({"1"}), inserts,
                                arr({"0"}), null(), arr({"0"}), null()});
        return admin->call(QStringLiteral("AA_EditBill"),
                           {arr({QString::number(k.module), QString::number(k.kind), "1", "0", QString::fromLatin1(k.key), hc, hv, "1",
                                 k.module == 0 && k.kind == 0 ? "0" : "1", "0", "1"}),
                            arr({"1"}), inserts, arr({"0"}), null(), arr({"0"}), null()});
    }

private slots:
    void initTestCase()
    {
        start();
        stocktest::addStockFixture(*srv);
        db().execScript(QStringLiteral(
            "insert into aa_company (companyid, tablecode, name, provider, outflag) values (77, 'GY0077', '宏达材料', 1, 0), "
            "(50, 'WX50', '快印外协', 0, 1);"
            "insert into aa_chargeaccount (chargeaccountid, tablecode, name) values (71, 'ZH71', '现金柜');"
            "insert into aa_chargetype (chargetypeid, tablecode, name, chargeaccountid) values (71, 'JS71', '现金', 71);"
            "insert into aa_goods (goodsid, tablecode, name, goodsflag, costprice) values (21, 'CP0021', '门头设计', 1, 0);"
            // Open items the receipt and the payment settle.
            "insert into ac_counteract (counteractid, companyid, billtype, chargetype, billcode, totalamt, referamt, billtable, billid) values "
            "(901, 1, 0, 2, 'YW0901', 1000, 0, 'ss_service', 901), (902, 77, 1, 101, 'CG0902', 1000, 0, 'pp_purchase', 902);"));
        // Stock to move and count: 100 of product 1 in warehouse 1 at 2.
        QCOMPARE(admin->call(QStringLiteral("AA_EditBill"),
                             stocktest::stockNewBill(0, "billdate,opid,billtype", "'2026-04-30',1,0",
                                                     {stocktest::stockLine(0, "storeid,goodsid,qty,price", "1,1,100,2")}, true)
                                 .params())
                     .at(0),
                 QString());
    }
    void cleanupTestCase() { stop(); }

    // Each kind × each column × each bad value: refused in words naming the column, id 0,
    // every row of the account set as it was; the kind's own bill of good values passes.
    void everyKindRefusesValuesBeyondTheRule()
    {
        for (const BoundedKind &k : boundedKinds()) {
            for (const Probe &p : k.probes) {
                QList<std::pair<QString, QString>> tries;
                for (const BadValue &b : badValues) {
                    const QString why = QString::fromUtf8(b.why);
                    // A line's value is named by its line and what the column is called.
                    const QString subject = p.line ? QStringLiteral("明细第1行的%1").arg(xh::server::lineCaption(QLatin1String(p.column)))
                                                   : QStringLiteral("%1的值").arg(QLatin1String(p.column));
                    tries.append({QLatin1String(b.value), QStringLiteral("%1不正确：%2%3").arg(subject, QLatin1String(b.value), why)});
                }
                if (p.negative)
                    tries.append({QStringLiteral("-5"), QString::fromUtf8(p.negative)});
                for (const auto &[value, refusal] : tries) {
                    const QString what = QStringLiteral("%1 %2=%3").arg(QString::fromUtf8(k.name), QLatin1String(p.column), value);
                    const QString before = everyRow();
                    const HttpReply r = send(k, p.column, p.line, value);
                    QVERIFY2(r.status == 200, qPrintable(what + QStringLiteral(": HTTP %1 %2").arg(r.status).arg(r.error())));
                    QVERIFY2(r.at(0).startsWith(refusal), qPrintable(what + QStringLiteral(": replied \"%1\", expected \"%2\"").arg(r.at(0), refusal)));
                    QVERIFY2(r.at(1) == QLatin1String("0"), qPrintable(what + QStringLiteral(": id ") + r.at(1)));
                    QVERIFY2(everyRow() == before, qPrintable(what + QStringLiteral(": changed the account set")));
                }
            }
            const HttpReply good = send(k, "", false, QString(), false);
            QVERIFY2(good.status == 200 && good.at(0).isEmpty(), qPrintable(QString::fromUtf8(k.name) + QStringLiteral(": ") + good.at(0) + good.error()));
        }
    }

    // The values that broke the books for good before: refused, and the product takes stock,
    // counts and prices as before.
    void hugeValuesLeaveTheProductAsItWas()
    {
        const BoundedKind stockIn = boundedKinds().at(0), count = boundedKinds().at(2), adjust = boundedKinds().at(3);
        const QString before = everyRow();
        QVERIFY(!send(stockIn, "qty", true, QStringLiteral("1e308")).at(0).isEmpty());
        QVERIFY(!send(count, "qty", true, QStringLiteral("1e308")).at(0).isEmpty());
        QVERIFY(!send(adjust, "newprice", true, QStringLiteral("1e308")).at(0).isEmpty());
        // Within the rule of numbers (the line's own change of value 10^10), but the product's stock
        // of some hundred pieces would be worth 10^12: a new cost price beyond the bound of prices,
        // refused at the save by the price on the line.
        BoundedKind raise = adjust;
        raise.line = {{"goodsid", "1"}, {"accqty", "1"}, {"oldprice", "2"}, {"newprice", "10000000000"}};
        const HttpReply value = send(raise, "", false, QString(), false);
        QCOMPARE(value.at(0), QStringLiteral("明细第1行的新成本价超出范围（须小于50000）！"));
        QCOMPARE(everyRow(), before);
        QCOMPARE(text(QStringLiteral("select coalesce(sum(stock), 0) from aa_partstore where goodsid=1")).toDouble(),
                 text(QStringLiteral("select coalesce(sum(case inoutflag when 0 then qty else -qty end), 0) from st_move where goodsid=1")).toDouble());
        QVERIFY(text(QStringLiteral("select typeof(stockamt) from st_goodsvalue where goodsid=1")) != QLatin1String("null"));
        // The product takes stock at a price and a new cost price, and both go back.
        const double stock = text(QStringLiteral("select sum(stock) from aa_partstore where goodsid=1")).toDouble();
        const HttpReply in = send(stockIn, "", false, QString(), false);
        QCOMPARE(in.at(0), QString());
        QCOMPARE(text(QStringLiteral("select sum(stock) from aa_partstore where goodsid=1")).toDouble(), stock + 2);
        const HttpReply adjusted = send(adjust, "", false, QString(), false);
        QCOMPARE(adjusted.at(0), QString());
        QCOMPARE(text(QStringLiteral("select costprice from aa_goods where goodsid=1")), QStringLiteral("3"));
        QCOMPARE(admin->call(QStringLiteral("AA_NoPassDelBill"), stocktest::stockNoPassDel(5, 0, adjusted.at(1).toLongLong())).at(0), QString());
        QCOMPARE(admin->call(QStringLiteral("AA_NoPassDelBill"), stocktest::stockNoPassDel(0, 0, in.at(1).toLongLong())).at(0), QString());
    }

    // A project (goodsflag 1) holds no stock: every bill that would move it is refused, with
    // the line it stands on, and nothing is kept.
    void aProjectIsOnNoStockBill()
    {
        for (const BoundedKind &k : boundedKinds()) {
            if (k.module != 2 && !(k.module == 0 && k.kind == 1))
                continue;
            const QString before = everyRow();
            const HttpReply r = send(k, "goodsid", true, QStringLiteral("21"));
            QVERIFY2(r.at(0) == QStringLiteral("明细第1行的产品【CP0021 门头设计】是项目，不计库存，请重新选择！"),
                     qPrintable(QString::fromUtf8(k.name) + QStringLiteral(": ") + r.at(0)));
            QCOMPARE(r.at(1), QStringLiteral("0"));
            QCOMPARE(everyRow(), before);
        }
    }
};

QTEST_GUILESS_MAIN(TstServerBoundedValues)
#include "tst_server_boundedvalues.moc"
