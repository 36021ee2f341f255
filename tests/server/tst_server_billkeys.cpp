// Keys and codes are never given twice, over real HTTP and over the schema: every table of a
// bill, of its lines and of the books' rows takes its keys from a sequence that never goes back
// (a key deleted stays used); a bill of every kind saved, deleted and followed by the next gets a
// new id, new line ids and a new code of its series; an open item's id is not given again after
// its bill is unaudited, so that a saved line naming it is refused at its audit instead of
// settling another document. An account set of an earlier version keeps its ids and gets the
// sequences when it opens.
#include "orderfixture.h"

#include "bills/registries.h"
#include "methods/serversetup.h"

#include <QRegularExpression>
#include <QTest>
#include <functional>

using namespace xh::test;

namespace {

// A kind's new bill of one line as its window sends it, and how it is deleted.
struct KeyedKind {
    const char *name;
    int module; // AA_EditBill module; -1 SO_EditBill
    int kind;
    const char *table, *key, *lines, *lineKey;
    const char *cols, *vals;
    const char *lineCols, *lineVals; // empty: a bill without lines
    int deleteAction = 0;            // SO_EditBill: the action that deletes
};

QList<KeyedKind> keyedKinds()
{
    return {
        {"出入库单", 2, 0, "st_inout", "inoutid", "st_inoutdetail", "inoutdetailid", "billdate,opid,billtype,inouttypeid", "'2026-12-14',1,0,1",
         "storeid,goodsid,qty,price", "71,12,1,10"},
        {"调拨单", 2, 1, "st_allot", "allotid", "st_allotdetail", "allotdetailid", "billdate,opid,billtype,outstoreid,instoreid",
         "'2026-12-14',1,0,71,72", "goodsid,qty,price", "12,1,0"},
        {"盘点单", 2, 2, "st_bal", "balid", "st_baldetail", "baldetailid", "billdate,opid,storeid", "'2026-12-14',1,71", "goodsid,accqty,qty,price",
         "12,0,1,10"},
        {"调价单", 2, 5, "st_adjust", "adjustid", "st_adjustdetail", "adjustdetailid", "billdate,opid,disc", "'2026-12-14',1,1",
         "goodsid,accqty,oldprice,newprice", "12,0,1,2"},
        {"采购订单", 0, 0, "pp_order", "orderid", "pp_orderdetail", "orderdetailid", "billdate,opid,providerid", "'2026-12-14',1,77",
         "goodsid,qty,price", "12,1,10"},
        {"采购单", 0, 1, "pp_purchase", "purchaseid", "pp_purchasedetail", "purchasedetailid", "billdate,opid,billtype,providerid",
         "'2026-12-14',1,0,77", "storeid,goodsid,qty,price", "71,12,1,10"},
        {"收款单", 3, 0, "ac_charge", "chargeid", "ac_chargedetail", "chargedetailid",
         "billtype,chargetype,billdate,aramt,discamt,factaramt,opid,companyid,chargeaccountid", "0,0,'2026-12-15',10,0,10,1,77,71",
         "counteractid,amt", "{receivable},10"},
        {"付款单", 3, 1, "ac_charge", "chargeid", "ac_chargedetail", "chargedetailid",
         "billtype,chargetype,billdate,apamt,discamt,factapamt,opid,companyid,chargeaccountid", "1,2,'2026-12-15',10,0,10,1,77,71",
         "counteractid,amt", "{payable},10"},
        {"其它收入单", 3, 2, "ac_cash", "cashid", "ac_cashdetail", "cashdetailid", "billtype,billdate,amt,opid,chargeaccountid",
         "0,'2026-12-15',10,1,71", "chargeitemid,amt", "91,10"},
        {"费用开支单", 3, 3, "ac_cash", "cashid", "ac_cashdetail", "cashdetailid", "billtype,billdate,amt,opid,chargeaccountid",
         "1,'2026-12-15',10,1,71", "chargeitemid,amt", "92,10"},
        {"账户转账单", 3, 4, "ac_bankmove", "bankmoveid", "", "", "billdate,opid,outchargeaccountid,inchargeaccountid,amt", "'2026-12-15',1,71,72,10",
         "", ""},
        {"补充应收应付单", 3, 5, "ac_rebate", "rebateid", "", "", "billtype,chargetype,billdate,amt,opid,companyid", "0,20,'2026-12-15',10,1,77", "",
         ""},
        {"应收应付对冲单", 3, 7, "ac_income", "incomeid", "ac_incomedetail", "incomedetailid", "billdate,opid,amt,companyid", "'2026-12-15',1,10,77",
         "counteractid,amt,typeflag", "{receivable},10,0|counteractid,amt,typeflag|{payable},10,1"},
        {"员工借款单", 3, 8, "ac_loan", "loanid", "", "", "billtype,billdate,lamt,ramt,opid,chargeaccountid,salesmanid", "1,'2026-12-15',10,0,1,71,1",
         "", ""},
        {"业务单", -1, 0, "ss_service", "serviceid", "ss_servicedetail", "servicedetailid", "billdate,customerid,opid", "'2026-12-13',1,1",
         "goodsid,content,qty,price,amt,calctype", "4,'门头',2,10,20,0", 2},
        {"外协单", -1, 1, "ot_out", "outid", "ot_outdetail", "outdetailid", "billdate,providerid,opid", "'2026-12-14',50,1",
         "goodsid,qty,price,amt,calctype", "4,1,10,10,0", 5},
        {"报价单", -1, 2, "ss_quote", "quoteid", "ss_quotedetail", "quotedetailid", "billdate,customerid,opid", "'2026-12-13',1,1",
         "goodsid,content,qty,price,amt,calctype", "4,'门头',2,10,20,0", 2},
    };
}

} // namespace

