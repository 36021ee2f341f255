// The cap of RE_AllReport decided before a report's statement runs whole, over real HTTP: a
// list of more movements than a report answers is refused on a count of its rows that reads no
// further than one row past the cap (the movements alone, where no movement's product is gone),
// and its statement (the names, the order: the whole of it) does not run at all; within the cap
// the count and then the statement run once each; a
// summary, whose rows are its products, counts nothing first. What ran is what the server tells
// of the statements of each report (ServerConfig::reportStatements), not a time.
#include "testserver.h"

#include "common/dataset.h"
#include "methods/report_engine.h"

#include <QTest>
#include <mutex>

using namespace xh::test;

namespace {

struct Ran {
    QString statement;
    qint64 rows = 0;
};

} // namespace

class TstServerReportCap : public QObject {
    Q_OBJECT

    std::unique_ptr<TestServer> srv;
    std::unique_ptr<TestClient> admin;
    std::mutex m;
    QList<Ran> ran;

    QList<Ran> taken()
    {
        std::lock_guard lock(m);
        return std::exchange(ran, {});
    }
    HttpReply ask(int code, const QString &where1, const QString &where2 = {})
    {
        return admin->call(QStringLiteral("RE_AllReport"), QJsonArray{TestClient::texts({"2", QString::number(code), "", "", where1, where2, "0", "0"})});
    }

