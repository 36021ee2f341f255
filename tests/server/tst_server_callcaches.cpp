// What the server keeps from one call for the next (the account set's settings in memory, the
// reads prepared on their connections, the statements translated) never answers a call with
// what has changed since: through the real HTTP path on loopback, over a fresh data folder.
#include "testserver.h"

#include <QTest>
#include <sqlite3.h>

using namespace xh::test;

namespace {

QJsonArray pageRequest(const QString &table, const QString &fields, const QString &order)
{
    return QJsonArray{TestClient::texts({QStringLiteral("1"), table, fields, order, QStringLiteral("1"), QStringLiteral("1=1")})};
}

QStringList columnNames(const HttpReply &r)
{
    QStringList names;
    for (const QJsonValue &c : r.result().toObject().value(QStringLiteral("columns")).toArray())
        names << c.toObject().value(QStringLiteral("name")).toString().toLower();
    return names;
}

int rowCount(const HttpReply &r)
{
    return int(r.result().toObject().value(QStringLiteral("rows")).toArray().size());
}

// How the page size is changed between two pages.
enum class SettingWrite { SettingsSave, RowUpdate, ServerConnection, WhileStopped };

} // namespace

Q_DECLARE_METATYPE(SettingWrite)

class TstServerCallCaches : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServer> srv;
    std::unique_ptr<TestClient> admin;

    void signIn()
    {
        admin = std::make_unique<TestClient>(srv->port());
        if (admin->login(srv->demo().adminStaffId, AdminPassword).at(0) != QLatin1String("0"))
            qFatal("admin login failed");
    }
    int departmentsOnPage1()
    {
        const HttpReply r = admin->call(QStringLiteral("AA_GetDataSet"),
                                        pageRequest(QStringLiteral("aa_department"), QStringLiteral("departmentid,name"),
                                                    QStringLiteral("departmentid asc")));
        if (r.status != 200)
            qFatal("page read failed: %s", qPrintable(r.error()));
        return rowCount(r);
    }
    // The setting's row as the settings dialog names it.
    QString pageSizeRow()
    {
        return QStringLiteral("accountsetid=%1")
            .arg(srv->db().scalar(QStringLiteral("select accountsetid from xt_accountset where cfgkey='pagesize'")).toLongLong());
    }
    // Sets 每页行数 as the row says; empty when it was written.
    QString writePageSize(SettingWrite how, int rows)
    {
        const QString value = QString::number(rows);
        switch (how) {
        case SettingWrite::SettingsSave: {
            // As the settings dialog saves it: the changed setting rows of the account set.
            const HttpReply r = admin->call(
                QStringLiteral("AA_EditBill"),
                {TestClient::texts({"100", "0", "0", "0", "", "", "", QString::number(srv->demo().adminStaffId), "0", "0", "2"}),
                 TestClient::texts({"0", "0"}), QJsonValue(), TestClient::texts({"1", "0"}),
                 TestClient::texts({QStringLiteral("cfgvalues='%1'").arg(value), pageSizeRow(), "accountsetid=0", pageSizeRow()}),
                 TestClient::texts({"0", "0"}), QJsonValue()});
            return r.at(0);
        }
        case SettingWrite::RowUpdate: {
            const HttpReply r = admin->call(QStringLiteral("AA_Update1"),
                                            QJsonArray{TestClient::texts({"xt_accountset", QStringLiteral("cfgvalues='%1'").arg(value),
                                                                          pageSizeRow(), "accountsetid=0", pageSizeRow()})});
            return r.at(0);
        }
        case SettingWrite::ServerConnection:
            srv->db().exec(QStringLiteral("update xt_accountset set cfgvalues=?1 where cfgkey='pagesize'"), {value});
            return QString();
        case SettingWrite::WhileStopped:
            // Another program writes the file while no server has it open.
            srv->restart({}, [&value](const QString &dataDir) {
                sqlite3 *db = nullptr;
                const QByteArray path = (dataDir + QStringLiteral("/accountset1.db")).toUtf8();
                const QByteArray sql = QStringLiteral("update xt_accountset set cfgvalues='%1' where cfgkey='pagesize'").arg(value).toUtf8();
                if (sqlite3_open(path.constData(), &db) != SQLITE_OK || sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK
                    || sqlite3_changes(db) != 1)
                    qFatal("cannot write %s", path.constData());
                sqlite3_close(db);
            });
            signIn();
            return QString();
        }
        return QStringLiteral("unknown write");
    }