class TstServerBillKeys : public QObject, public OrderFixture {
    Q_OBJECT

    std::map<QString, QString> items; // {receivable}, {payable}: open items the money bills settle

    static QJsonValue statements(const QStringList &s) { return s.isEmpty() ? null() : QJsonValue(arr(s)); }
    QString filled(QString text)
    {
        for (const auto &[name, id] : items)
            text.replace(name, id);
        return text;
    }
    HttpReply save(const KeyedKind &k)
    {
        QStringList inserts;
        const QString lineCols = QString::fromUtf8(k.lineCols);
        if (!lineCols.isEmpty()) {
            const QStringList parts = filled(QString::fromUtf8(k.lineVals)).split(QLatin1Char('|'));
            inserts << lineCols << parts.value(0) << QString::fromLatin1(k.lineKey) + QStringLiteral("=0") << QString() << QString::fromLatin1(k.lineKey);
            if (parts.size() == 3)
                inserts << parts.value(1) << parts.value(2) << QString::fromLatin1(k.lineKey) + QStringLiteral("=0") << QString()
                        << QString::fromLatin1(k.lineKey);
        }
        const QJsonArray changes{arr({QString::number(inserts.size() / 5)}), statements(inserts), arr({"0"}), null(), arr({"0"}), null()};
        QJsonArray params;
        if (k.module < 0)
            params.append(arr({QString::number(k.kind), "1", QString::fromUtf8(k.cols), QString::fromUtf8(k.vals), "0", "0", "1", "1"}));
        else
            params.append(arr({QString::number(k.module), QString::number(k.kind), "1", "0", QString::fromLatin1(k.key), QString::fromUtf8(k.cols),
                               QString::fromUtf8(k.vals), "1", "0", "0", inserts.isEmpty() ? "0" : "1"}));
        for (const QJsonValue &v : changes)
            params.append(v);
        return admin->call(k.module < 0 ? QStringLiteral("SO_EditBill") : QStringLiteral("AA_EditBill"), params);
    }
    HttpReply remove(const KeyedKind &k, int id)
    {
        if (k.module < 0)
            return move(k.deleteAction, id, k.kind);
        return admin->call(QStringLiteral("AA_NoPassDelBill"),
                           QJsonArray{QJsonValue(arr({QString::number(k.module), "1", QString::number(k.kind), QString::number(id), "1"}))});
    }
    int saved(const HttpReply &r, const QString &what)
    {
        if (r.status != 200 || !r.at(0).isEmpty() || r.at(1).toInt() <= 0)
            QTest::qFail(qPrintable(QStringLiteral("%1: HTTP %2 %3").arg(what).arg(r.status).arg(r.at(0) + r.error())), __FILE__, __LINE__);
        return r.at(1).toInt();
    }
    // An audited supplementary bill of partner 77 on the side; its open item's id.
    QString openItem(int side)
    {
        const HttpReply r = admin->call(QStringLiteral("AA_EditBill"),
                                        {arr({"3", "5", "1", "0", "rebateid", "billtype,chargetype,billdate,amt,opid,companyid",
                                              QStringLiteral("%1,%2,'2026-12-14',1000,1,77").arg(side).arg(side == 0 ? 20 : 120), "1", "1", "0", "0"}),
                                         null(), null(), null(), null(), null(), null()});
        return text(QStringLiteral("select counteractid from ac_counteract where billtable='ac_rebate' and billid=%1").arg(saved(r, QStringLiteral("item"))));
    }

private slots:
    void init()
    {
        start();
        db().execScript(QStringLiteral(
            "insert into aa_company (companyid, tablecode, name, provider, customer, outflag) values (77, 'GY0077', '宏达材料', 1, 1, 0), "
            "(50, 'WX50', '快印外协', 0, 0, 1);"
            "insert into aa_goods (goodsid, tablecode, name, goodsflag) values (12, 'CP0012', '户外喷绘布', 2);"
            "insert into aa_store (storeid, name) values (71, '一号仓'), (72, '二号仓');"
            "insert into aa_chargeaccount (chargeaccountid, tablecode, name) values (71, 'ZH71', '现金柜'), (72, 'ZH72', '银行');"
            "insert into aa_chargetype (chargetypeid, tablecode, name, chargeaccountid) values (71, 'JS71', '现金', 71);"
            "insert into aa_chargeitem (chargeitemid, tablecode, name, typeflag) values (91, 'SR91', '租金', 0), (92, 'ZC92', '水电费', 1);"
            "insert into aa_inouttype (inouttypeid, tablecode, name, typeflag) values (1, '01', '期初入库', 0);"));
        items = {{QStringLiteral("{receivable}"), openItem(0)}, {QStringLiteral("{payable}"), openItem(1)}};
    }
    void cleanup() { stop(); }

