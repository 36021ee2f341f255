// The xhserver program itself: SIGTERM and SIGINT end it cleanly (the call in progress
// is answered, the databases closed with their write-ahead logs copied back), a restarted
// process serves the sessions signed in before, without a new login, and a password check
// the process has no memory for is not taken for a wrong password; what it tells whoever
// starts it (its usage, a new data folder, every refusal of its start) is in Chinese.
#include "serverprocess.h"
#include "testserver.h"

#include "core/database.h"
#include "demo/demo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <sys/resource.h>
#include <thread>

using namespace xh::test;

class TstServerProcess : public QObject {
    Q_OBJECT

private:
    static QJsonArray arr(const QStringList &s) { return TestClient::texts(s); }

    QTemporaryDir dir;
    int port = 0;

    // Starts xhserver on the data folder, on port unless another program took it.
    bool startServer(QProcess &p) { return startServerProcess(p, {QStringLiteral("--data"), dir.path()}, port); }

    // Stops the server with the signal. Only a server still running is signalled: a process
    // that has ended has no id, and a signal to id 0 would reach this whole process group.
    bool endedCleanly(QProcess &p, int sig)
    {
        const qint64 pid = p.processId();
        if (pid <= 0 || p.state() != QProcess::Running) {
            qWarning("xhserver ended before it was stopped: %s", p.readAll().constData());
            return false;
        }
        ::kill(pid_t(pid), sig);
        if (!p.waitForFinished(15000))
            return false;
        const QByteArray out = p.readAll();
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !out.contains("xhserver 已停止")) {
            qWarning("%s", out.constData());
            return false;
        }
        return true;
    }

    // The processor time a process has spent (user and system), in clock ticks.
    static qint64 processorTicks(qint64 pid)
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return -1;
        // pid (name) state ppid ...: utime and stime are the 12th and 13th fields after the name.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        return fields.value(11).toLongLong() + fields.value(12).toLongLong();
    }

    // The address space a process holds, in KiB.
    static qint64 addressSpaceKb(qint64 pid)
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:"))
                return line.mid(7).trimmed().split(' ').value(0).toLongLong();
        return -1;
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
        port = freeLoopbackPort();
        QVERIFY(port > 0);
    }

    // What xhserver tells whoever starts it: its usage, what --init-shop made (and the
    // administrator's password, once), and each refusal to start, with its exit code. Every word
    // is Chinese: once the names it quotes (options, folders, the program, an address) are left
    // out, not one Latin word is left. One table, run on one demo folder ({demo}: it holds an
    // account set; {dir}: a new folder; {busy}: a port another program listens on).
    void whatItTellsWhoeverStartsItIsChinese()
    {
        const struct {
            const char *name;
            QStringList arguments;
            int exitCode;
            QStringList told; // each a line it writes, or the start of one
        } cases[] = {
            {"usage", {"--help"}, 0, {"用法：xhserver [选项]", "  --init-shop <目录>", "  --data <目录>", "  -h, --help"}},
            {"a shop's own folder",
             {"--init-shop", "{dir}", "--company", "福州星光广告"},
             0,
             {"数据目录已创建：{dir}", "管理员：系统管理员（工号001），密码：", "密码只显示这一次，请记下。"}},
            {"a folder that holds account sets", {"--init-shop", "{demo}", "--admin-password", "Shop-pw1"}, 1, {"xhserver：目录{demo}中已有帐套，不能再创建。"}},
            {"both folders at once", {"--init-demo", "{dir}", "--init-shop", "{dir}"}, 2, {"--init-demo 与 --init-shop 只能选用其一。"}},
            {"no data folder", {}, 2, {"没有数据目录：请用 --data <目录> 或设置文件（--config）指定。"}},
            {"an unknown option", {"--data", "{demo}", "--prot", "8106"}, 2, {"未知的选项：--prot", "用法见 xhserver --help。"}},
            {"an option without its value", {"--data"}, 2, {"选项 --data 缺少取值。", "用法见 xhserver --help。"}},
            {"a port that is none", {"--data", "{demo}", "--port", "80a"}, 2, {"端口不正确：80a"}},
            {"a statement time that is none", {"--data", "{demo}", "--statement-timeout", "90000"}, 2, {"语句时限不正确：90000（须为0到86400秒）"}},
            {"a port in use", {"--data", "{demo}", "--port", "{busy}"}, 1, {"xhserver：端口 {busy} 已被占用"}},
        };
        QTemporaryDir fresh;
        QVERIFY(fresh.isValid());
        const QString newFolder = QDir(fresh.path()).filePath(QStringLiteral("shop"));
        QTcpServer busy;
        QVERIFY(busy.listen(QHostAddress::LocalHost));
        const auto fill = [&](QString text) {
            return text.replace(QStringLiteral("{dir}"), newFolder)
                .replace(QStringLiteral("{demo}"), dir.path())
                .replace(QStringLiteral("{busy}"), QString::number(busy.serverPort()));
        };
        for (const auto &c : cases) {
            QStringList args;
            for (const QString &a : c.arguments)
                args << fill(a);
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(QStringLiteral(XHSERVER_PATH), args);
            QVERIFY2(p.waitForFinished(60000), c.name);
            const QString out = QString::fromUtf8(p.readAll());
            const QString context = QStringLiteral("%1:\n%2").arg(QString::fromUtf8(c.name), out);
            QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == c.exitCode, qPrintable(context));
            const QStringList lines = out.split(QLatin1Char('\n'));
            for (const QString &t : c.told) {
                const QString line = fill(t);
                QVERIFY2(std::any_of(lines.begin(), lines.end(), [&](const QString &l) { return l.startsWith(line); }),
                         qPrintable(line + QStringLiteral(" not in ") + context));
            }
            QString words = out;
            words.remove(newFolder).remove(dir.path()).remove(QStringLiteral("xhserver"));
            words.remove(QRegularExpression(QStringLiteral("-(-[a-z]+)+|-h\\b")));
            // The password it made, said once.
            words.remove(QRegularExpression(QStringLiteral("密码：\\S+")));
            QVERIFY2(!words.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}"))), qPrintable(context));
        }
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
        // The same session goes on after the restart, without signing in again (on the same
        // port, unless another program took it in between).
        QProcess again;
        QVERIFY(startServer(again));
        TestClient resumed(port, c.sessionId());
        const HttpReply r = resumed.call(QStringLiteral("AA_GetRowsPages"), QJsonArray{arr({"2", "aa_area", "*", "", "1", ""})});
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
        std::atomic<bool> answered{false};
        const qint64 idleTicks = processorTicks(server.processId());
        std::jthread reader([&] {
            reply = c.call(QStringLiteral("AA_GetDataSet"), QJsonArray{arr({"0", "big_rows", "*", "", "1", ""})});
            answered = true;
        });
        // The server is at work on the read once it has spent processor time on it (a quiet
        // server spends none), however long the machine took to get it there.
        QTRY_VERIFY_WITH_TIMEOUT(answered || processorTicks(server.processId()) >= idleTicks + 5, 60'000);
        QVERIFY(endedCleanly(server, SIGTERM));
        reader.join();
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.result().toObject().value(QStringLiteral("rows")).toArray().size(), 300000);
        QVERIFY(logsEmptied());
    }

    // A password check that cannot run (its 64 MB are not to be had) is told as such, never
    // as a wrong password; with memory again the same password gets in. Only the server's
    // process is held short of memory, with room for everything but the check.
    void aPasswordCheckThatCannotRunIsNotAWrongPassword()
    {
        QProcess server;
        QVERIFY(startServer(server));
        const pid_t pid = pid_t(server.processId());
        TestClient c(port);
        QCOMPARE(c.call(QStringLiteral("XT_LoginAccout"), QJsonArray{1}).at(0), QString());
        const qint64 vmKb = addressSpaceKb(pid);
        QVERIFY(vmKb > 0);
        rlimit old{};
        QCOMPARE(::prlimit(pid, RLIMIT_AS, nullptr, &old), 0);
        rlimit tight = old;
        tight.rlim_cur = rlim_t(vmKb + 24 * 1024) * 1024;
        QCOMPARE(::prlimit(pid, RLIMIT_AS, &tight, nullptr), 0);
        const HttpReply r = c.call(QStringLiteral("XT_LoginUser"), QJsonArray{arr({"1", "1", "1", AdminPassword, "1", c.sessionId()})});
        QCOMPARE(::prlimit(pid, RLIMIT_AS, &old, nullptr), 0);
        QCOMPARE(r.at(0), QStringLiteral("2"));
        QVERIFY2(r.at(1) != QStringLiteral("密码错误，请重新输入！"), qPrintable(r.at(1)));
        QVERIFY2(r.at(1).contains(QStringLiteral("无法验证密码")), qPrintable(r.at(1)));
        QCOMPARE(c.login(1, AdminPassword).at(0), QStringLiteral("0"));
        QVERIFY(endedCleanly(server, SIGTERM));
    }
};

QTEST_GUILESS_MAIN(TstServerProcess)
#include "tst_server_process.moc"
