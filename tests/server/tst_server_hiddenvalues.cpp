// Values kept from operators under a restriction (outsourcing prices, partners' balances,
// profit), through the real HTTP path. A restricted operator reads them as null through
// every table and every view of the schema, summed over lines or tested in a condition; an
// operator without the restriction, and an administrator under it, see them.
//
// The walk over the schema needs no list of views: it fills every hidden column of every
// table (from the server's own list, hiddenValues()) with values of its own, reads every table
// and view as the restricted operator, fills them with others and reads again. A cell that
// changed gives a hidden value away; a view added tomorrow is walked as well. Open items are
// among the rows it fills, and a second walk does the same through every print data set.
#include "testserver.h"

#include "common/rightcodes.h"
#include "sql/rights.h"
#include "testday.h"

#include <QDate>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTest>
#include <functional>
#include <optional>

using namespace xh::test;

class TstServerHiddenValues : public QObject {
    Q_OBJECT

private:
    static QJsonArray arr(const QStringList &s) { return TestClient::texts(s); }

    std::unique_ptr<TestServer> srv;
    int restrictedId = 0, plainId = 0;
    std::optional<TestClient> restricted, plain, admin;

    void exec(const QString &sql) { srv->db().execScript(sql); }

    // The restriction codes the server knows values of.
    static QStringList restrictionCodes()
    {
        QStringList codes;
        for (const xh::server::sql::HiddenValue &v : xh::server::sql::hiddenValues())
            if (v.restriction && !codes.contains(QLatin1String(v.restriction)))
                codes << QString::fromLatin1(v.restriction);
        return codes;
    }

    // Every (table, column) of the schema that some entry of the list hides under a restriction.
    QList<std::pair<QString, QString>> hiddenCells()
    {
        QList<std::pair<QString, QString>> out;
        const xh::DataSet tables =
            srv->db().query(QStringLiteral("select name from sqlite_master where type='table' and name not like 'sqlite%' order by name"));
        for (const QVariantList &t : tables.rows) {
            const QString table = t[0].toString().toLower();
            for (const QString &column : srv->db().columnsOf(table)) {
                for (const xh::server::sql::HiddenValue &v : xh::server::sql::hiddenValues()) {
                    if (!v.restriction)
                        continue;
                    const bool tableMatches = QLatin1String(v.table) == QLatin1String("*") || QLatin1String(v.table) == table;
                    if (tableMatches && column.compare(QLatin1String(v.column), Qt::CaseInsensitive) == 0) {
                        out.append({table, column.toLower()});
                        break;
                    }
                }
            }
        }
        return out;
    }

    // Every table and view of the account set, as the rows a client reads with select *.
    QMap<QString, QJsonArray> readEverything(TestClient &c)
    {
        QMap<QString, QJsonArray> out;
        const xh::DataSet names = srv->db().query(
            QStringLiteral("select name from sqlite_master where type in ('table','view') and name not like 'sqlite%' order by name"));
        for (const QVariantList &n : names.rows) {
            const QString name = n[0].toString();
            const HttpReply r = c.call(QStringLiteral("AA_GetDataSet"), QJsonArray{arr({"0", name, "*", "", "1", ""})});
            QJsonObject rows = r.result().toObject();
            rows.insert(QStringLiteral("status"), r.status);
            out.insert(name, QJsonArray{rows});
        }
        return out;
    }

    static QStringList columnNames(const QJsonObject &ds)
    {
        QStringList out;
        for (const QJsonValue &c : ds.value(QStringLiteral("columns")).toArray())
            out << c.toObject().value(QStringLiteral("name")).toString();
        return out;
    }

    // The columns of a relation whose cells differ between two reads.
    static QStringList changedColumns(const QJsonArray &a, const QJsonArray &b)
    {
        const QJsonObject x = a.at(0).toObject(), y = b.at(0).toObject();
        const QStringList cols = columnNames(x);
        const QJsonArray xr = x.value(QStringLiteral("rows")).toArray(), yr = y.value(QStringLiteral("rows")).toArray();
        if (xr.size() != yr.size())
            return {QStringLiteral("(the number of rows)")};
        QStringList out;
        for (int c = 0; c < cols.size(); ++c)
            for (int r = 0; r < xr.size(); ++r)
                if (xr.at(r).toArray().at(c) != yr.at(r).toArray().at(c)) {
                    out << cols.value(c);
                    break;
                }
        return out;
    }

    // Every hidden cell a value of its own column (base, base + 1, ...), so that no two hidden
    // columns of a row agree (an open item stays open).
    void fillHidden(double base)
    {
        double value = base;
        for (const auto &[table, column] : hiddenCells())
            exec(QStringLiteral("update %1 set %2=%3;").arg(table, column).arg(value++, 0, 'f', 2));
    }

