// A purchase return's open item over real HTTP: what the supplier owes back for the goods
// returned is a receivable of his (source 1) of the return's amount, settled like any receivable
// by a receipt and by an offset against his payables; his ar and ap are what is open of them,
// and once everything is settled he owes and is owed nothing. An account set of an earlier
// version, which kept the item as a payable of the negative amount, has it put right when it
// opens, its ids kept.
#include "orderfixture.h"

#include <QTest>

using namespace xh::test;

class TstServerReturns : public QObject, public OrderFixture {
    Q_OBJECT

    static QJsonValue statements(const QStringList &s) { return s.isEmpty() ? null() : QJsonValue(arr(s)); }
    HttpReply edit(const QStringList &header, const QStringList &inserts = {})
    {
        return admin->call(QStringLiteral("AA_EditBill"), {arr(header), arr({QString::number(inserts.size() / 5)}), statements(inserts), arr({"0"}),
                                                           null(), arr({"0"}), null()});
    }
    int accepted(const HttpReply &r)
    {
        if (r.status != 200 || !r.at(0).isEmpty())
            QTest::qFail(qPrintable(QStringLiteral("HTTP %1: %2").arg(r.status).arg(r.at(0))), __FILE__, __LINE__);
        return r.at(1).toInt();
    }
    // A purchase bill of supplier 77 (billtype 0 a receipt, 1 a return), audited: qty of product
    // 12 at price into or out of warehouse 71, paid now by method 71.
    int purchase(int billType, const QString &qty, const QString &price, const QString &paid = QStringLiteral("0"))
    {
        return accepted(edit({"0", "1", "1", "0", "purchaseid", "billdate,opid,billtype,providerid,payamt,chargetypeid,chargedate",
                              QStringLiteral("'2026-12-14',1,%1,77,%2,71,'2026-12-14'").arg(billType).arg(paid), "1", "1", "0", "1"},
                             {"storeid,goodsid,qty,price", QStringLiteral("71,12,%1,%2").arg(qty, price), "purchasedetailid=0", "", "purchasedetailid"}));
    }
    int itemOf(int purchaseId)
    {
        return number(QStringLiteral("select counteractid from ac_counteract where billtable='pp_purchase' and billid=%1").arg(purchaseId));
    }
    // The supplier's items as side/source/total/settled, his ar and ap, and the account.
    QString books()
    {
        return row(QStringLiteral("select (select group_concat(i, ' ') from (select billtype || '/' || chargetype || '/' || totalamt || '/' || referamt as i "
                                  "from ac_counteract where companyid = 77 order by counteractid)), 'ar', ar, 'ap', ap, 'account', "
                                  "(select amt from v_aa_chargeaccount where chargeaccountid = 71) from aa_company where companyid = 77"));
    }

private slots:
    void init()
    {
        start();
        db().execScript(QStringLiteral(
            "insert into aa_company (companyid, tablecode, name, provider) values (77, 'GY0077', '宏达材料', 1);"
            "insert into aa_goods (goodsid, tablecode, name, goodsflag) values (12, 'CP0012', '户外喷绘布', 2);"
            "insert into aa_store (storeid, name) values (71, '一号仓');"
            "insert into aa_chargeaccount (chargeaccountid, tablecode, name) values (71, 'ZH71', '现金柜');"
            "insert into aa_chargetype (chargetypeid, tablecode, name, chargeaccountid) values (71, 'JS71', '现金', 71);"));
    }
    void cleanup() { stop(); }

