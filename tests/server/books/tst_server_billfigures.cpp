// The books take no figure from the client, over real HTTP: for every bill kind, a header total,
// a line amount and a paid part that disagree with the bill's lines are refused with nothing
// stored, or reckoned again from the lines where the server keeps the figure; what an audit
// posts (a payable, stock and its value, an account) is what the lines make.
#include "../orderfixture.h"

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
};

QTEST_GUILESS_MAIN(TstServerBillFigures)
#include "tst_server_billfigures.moc"