    // The walk over the schema: every table that holds bills, their lines or what the books
    // post takes its keys from a sequence that never gives a deleted key again.
    void everyBillLineAndBooksTableHasItsSequence()
    {
        auto setup = xh::server::standardServerSetup();
        QStringList tables = setup.registries->bills.billTables();
        tables << QStringLiteral("ac_counteract") << QStringLiteral("ac_settle") << QStringLiteral("ac_accountmove") << QStringLiteral("st_move")
               << QStringLiteral("xt_posting");
        QVERIFY(tables.contains(QStringLiteral("ss_servicedetail")) && tables.contains(QStringLiteral("ac_dispatchdetail")));
        static const QRegularExpression sequence(QStringLiteral("integer\\s+primary\\s+key\\s+autoincrement"), QRegularExpression::CaseInsensitiveOption);
        for (const QString &t : tables) {
            const QString sql = text(QStringLiteral("select sql from sqlite_master where type='table' and name='%1'").arg(t));
            QVERIFY2(sequence.match(sql).hasMatch(), qPrintable(t + QStringLiteral(": ") + sql));
        }
    }

    // Each kind: a bill saved and deleted, then the next one: a new id, new line ids and a code
    // of its series the deleted bill did not have.
    void aDeletedBillsKeysAndCodeAreNotGivenAgain()
    {
        for (const KeyedKind &k : keyedKinds()) {
            const QString name = QString::fromUtf8(k.name);
            const int first = saved(save(k), name);
            const QString code = text(QStringLiteral("select billcode from %1 where %2=%3").arg(QLatin1String(k.table), QLatin1String(k.key)).arg(first));
            const QString lines = QLatin1String(k.lines);
            const int firstLine = lines.isEmpty() ? 0
                                                  : number(QStringLiteral("select max(%1) from %2 where %3=%4")
                                                               .arg(QLatin1String(k.lineKey), lines, QLatin1String(k.key))
                                                               .arg(first));
            const HttpReply gone = remove(k, first);
            QVERIFY2(gone.status == 200 && gone.at(0).isEmpty(), qPrintable(name + QStringLiteral(" 删除: ") + gone.at(0) + gone.error()));
            const int next = saved(save(k), name);
            QVERIFY2(next > first, qPrintable(QStringLiteral("%1: id %2 after %3").arg(name).arg(next).arg(first)));
            const QString nextCode = text(QStringLiteral("select billcode from %1 where %2=%3").arg(QLatin1String(k.table), QLatin1String(k.key)).arg(next));
            QVERIFY2(!code.isEmpty() && nextCode != code, qPrintable(QStringLiteral("%1: code %2 after %3").arg(name, nextCode, code)));
            if (!lines.isEmpty()) {
                const int nextLine = number(QStringLiteral("select min(%1) from %2 where %3=%4").arg(QLatin1String(k.lineKey), lines, QLatin1String(k.key)).arg(next));
                QVERIFY2(nextLine > firstLine, qPrintable(QStringLiteral("%1: line %2 after %3").arg(name).arg(nextLine).arg(firstLine)));
            }
        }
    }

