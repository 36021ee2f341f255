// The SMS gateway of the xhserver program itself, as a process: a demo data folder made by
// xhserver --init-demo sends through its dummy phone, the server running the daemon as its child,
// and a message goes from 待发送 to 已发送 within seconds; a server killed (kill -9) leaves no
// daemon behind; a server killed between handing messages over and recording what became of
// them, started again, records each as sent and none is sent twice. A data folder named by a
// relative path sends as well: the demo folder's, and a shop's own with the file docs/SMS.md gives.
#include "dummysms.h"
#include "serverprocess.h"
#include "testserver.h"

#include "core/database.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace xh::test;

namespace {

// A process has ended when it is gone, or only a zombie its new parent has not reaped yet.
bool daemonEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
}

// The daemon's file for a modem as docs/SMS.md gives it (its one ini block), with Gammu's dummy
// phone in place of the modem: a shop's folder set up as the document says, without a modem.
QByteArray documentedSmsdConfig(const QString &phone)
{
    QFile doc(qEnvironmentVariable("XH_SOURCE_DIR") + QStringLiteral("/docs/SMS.md"));
    if (!doc.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(doc.readAll());
    const qsizetype start = text.indexOf(QLatin1String("```ini\n"));
    const qsizetype end = text.indexOf(QLatin1String("```"), start + 7);
    if (start < 0 || end < 0)
        return {};
    QStringList lines;
    bool gammu = false;
    for (const QString &line : text.mid(start + 7, end - start - 7).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')))
            gammu = line == QLatin1String("[gammu]");
        if (gammu && line.contains(QLatin1Char('=')))
            continue;
        lines << line;
        if (line == QLatin1String("[gammu]"))
            lines << QStringLiteral("model = dummy") << QStringLiteral("connection = none") << QStringLiteral("device = %1/").arg(phone);
    }
    return lines.join(QLatin1Char('\n')).toUtf8();
}

} // namespace

class TstServerSmsProcess : public QObject {
    Q_OBJECT

    static QJsonArray arr(const QStringList &s) { return TestClient::texts(s); }