    // Twelve audited incomes of March 1..12 with their movements, each at 10:00 of its day,
    // written straight into the books' tables.
    void writeTwelveIncomes()
    {
        srv->db().execScript(QStringLiteral(
            "insert or ignore into ac_cash (cashid, billcode, billtype, billstate, billdate, empdate, departmentid, chargeaccountid, amt, docno) "
            "select 990000 + i, 'QT' || i, 0, 1, '2026-03-' || printf('%02d', i) || ' 10:00:00', '2026-03-' || printf('%02d', i) || ' 18:00:00', "
            "null, 1, 10 * i, 'D' || i from (with recursive n(i) as (select 1 union all select i + 1 from n where i < 12) select i from n);"
            "insert or ignore into ac_accountmove (accountmoveid, chargeaccountid, amt, billtable, billid, billdate) "
            "select 880000 + i, 1, 10 * i, 'ac_cash', 990000 + i, '2026-03-' || printf('%02d', i) || ' 10:00:00' "
            "from (with recursive n(i) as (select 1 union all select i + 1 from n where i < 12) select i from n);"));
    }

private slots:
    void initTestCase()
    {
        srv = std::make_unique<TestServer>([this](xh::server::ServerConfig &c) {
            c.reportStatements = [this](const QString &statement, qint64 rows) {
                std::lock_guard lock(m);
                ran << Ran{statement, rows};
            };
        });
        admin = std::make_unique<TestClient>(srv->port());
        QCOMPARE(admin->login(srv->demo().adminStaffId, AdminPassword).at(0), QStringLiteral("0"));
        // Fifty movements more than the cap leave one product in January, a hundred in February;
        // written straight into the books' table, as many as a busy shop's years.
        srv->db().execScript(QStringLiteral(
            "insert into aa_goods (goodsid, tablecode, name) values (7001, 'CAP7001', '封顶'), (7002, 'CAP7002', '二月');"
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
            "insert into st_move (billtable, billid, billcode, referbilltype, movetype, inoutflag, goodsid, storeid, qty, amt, stockamt, billdate) "
            "select 'st_inout', 900000 + i / 4, 'CK', 3, '其它出库', 1, 7001, 1, 1, 2, -2, '2026-01-05' from n;"
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 100) "
            "insert into st_move (billtable, billid, billcode, referbilltype, movetype, inoutflag, goodsid, storeid, qty, amt, stockamt, billdate) "
            "select 'st_inout', 800000 + i, 'CK', 3, '其它出库', 1, 7002, 1, 1, 2, -2, '2026-02-10' from n;")
                                 .arg(xh::server::MaxReportRows + 50));
        taken();
    }

    // Refused in the same words at the same limit, on a count of the movements alone (no
    // product read: the index of the dates decides), which stopped one row past the cap (there
    // are fifty more), and a look for a movement whose product is none (there is none), which
    // tells that count is the list's.
    void aListBeyondTheCapIsRefusedOnItsCount()
    {
        const HttpReply r = ask(8, {});
        QCOMPARE(r.status, 413);
        QCOMPARE(r.error(), QStringLiteral("报表结果超过%1行，请缩小查询范围后重试！").arg(xh::server::MaxReportRows));
        QCOMPARE(xh::server::MaxReportRows, 300000);
        QVERIFY(r.result().isNull() || r.result().isUndefined());
        const QList<Ran> statements = taken();
        QCOMPARE(statements.size(), 2);
        QVERIFY2(statements[0].statement.startsWith(QLatin1String("select 1 from")), qPrintable(statements[0].statement.left(200)));
        QCOMPARE(statements[0].rows, xh::server::MaxReportRows + 1);
        QVERIFY2(!statements[0].statement.contains(QLatin1String("as a join aa_goods b")),
                 qPrintable(statements[0].statement));
        QCOMPARE(statements[1].rows, 0);
    }

    void aListWithinTheCapRunsItsCountThenItsStatement()
    {
        const HttpReply r = ask(8, QStringLiteral(" and a.billdate>='2026-02-01' and a.billdate<='2026-02-28'"));
        QCOMPARE(r.status, 200);
        QCOMPARE(xh::dataSetFromJson(r.result().toObject()).rowCount(), 100);
        const QList<Ran> statements = taken();
        QCOMPARE(statements.size(), 2);
        QCOMPARE(statements[0].rows, 100);
        QVERIFY2(statements[1].statement.contains(QLatin1String("order by")), qPrintable(statements[1].statement.left(200)));
        QCOMPARE(statements[1].rows, 100);
    }

    void aSummaryCountsNothingFirst()
    {
        const HttpReply r = ask(7, {}, QStringLiteral(" and convert(nvarchar,a.billdate,23)>='2026-01-01' and convert(nvarchar,a.billdate,23)<='2026-02-28'"));
        QCOMPARE(r.status, 200);
        const xh::DataSet ds = xh::dataSetFromJson(r.result().toObject());
        QCOMPARE(ds.rowCount(), 2);
        QCOMPARE(ds.value(0, QStringLiteral("qty")).toLongLong(), xh::server::MaxReportRows + 50);
        const QList<Ran> statements = taken();
        QCOMPARE(statements.size(), 1);
        QCOMPARE(statements[0].rows, 2);
    }

    // A money list's count reads of the movements only the columns its condition names, and
    // counts the rows the list shows, whatever columns the condition names.
    void aMoneyListCountsTheRowsItShows_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("where1");
        QTest::newRow("收支明细表, days") << "15" << " and convert(nvarchar,a.billdate,23)>='2000-01-01' and convert(nvarchar,a.billdate,23)<'2100-01-01'";
        QTest::newRow("收支明细表, kinds and amounts") << "15" << " and (a.by_billtyp='0' or a.by_billtyp='1') and a.amtu<>0 and a.billtype=0";
        QTest::newRow("收支明细表, bill and people") << "15" << " and a.by_id>0 and a.billcode<>'' and isnull(a.departmentid,0)>=0 and a.chargeaccountid>0";
        QTest::newRow("账户流水表") << "11" << " and a.billdate>='2000-01-01' and isnull(a.docno,'')=isnull(a.docno,'') and a.moveid<>0";
    }
    void aMoneyListCountsTheRowsItShows()
    {
        QFETCH(QString, code);
        QFETCH(QString, where1);
        writeTwelveIncomes();
        taken();
        const HttpReply r = admin->call(QStringLiteral("RE_AllReport"), QJsonArray{TestClient::texts({"3", code, "", "", where1, "", "0", "0"})});
        QCOMPARE(r.status, 200);
        const int shown = xh::dataSetFromJson(r.result().toObject()).rowCount();
        QVERIFY(shown > 0);
        const QList<Ran> statements = taken();
        QCOMPARE(statements.size(), 2);
        QVERIFY2(statements[0].statement.startsWith(QLatin1String("select 1 from")), qPrintable(statements[0].statement.left(200)));
        QCOMPARE(statements[0].rows, qint64(shown));
        QCOMPARE(statements[1].rows, qint64(shown));
    }

    // 账户流水表 as its window sends it, the balance over the movements up to the list's last
    // day (by the day of the bill date, of the audit date, or the bill date itself): the
    // movements are read once, those listed marked among those counted (not two sets, listed
    // and counted), and the rows are the same whichever the form.
    void theLedgerReadsItsMovementsOnce_data()
    {
        QTest::addColumn<QString>("where1");
        QTest::addColumn<QString>("where2");
        QTest::newRow("the days of the bill date")
            << " and convert(nvarchar,a.billdate,23)>='2026-03-03' and convert(nvarchar,a.billdate,23)<='2026-03-09' and a.chargeaccountid=1"
            << " and convert(nvarchar,aa.billdate,23)<='2026-03-09' and aa.chargeaccountid=1";
        QTest::newRow("the days of the audit date")
            << " and convert(nvarchar,a.empdate,23)>='2026-03-03' and convert(nvarchar,a.empdate,23)<='2026-03-09' and a.chargeaccountid=1"
            << " and convert(nvarchar,aa.empdate,23)<='2026-03-09' and aa.chargeaccountid=1";
        QTest::newRow("the bill date itself") << " and a.billdate>='2026-03-03' and a.billdate<'2026-03-10' and a.chargeaccountid=1"
                                              << " and aa.billdate<'2026-03-10' and aa.chargeaccountid=1";
    }
    void theLedgerReadsItsMovementsOnce()
    {
        QFETCH(QString, where1);
        QFETCH(QString, where2);
        writeTwelveIncomes();
        taken();
        const HttpReply r = admin->call(QStringLiteral("RE_AllReport"), QJsonArray{TestClient::texts({"3", "11", "", "", where1, where2, "0", "0"})});
        QCOMPARE(r.status, 200);
        const xh::DataSet rows = xh::dataSetFromJson(r.result().toObject());
        QStringList codes;
        for (int i = 0; i < rows.rowCount(); ++i)
            codes << rows.value(i, QStringLiteral("billcode")).toString();
        QCOMPARE(codes, (QStringList{"QT3", "QT4", "QT5", "QT6", "QT7", "QT8", "QT9"}));
        const QList<Ran> statements = taken();
        QVERIFY(!statements.isEmpty());
        const QString ledger = statements.last().statement;
        QVERIFY2(ledger.contains(QLatin1String("sum(u.amtu) over")) && !ledger.contains(QLatin1String("u.counted*u.amtu")), qPrintable(ledger.left(300)));
    }

    // Movements whose product is none (a product deleted once its stock was gone) are no rows
    // of the list: within the cap they only make the count larger than the rows, beyond it the
    // rows themselves are counted before the refusal.
    void movementsWithoutTheirProductAreNoRows()
    {
        srv->db().execScript(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 15) "
            "insert into st_move (billtable, billid, billcode, referbilltype, movetype, inoutflag, goodsid, storeid, qty, amt, stockamt, billdate) "
            "select 'st_inout', 700000 + i, 'CK', 3, '其它出库', 1, 7999, 1, 1, 2, -2, case when i <= 5 then '2026-02-11' else '2026-01-06' end from n;"));
        taken();
        HttpReply r = ask(8, QStringLiteral(" and a.billdate>='2026-02-01' and a.billdate<='2026-02-28'"));
        QCOMPARE(r.status, 200);
        QCOMPARE(xh::dataSetFromJson(r.result().toObject()).rowCount(), 100);
        QList<Ran> statements = taken();
        QCOMPARE(statements.size(), 2);
        QCOMPARE(statements[0].rows, 105);
        QCOMPARE(statements[1].rows, 100);
        r = ask(8, {});
        QCOMPARE(r.status, 413);
        QCOMPARE(r.error(), QStringLiteral("报表结果超过%1行，请缩小查询范围后重试！").arg(xh::server::MaxReportRows));
        statements = taken();
        QCOMPARE(statements.size(), 3);
        QCOMPARE(statements[0].rows, xh::server::MaxReportRows + 1);
        QCOMPARE(statements[1].rows, 1);
        QVERIFY2(statements[2].statement.contains(QLatin1String("as a join aa_goods b")), qPrintable(statements[2].statement));
        QCOMPARE(statements[2].rows, xh::server::MaxReportRows + 1);
        srv->db().exec(QStringLiteral("delete from st_move where goodsid=7999"));
    }

    void cleanupTestCase()
    {
        admin.reset();
        srv.reset();
    }
};

QTEST_GUILESS_MAIN(TstServerReportCap)
#include "tst_server_reportcap.moc"
