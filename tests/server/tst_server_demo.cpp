// The demo's books agree with themselves, as any shop's do once its bills have gone through the
// books: every stock row is the sum of its movements and every product's stock value the sum of
// its movements' values, the partners' receivables and payables are their open items, every
// audited bill of a kind that posts has its posting (and no posting is left of a bill that is
// not audited), and what the stock lists call in transit (在途量) is the sum of its detail
// (在途量明细). It holds a bill of every kind the system keeps. Checked on the sample data a test
// server gets (addDemoSamples) and on the demo folder that scripts/demo makes with
// xhserver --init-demo. The folder xhserver --init-shop makes for a shop's own data holds its
// administrator and nothing else, and serves.
#include "books/stockcalls.h"
#include "serverprocess.h"
#include "testserver.h"

#include "core/catalog.h"
#include "core/database.h"
#include "demo/demo.h"
#include "methods/serversetup.h"
#include "testday.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace xh::test;

namespace demobooks {

// An amount in whole ten-thousandths, exactly as the books count (docs/BOOKS.md).
QString units(const QString &x)
{
    return QStringLiteral("cast(round(coalesce(%1, 0) * 10000) as integer)").arg(x);
}

// The bills that post when audited: table, key, the condition of an audited bill.
struct PostingKind {
    const char *table;
    const char *key;
    const char *audited;
};
const PostingKind postingKinds[] = {
    {"st_inout", "inoutid", "billstate = 1"},     {"st_allot", "allotid", "billstate = 1"},
    {"st_bal", "balid", "billstate = 1"},         {"st_adjust", "adjustid", "billstate = 1"},
    {"pp_purchase", "purchaseid", "billstate = 1"}, {"ot_out", "outid", "billstate <> 0"},
    // An order posts its receivable at 结算收款 (业务审核 and 业务结束 are settled).
    {"ss_service", "serviceid", "billstate >= 5"}, {"ac_charge", "chargeid", "billstate = 1"},
    {"ac_loan", "loanid", "billstate = 1"}, {"ac_rebate", "rebateid", "billstate = 1"},
    {"ac_bankmove", "bankmoveid", "billstate = 1"}, {"ac_cash", "cashid", "billstate = 1"},
    {"ac_income", "incomeid", "billstate = 1"},
};

// Every way the books of an account set disagree with themselves, one text each (none: they agree).
QStringList disagreements(xh::server::Database &db)
{
    QStringList out;
    const auto each = [&](const QString &what, const QString &sql) {
        for (const QVariantList &row : db.query(sql).rows)
            out << what + QStringLiteral("：") + row.value(0).toString();
    };
    each(QStringLiteral("库存与其出入库记录不符"),
         QStringLiteral("select goodsid || '/' || storeid || ' ' || stock from aa_partstore p where %1 <> coalesce((select sum(case inoutflag "
                        "when 0 then %2 else -%2 end) from st_move m where m.goodsid = p.goodsid and m.storeid = p.storeid), 0)")
             .arg(units(QStringLiteral("stock")), units(QStringLiteral("m.qty"))));
    each(QStringLiteral("出入库记录没有库存行"),
         QStringLiteral("select distinct goodsid || '/' || storeid from st_move m where storeid is not null and not exists "
                        "(select 1 from aa_partstore p where p.goodsid = m.goodsid and p.storeid = m.storeid)"));
    each(QStringLiteral("库存金额与其出入库记录不符"),
         QStringLiteral("select goodsid || ' ' || stockamt from st_goodsvalue v where %1 <> coalesce((select sum(%2) from st_move m "
                        "where m.goodsid = v.goodsid), 0)")
             .arg(units(QStringLiteral("stockamt")), units(QStringLiteral("m.stockamt"))));
    for (const auto &[column, side] : {std::pair{"ar", 0}, std::pair{"ap", 1}})
        each(QStringLiteral("%1与未结账款不符").arg(QLatin1String(column)),
             QStringLiteral("select companyid || ' ' || %1 from aa_company c where %2 <> coalesce((select sum(%3 - %4) from ac_counteract a "
                            "where a.companyid = c.companyid and a.billtype = %5), 0)")
                 .arg(QLatin1String(column), units(QLatin1String(column)), units(QStringLiteral("a.totalamt")), units(QStringLiteral("a.referamt")))
                 .arg(side));
    each(QStringLiteral("往来余款与预收预付款不符"),
         QStringLiteral("select companyid || ' ' || balance from aa_company c where %1 <> coalesce((select sum(case a.chargetype when 100 then 1 "
                        "else -1 end * (%2 - %3)) from ac_counteract a where a.companyid = c.companyid and a.chargetype in (0, 100)), 0)")
             .arg(units(QStringLiteral("balance")), units(QStringLiteral("a.totalamt")), units(QStringLiteral("a.referamt"))));
    each(QStringLiteral("已结金额与其核销不符"),
         QStringLiteral("select counteractid || ' ' || referamt from ac_counteract a where %1 <> coalesce((select sum(%2) from ac_settle s "
                        "where s.counteractid = a.counteractid), 0)")
             .arg(units(QStringLiteral("referamt")), units(QStringLiteral("s.amt"))));
    QStringList known;
    for (const PostingKind &k : postingKinds) {
        const QString table = QLatin1String(k.table), key = QLatin1String(k.key), audited = QLatin1String(k.audited);
        known << QStringLiteral("'%1'").arg(table);
        each(QStringLiteral("已审核的单据没有记账"),
             QStringLiteral("select '%1 ' || billcode from %1 b where %3 and not exists (select 1 from xt_posting x where x.billtable = '%1' "
                            "and x.billid = b.%2)")
                 .arg(table, key, audited));
        each(QStringLiteral("记账的单据未审核"),
             QStringLiteral("select '%1 ' || billid from xt_posting x where billtable = '%1' and not exists (select 1 from %1 b "
                            "where b.%2 = x.billid and %3)")
                 .arg(table, key, audited));
    }
    each(QStringLiteral("不明单据的记账"),
         QStringLiteral("select billtable || ' ' || billid from xt_posting where billtable not in (%1)").arg(known.join(QLatin1Char(','))));
    // 在途量 of the stock lists, of the purchase orders, and the sum of 在途量明细.
    each(QStringLiteral("在途量与在途量明细不符"),
         QStringLiteral("select goodsid || ' ' || by_orderstock || ' ' || detail from (select t.goodsid, t.by_orderstock, "
                        "coalesce((select sum(%1) from v_st_orderqtydetail d where d.goodsid = t.goodsid), 0) as detail, "
                        "coalesce((select %2 from v_pp_ordertransit o where o.goodsid = t.goodsid), 0) as transit from v_st_totalstock t) "
                        "where %3 <> detail or %3 <> transit")
             .arg(units(QStringLiteral("d.by_orderqty")), units(QStringLiteral("o.transitqty")), units(QStringLiteral("by_orderstock"))));
    return out;
}

// How many bills of each kind the system keeps there are, "kind n" each, for the kinds that are
// there; the kinds missing are named as "kind 0".
QStringList kindsHeld(xh::server::Database &db)
{
    const std::pair<const char *, const char *> kinds[] = {
        {"期初入库（已审核）", "select count(*) from st_inout where billtype = 0 and referbilltype = 0 and billstate = 1"},
        {"出库单（已审核）", "select count(*) from st_inout where billtype = 1 and referbilltype = 0 and billstate = 1"},
        {"出库单（待审核）", "select count(*) from st_inout where billstate = 0"},
        {"调拨单", "select count(*) from st_allot where billstate = 1"},
        {"盘点单", "select count(*) from st_bal where billstate = 1"},
        {"调价单", "select count(*) from st_adjust where billstate = 1"},
        {"采购订单", "select count(*) from pp_order where billstate = 1"},
        {"采购入库", "select count(*) from pp_purchase where billtype = 0 and billstate = 1"},
        {"引用采购订单的采购入库", "select count(*) from pp_purchasedetail where referbilltype = 1"},
        {"采购退货", "select count(*) from pp_purchase where billtype = 1 and billstate = 1"},
        {"外协单", "select count(*) from ot_out where billstate = 1 and referbilltype = 1"},
        {"业务领料", "select count(*) from st_inout where referbilltype = 22 and billstate = 1"},
        {"结算收款的收款单", "select count(*) from ac_charge where referbilltype = 2 and billstate = 1"},
        {"收款单", "select count(*) from ac_charge where billtype = 0 and chargetype = 0 and referbilltype = 0 and billstate = 1"},
        {"付款单", "select count(*) from ac_charge where billtype = 1 and chargetype = 2 and billstate = 1"},
        {"预收款", "select count(*) from ac_charge where billtype = 0 and chargetype = 1 and billstate = 1"},
        {"预付款", "select count(*) from ac_charge where billtype = 1 and chargetype = 3 and billstate = 1"},
        {"借款", "select count(*) from ac_loan where billtype = 1 and billstate = 1"},
        {"还款", "select count(*) from ac_loan where billtype = 0 and billstate = 1"},
        {"补充应收", "select count(*) from ac_rebate where billtype = 0 and billstate = 1"},
        {"补充应付", "select count(*) from ac_rebate where billtype = 1 and billstate = 1"},
        {"账户转账单", "select count(*) from ac_bankmove where billstate = 1"},
        {"待审核的账户转账单", "select count(*) from ac_bankmove where billstate = 0"},
        {"其它收入单", "select count(*) from ac_cash where billtype = 0 and billstate = 1"},
        {"待审核的其它收入单", "select count(*) from ac_cash where billtype = 0 and billstate = 0"},
        {"费用开支单", "select count(*) from ac_cash where billtype = 1 and billstate = 1"},
        {"待审核的费用开支单", "select count(*) from ac_cash where billtype = 1 and billstate = 0"},
        {"应收应付对冲单（已审核）", "select count(*) from ac_income where billstate = 1"},
        {"应收应付对冲单（待审核）", "select count(*) from ac_income where billstate = 0"},
        {"待确认的报价单", "select count(*) from ss_quote where billstate = 0"},
        {"已确认的报价单", "select count(*) from ss_quote where billstate = 1"},
    };
    QStringList out;
    for (const auto &[kind, sql] : kinds)
        out << QStringLiteral("%1 %2").arg(QString::fromUtf8(kind), db.scalar(QString::fromUtf8(sql)).toInt() > 0 ? QStringLiteral("有") : QStringLiteral("无"));
    for (int stage = 0; stage <= 6; ++stage)
        out << QStringLiteral("业务单%1 %2").arg(stage).arg(
                   db.scalar(QStringLiteral("select count(*) from ss_service where billstate = ?1"), {stage}).toInt() > 0 ? QStringLiteral("有")
                                                                                                                        : QStringLiteral("无"));
    return out;
}

QStringList allHeld(const QStringList &kinds)
{
    QStringList out;
    for (const QString &k : kinds)
        out << k.section(QLatin1Char(' '), 0, 0) + QStringLiteral(" 有");
    return out;
}

// Every row of every table of an account set but those named, one text per table.
QStringList tablesOf(xh::server::Database &db, const QStringList &besides)
{
    QStringList out;
    for (const QVariantList &t : db.query(QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite%' "
                                                         "order by name")).rows) {
        const QString table = t.value(0).toString();
        if (besides.contains(table))
            continue;
        QString rows = table + QLatin1Char(':');
        for (const QVariantList &row : db.query(QStringLiteral("select * from %1 order by 1").arg(table)).rows) {
            for (const QVariant &v : row)
                rows += (v.isNull() ? QStringLiteral("<null>") : v.toString()) + QLatin1Char('|');
            rows += QLatin1Char(';');
        }
        out << rows;
    }
    return out;
}

} // namespace demobooks