    // Starts xhserver with the arguments on a free port.
    static bool startServer(QProcess &p, const QStringList &arguments, int &port)
    {
        port = 0;
        return startServerProcess(p, arguments, port);
    }
    static void killServer(QProcess &p)
    {
        if (p.state() == QProcess::Running && p.processId() > 0)
            ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished(10000);
    }
    static int queue(int port, const QString &mobile, const QString &content)
    {
        TestClient c(port);
        if (const HttpReply l = c.login(1, AdminPassword); l.at(0) != QLatin1String("0")) {
            qWarning("login refused: %d %s %s", l.status, qPrintable(l.at(0)), qPrintable(l.error()));
            return 0;
        }
        const HttpReply r = c.call(QStringLiteral("OA_Mysms"),
                                   QJsonArray{arr({"0", "0", "1", content, "1", "1", "13"}), arr({"0", mobile, QStringLiteral("张三")})});
        if (!r.at(0).isEmpty() || r.status != 200)
            qWarning("not queued: %d %s %s", r.status, qPrintable(r.at(0)), qPrintable(r.error()));
        return r.at(0).isEmpty() && r.status == 200 ? 1 : 0;
    }

private slots:
    void theDemoFolderSendsWithinSecondsAndLeavesNoDaemonWhenKilled()
    {
        QTemporaryDir dir;
        QProcess init;
        init.start(QStringLiteral(XHSERVER_PATH), {QStringLiteral("--init-demo"), dir.path(), QStringLiteral("--admin-password"), AdminPassword});
        QVERIFY(init.waitForFinished(120000));
        QCOMPARE(init.exitCode(), 0);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("sms/smsdrc"))));

        QProcess server;
        int port = 0;
        QVERIFY(startServer(server, {QStringLiteral("--data"), dir.path()}, port));
        QCOMPARE(queue(port, QStringLiteral("13800138000"), QStringLiteral("演示短信")), 1);
        xh::server::Database db(dir.filePath(QStringLiteral("accountset1.db")));
        QVERIFY(eventually([&] { return db.scalar(QStringLiteral("select state from oa_sms")).toInt() == 1; }));
        QCOMPARE(db.scalar(QStringLiteral("select devicetype from oa_sms")).toString(), QStringLiteral("dummy"));
        QCOMPARE(QDir(dir.filePath(QStringLiteral("sms/sent"))).entryList(QDir::Files).size(), 1);

        // The daemon is the server's child; killed, the server takes it along.
        QFile pidFile(dir.filePath(QStringLiteral("gammu-smsd.pid")));
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        const qint64 daemon = pidFile.readAll().trimmed().toLongLong();
        QVERIFY(daemon > 0);
        QVERIFY(!daemonEnded(daemon));
        killServer(server);
        QVERIFY(eventually([&] { return daemonEnded(daemon); }));
    }

    // The README's form, `xhserver --data shop-data`, started in the folder above: the daemon
    // the server runs finds its file and its pid file, and a message is sent.
    void aDataFolderNamedByARelativePathSends_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::newRow("the demo folder") << true;
        QTest::newRow("a shop's own folder with the documented file") << false;
    }
    void aDataFolderNamedByARelativePathSends()
    {
        QFETCH(bool, demo);
        QTemporaryDir parent;
        QVERIFY(parent.isValid());
        const QDir data(parent.filePath(QStringLiteral("shop-data")));
        QProcess init;
        init.setWorkingDirectory(parent.path());
        init.start(QStringLiteral(XHSERVER_PATH), {demo ? QStringLiteral("--init-demo") : QStringLiteral("--init-shop"), QStringLiteral("shop-data"),
                                                   QStringLiteral("--admin-password"), AdminPassword});
        QVERIFY(init.waitForFinished(120000));
        QCOMPARE(init.exitCode(), 0);
        if (!demo) {
            QVERIFY(!data.exists(QStringLiteral("sms/smsdrc")));
            for (const char *sub : {"sms/inbox", "sms/outbox", "sms/sent", "sms/error", "sms/phone"})
                QVERIFY(data.mkpath(QLatin1String(sub)));
            const QByteArray config = documentedSmsdConfig(data.filePath(QStringLiteral("sms/phone")));
            QVERIFY2(config.contains("outboxpath"), "docs/SMS.md gives no daemon's file");
            QFile f(data.filePath(QStringLiteral("sms/smsdrc")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.write(config) == config.size());
        }

        QProcess server;
        server.setWorkingDirectory(parent.path());
        int port = 0;
        QVERIFY(startServer(server, {QStringLiteral("--data"), QStringLiteral("shop-data")}, port));
        QCOMPARE(queue(port, QStringLiteral("13800138000"), QStringLiteral("相对路径的数据目录")), 1);
        xh::server::Database db(data.filePath(QStringLiteral("accountset1.db")));
        const bool sent = eventually([&] { return db.scalar(QStringLiteral("select state from oa_sms")).toInt() == 1; });
        killServer(server);
        QVERIFY2(sent, server.readAll().constData());
        QCOMPARE(db.scalar(QStringLiteral("select devicetype from oa_sms")).toString(), QStringLiteral("dummy"));
        QCOMPARE(QDir(data.filePath(QStringLiteral("sms/sent"))).entryList(QDir::Files).size(), 1);
    }

    // The daemon runs on its own (a system service), stopped while the server hands three
    // messages over; the server is killed before it can record anything of them; the daemon
    // sends them; the server started again records each as sent, and each went once.
    void aServerKilledAfterHandingOverSendsNothingTwice()
    {
        QTemporaryDir dir;
        xh::server::initDemo(dir.path(), AdminPassword);
        DummySms sms;
        const QString ini = dir.filePath(QStringLiteral("xhserver.ini"));
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("[server]\ndata=%1\n[sms]\nsmsdconfig=%2\ndaemon=service\n").arg(dir.path(), sms.config()).toUtf8());
        }
        QProcess server;
        int port = 0;
        QVERIFY(startServer(server, {QStringLiteral("--config"), ini}, port));
        for (const char *mobile : {"13800138000", "13800138001", "13800138002"})
            QCOMPARE(queue(port, QString::fromLatin1(mobile), QStringLiteral("只发一次")), 1);
        QVERIFY(eventually([&] { return sms.files("outbox").size() == 3; }));
        killServer(server);

        QVERIFY(sms.start());
        QVERIFY(eventually([&] { return sms.files("sent").size() == 3; }));
        QVERIFY(startServer(server, {QStringLiteral("--config"), ini}, port));
        xh::server::Database db(dir.filePath(QStringLiteral("accountset1.db")));
        QVERIFY(eventually([&] { return db.scalar(QStringLiteral("select count(*) from oa_sms where state=1")).toInt() == 3; }));
        for (const QVariantList &r : db.query(QStringLiteral("select gatewayfile from oa_sms")).rows)
            QCOMPARE(sms.timesSent(r.value(0).toString()), 1);
        QCOMPARE(sms.files("sent").size(), 3);
        QVERIFY(sms.files("outbox").isEmpty());
        killServer(server);
    }
};

QTEST_GUILESS_MAIN(TstServerSmsProcess)
#include "tst_server_smsprocess.moc"
