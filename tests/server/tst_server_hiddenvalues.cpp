// Values kept from operators under a restriction (outsourcing prices, partners' balances,
// profit), through the real HTTP path. A restricted operator reads them as null through
// every table and every view of the schema, summed over lines or tested in a condition; an
// operator without the restriction, and an administrator under it, see them.
//
// The walk over the schema needs no list of views: it fills every hidden column of every
// table (from the server's own list, hiddenValues()) with one value, reads every table and
// view as the restricted operator, fills them with another value and reads again. A cell
// that changed gives a hidden value away; a view added tomorrow is walked as well.
#include "testserver.h"

#include "sql/rights.h"

#include <QDate>
#include <QDir>
#include <QJsonArray>
#include <QSet>
#include <QTest>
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
            if (!codes.contains(QLatin1String(v.restriction)))
                codes << QString::fromLatin1(v.restriction);
        return codes;
    }

    // Every (table, column) of the schema that some entry of the list hides.
    QList<std::pair<QString, QString>> hiddenCells()
    {
        QList<std::pair<QString, QString>> out;
        const xh::DataSet tables =
            srv->db().query(QStringLiteral("select name from sqlite_master where type='table' and name not like 'sqlite%' order by name"));
        for (const QVariantList &t : tables.rows) {
            const QString table = t[0].toString().toLower();
            for (const QString &column : srv->db().columnsOf(table)) {
                for (const xh::server::sql::HiddenValue &v : xh::server::sql::hiddenValues()) {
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

    void fillHidden(const QString &value)
    {
        for (const auto &[table, column] : hiddenCells())
            exec(QStringLiteral("update %1 set %2=%3;").arg(table, column, value));
    }

    static QString cell(const HttpReply &r)
    {
        const QJsonValue v = r.result().toObject().value(QStringLiteral("rows")).toArray().at(0).toArray().at(0);
        return v.isNull() ? QStringLiteral("null") : QString::number(v.toDouble());
    }

private slots:
    void initTestCase()
    {
        srv = std::make_unique<TestServer>();
        const QString files = QDir(srv->dataDir()).filePath(QStringLiteral("files/%1").arg(srv->demo().accountSetId));
        QVERIFY(QDir().mkpath(files));
        xh::server::addDemoSamples(srv->server().catalog(), srv->demo().accountSetId, QDate::currentDate());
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
        fillHidden(QStringLiteral("1234.5"));
        const auto restrictedBefore = readEverything(*restricted);
        const auto plainBefore = readEverything(*plain);
        fillHidden(QStringLiteral("9876.25"));
        const auto restrictedAfter = readEverything(*restricted);
        const auto plainAfter = readEverything(*plain);

        QStringList exposed, seen;
        for (auto it = restrictedBefore.cbegin(); it != restrictedBefore.cend(); ++it) {
            for (const QString &column : changedColumns(it.value(), restrictedAfter.value(it.key())))
                exposed << it.key() + QLatin1Char('.') + column;
            if (!changedColumns(plainBefore.value(it.key()), plainAfter.value(it.key())).isEmpty())
                seen << it.key();
        }
        QVERIFY2(exposed.isEmpty(), qPrintable(QStringLiteral("hidden values read back through: ") + exposed.join(QStringLiteral(", "))));
        // The walk saw something: every table holding a hidden column has rows, and the
        // operator without the restrictions reads the values through views as well.
        for (const auto &[table, column] : cells)
            QVERIFY2(seen.contains(table), qPrintable(QStringLiteral("no row shows %1.%2").arg(table, column)));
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
    void linesAndHeadersHideThemEachWay()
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
                "insert into ss_quotedetail (quotedetailid, quoteid, goodsid, qty, price, amt, myprocess, providerid, outprice) "
                "values (9001, 9001, 9001, 2, 100, 200, 0, 9002, null);"
                // An order of the same line whose outsourcing bill of 120 is audited.
                "insert into ss_service (serviceid, billcode, customerid, opid, factamt) values (9002, 'YWH9002', 9001, 1, 500);"
                "insert into ss_servicedetail (servicedetailid, serviceid, goodsid, qty, price, amt, myprocess, providerid, outprice) "
                "values (9002, 9002, 9001, 1, 100, 100, 0, 9002, null);"
                "insert into ot_out (outid, billcode, billstate, providerid, opid, factamt, referbilltype, referbillid) "
                "values (9001, 'WXH9001', 1, 9002, 1, 120, 1, 9002);"));
        }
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

};

QTEST_GUILESS_MAIN(TstServerHiddenValues)
#include "tst_server_hiddenvalues.moc"
