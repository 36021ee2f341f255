// The books take no figure from the client, over real HTTP: for every bill kind, a header total,
// a line amount and a paid part that disagree with the bill's lines are refused with nothing
// stored, or reckoned again from the lines where the server keeps the figure; what an audit
// posts (a payable, stock and its value, an account) is what the lines make; a bill the server
// makes from another (a purchase's in/out bill, the stock-out of an order's materials) carries
// its source lines' amounts.
#include "../orderfixture.h"
#include "stockcalls.h"

#include <QRandomGenerator>
#include <QTest>
#include <functional>

using namespace xh::test;

namespace {

struct Line {
    QString cols, vals;
};

} // namespace

class TstServerBillFigures : public QObject, public OrderFixture {
    Q_OBJECT

    static QJsonValue texts(const QStringList &s) { return s.isEmpty() ? null() : QJsonValue(arr(s)); }

    // AA_EditBill of a new bill as an entry form sends it: the header lists and its lines.
    HttpReply edit(int module, int kind, const char *key, const QString &cols, const QString &vals, const QList<Line> &lines,
                   const char *lineKey, bool audit)
    {
        QStringList inserts;
        for (const Line &l : lines)
            inserts << l.cols << l.vals << QLatin1String(lineKey) + QStringLiteral("=0") << QString() << QLatin1String(lineKey);
        return admin->call(QStringLiteral("AA_EditBill"),
                           {arr({QString::number(module), QString::number(kind), "1", "0", QLatin1String(key), cols, vals, "1", audit ? "1" : "0",
                                 "0", lines.isEmpty() ? "0" : "1"}),
                            arr({QString::number(lines.size())}), texts(inserts), arr({"0"}), null(), arr({"0"}), null()});
    }
    HttpReply purchase(const QString &cols, const QString &vals, const Line &line, bool audit = true)
    {
        return edit(0, 1, "purchaseid", cols, vals, {line}, "purchasedetailid", audit);
    }
    HttpReply stock(int kind, const QString &cols, const QString &vals, const Line &line, bool audit = true)
    {
        const char *key = kind == 0 ? "inoutid" : "allotid";
        const char *lineKey = kind == 0 ? "inoutdetailid" : "allotdetailid";
        return edit(2, kind, key, cols, vals, {line}, lineKey, audit);
    }
    // SO_EditBill of a new outsourcing bill (kind 1), with its 审核 (action 1) or saved alone.
    HttpReply outsourcing(const QString &cols, const QString &vals, const Line &line, bool audit = true)
    {
        return so({"1", "1", cols, vals, audit ? "1" : "0", "0", "1", "1"},
                  {{line.cols, line.vals, "outdetailid=0", "", "outdetailid"}, {}, {}});
    }
    HttpReply order(int kind, const QString &cols, const QString &vals, const Line &line)
    {
        const QString key = kind == 0 ? QStringLiteral("servicedetailid") : QStringLiteral("quotedetailid");
        return so({QString::number(kind), "1", cols, vals, "0", "0", "1", "1"}, {{line.cols, line.vals, key + QStringLiteral("=0"), "", key}, {}, {}});
    }

    // What a refused call must leave: every row of the account set.
    void expectRefused(const HttpReply &r, const QString &refusal, const QString &before)
    {
        QCOMPARE(r.status, 200);
        QCOMPARE(r.at(0), refusal);
        QCOMPARE(r.at(1), QStringLiteral("0"));
        QCOMPARE(everyRow(), before);
    }
    int accepted(const HttpReply &r)
    {
        if (r.status != 200 || !r.at(0).isEmpty())
            QTest::qFail(qPrintable(QStringLiteral("HTTP %1: %2").arg(r.status).arg(r.at(0))), __FILE__, __LINE__);
        return r.at(1).toInt();
    }

