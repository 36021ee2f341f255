// Purchase receipts and returns through real HTTP (AA_EditBill module 0 kind 1): a receipt
// taking part of an order line and a line of its own, audited: stock at each line's
// warehouse, the order's open quantity, the supplier's payable and the cash paid; a return of
// part of it reverses that part; unauditing both restores everything. The save rules refuse
// (nothing stored): a line without a warehouse, more than the order line still has open,
// another supplier's order line, an order line of a pending order. The editor's right, and the
// print data sets of each kind.
#include "testserver.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QTest>

using xh::test::HttpReply;
using xh::test::TestClient;
using xh::test::TestServer;

namespace {

// The lines of a many-line bill that differ from the others, by line number.
using PurchaseLinesByNumber = QMap<int, QString>;

const QString PurchaseCols = QStringLiteral("billdate,opid,billtype,providerid,totalqty,totalamt,payamt,chargetypeid");

// A new purchase bill as the entry window sends it (update and delete statements null).
QJsonArray newPurchase(const QString &vals, const QList<QStringList> &lines, bool audit)
{
    QStringList ins;
    for (const QStringList &l : lines)
        ins << l;
    return {TestClient::texts({"0", "1", "1", "0", "purchaseid", PurchaseCols, vals, "1", audit ? "1" : "0", "0", "1"}),
            TestClient::texts({QString::number(lines.size())}), TestClient::texts(ins), TestClient::texts({"0"}),
            QJsonValue(QJsonValue::Null), TestClient::texts({"0"}), QJsonValue(QJsonValue::Null)};
}

QStringList purchaseLine(const QString &cols, const QString &vals)
{
    return {cols, vals, QStringLiteral("purchasedetailid=0"), QString(), QStringLiteral("purchasedetailid")};
}

// The editor's save of a stored bill: its SET list, no line changes, sent by the operator op.
QJsonArray editorSave(qint64 id, const QString &set, int op)
{
    return {TestClient::texts({"0", "1", "2", QString::number(id), "purchaseid", "", set, QString::number(op), "0", "0", "1"}),
            TestClient::texts({"0"}), TestClient::texts({}), TestClient::texts({"0"}), TestClient::texts({}), TestClient::texts({"0"}),
            TestClient::texts({})};
}

QJsonArray unaudit(qint64 id)
{
    return {TestClient::texts({"0", "0", "1", QString::number(id), "1"})};
}

} // namespace

class TstServerPurchaseBills : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServer> srv;
    std::unique_ptr<TestClient> admin;
    qint64 orderLine = 0;

    QString text(const QString &sql) { return srv->db().scalar(sql).toString(); }
    // Everything the bills move: stock per product and warehouse, the order line's taken and
    // open quantities, what is open of the supplier's payables and his ap, the account's
    // balance, the bills.
    QString books()
    {
        return text(QStringLiteral(
            "select 'stock ' || coalesce((select group_concat(s, ',') from (select goodsid || '@' || storeid || '=' || (stock * 1.0) as s "
            "from aa_partstore where storeid in (71, 72) and stock <> 0 order by goodsid, storeid)), '') "
            "|| ' order ' || (select (referqty * 1.0) || '/' || (notqty * 1.0) from pp_orderdetail where orderdetailid = %1) "
            "|| ' payable ' || coalesce((select group_concat(t, ',') from (select ((totalamt - referamt) * 1.0) as t from ac_counteract "
            "where companyid = 77 and billtype = 1 order by counteractid)), '') "
            "|| ' ap ' || (select ap * 1.0 from aa_company where companyid = 77) "
            "|| ' account ' || coalesce((select sum(amt) * 1.0 from ac_accountmove where chargeaccountid = 71), 0) "
            "|| ' bills ' || (select count(*) from pp_purchase) || ' inout ' || (select count(*) from st_inout)")
                        .arg(orderLine));
    }
    // Sends the save; a reply other than the refusal expected (or than success) fails the test.
    qint64 save(const QJsonArray &params, const QString &refusal = QString())
    {
        const HttpReply r = admin->call(QStringLiteral("AA_EditBill"), params);
        if (r.status != 200 || (refusal.isEmpty() ? !r.at(0).isEmpty() : !r.at(0).startsWith(refusal)))
            QTest::qFail(qPrintable(QStringLiteral("HTTP %1, replied \"%2\", expected \"%3\"").arg(r.status).arg(r.at(0), refusal)),
                         __FILE__, __LINE__);
        return r.at(0).isEmpty() ? r.at(1).toLongLong() : -1;
    }

