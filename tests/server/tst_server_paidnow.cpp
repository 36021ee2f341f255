// Money that changes hands at a bill, one rule for every bill that takes it, through real
// HTTP: 本次现结 of a purchase receipt (AA_EditBill 0/1 with its 审核), of an outsourcing bill
// (SO_EditBill kind 1, 审核) and of an order's 结算收款 (action 14). Each bill of 100 with
// 30 paid by a settlement method with an account leaves its open item of 100 with 30 settled
// and the account 30 richer (a receivable's money comes in) or poorer (a payable's goes out);
// a method without an account, or no method, is refused in the same words everywhere with
// nothing changed while money would move, and accepted with nothing moved when 0 is paid.
#include "orderfixture.h"

#include <QTest>

using namespace xh::test;

class TstServerPaidNow : public QObject, public OrderFixture {
    Q_OBJECT

    static constexpr int withAccount = 71;
    static constexpr int withoutAccount = 72;

    // The bill of 100 sent with its 本次现结 paid by method (0: none); its id, or the refusal.
    HttpReply send(const QString &bill, int method, const QString &paid, int &id)
    {
        QStringList cols, vals;
        if (paid != QLatin1String("0"))
            cols << QStringLiteral("payamt"), vals << paid;
        if (method != 0)
            cols << QStringLiteral("chargetypeid"), vals << QString::number(method);
        if (bill == QLatin1String("purchase receipt")) {
            const QString c = (QStringList{QStringLiteral("billdate,opid,billtype,providerid,totalqty,totalamt")} + cols).join(QLatin1Char(','));
            const QString v = (QStringList{QStringLiteral("'2026-12-14',1,0,77,10,100")} + vals).join(QLatin1Char(','));
            const HttpReply r = admin->call(
                QStringLiteral("AA_EditBill"),
                {arr({"0", "1", "1", "0", "purchaseid", c, v, "1", "1", "0", "1"}), arr({"1"}),
                 arr({"storeid,goodsid,qty,price,amt", "71,12,10,10,100", "purchasedetailid=0", "", "purchasedetailid"}), arr({"0"}), null(),
                 arr({"0"}), null()});
            id = r.at(1).toInt();
            return r;
        }
        if (bill == QLatin1String("outsourcing bill")) {
            const QString c = (QStringList{QStringLiteral("billdate,providerid,opid,totalqty,totalamt,factamt,chargedate")} + cols).join(QLatin1Char(','));
            const QString v = (QStringList{QStringLiteral("'2026-12-14',50,1,10,100,100,'2026-12-14'")} + vals).join(QLatin1Char(','));
            const HttpReply r = so({"1", "1", c, v, "1", "0", "1", "1"},
                                   {{"goodsid,content,qty,price,amt,calctype", "4,'喷绘',10,10,100,0", "outdetailid=0", "", "outdetailid"}, {}, {}});
            id = r.at(1).toInt();
            return r;
        }
        QStringList set{QStringLiteral("chargedate='2026-12-14'")};
        for (qsizetype i = 0; i < cols.size(); ++i)
            set << cols[i] + QLatin1Char('=') + vals[i];
        return so({"0", "2", "", set.join(QLatin1Char(',')), "14", QString::number(id), "0", "1"});
    }
    static QString postingOf(const QString &bill)
    {
        return bill == QLatin1String("purchase receipt") ? QStringLiteral("pp_purchase")
               : bill == QLatin1String("outsourcing bill") ? QStringLiteral("ot_out")
                                                           : QStringLiteral("ss_service");
    }

private slots:
    void init()
    {
        start();
        db().execScript(QStringLiteral(
            "insert into aa_company (companyid, tablecode, name, provider, outflag) values (77, 'GY0077', '宏达材料', 1, 0), "
            "(50, 'WX50', '快印外协', 0, 1);"
            "insert into aa_goods (goodsid, tablecode, name, goodsflag) values (12, 'CP0012', '户外喷绘布', 2);"
            "insert into aa_store (storeid, name) values (71, '一号仓');"
            "insert into aa_chargeaccount (chargeaccountid, tablecode, name) values (71, 'ZH71', '现金柜');"
            "insert into aa_chargetype (chargetypeid, tablecode, name, chargeaccountid) values (71, 'JS71', '现金', 71), "
            "(72, 'JS72', '无账户', null);"));
    }
    void cleanup() { stop(); }