using namespace demobooks;

class TstServerDemo : public QObject {
    Q_OBJECT

private slots:
    void theDemosBooksAgreeWithThemselves_data()
    {
        QTest::addColumn<QString>("made");
        QTest::newRow("the samples of a test server") << "addDemoSamples";
        QTest::newRow("scripts/demo: xhserver --init-demo") << "xhserver";
    }
    void theDemosBooksAgreeWithThemselves()
    {
        QFETCH(QString, made);
        QTemporaryDir dir;
        std::unique_ptr<TestServer> srv;
        std::unique_ptr<xh::server::Database> own;
        xh::server::Database *db = nullptr;
        if (made == QLatin1String("xhserver")) {
            QProcess init;
            init.start(QStringLiteral(XHSERVER_PATH), {QStringLiteral("--init-demo"), dir.path(), QStringLiteral("--admin-password"), AdminPassword});
            QVERIFY(init.waitForFinished(120000));
            QVERIFY2(init.exitStatus() == QProcess::NormalExit && init.exitCode() == 0, init.readAllStandardError().constData());
            own = std::make_unique<xh::server::Database>(QDir(dir.path()).filePath(QStringLiteral("accountset1.db")));
            db = own.get();
        } else {
            srv = std::make_unique<TestServer>();
            xh::server::addDemoSamples(srv->server().catalog(), srv->demo().accountSetId, xh::test::testDay());
            db = &srv->db();
        }
        QCOMPARE(disagreements(*db).join(QStringLiteral("; ")), QString());
        const QStringList kinds = kindsHeld(*db);
        QCOMPARE(kinds, allHeld(kinds));
        // The checks look at something: stock, debts on both sides, postings, goods in transit.
        QVERIFY(db->scalar(QStringLiteral("select count(*) from st_move")).toInt() > 20);
        QVERIFY(db->scalar(QStringLiteral("select count(*) from aa_company where ar <> 0")).toInt() > 0);
        QVERIFY(db->scalar(QStringLiteral("select count(*) from aa_company where ap <> 0")).toInt() > 0);
        QVERIFY(db->scalar(QStringLiteral("select count(*) from v_st_orderqtydetail")).toInt() > 0);
        // The orders in 业务审核 and 业务结束 show the commission lines their staff's formulas
        // made when they were settled: 张业务 earns 5% of 实际金额 as their salesman.
        const int audited = db->scalar(QStringLiteral("select count(*) from ss_service where billstate >= 5")).toInt();
        QVERIFY(audited >= 2);
        QCOMPARE(db->scalar(QStringLiteral("select count(*) from ss_service o where o.billstate >= 5 and exists (select 1 from ac_dispatchdetail a "
                                           "where a.referbilltype = 0 and a.referbillid = o.serviceid and a.billtype = 0 and a.staffid = o.salesmanid "
                                           "and a.roletypeid = 1 and %1 * 20 = %2)")
                                .arg(units(QStringLiteral("a.amt")), units(QStringLiteral("o.factamt"))))
                     .toInt(),
                 audited);
    }