private slots:
    void init()
    {
        srv = std::make_unique<TestServer>();
        srv->db().execScript(QStringLiteral(
            "insert into aa_company (companyid, tablecode, name, provider, customer) values (77, 'GY0077', '宏达材料', 1, 0), "
            "(79, 'GY0079', '另一厂商', 1, 0);"
            "insert into aa_goods (goodsid, tablecode, name, goodsflag) values (12, 'CP0012', '户外喷绘布', 2), (13, 'CP0013', '亚克力板', 2);"
            "insert into aa_store (storeid, name) values (71, '一号仓'), (72, '二号仓');"
            "insert into aa_chargeaccount (chargeaccountid, name) values (71, '现金');"
            "insert into aa_chargetype (chargetypeid, name, chargeaccountid) values (71, '现金', 71);"
            // An audited order of 77: 10 of product 12, of which receipts took 4 already.
            "insert into pp_order (orderid, billcode, billstate, billdate, opid, providerid) values (501, 'CG-ORDER', 1, '2026-05-01', 1, 77),"
            " (502, 'CG-PENDING', 0, '2026-05-01', 1, 77);"
            "insert into pp_orderdetail (orderdetailid, orderid, goodsid, qty, referqty, notqty, price, amt) values "
            " (601, 501, 12, 10, 4, 6, 5, 50), (602, 502, 12, 3, 0, 3, 5, 15);"));
        orderLine = 601;
        admin = std::make_unique<TestClient>(srv->port());
        QCOMPARE(admin->login(1, xh::test::AdminPassword).at(0), QStringLiteral("0"));
    }
    void cleanup()
    {
        admin.reset();
        srv.reset();
    }

    // The save rules: each refusal stores nothing.
    void refusals_data()
    {
        QTest::addColumn<QString>("vals");
        QTest::addColumn<QString>("lineCols");
        QTest::addColumn<QString>("lineVals");
        QTest::addColumn<QString>("refusal");
        const QString cols = QStringLiteral("storeid,goodsid,qty,price,amt,referbilltype,referbillid");
        QTest::newRow("no warehouse") << "'2026-05-02',1,0,77,1,5,0,0" << "goodsid,qty,price,amt" << "12,1,5,5"
                                      << "明细第1行的仓库不能为空，请选择！";
        QTest::newRow("more than is open") << "'2026-05-02',1,0,77,7,35,0,0" << cols << "71,12,7,5,35,1,601"
                                           << "明细第1行的数量超过采购订单的未入库数量（6）！";
        QTest::newRow("another supplier's order") << "'2026-05-02',1,0,79,1,5,0,0" << cols << "71,12,1,5,5,1,601"
                                                  << "明细第1行引用的是其它厂商的采购订单！";
        QTest::newRow("a pending order") << "'2026-05-02',1,0,77,1,5,0,0" << cols << "71,12,1,5,5,1,602"
                                         << "明细第1行引用的采购订单明细不存在或已不能入库！";
        QTest::newRow("a customer as supplier") << "'2026-05-02',1,0,1,1,5,0,0" << cols << "71,12,1,5,5,0,0" << "该厂商不存在";
        // 本次现结 above the bill: the supplier would be owed -91 and the account lose 100.
        QTest::newRow("paid now above the bill") << "'2026-05-02',1,0,77,1,9,100,71" << cols << "71,13,1,9,9,0,0"
                                                 << "本次现结金额(100)大于总金额(9)！";
        QTest::newRow("paid now above the bill, a return") << "'2026-05-02',1,1,77,1,9,100,71" << cols << "71,13,1,9,9,0,0"
                                                           << "本次现结金额(100)大于总金额(9)！";
        QTest::newRow("paid now without a settlement type, audited")
            << "'2026-05-02',1,0,77,1,5,5,0" << cols << "71,12,1,5,5,0,0" << "结算方式不能为空，请重新选择！";
    }
    void refusals()
    {
        QFETCH(QString, vals);
        QFETCH(QString, lineCols);
        QFETCH(QString, lineVals);
        QFETCH(QString, refusal);
        const QString before = books();
        const HttpReply r = admin->call(QStringLiteral("AA_EditBill"), newPurchase(vals, {purchaseLine(lineCols, lineVals)}, true));
        QCOMPARE(r.status, 200);
        QVERIFY2(r.at(0).startsWith(refusal), qPrintable(r.at(0)));
        QCOMPARE(r.at(1), QStringLiteral("0"));
        QCOMPARE(books(), before);
    }

    // A bill of many lines, every rule read for all of them at once: the refusal names the
    // line it is about; two lines taking from one order line are held to its open quantity
    // together (the first of them is named); nothing is stored. A bill within the rules of
    // the same size goes through.
    void manyLineBills_data()
    {
        QTest::addColumn<int>("billType");
        QTest::addColumn<PurchaseLinesByNumber>("special"); // line number -> its values; the others take product 13 at 72
        QTest::addColumn<QString>("refusal");            // empty: saved and audited
        using Lines = PurchaseLinesByNumber;
        QTest::newRow("line 23 without a warehouse") << 0 << Lines{{23, "0,13,1,5,5,0,0"}} << "明细第23行的仓库不能为空，请选择！";
        QTest::newRow("line 31 of a pending order") << 0 << Lines{{31, "71,12,1,5,5,1,602"}}
                                                    << "明细第31行引用的采购订单明细不存在或已不能入库！";
        QTest::newRow("lines 5 and 30 over the order line together")
            << 0 << Lines{{5, "71,12,4,5,20,1,601"}, {30, "71,12,4,5,20,1,601"}} << "明细第5行的数量超过采购订单的未入库数量（6）！";
        QTest::newRow("line 12 another product than the order line") << 0 << Lines{{12, "71,13,1,5,5,1,601"}}
                                                                     << "明细第12行的产品与引用的采购订单明细不符！";
        QTest::newRow("line 8 of a product that is gone") << 0 << Lines{{8, "71,999,1,5,5,0,0"}} << "明细第8行的产品不存在或已被删除！";
        QTest::newRow("a return's line 17 naming an order line") << 1 << Lines{{17, "71,12,1,5,5,1,601"}}
                                                                 << "明细第17行的引用单据类型不正确！";
        QTest::newRow("a return's line 40 naming no receipt line") << 1 << Lines{{40, "71,12,1,5,5,2,999999"}}
                                                                   << "明细第40行引用的采购入库明细不存在或未审核！";
        QTest::newRow("lines 5 and 30 within the order line") << 0 << Lines{{5, "71,12,3,5,15,1,601"}, {30, "71,12,3,5,15,1,601"}}
                                                              << QString();
    }
    void manyLineBills()
    {
        QFETCH(int, billType);
        QFETCH(PurchaseLinesByNumber, special);
        QFETCH(QString, refusal);
        const QString cols = QStringLiteral("storeid,goodsid,qty,price,amt,referbilltype,referbillid");
        QList<QStringList> lines;
        for (int n = 1; n <= 40; ++n)
            lines << purchaseLine(cols, special.value(n, QStringLiteral("72,13,1,5,5,0,0")));
        const QString before = books();
        const QString vals = QStringLiteral("'2026-05-02',1,%1,77,44,220,0,0").arg(billType);
        const HttpReply r = admin->call(QStringLiteral("AA_EditBill"), newPurchase(vals, lines, true));
        QCOMPARE(r.status, 200);
        QCOMPARE(r.at(0), refusal);
        if (!refusal.isEmpty()) {
            QCOMPARE(r.at(1), QStringLiteral("0"));
            QCOMPARE(books(), before);
            return;
        }
        QVERIFY(r.at(1).toLongLong() > 0);
        QCOMPARE(books(), QStringLiteral("stock 12@71=6.0,13@72=38.0 order 10.0/0.0 payable 220.0 ap 220.0 account 0 bills 1 inout 1"));
    }

    // Receipt, part of it returned, the receipt's unaudit refused while the return stands,
    // then both unaudited: everything as it was.
    void receiptReturnAndBack()
    {
        const QString start = books();
        QCOMPARE(start, QStringLiteral("stock  order 4.0/6.0 payable  ap 0.0 account 0 bills 0 inout 0"));
        const QString cols = QStringLiteral("storeid,goodsid,qty,price,amt,referbilltype,referbillid");
        // 6 of the order line at warehouse 71, 3 of product 13 at 72; 60 in all, 20 paid now.
        const qint64 receipt = save(newPurchase("'2026-05-02',1,0,77,9,60,20,71",
                                                {purchaseLine(cols, "71,12,6,5,30,1,601"), purchaseLine(cols, "72,13,3,10,30,0,0")}, true));
        QVERIFY(receipt > 0);
        QCOMPARE(books(), QStringLiteral("stock 12@71=6.0,13@72=3.0 order 10.0/0.0 payable 40.0 ap 40.0 account -20.0 bills 1 inout 1"));
        QCOMPARE(text(QStringLiteral("select group_concat(outinqty * 1.0) from pp_purchasedetail where purchaseid=%1").arg(receipt)),
                 QStringLiteral("6.0,3.0"));
        // The order line is used up: another receipt of it is refused.
        save(newPurchase("'2026-05-02',1,0,77,1,5,0,0", {purchaseLine(cols, "71,12,1,5,5,1,601")}, true),
             QStringLiteral("明细第1行的数量超过采购订单的未入库数量（0）！"));

        // A return of 2 of the first receipt line; more than was received is refused.
        const qint64 receiptLine =
            srv->db().scalar(QStringLiteral("select min(purchasedetailid) from pp_purchasedetail where purchaseid=%1").arg(receipt)).toLongLong();
        save(newPurchase("'2026-05-03',1,1,77,7,35,0,0", {purchaseLine(cols, QStringLiteral("71,12,7,5,35,2,%1").arg(receiptLine))}, true),
             QStringLiteral("明细第1行的数量超过可退货数量（6）！"));
        const qint64 ret =
            save(newPurchase("'2026-05-03',1,1,77,2,10,0,0", {purchaseLine(cols, QStringLiteral("71,12,2,5,10,2,%1").arg(receiptLine))}, true));
        QVERIFY(ret > 0);
        // What the supplier owes back for the goods returned is a receivable of his, beside the
        // receipt's payable.
        QCOMPARE(books(), QStringLiteral("stock 12@71=4.0,13@72=3.0 order 10.0/0.0 payable 40.0 ap 40.0 account -20.0 bills 2 inout 2"));
        QCOMPARE(text(QStringLiteral("select billtype || '/' || chargetype || '/' || totalamt || ' ar ' || (select ar from aa_company where companyid = 77) "
                                     "from ac_counteract where billtable = 'pp_purchase' and billid = %1").arg(ret)),
                 QStringLiteral("0/1/10 ar 10"));

        // The receipt's unaudit waits for the return's.
        const HttpReply refused = admin->call(QStringLiteral("AA_NoPassDelBill"), unaudit(receipt));
        QCOMPARE(refused.at(0), QStringLiteral("采购入库单已被采购退货单引用，不能反审核！"));
        QCOMPARE(admin->call(QStringLiteral("AA_NoPassDelBill"), unaudit(ret)).at(0), QString());
        QCOMPARE(books(), QStringLiteral("stock 12@71=6.0,13@72=3.0 order 10.0/0.0 payable 40.0 ap 40.0 account -20.0 bills 2 inout 1"));
        QCOMPARE(admin->call(QStringLiteral("AA_NoPassDelBill"), unaudit(receipt)).at(0), QString());
        QCOMPARE(books(), QStringLiteral("stock  order 4.0/6.0 payable  ap 0.0 account 0 bills 2 inout 0"));
        // Audited again (the list's 审核): the same effects once more.
        QJsonArray audit{TestClient::texts({"0", "1", "0", QString::number(receipt), "purchaseid", "", "", "1", "1", "0", "0"})};
        for (int i = 0; i < 6; ++i)
            audit.append(QJsonValue(QJsonValue::Null));
        QCOMPARE(admin->call(QStringLiteral("AA_EditBill"), audit).at(0), QString());
        QCOMPARE(books(), QStringLiteral("stock 12@71=6.0,13@72=3.0 order 10.0/0.0 payable 40.0 ap 40.0 account -20.0 bills 2 inout 1"));
    }

    // The editor's 保存 needs 修改 of 采购开单 (or of 采购查询, which opens the editor): refused
    // without, stored with.
    void editorRightIsChecked()
    {
        const QString cols = QStringLiteral("storeid,goodsid,qty,price,amt,referbilltype,referbillid");
        const qint64 id = save(newPurchase("'2026-05-02',1,0,77,1,5,0,0", {purchaseLine(cols, "71,13,1,5,5,0,0")}, false));
        QVERIFY(id > 0);
        const int op = srv->addOperator(QStringLiteral("采购员"), QStringLiteral("pw-1"));
        srv->db().execScript(QStringLiteral("insert into xt_authority (authorityid, name) values (5, '采购组');"
                                            "insert into aa_staffauthority (staffid, authorityid) values (%1, 5);")
                                 .arg(op));
        TestClient buyer(srv->port());
        QCOMPARE(buyer.login(op, QStringLiteral("pw-1")).at(0), QStringLiteral("0"));
        HttpReply r = buyer.call(QStringLiteral("AA_EditBill"), editorSave(id, QStringLiteral("remark='x'"), op));
        QCOMPARE(r.at(0), QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->采购管理->采购开单中添加【修改】权限！"));
        QCOMPARE(text(QStringLiteral("select coalesce(remark, '') from pp_purchase where purchaseid=%1").arg(id)), QString());
        srv->db().exec(QStringLiteral("insert into xt_authoritydetail (authorityid, tablecode) values (5, '1400305')"));
        r = buyer.call(QStringLiteral("AA_EditBill"), editorSave(id, QStringLiteral("remark='x'"), op));
        QCOMPARE(r.at(0), QString());
        QCOMPARE(text(QStringLiteral("select remark from pp_purchase where purchaseid=%1").arg(id)), QStringLiteral("x"));
    }

    // A stored receipt of two lines (9 and 3, 10 paid now) changed by a buyer: the refusals quote
    // what goods came in at to whom it shows; under 查看入库价 the lines of a bill that names a
    // settlement method are not his to change, in words that name no figure, whatever is paid now.
    void aRefusalQuotesNoPurchaseFigureHiddenFromItsWriter_data()
    {
        QTest::addColumn<QString>("restriction");
        QTest::addColumn<QString>("paidNow");
        QTest::addColumn<QString>("lineAmount");
        const QString kept = QStringLiteral("该采购单已选结算方式，本次现结对您隐藏，您不能修改它的明细和结算方式！");
        QTest::newRow("a buyer") << "" << "本次现结金额(10)大于总金额(3)！" << "明细第1行的金额不正确：数量x单价应为18！";
        QTest::newRow("a buyer under 查看入库价") << "2001202" << kept << kept;
    }
    void aRefusalQuotesNoPurchaseFigureHiddenFromItsWriter()
    {
        QFETCH(QString, restriction);
        QFETCH(QString, paidNow);
        QFETCH(QString, lineAmount);
        const QString cols = QStringLiteral("storeid,goodsid,qty,price,amt,referbilltype,referbillid");
        const qint64 id = save(newPurchase("'2026-05-02',1,0,77,2,12,10,71", {purchaseLine(cols, "71,13,1,9,9,0,0"), purchaseLine(cols, "71,12,1,3,3,0,0")},
                                           false));
        QVERIFY(id > 0);
        const qint64 first = text(QStringLiteral("select min(purchasedetailid) from pp_purchase join pp_purchasedetail using (purchaseid) where purchaseid=%1")
                                      .arg(id))
                                 .toLongLong();
        const int op = srv->addOperator(QStringLiteral("采购员"), QStringLiteral("pw-1"));
        srv->db().execScript(QStringLiteral("insert into xt_authority (authorityid, name) values (5, '采购组');"
                                            "insert into aa_staffauthority (staffid, authorityid) values (%1, 5);"
                                            "insert into xt_authoritydetail (authorityid, tablecode) values (5, '1400303'), (5, '1400305');")
                                 .arg(op));
        if (!restriction.isEmpty())
            srv->db().exec(QStringLiteral("insert into xt_authoritydetail (authorityid, tablecode) values (5, ?1)"), {restriction});
        TestClient buyer(srv->port());
        QCOMPARE(buyer.login(op, QStringLiteral("pw-1")).at(0), QStringLiteral("0"));
        const auto edit = [&](const QStringList &updates, const QStringList &deletes) {
            return buyer.call(QStringLiteral("AA_EditBill"),
                              {TestClient::texts({"0", "1", "0", QString::number(id), "purchaseid", "", "", QString::number(op), "0", "0", "1"}),
                               TestClient::texts({"0"}), TestClient::texts({}), TestClient::texts({QString::number(updates.size() / 4)}),
                               TestClient::texts(updates), TestClient::texts({QString::number(deletes.size())}), TestClient::texts(deletes)});
        };
        const QString before = books() + text(QStringLiteral("select group_concat(qty || '/' || amt) from pp_purchasedetail"));
        const QString line = QStringLiteral("purchasedetailid=%1").arg(first);
        QCOMPARE(edit({QStringLiteral("qty=2"), line, QStringLiteral("purchasedetailid=0"), line}, {}).at(0), lineAmount);
        QCOMPARE(edit({}, {line}).at(0), paidNow);
        QCOMPARE(books() + text(QStringLiteral("select group_concat(qty || '/' || amt) from pp_purchasedetail")), before);
    }

    // PR_Print 0/1 (采购入库单) and 0/2 (采购退货单) print any purchase bill as itself, counting
    // the print: 采购查询 prints every ticked bill with the style chosen, whatever its kind.
    void eitherStylePrintsTheBill()
    {
        const QString cols = QStringLiteral("storeid,goodsid,qty,price,amt,referbilltype,referbillid");
        const qint64 receipt = save(newPurchase("'2026-05-02',1,0,77,1,5,0,0", {purchaseLine(cols, "71,13,1,5,5,0,0")}, false));
        QVERIFY(receipt > 0);
        const QString code = text(QStringLiteral("select billcode from pp_purchase where purchaseid=%1").arg(receipt));
        // The rows of a data set, and whether they are the receipt's.
        const auto rows = [&](int kind, int dataset) {
            const HttpReply r = admin->call(QStringLiteral("PR_Print"), QJsonArray{TestClient::texts(
                                                {"0", QString::number(kind), QString::number(dataset), QString::number(receipt), "", "1"})});
            if (r.status != 200)
                return QStringLiteral("refused %1").arg(r.status);
            const QJsonObject ds = admin->provider().result().toObject();
            QStringList names;
            for (const QJsonValue &c : ds.value(QStringLiteral("columns")).toArray())
                names << c.toObject().value(QStringLiteral("name")).toString().toLower();
            QStringList out;
            for (const QJsonValue &row : ds.value(QStringLiteral("rows")).toArray()) {
                const QJsonArray cells = row.toArray();
                out << (dataset == 0 ? cells.at(int(names.indexOf(QStringLiteral("billcode")))).toString()
                                     : cells.at(int(names.indexOf(QStringLiteral("purchaseid")))).toVariant().toString());
            }
            return out.join(QLatin1Char(','));
        };
        const QString printCount = QStringLiteral("select printqty from pp_purchase where purchaseid=%1").arg(receipt);
        QCOMPARE(rows(2, 0), code); // a return's style
        QCOMPARE(rows(2, 1), QString::number(receipt));
        QCOMPARE(text(printCount), QStringLiteral("1"));
        QCOMPARE(rows(1, 0), code);
        QCOMPARE(rows(1, 1), QString::number(receipt));
        QCOMPARE(text(printCount), QStringLiteral("2"));
    }
};

QTEST_MAIN(TstServerPurchaseBills)
#include "tst_server_purchasebills.moc"
