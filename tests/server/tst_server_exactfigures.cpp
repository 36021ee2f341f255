// Every money figure the server gives is exact to four places, as the books are, and is the
// books' own figure, over real HTTP: bills whose figures add up in doubles to something else
// (0.1 + 0.2, thirds of 10,000,000,000.01, a loan of 3794.95 against an income, stock whose cost
// price is a third) are audited; then every column of every view of the account set and every
// report the server computes is read back, and each number in them is a decimal of at most four
// places (its double the one nearest to such a decimal). The figures the issue named are checked
// by value: an account's balance, what is open of an item, a product's stock value.
#include "orderfixture.h"

#include "bills/registries.h"
#include "methods/serversetup.h"

#include <QTest>

using namespace xh::test;

class TstServerExactFigures : public QObject, public OrderFixture {
    Q_OBJECT

    static QJsonValue statements(const QStringList &s) { return s.isEmpty() ? null() : QJsonValue(arr(s)); }
    int saved(const HttpReply &r)
    {
        if (r.status != 200 || !r.at(0).isEmpty())
            QTest::qFail(qPrintable(QStringLiteral("HTTP %1: %2 %3").arg(r.status).arg(r.at(0), r.error())), __FILE__, __LINE__);
        return r.at(1).toInt();
    }
    HttpReply edit(const QStringList &header, const QStringList &inserts = {})
    {
        return admin->call(QStringLiteral("AA_EditBill"), {arr(header), arr({QString::number(inserts.size() / 5)}), statements(inserts), arr({"0"}),
                                                           null(), arr({"0"}), null()});
    }
    // An audited income (billtype 0) into the account, of one line of the amount.
    void income(int account, const QString &amount)
    {
        saved(edit({"3", "2", "1", "0", "cashid", "billtype,billdate,amt,opid,chargeaccountid", QStringLiteral("0,'2026-12-15',%1,1,%2").arg(amount).arg(account),
                    "1", "1", "0", "1"},
                   {"chargeitemid,amt", QStringLiteral("91,%1").arg(amount), "cashdetailid=0", "", "cashdetailid"}));
    }
    // An audited stock-in of product 12 into warehouse 71.
    void stockIn(const QString &qty, const QString &price)
    {
        saved(edit({"2", "0", "1", "0", "inoutid", "billdate,opid,billtype,inouttypeid", "'2026-12-14',1,0,1", "1", "1", "0", "1"},
                   {"storeid,goodsid,qty,price", QStringLiteral("71,12,%1,%2").arg(qty, price), "inoutdetailid=0", "", "inoutdetailid"}));
    }
    // Every number of a data set that is no decimal of at most four places: "column=value".
    static QStringList inexact(const QJsonObject &ds)
    {
        QStringList out;
        const QJsonArray columns = ds.value(QStringLiteral("columns")).toArray();
        for (const QJsonValue &row : ds.value(QStringLiteral("rows")).toArray()) {
            const QJsonArray cells = row.toArray();
            for (qsizetype i = 0; i < cells.size(); ++i) {
                if (!cells[i].isDouble())
                    continue;
                const double v = cells[i].toDouble();
                const std::optional<xh::Money> m = xh::Money::fromDouble(v);
                if (!m || m->toDouble() != v)
                    out << QStringLiteral("%1=%2").arg(columns.at(i).toObject().value(QStringLiteral("name")).toString()).arg(v, 0, 'g', 17);
            }
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        start();
        db().execScript(QStringLiteral(
            "insert into aa_company (companyid, tablecode, name, provider, customer) values (77, 'GY0077', '宏达材料', 1, 1);"
            "insert into aa_goods (goodsid, tablecode, name, goodsflag) values (12, 'CP0012', '户外喷绘布', 2), (13, 'CP0013', '亚克力板', 2);"
            "insert into aa_store (storeid, name) values (71, '一号仓'), (72, '二号仓');"
            "insert into aa_chargeaccount (chargeaccountid, tablecode, name) values (71, 'ZH71', '现金柜'), (72, 'ZH72', '银行'), (73, 'ZH73', '备用金');"
            "insert into aa_chargeitem (chargeitemid, tablecode, name, typeflag) values (91, 'SR91', '租金', 0);"
            "insert into aa_inouttype (inouttypeid, tablecode, name, typeflag) values (1, '01', '期初入库', 0);"));
        // 0.1 + 0.2 into account 71.
        income(71, QStringLiteral("0.1"));
        income(71, QStringLiteral("0.2"));
        // 5807.5 in and a loan of 3794.95 out of account 72.
        income(72, QStringLiteral("5807.5"));
        saved(edit({"3", "8", "1", "0", "loanid", "billtype,billdate,lamt,ramt,opid,chargeaccountid,salesmanid", "1,'2026-12-15',3794.95,0,1,72,2",
                    "1", "1", "0", "0"}));
        // A receivable of 10,000,000,000.01 with two thirds of it received into account 73, and
        // one of 100 with 35.2 received.
        for (const QString &amount : {QStringLiteral("10000000000.01"), QStringLiteral("100")})
            saved(edit({"3", "5", "1", "0", "rebateid", "billtype,chargetype,billdate,amt,opid,companyid", QStringLiteral("0,20,'2026-12-15',%1,1,77").arg(amount),
                        "1", "1", "0", "0"}));
        const QString big = text(QStringLiteral("select counteractid from ac_counteract where totalamt > 1000"));
        const QString hundred = text(QStringLiteral("select counteractid from ac_counteract where totalamt = 100"));
        for (const auto &[item, amount] : {std::pair{big, QStringLiteral("3333333333.3367")}, std::pair{big, QStringLiteral("3333333333.3367")},
                                           std::pair{hundred, QStringLiteral("35.2")}})
            saved(edit({"3", "0", "1", "0", "chargeid", "billtype,chargetype,billdate,aramt,discamt,factaramt,opid,companyid,chargeaccountid",
                        QStringLiteral("0,0,'2026-12-15',%1,0,%1,1,77,73").arg(amount), "1", "1", "0", "1"},
                       {"counteractid,amt", QStringLiteral("%1,%2").arg(item, amount), "chargedetailid=0", "", "chargedetailid"}));
        // 1 at 3 and 2 at 3.5: a stock of 3 worth 10, at a cost price of 3.3333.
        stockIn(QStringLiteral("1"), QStringLiteral("3"));
        stockIn(QStringLiteral("2"), QStringLiteral("3.5"));
        // Product 13: 0.1 in one warehouse and 0.2 in the other, at a third; an audited purchase
        // order of two lines of it, 0.1 and 0.2 open.
        for (const auto &[store, qty] : {std::pair{71, QStringLiteral("0.1")}, std::pair{72, QStringLiteral("0.2")}})
            saved(edit({"2", "0", "1", "0", "inoutid", "billdate,opid,billtype,inouttypeid", "'2026-12-14',1,0,1", "1", "1", "0", "1"},
                       {"storeid,goodsid,qty,price", QStringLiteral("%1,13,%2,0.3333").arg(store).arg(qty), "inoutdetailid=0", "", "inoutdetailid"}));
        saved(edit({"0", "0", "1", "0", "orderid", "billdate,opid,providerid", "'2026-12-14',1,77", "1", "1", "0", "1"},
                   {"goodsid,qty,price", "13,0.1,1", "orderdetailid=0", "", "orderdetailid", "goodsid,qty,price", "13,0.2,1", "orderdetailid=0", "",
                    "orderdetailid"}));
        // An order whose receivable of 1 is received 0.1 and 0.2 at a time, with materials of 0.1
        // and 0.2 and two outsourced lines at 0.1 and 0.2.
        const int order = orderReceivable(77, QStringLiteral("1"));
        const int serviceId = number(QStringLiteral("select referbillid from ac_counteract where counteractid=%1").arg(order));
        for (const QString &amount : {QStringLiteral("0.1"), QStringLiteral("0.2")})
            saved(edit({"3", "0", "1", "0", "chargeid", "billtype,chargetype,billdate,aramt,discamt,factaramt,opid,companyid,chargeaccountid",
                        QStringLiteral("0,0,'2026-12-15',%1,0,%1,1,77,73").arg(amount), "1", "1", "0", "1"},
                       {"counteractid,amt", QStringLiteral("%1,%2").arg(order).arg(amount), "chargedetailid=0", "", "chargedetailid"}));
        db().exec(QStringLiteral("insert into ss_goodsdetail (serviceid, goodsid, qty, price, amt) values (?1, 12, 1, 0.1, 0.1), (?1, 12, 1, 0.2, 0.2)"),
                  {serviceId});
        db().exec(QStringLiteral("update ss_servicedetail set myprocess = 0, qty = 1, outprice = 0.1 * (1 + (servicedetailid % 2)) where serviceid = ?1"),
                  {serviceId});
    }
    void cleanupTestCase() { stop(); }

    // The figures the books hold, as the windows read them.
    void theBooksOwnFigures()
    {
        const auto read = [&](const QString &table, const QString &fields, const QString &where) {
            const QString key = table == QLatin1String("v_aa_chargeaccount") ? QStringLiteral("chargeaccountid")
                                : table == QLatin1String("v_st_totalstock")  ? QStringLiteral("goodsid")
                                                                              : QStringLiteral("counteractid");
            const HttpReply r = admin->call(QStringLiteral("AA_GetDataSet"), QJsonArray{arr({"0", table, fields, key + QStringLiteral(" asc"), "1", where})});
            // Each number as the decimal it stands for, or as the double it is when it stands
            // for none of four places.
            QStringList out;
            for (const QJsonValue &row : r.result().toObject().value(QStringLiteral("rows")).toArray())
                for (const QJsonValue &v : row.toArray()) {
                    const std::optional<xh::Money> m = xh::Money::fromDouble(v.toDouble());
                    out << (m && m->toDouble() == v.toDouble() ? m->toString() : QString::number(v.toDouble(), 'g', 17));
                }
            return out.join(QLatin1Char(' '));
        };
        QCOMPARE(read(QStringLiteral("v_aa_chargeaccount"), QStringLiteral("amt"), QStringLiteral("chargeaccountid in (71, 72, 73)")),
                 QStringLiteral("0.3 2012.55 6666666702.1734"));
        QCOMPARE(read(QStringLiteral("v_ac_counteract"), QStringLiteral("by_shouldamt"), QStringLiteral("companyid = 77")),
                 QStringLiteral("3333333333.3366 64.8 0.7"));
        QCOMPARE(read(QStringLiteral("v_tx_counteract"), QStringLiteral("by_shouldamt"), QStringLiteral("companyid = 77")),
                 QStringLiteral("3333333333.3366 64.8 0.7"));
        // 总库存 shows the stock's value the books hold (10), not stock × cost price (9.9999).
        QCOMPARE(read(QStringLiteral("v_st_totalstock"), QStringLiteral("stock,amt"), QStringLiteral("goodsid = 12")), QStringLiteral("3 10"));
        QCOMPARE(text(QStringLiteral("select stockamt from st_goodsvalue where goodsid = 12")), QStringLiteral("10"));
    }

    // Every column of every view, every report: no number that is not a decimal of four places.
    void everyViewAndReportIsExact()
    {
        QStringList offenders;
        for (const QVariantList &v : db().query(QStringLiteral("select name from sqlite_master where type = 'view' and name like 'v\\_%' escape '\\' "
                                                               "order by name")).rows) {
            const QString view = v.value(0).toString();
            const QString first = db().query(QStringLiteral("select name from pragma_table_info(?1) order by cid limit 1"), {view}).rows.value(0).value(0).toString();
            const HttpReply r = admin->call(QStringLiteral("AA_GetDataSet"), QJsonArray{arr({"0", view, "*", first + QStringLiteral(" asc"), "1", "1=1"})});
            if (r.status != 200) {
                offenders << QStringLiteral("%1: %2").arg(view, r.error());
                continue;
            }
            for (const QString &o : inexact(r.result().toObject()))
                offenders << view + QLatin1Char(' ') + o;
        }
        const auto setup = xh::server::standardServerSetup();
        int reports = 0;
        for (const auto &[family, code] : setup.registries->datasets.streamedReportKeys()) {
            ++reports;
            HttpReply r = admin->call(QStringLiteral("RE_AllReport"),
                                      QJsonArray{arr({QString::number(family), QString::number(code), "2026-01-01", "2026-12-31", "", "", "0", "0"})});
            if (r.status != 200) // a report of months
                r = admin->call(QStringLiteral("RE_AllReport"),
                                QJsonArray{arr({QString::number(family), QString::number(code), "20261", "202612", "", "", "0", "0"})});
            if (r.status != 200) {
                offenders << QStringLiteral("report %1/%2: %3").arg(family).arg(code).arg(r.error());
                continue;
            }
            for (const QString &o : inexact(r.result().toObject()))
                offenders << QStringLiteral("report %1/%2 %3").arg(family).arg(code).arg(o);
        }
        QVERIFY(reports > 20);
        QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TstServerExactFigures)
#include "tst_server_exactfigures.moc"