    struct Walk {
        QStringList exposed, seen; // what moved for the restricted operator, for the other one
        qsizetype read = 0;        // what the restricted operator read
    };
    // What a read (of one operator, with his id) gives at two fillings of the hidden cells.
    Walk walk(const std::function<QMap<QString, QJsonArray>(TestClient &, int)> &read, double first, double second)
    {
        fillHidden(first);
        const auto restrictedBefore = read(*restricted, restrictedId);
        const auto plainBefore = read(*plain, plainId);
        fillHidden(second);
        const auto restrictedAfter = read(*restricted, restrictedId);
        const auto plainAfter = read(*plain, plainId);
        Walk out;
        out.read = restrictedBefore.size();
        for (auto it = restrictedBefore.cbegin(); it != restrictedBefore.cend(); ++it) {
            for (const QString &column : changedColumns(it.value(), restrictedAfter.value(it.key())))
                out.exposed << it.key() + QLatin1Char('.') + column;
            if (!changedColumns(plainBefore.value(it.key()), plainAfter.value(it.key())).isEmpty())
                out.seen << it.key();
        }
        return out;
    }

    // Every print data set of every kind the server prints, of the bills numbered 0 and 9101,
    // as one operator reads them; the print counters start from 0 each time.
    QMap<QString, QJsonArray> printEverything(TestClient &c, int me)
    {
        const xh::DataSet tables = srv->db().query(QStringLiteral("select m.name, p.name from sqlite_master m join pragma_table_info(m.name) p "
                                                                  "where m.type='table' and p.name like 'printqty%'"));
        for (const QVariantList &t : tables.rows)
            exec(QStringLiteral("update %1 set %2=0;").arg(t[0].toString(), t[1].toString()));
        QMap<QString, QJsonArray> out;
        for (int flag1 = 0; flag1 < 10; ++flag1)
            for (int flag2 = 0; flag2 < 10; ++flag2) {
                const auto print = [&](int dataset, int bill) {
                    return c.call(QStringLiteral("PR_Print"), QJsonArray{arr({QString::number(flag1), QString::number(flag2), QString::number(dataset),
                                                                             QString::number(bill), "", QString::number(me)})});
                };
                if (print(0, 0).status == 400)
                    continue; // no such print kind
                for (int dataset = 0; dataset < 5; ++dataset)
                    for (int bill : {0, 9101})
                        if (print(dataset, bill).status == 200)
                            out.insert(QStringLiteral("%1/%2/%3 of %4").arg(flag1).arg(flag2).arg(dataset).arg(bill),
                                       QJsonArray{c.provider().result().toObject()});
            }
        return out;
    }

    // Every report of RE_AllReport over every day (or month) from 2000 to 2099, as one operator
    // reads it: the families and codes the server answers.
    QMap<QString, QJsonArray> reportEverything(TestClient &c, int)
    {
        QMap<QString, QJsonArray> out;
        for (int family = 0; family < 10; ++family)
            for (int code = 0; code < 40; ++code) {
                const auto report = [&](const char *from, const char *to) {
                    return c.call(QStringLiteral("RE_AllReport"),
                                  QJsonArray{arr({QString::number(family), QString::number(code), from, to, "", "", "0", "0"})});
                };
                HttpReply r = report("2000-01-01", "2099-12-31");
                if (r.status == 400 && r.error().contains(QStringLiteral("月份")))
                    r = report("20001", "209912");
                if (r.status == 200)
                    out.insert(QStringLiteral("%1/%2").arg(family).arg(code), QJsonArray{r.result().toObject()});
            }
        return out;
    }