    // A column of figures, read exactly, in the order of the query.
    QList<xh::Money> column(const QString &sql)
    {
        QList<xh::Money> out;
        for (const QVariantList &r : db().query(sql).rows)
            out << xh::Money::fromStored(r.value(0)).value_or(xh::Money::fromUnits(-1));
        return out;
    }

private slots:
    void init()
    {
        start();
        db().execScript(QStringLiteral(
            "insert into aa_company (companyid, tablecode, name, provider, outflag) values (77, 'GY0077', '宏达材料', 1, 0), "
            "(50, 'WX50', '快印外协', 0, 1);"
            "insert into aa_goods (goodsid, tablecode, name, goodsflag) values (12, 'CP0012', '户外喷绘布', 2);"
            "insert into aa_store (storeid, name) values (71, '一号仓'), (72, '二号仓');"
            "insert into aa_chargeaccount (chargeaccountid, tablecode, name) values (71, 'ZH71', '现金柜');"
            "insert into aa_chargetype (chargetypeid, tablecode, name, chargeaccountid) values (71, 'JS71', '现金', 71);"
            "insert into aa_inouttype (inouttypeid, tablecode, name, typeflag) values (1, '01', '期初入库', 0);"));
    }
    void cleanup() { stop(); }

    // A purchase receipt's total typed over its one line of 1 × 10: the bill keeps the lines' 10
    // and the supplier is owed 10, as the stock entered.
    void aPurchaseOwesWhatItsLinesMake()
    {
        const int id = accepted(purchase(QStringLiteral("billdate,opid,billtype,providerid,totalqty,totalamt"), QStringLiteral("'2026-12-14',1,0,77,9,5000"),
                                         {QStringLiteral("storeid,goodsid,qty,price,amt"), QStringLiteral("71,12,1,10,10")}));
        QCOMPARE(row(QStringLiteral("select totalqty, totalamt from pp_purchase where purchaseid=%1").arg(id)), QStringLiteral("1 10"));
        QCOMPARE(row(QStringLiteral("select billtype, chargetype, totalamt from ac_counteract where billtable='pp_purchase' and billid=%1").arg(id)),
                 QStringLiteral("1 101 10"));
        QCOMPARE(text(QStringLiteral("select ap from aa_company where companyid=77")), QStringLiteral("10"));
        QCOMPARE(text(QStringLiteral("select stockamt from st_goodsvalue where goodsid=12")), QStringLiteral("10"));
    }