    // A payment saved with a line naming the payable of a purchase; the purchase unaudited (its
    // item gone) and another one audited: the new item has a new id, and the payment's audit is
    // refused instead of settling the other purchase.
    void aLineNamingAnItemThatIsGoneIsRefusedAtTheAudit()
    {
        const int purchase = purchasePayable(77, QStringLiteral("60"));
        const int bill = number(QStringLiteral("select billid from ac_counteract where counteractid=%1").arg(purchase));
        const HttpReply pay = admin->call(QStringLiteral("AA_EditBill"),
                                          {arr({"3", "1", "1", "0", "chargeid", "billtype,chargetype,billdate,apamt,discamt,factapamt,opid,companyid,chargeaccountid",
                                                "1,2,'2026-12-15',60,0,60,1,77,71", "1", "0", "0", "1"}),
                                           arr({"1"}), arr({"counteractid,amt", QStringLiteral("%1,60").arg(purchase), "chargedetailid=0", "", "chargedetailid"}),
                                           arr({"0"}), null(), arr({"0"}), null()});
        const int payment = saved(pay, QStringLiteral("payment"));
        QCOMPARE(admin->call(QStringLiteral("AA_NoPassDelBill"), QJsonArray{QJsonValue(arr({"0", "0", "1", QString::number(bill), "1"}))}).at(0), QString());
        const int other = purchasePayable(77, QStringLiteral("60"));
        QVERIFY2(other > purchase, qPrintable(QStringLiteral("item %1 after %2").arg(other).arg(purchase)));
        const QString before = everyRow();
        const HttpReply audit = admin->call(QStringLiteral("AA_EditBill"), {arr({"3", "1", "0", QString::number(payment), "chargeid", "", "", "1", "1", "0", "0"}),
                                                                            null(), null(), null(), null(), null(), null()});
        QCOMPARE(audit.at(0), QStringLiteral("明细第1行的未结应付款不存在或已被删除（ID：%1）！").arg(purchase));
        QCOMPARE(everyRow(), before);
    }

    // An account set of an earlier version: the tables without their sequences, the highest
    // bill deleted. Opened, every id is kept and the next bill takes a key above every key the
    // tables hold; from then on a deleted key stays used.
    void anEarlierAccountSetKeepsItsIds()
    {
        const QList<KeyedKind> kinds = keyedKinds();
        const KeyedKind &inout = kinds.first();
        const int a = saved(save(inout), QStringLiteral("a")), b = saved(save(inout), QStringLiteral("b"));
        const QString kept = rowsOf(QStringLiteral("st_inout")) + rowsOf(QStringLiteral("st_inoutdetail")) + rowsOf(QStringLiteral("ac_counteract"));
        srv->restart({}, [](const QString &dataDir) {
            xh::server::Database file(dataDir + QStringLiteral("/accountset1.db"));
            // The views name the tables; the server makes them again when it opens the file.
            for (const QVariantList &v : file.query(QStringLiteral("select name from sqlite_master where type='view'")).rows)
                file.execScript(QStringLiteral("drop view %1").arg(v.value(0).toString()));
            // The tables as an earlier version made them: no sequence of their own.
            for (const char *t : {"st_inout", "st_inoutdetail", "ac_counteract"}) {
                const QString table = QLatin1String(t);
                QString sql = file.scalar(QStringLiteral("select sql from sqlite_master where type='table' and name=?1"), {table}).toString();
                sql.replace(QRegularExpression(QStringLiteral("\\s+autoincrement"), QRegularExpression::CaseInsensitiveOption), QString());
                sql.replace(QRegularExpression(QStringLiteral("^create table (if not exists )?") + table, QRegularExpression::CaseInsensitiveOption),
                            QStringLiteral("create table old_") + table);
                file.execScript(sql);
                file.execScript(QStringLiteral("insert into old_%1 select * from %1; drop table %1; alter table old_%1 rename to %1;").arg(table));
            }
            file.execScript(QStringLiteral("delete from sqlite_sequence where name in ('st_inout', 'st_inoutdetail', 'ac_counteract'); PRAGMA user_version=0;"));
        });
        admin = std::make_unique<TestClient>(srv->port());
        QCOMPARE(admin->login(1, AdminPassword).at(0), QStringLiteral("0"));
        QCOMPARE(rowsOf(QStringLiteral("st_inout")) + rowsOf(QStringLiteral("st_inoutdetail")) + rowsOf(QStringLiteral("ac_counteract")), kept);
        QVERIFY(text(QStringLiteral("select sql from sqlite_master where name='st_inout'")).contains(QStringLiteral("autoincrement"), Qt::CaseInsensitive));
        QCOMPARE(remove(inout, b).at(0), QString());
        const int c = saved(save(inout), QStringLiteral("c"));
        QVERIFY2(c > b && b > a, qPrintable(QStringLiteral("%1 %2 %3").arg(a).arg(b).arg(c)));
    }
};

QTEST_GUILESS_MAIN(TstServerBillKeys)
#include "tst_server_billkeys.moc"