    // 10 received at 100, then 4 returned at 89 (356), 56 of it refunded at once: the return is a
    // receivable of 356 with 56 settled; a receipt settles 100 of it, an offset the last 200
    // against the receipt's payable, a payment the rest of that payable: nothing is open.
    void aReturnIsAReceivableSettledLikeAnyOther()
    {
        const int receipt = purchase(0, QStringLiteral("10"), QStringLiteral("100"));
        const int ret = purchase(1, QStringLiteral("4"), QStringLiteral("89"), QStringLiteral("56"));
        QCOMPARE(books(), QStringLiteral("1/101/1000/0 0/1/356/56 ar 300 ap 1000 account 56"));

        // A receipt of 100 from the supplier settles the return's item as a receivable.
        accepted(edit({"3", "0", "1", "0", "chargeid", "billtype,chargetype,billdate,aramt,discamt,factaramt,opid,companyid,chargeaccountid",
                       "0,0,'2026-12-15',100,0,100,1,77,71", "1", "1", "0", "1"},
                      {"counteractid,amt", QStringLiteral("%1,100").arg(itemOf(ret)), "chargedetailid=0", "", "chargedetailid"}));
        QCOMPARE(books(), QStringLiteral("1/101/1000/0 0/1/356/156 ar 200 ap 1000 account 156"));

        // An offset of 200: the rest of the return against as much of the receipt's payable.
        accepted(edit({"3", "7", "1", "0", "incomeid", "billdate,opid,amt,companyid", "'2026-12-15',1,200,77", "1", "1", "0", "1"},
                      {"counteractid,amt,typeflag", QStringLiteral("%1,200,0").arg(itemOf(ret)), "incomedetailid=0", "", "incomedetailid",
                       "counteractid,amt,typeflag", QStringLiteral("%1,200,1").arg(itemOf(receipt)), "incomedetailid=0", "", "incomedetailid"}));
        QCOMPARE(books(), QStringLiteral("1/101/1000/200 0/1/356/356 ar 0 ap 800 account 156"));

        // A payment of the 800 left: the supplier owes and is owed nothing, and no item of his
        // stands open.
        accepted(edit({"3", "1", "1", "0", "chargeid", "billtype,chargetype,billdate,apamt,discamt,factapamt,opid,companyid,chargeaccountid",
                       "1,2,'2026-12-16',800,0,800,1,77,71", "1", "1", "0", "1"},
                      {"counteractid,amt", QStringLiteral("%1,800").arg(itemOf(receipt)), "chargedetailid=0", "", "chargedetailid"}));
        QCOMPARE(books(), QStringLiteral("1/101/1000/1000 0/1/356/356 ar 0 ap 0 account -644"));
        QCOMPARE(number(QStringLiteral("select count(*) from v_ac_counteract where companyid = 77")), 0);

        // Unaudited, the return gives everything back once what settled its item is unaudited.
        const auto unaudit = [&](const char *kind, int id) {
            return admin->call(QStringLiteral("AA_NoPassDelBill"), QJsonArray{QJsonValue(arr({kind[0] == 'p' ? "0" : "3", "0",
                                                                                               QString::fromLatin1(kind + 1), QString::number(id), "1"}))});
        };
        QVERIFY(unaudit("p1", ret).at(0).startsWith(QStringLiteral("单据")));
    }

    // An account set of an earlier version: the return's item a payable of -356 with its own
    // refund of 56 settled (-56). Opened, it is the receivable of 356 with 56 settled, its id
    // kept, and the supplier's ar and ap are what is open of his items.
    void anEarlierReturnIsPutRightWhenTheAccountSetOpens()
    {
        const int receipt = purchase(0, QStringLiteral("10"), QStringLiteral("100"));
        const int ret = purchase(1, QStringLiteral("4"), QStringLiteral("89"), QStringLiteral("56"));
        const int item = itemOf(ret);
        const QString before = books();
        srv->restart({}, [&](const QString &dataDir) {
            // As an earlier version kept it.
            xh::server::Database file(dataDir + QStringLiteral("/accountset1.db"));
            file.execScript(QStringLiteral("update ac_counteract set billtype = 1, totalamt = -totalamt, referamt = -referamt where counteractid = %1;"
                                           "update ac_settle set amt = -amt where counteractid = %1;"
                                           "update aa_company set ar = 0, ap = 644 where companyid = 77;")
                                .arg(item));
        });
        admin = std::make_unique<TestClient>(srv->port());
        QCOMPARE(admin->login(1, AdminPassword).at(0), QStringLiteral("0"));
        QCOMPARE(books(), before);
        QCOMPARE(itemOf(ret), item);
        QCOMPARE(text(QStringLiteral("select group_concat(amt) from ac_settle where counteractid = %1").arg(item)), QStringLiteral("56"));
        // And it settles like any receivable.
        accepted(edit({"3", "0", "1", "0", "chargeid", "billtype,chargetype,billdate,aramt,discamt,factaramt,opid,companyid,chargeaccountid",
                       "0,0,'2026-12-15',300,0,300,1,77,71", "1", "1", "0", "1"},
                      {"counteractid,amt", QStringLiteral("%1,300").arg(item), "chargedetailid=0", "", "chargedetailid"}));
        QCOMPARE(books(), QStringLiteral("1/101/1000/0 0/1/356/356 ar 0 ap 1000 account 356"));
        Q_UNUSED(receipt);
    }
};

QTEST_GUILESS_MAIN(TstServerReturns)
#include "tst_server_returns.moc"