    // Each kind with a figure its lines do not make: refused with nothing stored, naming the
    // line where a line is wrong.
    void figuresTheLinesDoNotMakeAreRefused_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::newRow("purchase receipt, a line amount above quantity × price") << "明细第1行的金额不正确：数量x单价应为100！";
        QTest::newRow("purchase receipt, paid now above the lines") << "本次现结金额(4000)大于总金额(10)！";
        QTest::newRow("purchase order, a line amount") << "明细第1行的金额不正确：数量x单价应为7！";
        QTest::newRow("stock-in, a line amount below quantity × price") << "明细第1行的金额不正确：数量x单价应为100！";
        QTest::newRow("stock-in, an amount beyond the account set's places") << "明细第1行的金额不正确：数量x单价应为3.7！";
        QTest::newRow("transfer, a line amount") << "明细第1行的金额不正确：数量x单价应为20！";
        QTest::newRow("outsourcing bill, a line amount") << "明细第1行的金额不正确：数量x单价应为10！";
        QTest::newRow("outsourcing bill, a negative quantity") << "明细第1行的数量不正确：-5（不能为负数）";
        QTest::newRow("outsourcing bill, paid now above the actual amount") << "本次现结金额(20)大于实际金额(10)！";
        QTest::newRow("business order, a line amount") << "明细第1行的金额不正确：数量x单价应为20！";
        QTest::newRow("quote, a line amount") << "明细第1行的金额不正确：数量x单价应为20！";
    }
    void figuresTheLinesDoNotMakeAreRefused()
    {
        QFETCH(QString, refusal);
        const QString name = QString::fromUtf8(QTest::currentDataTag());
        // The stock the transfer moves, in before anything is looked at.
        accepted(stock(0, QStringLiteral("billdate,opid,billtype,inouttypeid"), QStringLiteral("'2026-12-14',1,0,1"),
                       {QStringLiteral("storeid,goodsid,qty,price,amt"), QStringLiteral("71,12,5,4,20")}));
        const QString before = everyRow();
        const QString purchaseCols = QStringLiteral("billdate,opid,billtype,providerid,totalqty,totalamt,payamt,chargetypeid,chargedate");
        const QString outCols = QStringLiteral("billdate,providerid,opid,totalqty,totalamt,factamt,payamt,chargetypeid,chargedate");
        HttpReply r;
        if (name.startsWith(QLatin1String("purchase receipt, a line")))
            r = purchase(purchaseCols, QStringLiteral("'2026-12-14',1,0,77,10,1000,0,71,'2026-12-14'"),
                         {QStringLiteral("storeid,goodsid,qty,price,amt"), QStringLiteral("71,12,10,10,1000")});
        else if (name.startsWith(QLatin1String("purchase receipt, paid")))
            r = purchase(purchaseCols, QStringLiteral("'2026-12-14',1,0,77,1,5000,4000,71,'2026-12-14'"),
                         {QStringLiteral("storeid,goodsid,qty,price,amt"), QStringLiteral("71,12,1,10,10")});
        else if (name.startsWith(QLatin1String("purchase order")))
            r = edit(0, 0, "orderid", QStringLiteral("billdate,opid,providerid,totalqty,totalamt"), QStringLiteral("'2026-12-14',1,77,2,8"),
                     {{QStringLiteral("goodsid,qty,price,amt"), QStringLiteral("12,2,3.5,8")}}, "orderdetailid", false);
        else if (name.startsWith(QLatin1String("stock-in, a line")))
            r = stock(0, QStringLiteral("billdate,opid,billtype,inouttypeid"), QStringLiteral("'2026-12-14',1,0,1"),
                      {QStringLiteral("storeid,goodsid,qty,price,amt"), QStringLiteral("71,12,10,10,5")});
        else if (name.startsWith(QLatin1String("stock-in, an amount")))
            r = stock(0, QStringLiteral("billdate,opid,billtype,inouttypeid"), QStringLiteral("'2026-12-14',1,0,1"),
                      {QStringLiteral("storeid,goodsid,qty,price,amt"), QStringLiteral("71,12,3,1.2345,3.7035")});
        else if (name.startsWith(QLatin1String("transfer")))
            r = stock(1, QStringLiteral("billdate,opid,billtype,outstoreid,instoreid"), QStringLiteral("'2026-12-14',1,0,71,72"),
                      {QStringLiteral("goodsid,qty,price,amt"), QStringLiteral("12,5,4,2")});
        else if (name.startsWith(QLatin1String("outsourcing bill, a line")))
            r = outsourcing(outCols, QStringLiteral("'2026-12-14',50,1,1,5000,5000,0,71,'2026-12-14'"),
                            {QStringLiteral("goodsid,qty,price,amt,calctype"), QStringLiteral("4,1,10,5000,0")});
        else if (name.startsWith(QLatin1String("outsourcing bill, a negative")))
            r = outsourcing(outCols, QStringLiteral("'2026-12-14',50,1,-5,-50,0,0,71,'2026-12-14'"),
                            {QStringLiteral("goodsid,qty,price,amt,calctype"), QStringLiteral("4,-5,10,-50,0")});
        else if (name.startsWith(QLatin1String("outsourcing bill, paid")))
            r = outsourcing(outCols, QStringLiteral("'2026-12-14',50,1,1,5000,10,20,71,'2026-12-14'"),
                            {QStringLiteral("goodsid,qty,price,amt,calctype"), QStringLiteral("4,1,10,10,0")});
        else
            r = order(name.startsWith(QLatin1String("quote")) ? 2 : 0, QStringLiteral("billdate,customerid,opid"), QStringLiteral("'2026-12-13',1,1"),
                      {QStringLiteral("goodsid,content,qty,price,amt,calctype"), QStringLiteral("4,'门头',2,10,200,0")});
        expectRefused(r, refusal, before);
    }

    // A line that names no amount gets its rule's, at the account set's places; the header
    // totals are the lines' whatever the request said.
    void theServerReckonsWhatTheLinesMake()
    {
        // Stock-in: 3 × 1.2345 = 3.7035, kept at two places as the account set rounds amounts.
        const int in = accepted(stock(0, QStringLiteral("billdate,opid,billtype,inouttypeid"), QStringLiteral("'2026-12-14',1,0,1"),
                                      {QStringLiteral("storeid,goodsid,qty,price"), QStringLiteral("71,12,3,1.2345")}, false));
        QCOMPARE(text(QStringLiteral("select amt from st_inoutdetail where inoutid=%1").arg(in)), QStringLiteral("3.7"));
        // A purchase order's totals typed over: the lines' 2 and 7.
        const HttpReply o = edit(0, 0, "orderid", QStringLiteral("billdate,opid,providerid,totalqty,totalamt"), QStringLiteral("'2026-12-14',1,77,99,5000"),
                                 {{QStringLiteral("goodsid,qty,price,amt"), QStringLiteral("12,2,3.5,7")}}, "orderdetailid", false);
        QCOMPARE(row(QStringLiteral("select totalqty, totalamt from pp_order where orderid=%1").arg(accepted(o))), QStringLiteral("2 7"));
        // An outsourcing bill's 项目数量 and 项目金额 typed over: the lines' 1 and 10; 实际金额 is the
        // operator's, who may type over it, and its payable is what he typed.
        const int out = accepted(outsourcing(QStringLiteral("billdate,providerid,opid,totalqty,totalamt,factamt"), QStringLiteral("'2026-12-14',50,1,7,5000,8"),
                                             {QStringLiteral("goodsid,qty,price,calctype"), QStringLiteral("4,1,10,0")}));
        QCOMPARE(row(QStringLiteral("select totalqty, totalamt, factamt from ot_out where outid=%1").arg(out)), QStringLiteral("1 10 8"));
        QCOMPARE(text(QStringLiteral("select amt from ot_outdetail where outid=%1").arg(out)), QStringLiteral("10"));
        QCOMPARE(text(QStringLiteral("select totalamt from ac_counteract where billtable='ot_out' and billid=%1").arg(out)), QStringLiteral("8"));
        // An order's totals and 实际金额: the lines' 20 and 30, with the fees less the discount.
        const int ord = accepted(order(0, QStringLiteral("billdate,customerid,opid,totalqty,totalamt,examt,discamt,factamt"),
                                       QStringLiteral("'2026-12-13',1,1,9,999,15,5,5000"),
                                       {QStringLiteral("goodsid,content,qty,price,amt,calctype"), QStringLiteral("4,'门头',2,10,20,0")}));
        QCOMPARE(row(QStringLiteral("select totalqty, totalamt, factamt from ss_service where serviceid=%1").arg(ord)), QStringLiteral("2 20 30"));
    }

    // A bill the server makes from another: the in/out bill of a purchase receipt (采购入库) or
    // return (采购退货), and the stock-out of an order's materials (使用材料, 生成出库单). Its
    // line holds the source line's amount, 1.5 at 14.369 rounded as the account set rounds
    // amounts, so that the two bills agree; the stock value its audit moves stays the books'
    // own: a stock-in at the line's price to four places, a stock-out at the cost price (10 in
    // stock at 12.5 first).
    void aBillMadeFromAnotherCarriesItsSourcesAmounts_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("places"); // amtpoint
        QTest::addColumn<QString>("amount"); // of the source line, and of the bill made from it
        QTest::addColumn<QString>("moved");  // the stock value the audit moves
        QTest::newRow("采购入库, two places") << "采购入库" << "2" << "21.55" << "21.5535";
        QTest::newRow("采购入库, no places") << "采购入库" << "0" << "22" << "21.5535";
        QTest::newRow("采购入库, unrounded") << "采购入库" << "-1" << "21.5535" << "21.5535";
        QTest::newRow("采购退货, two places") << "采购退货" << "2" << "21.55" << "-18.75";
        QTest::newRow("采购退货, three places") << "采购退货" << "3" << "21.554" << "-18.75";
        QTest::newRow("使用材料, two places") << "使用材料" << "2" << "21.55" << "-18.75";
        QTest::newRow("使用材料, one place") << "使用材料" << "1" << "21.6" << "-18.75";
    }
    void aBillMadeFromAnotherCarriesItsSourcesAmounts()
    {
        QFETCH(QString, source);
        QFETCH(QString, places);
        QFETCH(QString, amount);
        QFETCH(QString, moved);
        db().exec(QStringLiteral("update xt_accountset set cfgvalues=?1 where cfgkey='amtpoint'"), {places});
        accepted(stock(0, QStringLiteral("billdate,opid,billtype,inouttypeid"), QStringLiteral("'2026-12-14',1,0,1"),
                       {QStringLiteral("storeid,goodsid,qty,price,amt"), QStringLiteral("71,12,10,12.5,125")}));
        qint64 made = 0;
        QString sourceAmount;
        if (source == QStringLiteral("使用材料")) {
            const int id = orderIn(2);
            QCOMPARE(detailSave(*admin, 7, id, 2, 1,
                                {inserted(QStringLiteral("goodsdetailid"), QStringLiteral("storeid,goodsid,qty,price"), QStringLiteral("71,12,1.5,14.369")), {}, {}})
                         .at(0),
                     QString());
            QCOMPARE(move(107, id).at(0), QString());
            made = db().scalar(QStringLiteral("select inoutid from st_inout where referbilltype=22 and referbillid=?1"), {id}).toLongLong();
            QCOMPARE(admin->call(QStringLiteral("AA_EditBill"), stocktest::stockListAudit(0, made).params()).at(0), QString());
            sourceAmount = text(QStringLiteral("select amt from ss_goodsdetail where serviceid=%1").arg(id));
        } else {
            const bool receipt = source == QStringLiteral("采购入库");
            const int id = accepted(purchase(QStringLiteral("billdate,opid,billtype,providerid"), QStringLiteral("'2026-12-14',1,%1,77").arg(receipt ? 0 : 1),
                                             {QStringLiteral("storeid,goodsid,qty,price"), QStringLiteral("71,12,1.5,14.369")}));
            made = db().scalar(QStringLiteral("select inoutid from st_inout where referbilltype=?1 and referbillid=?2"), {receipt ? 1 : 21, id})
                       .toLongLong();
            sourceAmount = text(QStringLiteral("select amt from pp_purchasedetail where purchaseid=%1").arg(id));
        }
        QVERIFY(made != 0);
        QCOMPARE(sourceAmount, amount);
        QCOMPARE(text(QStringLiteral("select amt from st_inoutdetail where inoutid=%1").arg(made)), amount);
        QCOMPARE(text(QStringLiteral("select stockamt from st_move where billtable='st_inout' and billid=%1").arg(made)), moved);
    }

    // For any quantities and prices, at every places of amounts: every line of the in/out bill of
    // a purchase receipt and of the stock-out of an order's materials holds its source line's
    // amount, line for line; the receipt's audit moves each line's quantity at its price to four
    // places (seed XH_FIGURES_SEED).
    void billsMadeFromOthersAgreeLineByLine()
    {
        const quint32 seed = qEnvironmentVariableIsSet("XH_FIGURES_SEED") ? quint32(qEnvironmentVariableIntValue("XH_FIGURES_SEED")) : 20261217u;
        qInfo("seed %u (XH_FIGURES_SEED)", seed);
        QRandomGenerator rnd(seed);
        for (int places = -1; places <= 4; ++places) { // -1: unrounded
            db().exec(QStringLiteral("update xt_accountset set cfgvalues=?1 where cfgkey='amtpoint'"), {QString::number(places)});
            QStringList lines;
            QList<xh::Money> quantities, prices;
            for (int i = 0; i < 12; ++i) {
                quantities << xh::Money::fromUnits(qint64(rnd.bounded(1, 100'000)) * 100);  // 0.01 to 999.99
                prices << xh::Money::fromUnits(qint64(rnd.bounded(1, 100'000'000)));        // 0.0001 to 9999.9999
                lines << QStringLiteral("71,12,%1,%2").arg(quantities.last().toString(), prices.last().toString());
            }
            const QString context = QStringLiteral("seed %1, places %2").arg(seed).arg(places);
            // The purchase receipt, audited at once.
            QStringList inserts;
            for (const QString &l : lines)
                inserts << QStringLiteral("storeid,goodsid,qty,price") << l << QStringLiteral("purchasedetailid=0") << QString() << QStringLiteral("purchasedetailid");
            const HttpReply r = admin->call(QStringLiteral("AA_EditBill"),
                                            {arr({"0", "1", "1", "0", "purchaseid", "billdate,opid,billtype,providerid", "'2026-12-14',1,0,77", "1", "1", "0", "1"}),
                                             arr({QString::number(lines.size())}), arr(inserts), arr({"0"}), null(), arr({"0"}), null()});
            const int purchase = accepted(r);
            const qint64 receipt = db().scalar(QStringLiteral("select inoutid from st_inout where referbilltype=1 and referbillid=?1"), {purchase}).toLongLong();
            const QList<xh::Money> purchased = column(QStringLiteral("select amt from pp_purchasedetail where purchaseid=%1 order by purchasedetailid").arg(purchase));
            QCOMPARE(purchased.size(), lines.size());
            QVERIFY2(column(QStringLiteral("select amt from st_inoutdetail where inoutid=%1 order by inoutdetailid").arg(receipt)) == purchased,
                     qPrintable(context));
            QList<xh::Money> stockIn;
            for (int i = 0; i < lines.size(); ++i)
                stockIn << quantities[i].times(prices[i]);
            QVERIFY2(column(QStringLiteral("select stockamt from st_move where billtable='st_inout' and billid=%1 order by moveid").arg(receipt)) == stockIn,
                     qPrintable(context));
            // The same figures as an order's materials, and the stock-out made of them.
            const int order = orderIn(2);
            Lines materials;
            for (const QString &l : lines)
                materials.inserts << inserted(QStringLiteral("goodsdetailid"), QStringLiteral("storeid,goodsid,qty,price"), l);
            QCOMPARE(detailSave(*admin, 7, order, 2, 1, materials).at(0), QString());
            QCOMPARE(move(107, order).at(0), QString());
            const qint64 out = db().scalar(QStringLiteral("select inoutid from st_inout where referbilltype=22 and referbillid=?1"), {order}).toLongLong();
            const QList<xh::Money> used = column(QStringLiteral("select amt from ss_goodsdetail where serviceid=%1 order by goodsdetailid").arg(order));
            QVERIFY2(used == purchased, qPrintable(context));
            QVERIFY2(column(QStringLiteral("select amt from st_inoutdetail where inoutid=%1 order by inoutdetailid").arg(out)) == used, qPrintable(context));
        }
    }
};

QTEST_GUILESS_MAIN(TstServerBillFigures)
#include "tst_server_billfigures.moc"