    void paidNowIsOneRule_data()
    {
        QTest::addColumn<QString>("bill");
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("refusal"); // empty: accepted
        QTest::addColumn<QString>("settled"); // what the bill's open item shows settled of its 100
        for (const char *bill : {"purchase receipt", "outsourcing bill", "order settlement"}) {
            const auto row = [&](const char *name) { return &QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(bill), QLatin1String(name)))); };
            *row("a method with an account") << bill << withAccount << "30" << "" << "30";
            *row("a method without an account") << bill << withoutAccount << "30" << "结算账户不能为空，请先为结算方式设置结算账户！" << "";
            *row("a method without an account, nothing paid") << bill << withoutAccount << "0" << "" << "0";
            *row("no method, nothing paid") << bill << 0 << "0" << "" << "0";
            *row("no method, paid") << bill << 0 << "30" << "结算方式不能为空，请重新选择！" << "";
        }
    }
    void paidNowIsOneRule()
    {
        QFETCH(QString, bill);
        QFETCH(int, method);
        QFETCH(QString, paid);
        QFETCH(QString, refusal);
        QFETCH(QString, settled);
        // The settlement's order is in 业务结算 before the call.
        int id = 0;
        if (bill == QLatin1String("order settlement")) {
            id = orderIn(4);
            db().exec(QStringLiteral("update ss_service set totalamt=100, factamt=100, payamt2=0, customerid=1 where serviceid=?1"), {id});
        }
        const QString partner = bill == QLatin1String("purchase receipt") ? QStringLiteral("77")
                                : bill == QLatin1String("outsourcing bill") ? QStringLiteral("50")
                                                                            : QStringLiteral("1");
        const QString balance = QStringLiteral("select %1 from aa_company where companyid=%2")
                                    .arg(bill == QLatin1String("order settlement") ? QStringLiteral("ar") : QStringLiteral("ap"), partner);
        const double owedBefore = db().scalar(balance).toDouble();
        const QString before = everyRow();
        const HttpReply r = send(bill, method, paid, id);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.at(0), refusal);
        if (!refusal.isEmpty()) {
            QCOMPARE(r.at(1), QStringLiteral("0"));
            QCOMPARE(everyRow(), before);
            return;
        }
        // The open item the bill made: 100, with what was paid now settled of it.
        QCOMPARE(text(QStringLiteral("select group_concat(totalamt || '|' || referamt || '|' || (totalamt - referamt)) from ac_counteract "
                                     "where billtable='%1' and billid=%2").arg(postingOf(bill)).arg(id)),
                 QStringLiteral("100|%1|%2").arg(settled).arg(100 - settled.toInt()));
        // The account: a customer's money comes in, an outsourcer's or supplier's goes out.
        const int sign = bill == QLatin1String("order settlement") ? 1 : -1;
        QCOMPARE(text(QStringLiteral("select coalesce(group_concat(chargeaccountid || ':' || amt), '') from ac_accountmove")),
                 settled == QLatin1String("0") ? QString() : QStringLiteral("71:%1").arg(sign * settled.toInt()));
        QCOMPARE(text(QStringLiteral("select coalesce(sum(amt), 0) from ac_settle")), settled);
        QCOMPARE(db().scalar(balance).toDouble(), owedBefore + 100 - settled.toInt());
    }

    // A return's 本次现结 is money coming back: its receivable of 100 (what the supplier owes
    // back) has 30 settled and the account is 30 richer; unaudited, the books are as before the
    // return.
    void aReturnsMoneyComesBack()
    {
        int receipt = 0;
        QCOMPARE(send(QStringLiteral("purchase receipt"), withAccount, QStringLiteral("0"), receipt).at(0), QString());
        const auto books = [&] { return rowsOf({"ac_counteract", "ac_settle", "ac_accountmove", "aa_company", "aa_partstore", "st_move", "xt_posting"}); };
        const QString before = books();
        const HttpReply r = admin->call(
            QStringLiteral("AA_EditBill"),
            {arr({"0", "1", "1", "0", "purchaseid", "billdate,opid,billtype,providerid,totalqty,totalamt,payamt,chargetypeid",
                  "'2026-12-15',1,1,77,10,100,30,71", "1", "1", "0", "1"}),
             arr({"1"}), arr({"storeid,goodsid,qty,price,amt", "71,12,10,10,100", "purchasedetailid=0", "", "purchasedetailid"}), arr({"0"}),
             null(), arr({"0"}), null()});
        QCOMPARE(r.at(0), QString());
        const int ret = r.at(1).toInt();
        QCOMPARE(text(QStringLiteral("select billtype || '|' || totalamt || '|' || referamt from ac_counteract where billtable='pp_purchase' and billid=%1")
                          .arg(ret)),
                 QStringLiteral("0|100|30"));
        QCOMPARE(text(QStringLiteral("select group_concat(chargeaccountid || ':' || amt) from ac_accountmove")), QStringLiteral("71:30"));
        // Owed for the receipt 100; owed back for the goods returned 100, of which he paid 30 back.
        QCOMPARE(row(QStringLiteral("select ap, ar from aa_company where companyid=77")), QStringLiteral("100 70"));
        const HttpReply back = admin->call(QStringLiteral("AA_NoPassDelBill"), QJsonArray{QJsonValue(arr({"0", "0", "1", QString::number(ret), "1"}))});
        QVERIFY2(back.status == 200 && back.at(0).isEmpty(), qPrintable(back.at(0) + back.error()));
        QCOMPARE(books(), before);
    }
};

QTEST_GUILESS_MAIN(TstServerPaidNow)
#include "tst_server_paidnow.moc"