private slots:
    void init()
    {
        srv = std::make_unique<TestServer>();
        signIn();
        for (int i = srv->db().scalar(QStringLiteral("select count(*) from aa_department")).toInt(); i < 40; ++i)
            srv->db().exec(QStringLiteral("insert into aa_department (tablecode, name) values (?1, ?2)"),
                           {QStringLiteral("D%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("部门%1").arg(i)});
    }
    void cleanup()
    {
        admin.reset();
        srv.reset();
    }

    // The page size is kept in memory between calls; every way it is changed shows in the next
    // page, again and again.
    void theNextPageHasThePageSizeAsChanged_data()
    {
        QTest::addColumn<SettingWrite>("how");
        QTest::newRow("the settings dialog's save") << SettingWrite::SettingsSave;
        QTest::newRow("a row update") << SettingWrite::RowUpdate;
        QTest::newRow("a connection of the server outside any call") << SettingWrite::ServerConnection;
        QTest::newRow("another program, the server stopped") << SettingWrite::WhileStopped;
    }
    void theNextPageHasThePageSizeAsChanged()
    {
        QFETCH(SettingWrite, how);
        QCOMPARE(writePageSize(SettingWrite::ServerConnection, 20), QString());
        QCOMPARE(departmentsOnPage1(), 20);
        QCOMPARE(departmentsOnPage1(), 20);
        for (const int rows : {7, 12, 20}) {
            QCOMPARE(writePageSize(how, rows), QString());
            QCOMPARE(departmentsOnPage1(), rows);
            QCOMPARE(departmentsOnPage1(), rows);
        }
    }

    // A refused change leaves the page size as it was (what the refused transaction wrote is
    // never read as the setting).
    void aRefusedSettingsSaveLeavesThePageSize()
    {
        QCOMPARE(writePageSize(SettingWrite::ServerConnection, 20), QString());
        QCOMPARE(departmentsOnPage1(), 20);
        const int clerk = srv->addOperator(QStringLiteral("柜台"), QStringLiteral("pw2"));
        TestClient c(srv->port());
        QCOMPARE(c.login(clerk, QStringLiteral("pw2")).at(0), QStringLiteral("0"));
        const HttpReply r = c.call(QStringLiteral("AA_Update1"),
                                   QJsonArray{TestClient::texts({"xt_accountset", "cfgvalues='5'", "cfgkey='pagesize'", "", "cfgkey='pagesize'"})});
        QVERIFY(r.at(0).startsWith(QStringLiteral("操作被阻止！")));
        QCOMPARE(departmentsOnPage1(), 20);
        QCOMPARE(writePageSize(SettingWrite::RowUpdate, 9), QString());
        QCOMPARE(departmentsOnPage1(), 9);
    }

    // A read the server keeps prepared is read anew when the table under it changes, on the
    // server's own connections and on others.
    void aKeptReadFollowsTheSchema_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("firstName");
        QTest::newRow("a column added") << QStringLiteral("alter table xh_notes add column remark text default '备注'")
                                        << QStringList{"noteid", "name", "remark"} << QStringLiteral("甲");
        QTest::newRow("the table made again") << QStringLiteral("drop table xh_notes; create table xh_notes (noteid integer primary key, "
                                                                "title text, name text); insert into xh_notes values (1, 't', '乙')")
                                              << QStringList{"noteid", "title", "name"} << QStringLiteral("乙");
        QTest::newRow("a column renamed") << QStringLiteral("alter table xh_notes rename column name to caption")
                                          << QStringList{"noteid", "caption"} << QStringLiteral("甲");
    }
    void aKeptReadFollowsTheSchema()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, columns);
        QFETCH(QString, firstName);
        srv->db().execScript(QStringLiteral("create table xh_notes (noteid integer primary key, name text);"
                                            "insert into xh_notes values (1, '甲'), (2, '丙');"));
        const QJsonArray request = pageRequest(QStringLiteral("xh_notes"), QStringLiteral("*"), QStringLiteral("noteid asc"));
        for (int i = 0; i < 3; ++i) {
            const HttpReply r = admin->call(QStringLiteral("AA_GetDataSet"), request);
            QCOMPARE(columnNames(r), (QStringList{"noteid", "name"}));
            QCOMPARE(rowCount(r), 2);
        }
        srv->db().execScript(change);
        for (int i = 0; i < 3; ++i) {
            const HttpReply r = admin->call(QStringLiteral("AA_GetDataSet"), request);
            QCOMPARE(r.status, 200);
            QCOMPARE(columnNames(r), columns);
            const QJsonArray first = r.result().toObject().value(QStringLiteral("rows")).toArray().at(0).toArray();
            QCOMPARE(first.at(columns.indexOf(columns.contains(QStringLiteral("caption")) ? QStringLiteral("caption") : QStringLiteral("name")))
                         .toString(),
                     firstName);
        }
    }
};

QTEST_GUILESS_MAIN(TstServerCallCaches)
#include "tst_server_callcaches.moc"