    // xhserver --init-shop makes a shop's own data folder: the catalogue with the company and
    // one account set holding what the schema makes of any account set and the administrator,
    // nothing else (no departments, staff, partners, products, stock, bills or SMS daemon). A
    // server on it signs the administrator in with the password given, and he works: a
    // warehouse, a product and a stock-in bill audited through the books.
    void aShopsOwnFolderHoldsOnlyItsAdministrator()
    {
        QTemporaryDir dir;
        QProcess init;
        init.start(QStringLiteral(XHSERVER_PATH), {QStringLiteral("--init-shop"), dir.path(), QStringLiteral("--company"),
                                                   QStringLiteral("福州星光广告"), QStringLiteral("--admin-password"), QStringLiteral("Shop-pw1")});
        QVERIFY(init.waitForFinished(120000));
        QVERIFY2(init.exitStatus() == QProcess::NormalExit && init.exitCode() == 0, init.readAllStandardError().constData());
        QVERIFY(QString::fromUtf8(init.readAllStandardOutput()).contains(QStringLiteral("数据目录已创建：")));
        QVERIFY(!QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("sms/smsdrc"))));
        {
            xh::server::Database catalog(QDir(dir.path()).filePath(QStringLiteral("catalog.db")));
            QCOMPARE(catalog.scalar(QStringLiteral("select group_concat(sysinfoid || ' ' || accountname) from xt_sysinfo")).toString(),
                     QStringLiteral("1 主帐套"));
            QCOMPARE(catalog.scalar(QStringLiteral("select name from xt_company")).toString(), QStringLiteral("福州星光广告"));
        }
        // An account set of the schema alone, made beside it.
        QTemporaryDir bare;
        xh::server::ServerConfig config;
        xh::server::Catalog schemaOnly(bare.path(), xh::server::serverDialectFunctions(config));
        const std::unique_ptr<xh::server::Database> fresh = schemaOnly.openConnection(schemaOnly.createAccountSet(QStringLiteral("主帐套")));
        xh::server::Database shop(QDir(dir.path()).filePath(QStringLiteral("accountset1.db")));
        const QStringList administrator{QStringLiteral("aa_staff"), QStringLiteral("aa_staffauthority")};
        QCOMPARE(tablesOf(shop, administrator), tablesOf(*fresh, administrator));
        QCOMPARE(shop.scalar(QStringLiteral("select group_concat(staffid || ' ' || tablecode || ' ' || name || ' ' || loginflag || ' ' || "
                                            "coalesce(departmentid, 0)) from aa_staff"))
                     .toString(),
                 QStringLiteral("1 001 系统管理员 1 0"));
        QCOMPARE(shop.scalar(QStringLiteral("select group_concat(staffid || ' ' || authorityid) from aa_staffauthority")).toString(),
                 QStringLiteral("1 1"));
        // What the issue of an empty account set names, said outright: nothing of it is there.
        for (const char *table : {"aa_company", "aa_goods", "aa_department", "aa_store", "aa_partstore", "st_goodsvalue", "st_move",
                                  "ss_service", "ss_quote", "st_inout", "pp_purchase", "ac_charge", "ac_counteract", "aa_chargeaccount"})
            QVERIFY2(shop.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt() == 0, table);

        // A server on the folder: the administrator signs in and works.
        QProcess server;
        const auto stopped = qScopeGuard([&server] {
            server.terminate();
            server.waitForFinished(15000);
        });
        int port = 0;
        QVERIFY(startServerProcess(server, {QStringLiteral("--data"), dir.path()}, port));
        TestClient admin(port);
        QCOMPARE(admin.login(1, QStringLiteral("Shop-pw1")).at(0), QStringLiteral("0"));
        const HttpReply store = admin.call(QStringLiteral("AA_Insert1"), QJsonArray{TestClient::texts({"aa_store", "name,namecode,useflag,remark",
                                                                                                      "'门店仓库','MDCK',0,''", "storeid<0", "仓库", "storeid"})});
        QCOMPARE(store.at(0), QString());
        const HttpReply product = admin.call(
            QStringLiteral("AA_MutliTB"),
            QJsonArray{TestClient::texts({"0", "0", "3"}), TestClient::texts({"1", "6", "1"}),
                       TestClient::texts({"aa_goods", "name,namecode,goodsflag,updatetime,updateopid,tablecode", "'户外喷绘布','HWPHB',2,'2026-05-01 09:00:00',1",
                                          "tablecode=''", "编号", "goodsid", "0"}),
                       QJsonValue(), TestClient::texts({"aa_partstore", "aa_goodsdispatchcfg", "aa_goodsproviderprice"}),
                       TestClient::texts({"0", "0", "0"}), TestClient::texts({}), QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue()});
        QCOMPARE(product.at(0), QString());
        const HttpReply received = admin.call(
            QStringLiteral("AA_EditBill"),
            stocktest::stockNewBill(0, "billdate,opid,billtype", "'2026-05-01',1,0",
                                    {stocktest::stockLine(0, "storeid,goodsid,qty,price",
                                                          QStringLiteral("%1,%2,10,2.5").arg(store.at(1), product.at(1)))},
                                    true)
                .params());
        QCOMPARE(received.at(0), QString());
        server.terminate();
        QVERIFY(server.waitForFinished(15000));
        QCOMPARE(shop.scalar(QStringLiteral("select stock || ' ' || (select costprice from aa_goods) from aa_partstore")).toString(),
                 QStringLiteral("10 2.5"));
        QCOMPARE(shop.scalar(QStringLiteral("select tablecode from aa_goods")).toString(), QStringLiteral("CP0001"));
        QCOMPARE(disagreements(shop).join(QStringLiteral("; ")), QString());
    }
};

QTEST_GUILESS_MAIN(TstServerDemo)
#include "tst_server_demo.moc"
