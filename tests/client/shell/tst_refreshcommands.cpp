// The 工具 menu's server and network tasks against a real server on loopback: the
// maintenance runs through the menu commands, the backup of the account set, the answers
// to a stopped server, and the clock synchronisation against a local SNTP responder with
// an injected clock setter (the machine's clock is never touched).
#include "shellsession.h"

#include "client/foundation/helpers/Program.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/shell/ShellForms.h"
#include "client/shell/Main.h"
#include "client/shell/MenuRights.h"
#include "client/shell/RefreshCommands.h"
#include "common/pinyin.h"
#include "platform/localdb/SecretStore.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QUdpSocket>
#include <QtEndian>

using namespace xh::client;
using namespace shelltest;

namespace {

// Answers one SNTP request with a clock aheadMs in front of ours.
class FakeSntpServer : public QThread {
public:
    // Port 0 lets the system pick a free port. Binding here rather than in run() means port() is
    // valid before the thread starts, and a request that arrives early waits in the socket's
    // buffer.
    explicit FakeSntpServer(qint64 aheadMs) : ahead_(aheadMs)
    {
        socket_.bind(QHostAddress::LocalHost, 0);
        // run() uses the socket on this thread, so the socket has to belong to it before start()
        // is called.
        socket_.moveToThread(this);
    }
    quint16 port() const { return socket_.localPort(); }

protected:
    void run() override
    {
        // Without a request the thread gives up after 5 s, so a wait() on it ends even when the
        // client never sends.
        if (!socket_.waitForReadyRead(5000))
            return;
        QByteArray req(int(socket_.pendingDatagramSize()), '\0');
        QHostAddress from;
        quint16 fromPort = 0;
        socket_.readDatagram(req.data(), req.size(), &from, &fromPort);
        QByteArray reply(48, '\0');
        // In bits 00 100 100: no leap warning, version 4, mode 4 (server). The next byte is the
        // stratum, 1 for a primary server.
        reply[0] = char(0x24);
        reply[1] = 1;
        // Bytes 40 to 47 of the request hold the client's transmit time. A server returns them as
        // the originate time at 24, which ties the answer to its request.
        reply.replace(24, 8, req.mid(40, 8));
        const qint64 now = QDateTime::currentMSecsSinceEpoch() + ahead_;
        // The receive time (32) and the transmit time (40) get the same value, so the responder's
        // own processing time counts as zero.
        for (int at : {32, 40}) {
            // NTP counts seconds from 1900 and Unix from 1970; 2208988800 is the difference in
            // seconds.
            qToBigEndian<quint32>(quint32(now / 1000 + 2208988800LL), reply.data() + at);
            // The fraction is in units of 1/2^32 second: 500 ms becomes (500 << 32) / 1000 =
            // 2147483648, half the range.
            qToBigEndian<quint32>(quint32(((now % 1000) << 32) / 1000), reply.data() + at + 4);
        }
        socket_.writeDatagram(reply, from, fromPort);
    }

private:
    QUdpSocket socket_;
    qint64 ahead_;
};

} // namespace

// init() and cleanup() run around each test function and each data row, so every case has its own
// server, sign-in and main window.
class TstRefreshCommands : public QObject {
    Q_OBJECT

private:
    Session session;
    // Turns null when the window is deleted, so deleting through it a second time does no harm.
    QPointer<TForm_main> main;

    // Reads the server's database directly, past the client. A null code comes back as an empty
    // string.
    QString staffNameCode(int id)
    {
        return session.srv->db().scalar(QStringLiteral("select namecode from aa_staff where staffid=?1"), {id}).toString();
    }