    // What the restricted operator is answered when a save he sends is refused on the data: a
    // receipt settling more than is open, a payment paid now beyond its total, a purchase
    // return beyond what came in, a stock bill's line beyond the bounds. A refusal carries no
    // hidden value in its words.
    QMap<QString, QJsonArray> refuseEverything(TestClient &c, int me)
    {
        const QString op = QString::number(me);
        const auto bill = [&](const QStringList &header, const QStringList &inserts) {
            return c.call(QStringLiteral("AA_EditBill"), QJsonArray{arr(header), arr({QString::number(inserts.size() / 5)}), arr(inserts),
                                                                    arr({"0"}), QJsonValue(), arr({"0"}), QJsonValue()});
        };
        QMap<QString, QJsonArray> out;
        // Each reply as a data set of one cell, its whole text, for the walk to compare.
        const auto keep = [&out](const QString &name, const HttpReply &r) {
            const QString text = QString::number(r.status) + QLatin1Char(' ') + QString::fromUtf8(QJsonDocument(r.body).toJson(QJsonDocument::Compact));
            out.insert(name, QJsonArray{QJsonObject{{QStringLiteral("columns"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("reply")}}}},
                                                    {QStringLiteral("rows"), QJsonArray{QJsonArray{text}}}}});
        };
        keep(QStringLiteral("a receipt beyond the open item"),
             bill({"3", "0", "1", "0", "chargeid", "billtype,chargetype,billdate,aramt,discamt,factaramt,opid,companyid,chargeaccountid",
                   "0,0,'2026-12-15',99999,0,99999," + op + ",1,1", op, "1", "0", "1"},
                  {"counteractid,amt", "9101,99999", "chargedetailid=0", "", "chargedetailid"}));
        keep(QStringLiteral("a payment paid beyond its total"),
             bill({"0", "1", "1", "0", "purchaseid", "billtype,billdate,providerid,totalamt,payamt,opid", "0,'2026-12-15',9101,1,2," + op, op,
                   "1", "0", "1"},
                  {"goodsid,storeid,qty,price,amt", "1,1,1,1,1", "purchasedetailid=0", "", "purchasedetailid"}));
        keep(QStringLiteral("a return beyond what came in"),
             bill({"0", "1", "1", "0", "purchaseid", "billtype,billdate,providerid,totalamt,payamt,opid", "1,'2026-12-15',9101,-1,0," + op, op,
                   "1", "0", "1"},
                  {"goodsid,storeid,qty,price,amt,referbilltype,referbillid", "1,1,99999,1,99999,2,9101", "purchasedetailid=0", "",
                   "purchasedetailid"}));
        return out;
    }

    static QString cell(const HttpReply &r)
    {
        const QJsonValue v = r.result().toObject().value(QStringLiteral("rows")).toArray().at(0).toArray().at(0);
        return v.isNull() ? QStringLiteral("null") : QString::number(v.toDouble());
    }

    // The partner, product, orders, quote, open item and receipt the value rows read, made once.
    void makeLinesFixture()
    {
        static bool made = false;
        if (!made) {
            made = true;
            exec(QStringLiteral(
                "update xt_accountset set cfgvalues='1' where cfgkey='outpricetoitemcostprice';"
                "insert into aa_company (companyid, tablecode, name, customer, outflag, ar, balance) values "
                "(9001, 'H9001', '隐藏客户', 1, 0, 88, -320.5), (9002, 'H9002', '隐藏外协', 0, 1, 0, 0);"
                "insert into aa_goods (goodsid, tablecode, name, outprice, providerid) values (9001, 'H9001', '隐藏产品', 50, 9002);"
                "insert into aa_goodsproviderprice (goodsid, providerid, price) values (9001, 9002, 77);"
                "insert into ss_service (serviceid, billcode, customerid, opid) values (9001, 'YWH9001', 9001, 1);"
                "insert into ss_quote (quoteid, billcode, customerid, opid) values (9001, 'BJH9001', 9001, 1);"));
            // The lines as the entry forms of a restricted operator save them: no price sent.
            exec(QStringLiteral(
                "insert into ss_servicedetail (servicedetailid, serviceid, goodsid, qty, price, amt, myprocess, providerid, outprice) "
                "values (9001, 9001, 9001, 1, 100, 100, 0, 9002, null);"
                "update ss_service set factamt=500, taxamt=0, othercostamt=0 where serviceid=9001;"
                "insert into ac_counteract (counteractid, companyid, billtype, chargetype, referbillid, billcode, totalamt, referamt, "
                "billtable, billid) values (9001, 9001, 0, 2, 9001, 'YWH9001', 500, 120, 'ss_service', 9001);"
                "insert into ac_charge (chargeid, billcode, companyid, billstate) values (9001, 'SKH9001', 9001, 1);"
                "insert into ac_chargedetail (chargedetailid, chargeid, counteractid, amt) values (9001, 9001, 9001, 120);"
                "insert into ss_quotedetail (quotedetailid, quoteid, goodsid, qty, price, amt, myprocess, providerid, outprice) "
                "values (9001, 9001, 9001, 2, 100, 200, 0, 9002, null);"
                // An order of the same line whose outsourcing bill of 120 is audited.
                "insert into ss_service (serviceid, billcode, customerid, opid, factamt) values (9002, 'YWH9002', 9001, 1, 500);"
                "insert into ss_servicedetail (servicedetailid, serviceid, goodsid, qty, price, amt, myprocess, providerid, outprice) "
                "values (9002, 9002, 9001, 1, 100, 100, 0, 9002, null);"
                "insert into ot_out (outid, billcode, billstate, providerid, opid, factamt, referbilltype, referbillid) "
                "values (9001, 'WXH9001', 1, 9002, 1, 120, 1, 9002);"));
        }
    }

