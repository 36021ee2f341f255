// The xhserver program itself: SIGTERM and SIGINT end it cleanly (the call in progress
// is answered, the databases closed with their write-ahead logs copied back), and a
// restarted process serves the sessions signed in before, without a new login.
#include "testserver.h"

#include "core/database.h"
#include "demo/demo.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <thread>

using namespace xh::test;

namespace {

int freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return 0;
    return probe.serverPort();
}

} // namespace

class TstServerProcess : public QObject {
    Q_OBJECT

private:
    static QJsonArray arr(const QStringList &s) { return TestClient::texts(s); }

    QTemporaryDir dir;
    int port = 0;

    // Starts xhserver on the data folder and waits until it answers.
    bool startServer(QProcess &p)
    {
        p.setProgram(QStringLiteral(XHSERVER_PATH));
        p.setArguments({QStringLiteral("--data"), dir.path(), QStringLiteral("--port"), QString::number(port)});
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start();
        if (!p.waitForStarted(5000))
            return false;
        for (int i = 0; i < 500; ++i) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, quint16(port));
            if (s.waitForConnected(50))
                return true;
            QTest::qWait(10);
        }
        return false;
    }

    bool endedCleanly(QProcess &p, int sig)
    {
        ::kill(pid_t(p.processId()), sig);
        if (!p.waitForFinished(15000))
            return false;
        const QByteArray out = p.readAll();
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !out.contains("xhserver stopped")) {
            qWarning("%s", out.constData());
            return false;
        }
        return true;
    }

    // The write-ahead logs are empty or gone: everything is in the database files.
    bool logsEmptied()
    {
        for (const QString &name : QDir(dir.path()).entryList({QStringLiteral("*.db-wal")}, QDir::Files))
            if (QFileInfo(QDir(dir.path()).filePath(name)).size() > 0) {
                qWarning("%s is not empty", qPrintable(name));
                return false;
            }
        return true;
    }

private slots:
    void init()
    {
        QVERIFY(dir.isValid());
        QDir(dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(dir.path()));
        xh::server::initDemo(dir.path(), AdminPassword);
        port = freePort();
        QVERIFY(port > 0);
    }

    void aStopSignalEndsCleanlyAndARestartKeepsTheLogin_data()
    {
        QTest::addColumn<int>("sig");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void aStopSignalEndsCleanlyAndARestartKeepsTheLogin()
    {
        QFETCH(int, sig);
        QProcess server;
        QVERIFY(startServer(server));
        TestClient c(port);
        QCOMPARE(c.login(1, AdminPassword).at(0), QStringLiteral("0"));
        for (int i = 0; i < 20; ++i)
            QCOMPARE(c.call(QStringLiteral("AA_Insert1"), QJsonArray{arr({"aa_area", "name", QStringLiteral("'区域%1'").arg(i), "", "区域"})}).at(0),
                     QString());
        QVERIFY(endedCleanly(server, sig));
        QVERIFY(logsEmptied());
        {
            xh::server::Database db(QDir(dir.path()).filePath(QStringLiteral("accountset1.db")));
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from aa_area where name like '区域%'")).toInt(), 20);
        }
        // The same client goes on after the restart, without signing in again.
        QProcess again;
        QVERIFY(startServer(again));
        const HttpReply r = c.call(QStringLiteral("AA_GetRowsPages"), QJsonArray{arr({"2", "aa_area", "*", "", "1", ""})});
        QCOMPARE(r.status, 200);
        QVERIFY(r.at(1).toInt() >= 20);
        QVERIFY(endedCleanly(again, SIGTERM));
    }

    void aCallInProgressIsAnsweredBeforeTheServerEnds()
    {
        {
            xh::server::Database db(QDir(dir.path()).filePath(QStringLiteral("accountset1.db")));
            db.execScript(QStringLiteral(
                "create table big_rows (rowid integer primary key, code text, name text);"
                "with recursive n(i) as (select 1 union all select i+1 from n where i < 300000) "
                "insert into big_rows select i, printf('B%07d', i), '第' || i || '行' from n;"));
        }
        QProcess server;
        QVERIFY(startServer(server));
        TestClient c(port);
        QCOMPARE(c.login(1, AdminPassword).at(0), QStringLiteral("0"));
        HttpReply reply;
        std::thread reader([&] { reply = c.call(QStringLiteral("AA_GetDataSet"), QJsonArray{arr({"0", "big_rows", "*", "", "1", ""})}); });
        QTest::qWait(50);
        QVERIFY(endedCleanly(server, SIGTERM));
        reader.join();
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.result().toObject().value(QStringLiteral("rows")).toArray().size(), 300000);
        QVERIFY(logsEmptied());
    }
};

QTEST_GUILESS_MAIN(TstServerProcess)
#include "tst_server_process.moc"