    // The main window of a new operator, no administrator, in place of the administrator's.
    void signInAsAnotherOperator(const QString &name)
    {
        const int op = session.srv->addOperator(name, QStringLiteral("pw"));
        // The administrator's window goes before the sign-in changes, so the new one is built
        // entirely under the new operator.
        delete main.data();
        session.login(op, QStringLiteral("pw"));
        main = new TForm_main;
        main->show();
    }

private slots:
    void initTestCase()
    {
        xh::localdb::setSecretStore(std::make_unique<xh::localdb::MemorySecretStore>());
        SetProgramEndHandler([] {});
        RegisterShellForms(Forms());
    }
    void init()
    {
        // The order matters: the server must run before the sign-in, and the window is built for
        // whoever is signed in.
        ResetProgramEnd();
        session.start();
        session.login(1, xh::test::AdminPassword);
        main = new TForm_main;
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
    }
    void cleanup()
    {
        // The window is deleted while its server still runs.
        delete main.data();
        // The setter installed by the clock test captures that test's locals by reference; left in
        // place, it would refer to variables that no longer exist.
        SetClockSetter({});
        session.stop();
    }

    // Every command of the table runs its own kind; the server answers "" for each.
    void refreshCommandsSucceed_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("刷新视图") << QStringLiteral("N64");
        QTest::newRow("刷新主键值") << QStringLiteral("N300");
        QTest::newRow("刷新首拼码") << QStringLiteral("N69");
        QTest::newRow("刷新客户编号") << QStringLiteral("N94");
        QTest::newRow("刷新厂商编号") << QStringLiteral("N95");
        QTest::newRow("刷新员工编号") << QStringLiteral("N96");
        QTest::newRow("刷新产品编号") << QStringLiteral("N97");
    }
    void refreshCommandsSucceed()
    {
        QFETCH(QString, item);
        // Must exist before the command runs, as it collects the message texts shown meanwhile.
        Boxes boxes;
        QVERIFY(main->RunCommand(item));
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("刷新成功！")});
    }

    void nameCodeRefreshRecomputesTheCodes()
    {
        const int id = session.srv->addOperator(QStringLiteral("张三"), QStringLiteral("pw"));
        // A new operator starts without a code, so the one found below can only come from the
        // refresh.
        QCOMPARE(staffNameCode(id), QString());
        Boxes boxes;
        QVERIFY(main->RunCommand(QStringLiteral("N69")));
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("刷新成功！")});
        QCOMPARE(staffNameCode(id), xh::PinyinCode(QStringLiteral("张三")));
        // Guards the comparison above, which would also hold if both codes were empty.
        QVERIFY(!staffNameCode(id).isEmpty());
    }

    void codeRenumberingIsRefusedToOthers()
    {
        signInAsAnotherOperator(QStringLiteral("李四"));
        Boxes boxes;
        QVERIFY(!main->RunCommand(QStringLiteral("N94")));
        QVERIFY(!boxes.texts.contains(QStringLiteral("刷新成功！")));
    }

    void anUnknownKindShowsTheServersText()
    {
        Boxes boxes;
        // Calls the function directly with a kind that has no row in the table above; the server's
        // refusal must reach the operator word for word.
        RunRefresh(3);
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("不支持的刷新类型：3")});
    }

    void backupShowsTheCopysPath()
    {
        Boxes boxes;
        QVERIFY(main->RunCommand(QStringLiteral("N98")));
        QCOMPARE(boxes.texts.size(), 1);
        const QString prefix = QStringLiteral("备份成功！已备份到服务器电脑上：");
        QVERIFY2(boxes.texts[0].startsWith(prefix), qPrintable(boxes.texts[0]));
        // The server runs on this machine, so the path it reports can be checked here as a local
        // file.
        const QFileInfo copy(boxes.texts[0].mid(prefix.size()));
        QVERIFY2(copy.isFile(), qPrintable(copy.filePath()));
        QVERIFY(copy.size() > 0);
    }

    // 备份数据 is an administrator's action: anybody else is told so in words by the menu
    // itself, before the server is asked (which refuses him too, tst_server_system), and no
    // copy is made.
    void backupIsRefusedToOthersByTheMenu()
    {
        signInAsAnotherOperator(QStringLiteral("王五"));
        QAction *item = main->MenuItem(QStringLiteral("N98"));
        QVERIFY(item);
        // The entry stays visible to him: the refusal comes from triggering it, not from hiding
        // it.
        QVERIFY(item->isVisible());
        Boxes boxes;
        item->trigger();
        QCOMPARE(boxes.texts, QStringList{AdministratorRefusalText()});
        const QDir backups(QDir(session.srv->dataDir()).filePath(QStringLiteral("backup")));
        // The list is also empty when the folder was never created, so both cases count as no
        // copy.
        QVERIFY(backups.entryList(QDir::Files).isEmpty());
    }

    void aStoppedServerGivesTheFailureTexts_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("text");
        QTest::newRow("refresh") << QStringLiteral("N64") << QStringLiteral("刷新失败！");
        QTest::newRow("backup") << QStringLiteral("N98") << QStringLiteral("备份失败！");
    }
    void aStoppedServerGivesTheFailureTexts()
    {
        QFETCH(QString, item);
        QFETCH(QString, text);
        // The server goes away while the client is still signed in. RunCommand still returns true
        // below: its result does not tell whether the server did the work, only the message does.
        session.srv.reset();
        Boxes boxes;
        QVERIFY(main->RunCommand(item));
        QCOMPARE(boxes.texts, QStringList{text});
    }

    void theTimeServerComesFromConfigIni()
    {
        xh::localdb::ConfigIni ini(signIn().AppDir);
        // An empty entry counts as none and gives the default host. The port has not been written
        // yet in this test, so 123 is its default.
        ini.setValue(QStringLiteral("Time/Server"), QString());
        QCOMPARE(TimeServerHost(), DefaultTimeServer);
        QCOMPARE(TimeServerPort(), quint16(123));
        ini.setValue(QStringLiteral("Time/Server"), QStringLiteral("ntp.example.org"));
        ini.setValue(QStringLiteral("Time/Port"), QStringLiteral("1123"));
        QCOMPARE(TimeServerHost(), QStringLiteral("ntp.example.org"));
        QCOMPARE(TimeServerPort(), quint16(1123));
    }

    void syncSetsTheClockThroughTheSetter_data()
    {
        QTest::addColumn<bool>("settable");
        QTest::addColumn<bool>("result");
        QTest::newRow("set") << true << true;
        QTest::newRow("not allowed") << false << false;
    }
    void syncSetsTheClockThroughTheSetter()
    {
        QFETCH(bool, settable);
        QFETCH(bool, result);
        // Two minutes, far more than the exchange should take, so a clock set without the offset
        // falls outside the range checked below.
        const qint64 ahead = 120000;
        FakeSntpServer responder(ahead);
        responder.start();
        xh::localdb::ConfigIni ini(signIn().AppDir);
        ini.setValue(QStringLiteral("Time/Server"), QStringLiteral("127.0.0.1"));
        ini.setValue(QStringLiteral("Time/Port"), QString::number(responder.port()));
        qint64 setTo = 0;
        // Records the time asked for and plays the system's answer. The range check applies to
        // both rows, so the setter must be called even when it then refuses.
        SetClockSetter([&](qint64 ms) {
            setTo = ms;
            return settable;
        });
        Boxes boxes;
        // The clock asked for is the local clock when it was set, somewhere between these, plus
        // the offset measured, which is off by half the exchange at most.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        QCOMPARE(RunSyncStandardTime(), result);
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        // A QThread must not be destroyed while it runs, so the responder has to finish before it
        // leaves scope.
        responder.wait();
        // If the exchange took 20 ms, the slack is 20 / 2 + 5 = 15 ms, and the time set must lie
        // between before + 119985 and after + 120015.
        const qint64 slack = (after - before) / 2 + 5;
        QVERIFY2(setTo >= before + ahead - slack && setTo <= after + ahead + slack,
                 qPrintable(QStringLiteral("%1 between %2 and %3").arg(setTo).arg(before).arg(after)));
        QCOMPARE(boxes.texts.size(), 1);
        if (settable)
            QCOMPARE(boxes.texts[0], QStringLiteral("同步成功！"));
        else
            QVERIFY2(boxes.texts[0].contains(QStringLiteral("不能被设置")), qPrintable(boxes.texts[0]));
    }
};

QTEST_MAIN(TstRefreshCommands)
#include "tst_refreshcommands.moc"