private slots:
    void initTestCase()
    {
        srv = std::make_unique<TestServer>();
        const QString files = QDir(srv->dataDir()).filePath(QStringLiteral("files/%1").arg(srv->demo().accountSetId));
        QVERIFY(QDir().mkpath(files));
        xh::server::addDemoSamples(srv->server().catalog(), srv->demo().accountSetId, xh::test::testDay());
        restrictedId = srv->addOperator(QStringLiteral("受限"), QStringLiteral("pw-r"));
        plainId = srv->addOperator(QStringLiteral("不受限"), QStringLiteral("pw-p"));
        // The restricted operator holds every restriction the server hides values for; the
        // account set takes outsourcing prices as lines' cost prices, so those hide too.
        QStringList rows;
        for (const QString &code : restrictionCodes())
            rows << QStringLiteral("(90, '%1')").arg(code);
        exec(QStringLiteral("insert into xt_authority (authorityid, name) values (90, '限制'), (91, '普通');"
                            "insert into xt_authoritydetail (authorityid, tablecode) values %1, (91, '0400103');"
                            "insert into aa_staffauthority (staffid, authorityid) values (%2, 90), (%3, 91);"
                            "update xt_accountset set cfgvalues='1' where cfgkey='outpricetoitemcostprice';")
                 .arg(rows.join(QLatin1Char(',')))
                 .arg(restrictedId)
                 .arg(plainId));
        // Both may use every window (the prints among them), so that only the restrictions differ.
        QStringList windows;
        for (int group = 1; group < 20; ++group)
            for (int function = 1; function <= 30; ++function)
                for (int action = 2; action <= 10; ++action)
                    windows << QStringLiteral("(90, '%1'), (91, '%1')")
                                   .arg(QStringLiteral("%1%2%3")
                                            .arg(group, 2, 10, QLatin1Char('0'))
                                            .arg(function, 3, 10, QLatin1Char('0'))
                                            .arg(action, 2, 10, QLatin1Char('0')));
        exec(QStringLiteral("insert into xt_authoritydetail (authorityid, tablecode) values %1;").arg(windows.join(QLatin1Char(','))));
        // Open items of a customer and a supplier, settled in part by a receipt.
        exec(QStringLiteral("insert into ac_counteract (counteractid, companyid, billtype, chargetype, referbillid, billcode, totalamt, referamt, "
                            "warndate, billtable, billid) values (9101, 1, 0, 2, 1, 'YW9101', 300, 100, '2020-01-01', 'ss_service', 1), "
                            "(9102, 1, 1, 103, 1, 'WX9102', 50, 0, '2020-01-01', 'ot_out', 1);"
                            "insert into ac_charge (chargeid, billcode, companyid, billstate) values (9101, 'SK9101', 1, 1);"
                            "insert into ac_chargedetail (chargedetailid, chargeid, counteractid, amt) values (9101, 9101, 9101, 100);"
                            "insert into ac_settle (counteractid, amt, billtable, billid) values (9101, 100, 'ac_charge', 9101);"));
        restricted.emplace(srv->port());
        QCOMPARE(restricted->login(restrictedId, QStringLiteral("pw-r")).at(0), QStringLiteral("0"));
        plain.emplace(srv->port());
        QCOMPARE(plain->login(plainId, QStringLiteral("pw-p")).at(0), QStringLiteral("0"));
        admin.emplace(srv->port());
        QCOMPARE(admin->login(srv->demo().adminStaffId, AdminPassword).at(0), QStringLiteral("0"));
    }
    void cleanupTestCase()
    {
        restricted.reset();
        plain.reset();
        admin.reset();
        srv.reset();
    }

    void everyTableAndViewHidesWhatTheRestrictionsHide()
    {
        const auto cells = hiddenCells();
        QVERIFY(!cells.isEmpty());
        const Walk w = walk([this](TestClient &c, int) { return readEverything(c); }, 1234.5, 9876.25);
        const QStringList &seen = w.seen;
        QVERIFY2(w.exposed.isEmpty(), qPrintable(QStringLiteral("hidden values read back through: ") + w.exposed.join(QStringLiteral(", "))));
        // The walk saw something: every table holding a hidden column has rows, and the
        // operator without the restrictions reads the values through views as well.
        // (A table the books keep to themselves, which no operator but an administrator reads,
        // is refused to both: its values reach them through the reports, walked below.)
        for (const auto &[table, column] : cells) {
            const QJsonArray whole{arr({"0", table, "*", "", "1", ""})};
            if (plain->call(QStringLiteral("AA_GetDataSet"), whole).status == 403) {
                QCOMPARE(restricted->call(QStringLiteral("AA_GetDataSet"), whole).status, 403);
                continue;
            }
            QVERIFY2(seen.contains(table), qPrintable(QStringLiteral("no row shows %1.%2").arg(table, column)));
        }
        int views = 0;
        for (const QString &name : seen)
            views += name.startsWith(QLatin1String("v_")) ? 1 : 0;
        QVERIFY2(views >= 5, qPrintable(seen.join(QLatin1Char(','))));
        qInfo("%lld hidden columns; values seen through %lld tables and views, %d of them views", qint64(cells.size()),
              qint64(seen.size()), views);
    }

    void linesAndHeadersHideThemEachWay_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("plainSees");
        // An outsourced order line and a quote line priced by the line triggers from the
        // outsourcer's price of the product, then read back every way a client can.
        QTest::newRow("order line view") << "v_ss_servicedetail" << "outprice" << "servicedetailid=9001" << "77";
        QTest::newRow("order lines summed") << "v_ss_servicedetail" << "sum(outprice)" << "serviceid=9001" << "77";
        QTest::newRow("order line table") << "ss_servicedetail" << "outprice" << "servicedetailid=9001" << "77";
        QTest::newRow("order line in a condition") << "ss_servicedetail" << "count(*)" << "servicedetailid=9001 and outprice>0" << "1";
        QTest::newRow("order line cost price") << "v_ss_servicedetail" << "costprice" << "servicedetailid=9001" << "77";
        QTest::newRow("quote line view") << "v_ss_quotedetail" << "outprice" << "quotedetailid=9001" << "77";
        QTest::newRow("quote lines summed") << "v_ss_quotedetail" << "sum(outprice*qty)" << "quoteid=9001" << "154";
        // 客户总欠款: what the books say the customer owes (his ar), not the 往来余款.
        QTest::newRow("customer's debt on the order") << "v_ss_service" << "by_customerbalance" << "serviceid=9001" << "88";
        // The order viewer's header: the profit and what the outsourced line costs, then what an
        // audited outsourcing bill of the order cost.
        QTest::newRow("order profit") << "v_ss_service" << "profitamt" << "serviceid=9001" << "423";
        QTest::newRow("order outsourcing cost") << "v_ss_service" << "outcostamt" << "serviceid=9001" << "77";
        QTest::newRow("profit summed over orders") << "v_ss_service" << "sum(profitamt)" << "serviceid=9001" << "423";
        QTest::newRow("outsourcing cost of an audited bill") << "v_ss_service" << "outcostamt" << "serviceid=9002" << "120";
        QTest::newRow("profit after an audited bill") << "v_ss_service" << "profitamt" << "serviceid=9002" << "380";
        QTest::newRow("customer's debt on the quote") << "v_ss_quote" << "by_customerbalance" << "quoteid=9001" << "88";
        QTest::newRow("customer's debt in the order's lookup") << "v_aa_company" << "ar" << "companyid=9001" << "88";
        QTest::newRow("partner's receivables") << "v_aa_customerlist a" << "ar" << "companyid=9001" << "88";
        QTest::newRow("partner's balance in a condition") << "aa_company" << "count(*)" << "companyid=9001 and balance<0" << "1";
    }

    // Under 查看往来余款 the open items a receipt settles stay what they are: what is open of each,
    // its total and what was settled, in the receipt's picker, its lines and the reminders.
    void openItemsAreNoBalance_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("value");
        QTest::newRow("open items summed") << "v_ac_counteract" << "sum(by_shouldamt)" << "companyid=9001" << "380";
        QTest::newRow("open items' totals summed") << "v_ac_counteract" << "sum(totalamt)" << "companyid=9001" << "500";
        QTest::newRow("the reminder list") << "v_tx_counteract" << "by_shouldamt" << "counteractid=9001" << "380";
        QTest::newRow("an open item's total") << "ac_counteract" << "totalamt" << "counteractid=9001" << "500";
        QTest::newRow("what was settled of it") << "ac_counteract" << "referamt" << "counteractid=9001" << "120";
        QTest::newRow("an open item in a condition") << "ac_counteract" << "count(*)" << "counteractid=9001 and totalamt>400" << "1";
        QTest::newRow("the open item a receipt line settles") << "v_ac_chargedetail" << "by_shouldamt" << "chargedetailid=9001" << "380";
    }
    void openItemsAreNoBalance()
    {
        makeLinesFixture();
        QFETCH(QString, table);
        QFETCH(QString, fields);
        QFETCH(QString, where);
        QFETCH(QString, value);
        const QJsonArray request{arr({"0", table, fields, "", "1", where})};
        QCOMPARE(cell(plain->call(QStringLiteral("AA_GetDataSet"), request)), value);
        QCOMPARE(cell(restricted->call(QStringLiteral("AA_GetDataSet"), request)), value);
    }
    void linesAndHeadersHideThemEachWay()
    {
        makeLinesFixture();
        QFETCH(QString, table);
        QFETCH(QString, fields);
        QFETCH(QString, where);
        QFETCH(QString, plainSees);
        const QJsonArray request{arr({"0", table, fields, "", "1", where})};
        QCOMPARE(cell(plain->call(QStringLiteral("AA_GetDataSet"), request)), plainSees);
        const HttpReply hidden = restricted->call(QStringLiteral("AA_GetDataSet"), request);
        QCOMPARE(hidden.status, 200);
        // A count over a hidden column's condition finds nothing; every value reads as null.
        QCOMPARE(cell(hidden), fields == QLatin1String("count(*)") ? QStringLiteral("0") : QStringLiteral("null"));
        // An administrator under the same restrictions sees the value.
        exec(QStringLiteral("insert or ignore into aa_staffauthority (staffid, authorityid) values (1, 90);"));
        QCOMPARE(cell(admin->call(QStringLiteral("AA_GetDataSet"), request)), plainSees);
        exec(QStringLiteral("delete from aa_staffauthority where staffid=1 and authorityid=90;"));
    }

    // A reply tells which of its columns read as null to the caller for a figure hidden from him
    // (a column of a hidden figure's name without a value in any row), so that his client totals
    // none of them; a column that holds his figures under such a name, and every column of an
    // operator without the restriction or of an administrator under it, is told as it is.
    void aReplyTellsTheColumnsHiddenFromTheCaller_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("by name") << "v_ss_service" << "serviceid,profitamt,factamt" << "serviceid=9001" << QStringList{"profitamt"};
        QTest::newRow("a line's price") << "ss_servicedetail" << "outprice,amt" << "servicedetailid=9001" << QStringList{"outprice"};
        QTest::newRow("his figure under the name") << "ss_servicedetail" << "amt as outprice" << "servicedetailid=9001" << QStringList();
        QTest::newRow("no row") << "v_ss_service" << "profitamt,factamt" << "serviceid=-1" << QStringList{"profitamt"};
        // Where a column is read from decides, not its name: an order line's sale price is his
        // (a price of another table is hidden), a stock line's price is not, through its view
        // too, and so with no row, as a new bill's empty lines are read.
        QTest::newRow("a sale price, no row") << "ss_servicedetail" << "price,outprice" << "servicedetailid=-1" << QStringList{"outprice"};
        QTest::newRow("a sale price through its view, no row") << "v_ss_servicedetail" << "price,amt,outprice" << "serviceid=-1"
                                                               << QStringList{"outprice"};
        QTest::newRow("a stock line through its view, no row") << "v_st_inoutdetail" << "qty,price,amt" << "inoutid=-1"
                                                               << QStringList{"price", "amt"};
        QTest::newRow("a purchase line through its view") << "v_pp_purchasedetail" << "qty,price,amt" << "1=1" << QStringList{"price", "amt"};
    }
    void aReplyTellsTheColumnsHiddenFromTheCaller()
    {
        makeLinesFixture();
        QFETCH(QString, table);
        QFETCH(QString, fields);
        QFETCH(QString, where);
        QFETCH(QStringList, hidden);
        const QJsonArray request{arr({"0", table, fields, "", "1", where})};
        const auto told = [&](TestClient &c) {
            const HttpReply r = c.call(QStringLiteral("AA_GetDataSet"), request);
            QStringList names;
            for (const QJsonValue &column : r.result().toObject().value(QStringLiteral("columns")).toArray())
                if (column.toObject().value(QStringLiteral("hidden")).toBool())
                    names << column.toObject().value(QStringLiteral("name")).toString();
            return names;
        };
        QCOMPARE(told(*restricted), hidden);
        QCOMPARE(told(*plain), QStringList());
        exec(QStringLiteral("insert or ignore into aa_staffauthority (staffid, authorityid) values (1, 90);"));
        QCOMPARE(told(*admin), QStringList());
        exec(QStringLiteral("delete from aa_staffauthority where staffid=1 and authorityid=90;"));
    }

    // The print data sets, every kind the server prints: what the restricted operator is
    // handed never moves with a hidden value; what the unrestricted operator is handed does.
    void everyPrintSetHidesWhatTheRestrictionsHide()
    {
        // A bill numbered 9101 in every bill table, of a partner with every hidden value.
        exec(QStringLiteral("insert or ignore into aa_company (companyid, tablecode, name, customer, provider, outflag) values "
                            "(9101, 'P9101', '印出的伙伴', 1, 1, 1);"));
        const xh::DataSet tables = srv->db().query(QStringLiteral(
            "select m.name, k.name from sqlite_master m join pragma_table_info(m.name) k on k.pk = 1 "
            "where m.type='table' and exists (select 1 from pragma_table_info(m.name) c where c.name='billcode')"));
        for (const QVariantList &t : tables.rows) {
            const QStringList columns = srv->db().columnsOf(t[0].toString());
            QString cols = t[1].toString() + QStringLiteral(", billcode"), vals = QStringLiteral("9101, 'H9101'");
            for (const char *partner : {"providerid", "customerid", "companyid"})
                if (columns.contains(QLatin1String(partner))) {
                    cols += QStringLiteral(", ") + QLatin1String(partner);
                    vals += QStringLiteral(", 9101");
                }
            exec(QStringLiteral("insert or ignore into %1 (%2) values (%3);").arg(t[0].toString(), cols, vals));
        }
        const auto [exposed, seen, read] = walk([this](TestClient &c, int me) { return printEverything(c, me); }, 555.5, 777.25);
        QVERIFY2(exposed.isEmpty(), qPrintable(QStringLiteral("hidden values printed through: ") + exposed.join(QStringLiteral(", "))));
        QVERIFY2(read >= 20, qPrintable(QString::number(read)));
        QVERIFY2(seen.size() >= 2, qPrintable(seen.join(QLatin1Char(','))));
    }

    // Every report: what the restricted operator reads never moves with a hidden value; what the
    // unrestricted operator reads does.
    void everyReportHidesWhatTheRestrictionsHide()
    {
        const auto [exposed, seen, read] = walk([this](TestClient &c, int me) { return reportEverything(c, me); }, 4321.5, 8765.25);
        QVERIFY2(exposed.isEmpty(), qPrintable(QStringLiteral("hidden values reported through: ") + exposed.join(QStringLiteral(", "))));
        QVERIFY2(read >= 30, qPrintable(QString::number(read)));
        QVERIFY2(seen.size() >= 5, qPrintable(seen.join(QLatin1Char(','))));
    }

    // A save refused on the data answers the same words whatever the hidden values are.
    void noRefusalCarriesAHiddenValue()
    {
        const auto [exposed, seen, read] = walk([this](TestClient &c, int me) { return refuseEverything(c, me); }, 1357.5, 2468.25);
        QVERIFY2(exposed.isEmpty(), qPrintable(QStringLiteral("hidden values refused with: ") + exposed.join(QStringLiteral(", "))));
        QCOMPARE(read, 3);
    }

    // Under 查看往来余款 the open items are listed (the reminders count them, the lists show them)
    // with their amounts: what a receipt settles is the money windows' work.
    void openItemsStayListedWithTheirAmounts()
    {
        const QJsonArray request{arr({"0", "v_tx_counteract a", "count(*), sum(a.by_shouldamt)", "", "1", "a.companyid=1"})};
        const auto row = [&](TestClient &c) {
            const QJsonArray r = c.call(QStringLiteral("AA_GetDataSet"), request).result().toObject().value(QStringLiteral("rows")).toArray().at(0).toArray();
            return QStringLiteral("%1/%2").arg(r.at(0).toInteger()).arg(r.at(1).isNull() ? QStringLiteral("null") : QString::number(r.at(1).toDouble()));
        };
        exec(QStringLiteral("update ac_counteract set totalamt=300, referamt=100 where counteractid=9101;"
                            "update ac_counteract set totalamt=50, referamt=0 where counteractid=9102;"));
        QCOMPARE(row(*plain), QStringLiteral("2/250"));
        QCOMPARE(row(*restricted), QStringLiteral("2/250"));
    }

    // 查看外协价格 hides what the product master and the order lines say an outsourcer is paid;
    // the outsourcing bill is the outsourcing windows' own (its operator types its prices, its
    // payable is their sum): its lines show them to whoever may open the bill.
    void theOutsourcingBillsOwnPricesAreItsWindows()
    {
        exec(QStringLiteral("insert or ignore into ot_out (outid, billcode, providerid) values (9102, 'WX9102', 1);"
                            "insert into ot_outdetail (outid, goodsid, qty, price, amt) values (9102, 1, 2, 33, 66);"));
        const QJsonArray request{arr({"0", "v_ot_outdetail", "sum(price), sum(amt)", "", "1", "outid=9102"})};
        for (TestClient *c : {&*restricted, &*plain}) {
            const QJsonArray r = c->call(QStringLiteral("AA_GetDataSet"), request).result().toObject().value(QStringLiteral("rows")).toArray().at(0).toArray();
            QCOMPARE(r.at(0).toDouble(), 33.0);
            QCOMPARE(r.at(1).toDouble(), 66.0);
        }
    }

    // The navigation page's outsourcing reminder (到/超期外协收货) lists the bills due with 项目金额
    // and 实际金额, as its layout gives them, to everyone whom 查看外协单提醒 does not hold. What a
    // bill pays its outsourcer is no work of the reminder's: to whom 查看外协价格 holds, its amounts
    // read null there, whatever other right he holds that opens no outsourcing bill; the
    // outsourcing bill's own windows (外协查询 here) keep them. The reminder's other columns stay.
    // What the audited bill leaves owed is a payable, the payables reminder's work (到/过期应付款,
    // for everyone whom 查看应付款提醒 does not hold): it lists the bill's payable whole, what it
    // comes to and what its 本次现结 settled of it, under 查看外协价格 too.
    void theOutsourcingRemindersAmountsFollowTheOutsourcingPrice_data()
    {
        using xh::rights::right;
        using xh::rights::restriction;
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("amounts"); // totalamt/factamt of the demo's bill
        const QString price = restriction("查看外协价格").text();
        const QStringList unrelated = {right("产品目录", "浏览").text(), right("采购查询", "浏览").text(), right("员工目录", "浏览").text(),
                                       right("发送短信", "新增").text()};
        QTest::newRow("the reminder") << QStringList{} << "2800/2800";
        QTest::newRow("the reminder, unrelated windows") << unrelated << "2800/2800";
        QTest::newRow("the reminder under 查看外协价格") << QStringList{price} << "null/null";
        QTest::newRow("the reminder and unrelated windows under 查看外协价格") << (unrelated + QStringList{price}) << "null/null";
        // Every right of the catalogue but the browse rights of the windows that open an
        // outsourcing bill (外协, the order path, 账款管理, 统计报表): none of them opens the amounts.
        QStringList opening = {right("外协开单", "浏览").text(), right("外协查询", "浏览").text(), right("报价开单", "浏览").text(),
                               right("报价查询", "浏览").text(), right("业务开单", "浏览").text(), right("业务确认", "浏览").text(),
                               right("设计样图", "浏览").text(), right("加工制作", "浏览").text(), right("送货安装", "浏览").text(),
                               right("业务结算", "浏览").text(), right("业务审核", "浏览").text(), right("业务查询", "浏览").text()};
        opening << xh::rights::everyFunction("账款管理", "浏览") << xh::rights::everyFunction("统计报表", "浏览");
        QStringList others{price};
        const auto groups = xh::rights::groups();
        for (size_t g = 0; g + 1 < groups.size(); ++g)
            for (size_t f = 0; f < groups[g].functions.size(); ++f)
                for (size_t a = 0; a < groups[g].actions.size(); ++a)
                    if (const QString code = xh::rights::Code(int(g) + 1, int(f) + 1, int(a) + 2).text(); !opening.contains(code))
                        others << code;
        QTest::newRow("every right but the outsourcing bill's readers, under 查看外协价格") << others << "null/null";
        QTest::newRow("外协查询 under 查看外协价格") << QStringList{right("外协查询", "浏览").text(), price} << "2800/2800";
    }
    void theOutsourcingRemindersAmountsFollowTheOutsourcingPrice()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, amounts);
        static int group = 300;
        ++group;
        const int staff = srv->addOperatorWith(QStringLiteral("提醒%1").arg(group), QStringLiteral("pw-o"), group, QStringLiteral("提醒组%1").arg(group), codes);
        TestClient c(srv->port());
        QCOMPARE(c.login(staff, QStringLiteral("pw-o")).at(0), QStringLiteral("0"));
        // The demo's luminous letters of order 1: 8 pieces at 350, audited.
        const xh::DataSet demo = srv->db().query(
            QStringLiteral("select o.referbillid, s.billcode from ot_out o join ss_service s on s.serviceid = o.referbillid where o.totalamt = 2800"));
        QCOMPARE(demo.rowCount(), 1);
        const HttpReply r = c.call(QStringLiteral("AA_GetDataSet"),
                                   QJsonArray{arr({"0", "v_ot_out", "referbillid,by_referbillcode,totalqty,totalamt,factamt", "", "1", ""})});
        QCOMPARE(r.status, 200);
        QStringList found;
        const auto shown = [](const QJsonValue &v) { return v.isNull() ? QStringLiteral("null") : v.toVariant().toString(); };
        for (const QJsonValue &row : r.result().toObject().value(QStringLiteral("rows")).toArray()) {
            const QJsonArray cells = row.toArray();
            if (shown(cells.at(0)) == demo.rows.at(0).at(0).toString())
                found << QStringLiteral("%1 %2 %3/%4").arg(shown(cells.at(1)), shown(cells.at(2)), shown(cells.at(3)), shown(cells.at(4)));
        }
        QCOMPARE(found, QStringList{QStringLiteral("%1 8 %2").arg(demo.rows.at(0).at(1).toString(), amounts)});

        const QString payable = QStringLiteral("chargetype=103 and billcode='%1'")
                                    .arg(srv->db().scalar(QStringLiteral("select billcode from ot_out where totalamt=2800")).toString());
        const xh::DataSet books = srv->db().query(QStringLiteral("select totalamt, referamt from ac_counteract where ") + payable);
        QCOMPARE(books.rowCount(), 1);
        QVERIFY(books.rows.at(0).at(1).toDouble() > 0);
        const HttpReply owed = c.call(QStringLiteral("AA_GetDataSet"), QJsonArray{arr({"0", "v_tx_counteract a", "a.totalamt,a.referamt", "", "1", payable})});
        QCOMPARE(owed.status, 200);
        const QJsonArray item = owed.result().toObject().value(QStringLiteral("rows")).toArray().at(0).toArray();
        QCOMPARE(QStringLiteral("%1/%2").arg(shown(item.at(0)), shown(item.at(1))),
                 QStringLiteral("%1/%2").arg(books.rows.at(0).at(0).toString(), books.rows.at(0).at(1).toString()));
    }
};

QTEST_GUILESS_MAIN(TstServerHiddenValues)
#include "tst_server_hiddenvalues.moc"
