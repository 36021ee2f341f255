// The send queue leaves the server through the real SMS daemon (gammu-smsd) with Gammu's dummy
// phone, over the real HTTP path: a queued message is handed over and comes back 已发送 with its
// time, the device and the message reference (a long one sent as the multipart message the
// daemon makes); a number the daemon may not be given fails at the server and never reaches a
// file; a daemon that is stopped or cannot start leaves the queue waiting and the server's log
// says so once; delivery reports give the time of receipt, and only a report that names one
// message marks it; the daemon's error folder gives 发送失败 with its reason; a message claimed
// before a crash is written once whatever the crash left, and synced into the outbox under its
// name; a message whose file was taken out of the daemon's folders is never sent twice; a few
// thousand reports leave neither files nor memory behind; with the account set's sending off
// the queue stays as it was. The server's clock stands still on a fixed day until a test moves
// it on: what the gateway times (a stalled daemon, a report that names no message) is tested
// without waiting for it.
#include "dummysms.h"
#include "testserver.h"

#include "core/catalog.h"
#include "core/database.h"
#include "sms/smsgateway.h"
#include "sms/smsoutbox.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTest>
#include <atomic>
#include <dlfcn.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

using namespace xh::test;

namespace {

// What reached the disk, in order, while a test records: each fsync of the process with the path
// of what it synced and, for a folder, the names of the files in it then. Shows the order of a
// durable write (the text synced, renamed into place, the folder synced) without a power cut.
struct SmsSync {
    QString path;
    bool folder = false;
    QStringList names;
};
std::atomic<bool> smsSyncsRecorded{false};
std::mutex smsSyncsMutex;
QList<SmsSync> smsSyncs;

class SmsSyncRecorder {
public:
    SmsSyncRecorder()
    {
        std::lock_guard lock(smsSyncsMutex);
        smsSyncs.clear();
        smsSyncsRecorded = true;
    }
    ~SmsSyncRecorder() { smsSyncsRecorded = false; }
    QList<SmsSync> syncs() const
    {
        std::lock_guard lock(smsSyncsMutex);
        return smsSyncs;
    }
};

} // namespace

// Every fsync of this test program passes here on its way to the C library's.
extern "C" int fsync(int fd)
{
    using Sync = int (*)(int);
    static const Sync real = reinterpret_cast<Sync>(::dlsym(RTLD_NEXT, "fsync"));
    if (smsSyncsRecorded) {
        char target[4096];
        const ssize_t n = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), target, sizeof target);
        struct stat st {};
        if (n > 0 && ::fstat(fd, &st) == 0) {
            SmsSync sync{QFile::decodeName(QByteArray(target, n)), S_ISDIR(st.st_mode), {}};
            if (sync.folder)
                sync.names = QDir(sync.path).entryList(QDir::Files | QDir::Hidden);
            std::lock_guard lock(smsSyncsMutex);
            smsSyncs << sync;
        }
    }
    return real(fd);
}

class TstServerSmsGateway : public QObject {
    Q_OBJECT

    static QJsonArray arr(const QStringList &s) { return TestClient::texts(s); }

    // OA_Mysms as the manual dialog sends it: one typed number.
    static HttpReply queue(TestClient &c, const QString &mobile, const QString &content)
    {
        return c.call(QStringLiteral("OA_Mysms"),
                      QJsonArray{arr({"0", "0", "1", content, "1", "1", "13"}), arr({"0", mobile, QStringLiteral("张三")})});
    }
    static int lastSms(TestServer &srv) { return srv.db().scalar(QStringLiteral("select max(smsid) from oa_sms")).toInt(); }
    static QVariant field(TestServer &srv, int smsId, const char *column)
    {
        return srv.db().scalar(QStringLiteral("select %1 from oa_sms where smsid=?1").arg(QLatin1String(column)), {smsId});
    }
    static int stateOf(TestServer &srv, int smsId) { return field(srv, smsId, "state").toInt(); }
    static QString fileOf(TestServer &srv, int smsId) { return field(srv, smsId, "gatewayfile").toString(); }

    struct Sending {
        DummySms sms;
        // The server's clock: 2026-12-16 09:00 until the test moves it on.
        std::shared_ptr<std::atomic<qint64>> clockMs =
            std::make_shared<std::atomic<qint64>>(QDateTime(QDate(2026, 12, 16), QTime(9, 0)).toMSecsSinceEpoch());
        std::unique_ptr<TestServer> srv;
        std::unique_ptr<TestClient> admin;
        explicit Sending(bool service, const std::function<void(xh::server::ServerConfig &)> &more = {})
        {
            srv = std::make_unique<TestServer>([&](xh::server::ServerConfig &c) {
                sms.settings(service)(c);
                c.clock = [ms = clockMs] { return QDateTime::fromMSecsSinceEpoch(ms->load()); };
                if (more)
                    more(c);
            });
            admin = std::make_unique<TestClient>(srv->port());
            if (admin->login(1, AdminPassword).at(0) != QLatin1String("0"))
                qFatal("the administrator cannot sign in");
        }
        int queued(const QString &mobile, const QString &content)
        {
            const HttpReply r = queue(*admin, mobile, content);
            if (r.at(0) != QString())
                qFatal("not queued: %s", qPrintable(r.at(0) + r.error()));
            return lastSms(*srv);
        }
        QDateTime now() const { return QDateTime::fromMSecsSinceEpoch(clockMs->load()); }
        void moveClock(std::chrono::seconds by) { *clockMs += qint64(by.count()) * 1000; }
        xh::server::sms::SmsGatewayFigures figures() { return xh::server::sms::smsGatewayFigures(srv->server()).value(); }
        // Waits until the gateway has run n more rounds: what a round would do is done.
        bool rounds(int n)
        {
            const qint64 from = figures().rounds;
            return eventually([&] { return figures().rounds >= from + n; });
        }
        QString path(const char *folder, const QString &name) const { return sms.folder(folder) + QLatin1Char('/') + name; }
    };

private slots:
    void aQueuedMessageIsSentAndComesBackWithItsTime()
    {
        Sending s(false);
        const QString longText = QString(200, QChar(0x957F)); // 长 x 200: three parts of 67
        const int shortOne = s.queued(QStringLiteral("13800138000"), QStringLiteral("您好，样图已完成。【翔衡】"));
        const int longOne = s.queued(QStringLiteral("+8613800138001"), longText);
        QVERIFY(eventually([&] { return stateOf(*s.srv, shortOne) == 1 && stateOf(*s.srv, longOne) == 1; }));

        for (const int id : {shortOne, longOne}) {
            const QString name = fileOf(*s.srv, id);
            QVERIFY2(name.endsWith(QStringLiteral("_xh1-%1.txt").arg(id)), qPrintable(name));
            // Sent once, at the time the daemon moved it into its sent folder, by the dummy phone.
            QCOMPARE(s.sms.timesSent(name), 1);
            QVERIFY(s.sms.files("sent").contains(name));
            const QDateTime moved = QFileInfo(s.sms.folder("sent") + QLatin1Char('/') + name).lastModified();
            QCOMPARE(field(*s.srv, id, "senddate").toString(), moved.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            QCOMPARE(field(*s.srv, id, "devicetype").toString(), QStringLiteral("dummy"));
            QCOMPARE(field(*s.srv, id, "msgref").toInt(), 255); // the dummy phone's reference
            QVERIFY(field(*s.srv, id, "recdate").isNull());
        }
        QVERIFY(s.sms.files("outbox").isEmpty());
        // The long text went as one message of three parts the daemon made, in Unicode.
        QVERIFY2(s.sms.log().contains(QStringLiteral("Found 3 sms to \"+8613800138001\" with text \"") + longText.left(67)),
                 qPrintable(s.sms.log()));
        QVERIFY(s.sms.log().contains(QStringLiteral("with text \"您好，样图已完成。【翔衡】\" cod 1")));

        // 短信查询 reads the state back through the view.
        const HttpReply r = s.admin->call(QStringLiteral("AA_GetDataSet"),
                                          QJsonArray{arr({"0", "v_oa_sms a", "smsid,by_state,senddate,recdate", "smsid desc", "1",
                                                          QStringLiteral("smsid=%1").arg(shortOne)})});
        const QJsonArray row = r.result().toObject().value(QStringLiteral("rows")).toArray().at(0).toArray();
        QCOMPARE(row.at(1).toString(), QStringLiteral("已发送"));
        QCOMPARE(row.at(2).toString(), field(*s.srv, shortOne, "senddate").toString());
        QVERIFY(row.at(3).isNull());
    }

    // A number is part of the file the daemon reads: anything but digits (a leading + allowed)
    // fails at the server, is never written, and says why.
    void aNumberTheDaemonMayNotBeGivenFailsAtTheServer()
    {
        Sending s(false);
        const QStringList refused{QStringLiteral("138-0013-8000"), QStringLiteral("../../sent/13800138000"),
                                  QStringLiteral("13800138000;rm -rf ~"), QStringLiteral("12"), QStringLiteral("abc"),
                                  QStringLiteral("123456789012345678901"), QStringLiteral("1380013 8000")};
        QList<int> bad;
        for (const QString &mobile : refused)
            bad << s.queued(mobile, QStringLiteral("不发"));
        const int good = s.queued(QStringLiteral("13800138000"), QStringLiteral("要发"));
        QVERIFY(eventually([&] { return stateOf(*s.srv, good) == 1; }));
        for (int i = 0; i < bad.size(); ++i) {
            QVERIFY2(stateOf(*s.srv, bad[i]) == 2, qPrintable(refused[i]));
            QCOMPARE(field(*s.srv, bad[i], "errortext").toString(), QStringLiteral("接收号码格式不正确，短信未发送"));
            QVERIFY(field(*s.srv, bad[i], "gatewayfile").isNull());
        }
        QCOMPARE(s.sms.files("sent"), QStringList{fileOf(*s.srv, good)});
        QVERIFY(s.sms.files("error").isEmpty());
        QVERIFY(s.sms.files("outbox").isEmpty());
    }

    // The daemon runs as a service and is stopped: the messages are handed over and wait in its
    // outbox; once they waited longer than smsStallTime by the server's clock, the server's log
    // says once that it is not sending, however many rounds pass, and once that it sends again
    // when the daemon is back.
    void aStoppedDaemonLeavesTheQueueWaitingAndIsToldOnce()
    {
        SmsLogCapture log;
        Sending s(true);
        const int first = s.queued(QStringLiteral("13800138000"), QStringLiteral("一"));
        QVERIFY(eventually([&] { return !fileOf(*s.srv, first).isEmpty() && s.sms.files("outbox").contains(fileOf(*s.srv, first)); }));
        const int second = s.queued(QStringLiteral("13800138001"), QStringLiteral("二"));
        QVERIFY(eventually([&] { return s.sms.files("outbox").size() == 2; }));
        // Waiting, not yet for long: rounds pass and nothing is said.
        QVERIFY(s.rounds(2));
        QCOMPARE(log.count(QStringLiteral("短信服务程序没有发送")), 0);

        s.moveClock(std::chrono::seconds(61)); // smsStallTime: a minute
        QVERIFY(eventually([&] { return log.count(QStringLiteral("短信服务程序没有发送")) == 1; }));
        QVERIFY2(log.lines().filter(QStringLiteral("短信服务程序没有发送"))[0].contains(QStringLiteral("2条短信在其发件目录")),
                 qPrintable(log.lines().join(QLatin1Char('\n'))));
        // Rounds go on and nothing more is said.
        QVERIFY(s.rounds(3));
        QCOMPARE(log.count(QStringLiteral("短信服务程序没有发送")), 1);
        QCOMPARE(stateOf(*s.srv, first), 0);
        QCOMPARE(stateOf(*s.srv, second), 0);

        QVERIFY(s.sms.start());
        QVERIFY(eventually([&] { return stateOf(*s.srv, first) == 1 && stateOf(*s.srv, second) == 1; }));
        QVERIFY(eventually([&] { return log.count(QStringLiteral("短信服务程序已恢复发送")) == 1; }));
        QCOMPARE(log.count(QStringLiteral("短信服务程序没有发送")), 1);
        QCOMPARE(s.sms.timesSent(fileOf(*s.srv, first)), 1);
        QCOMPARE(s.sms.timesSent(fileOf(*s.srv, second)), 1);
    }

    // A daemon the server cannot start leaves the queue waiting; said once, not every round.
    void aDaemonThatCannotStartIsToldOnce()
    {
        SmsLogCapture log;
        Sending s(false, [](xh::server::ServerConfig &c) { c.smsDaemonProgram = QStringLiteral("/nonexistent/gammu-smsd"); });
        const int id = s.queued(QStringLiteral("13800138000"), QStringLiteral("等待"));
        QVERIFY(eventually([&] { return log.count(QStringLiteral("短信在队列中等待")) == 1; }));
        const int second = s.queued(QStringLiteral("13800138001"), QStringLiteral("也等待"));
        QVERIFY(eventually([&] { return s.sms.files("outbox").size() == 2; }));
        QCOMPARE(log.count(QStringLiteral("短信在队列中等待")), 1);
        QVERIFY(log.lines().filter(QStringLiteral("短信在队列中等待"))[0].contains(QStringLiteral("找不到短信猫服务程序")));
        QCOMPARE(stateOf(*s.srv, id), 0);
        QCOMPARE(stateOf(*s.srv, second), 0);
    }

    // Delivery reports the network sends to the phone: the daemon stores them in its inbox and
    // the server pairs each with the message of its number and reference.
    void deliveryReportsGiveTheTimeOfReceipt()
    {
        Sending s(false);
        const int delivered = s.queued(QStringLiteral("13800138000"), QStringLiteral("送达"));
        const int lost = s.queued(QStringLiteral("13900139000"), QStringLiteral("未送达"));
        QVERIFY(eventually([&] { return stateOf(*s.srv, delivered) == 1 && stateOf(*s.srv, lost) == 1; }));
        s.sms.deliverReport(QStringLiteral("+8613800138000"), 255, QStringLiteral("Delivered"));
        s.sms.deliverReport(QStringLiteral("13900139000"), 255, QStringLiteral("Failed"));
        QVERIFY(eventually([&] { return !field(*s.srv, delivered, "recdate").isNull() && stateOf(*s.srv, lost) == 2; }));
        QCOMPARE(stateOf(*s.srv, delivered), 1);
        QVERIFY(field(*s.srv, delivered, "recdate").toString() >= field(*s.srv, delivered, "senddate").toString());
        QCOMPARE(field(*s.srv, lost, "errortext").toString(), QStringLiteral("短信未送达（Failed）"));
        QVERIFY(field(*s.srv, lost, "recdate").isNull());
        // The reports used are taken out of the inbox.
        QVERIFY(eventually([&] { return s.sms.files("inbox").isEmpty(); }));
    }

    // A report marks a message only when it names exactly one: a sent message of its number
    // without a report yet, with its message reference, sent before the report came. One that
    // cannot name one (no reference, a report on the way, a reference no message has, a message
    // whose reference the daemon's log did not give, two messages of one number and reference:
    // the dummy phone gives every message the reference 255) marks none; it waits ten minutes
    // of the server's clock (for its message to be recorded sent) and is removed then.
    void onlyAReportThatNamesOneMessageMarksIt()
    {
        struct Case {
            const char *what;
            QString number;
            int messages;
            int reference; // -1: none
            QString status;
            bool marks;
        };
        const QList<Case> cases{
            {"no reference", QStringLiteral("13800000001"), 1, -1, QStringLiteral("Delivered"), false},
            {"two messages, one reference", QStringLiteral("13800000002"), 2, 255, QStringLiteral("Delivered"), false},
            {"a reference no message has", QStringLiteral("13800000003"), 1, 7, QStringLiteral("Delivered"), false},
            {"a message the log gave no reference", QStringLiteral("13800000004"), 1, 255, QStringLiteral("Delivered"), false},
            {"a report on the way", QStringLiteral("13800000005"), 1, 255, QStringLiteral("Pending"), false},
            {"failed", QStringLiteral("13800000006"), 1, 255, QStringLiteral("Failed"), true},
            {"delivered, the message recorded after the report came", QStringLiteral("13800000007"), 1, 255, QStringLiteral("Delivered"),
             true},
        };
        Sending s(true);
        QList<QList<int>> ids;
        for (const Case &c : cases) {
            ids << QList<int>{};
            for (int i = 0; i < c.messages; ++i)
                ids.last() << s.queued(c.number, QStringLiteral("回执"));
        }
        QVERIFY(eventually([&] { return s.sms.files("outbox").size() == 8; }));
        // The last case's report is in the inbox before its message is recorded sent (stored
        // after the send, as the network reports: an hour later by the files' clock).
        // The files' clock is the kernel's (a test run under faketime moves the process's alone):
        // an hour after the message's own file was written.
        const QDateTime filesNow = QFileInfo(QDir(s.sms.folder("outbox")).filePath(s.sms.files("outbox").constFirst())).lastModified();
        const QString early = QStringLiteral("IN20261216_100000_00_13800000007_00.txt");
        s.sms.storeReport(early, cases.last().number, 255, cases.last().status, filesNow.addSecs(3600));
        QVERIFY(eventually([&] { return s.figures().reportsWaiting == 1; }));
        QVERIFY(s.sms.start());
        QVERIFY(eventually([&] { return s.sms.files("sent").size() == 8; }));
        QVERIFY(eventually([&] { return !field(*s.srv, ids.last()[0], "recdate").isNull(); }));
        QVERIFY(!s.sms.files("inbox").contains(early));
        s.srv->db().exec(QStringLiteral("update oa_sms set msgref = null where smsid = ?1"), {ids[3][0]});

        // The report without a reference as no daemon stores one; the others as the network sends them.
        const QString unnamed = QStringLiteral("IN20261216_100000_00_13800000001_00.txt");
        s.sms.storeReport(unnamed, cases[0].number, -1, cases[0].status, filesNow.addSecs(3600));
        for (int i = 1; i < cases.size() - 1; ++i)
            s.sms.deliverReport(cases[i].number, cases[i].reference, cases[i].status);
        const auto inboxHas = [&](const QString &number) {
            return !s.sms.files("inbox").filter(QStringLiteral("_%1_").arg(number)).isEmpty();
        };
        // Read: the failed one marked and removed, five waiting.
        QVERIFY(eventually([&] { return s.sms.inPhone() == 0 && stateOf(*s.srv, ids[5][0]) == 2 && !inboxHas(cases[5].number); }));
        QVERIFY(eventually([&] { return s.figures().reportsWaiting == 5; }));
        QCOMPARE(s.sms.files("inbox").size(), 5);
        for (int c = 0; c < 5; ++c)
            QVERIFY2(inboxHas(cases[c].number), cases[c].what);
        QCOMPARE(field(*s.srv, ids[5][0], "errortext").toString(), QStringLiteral("短信未送达（Failed）"));

        // Ten minutes later by the server's clock the waiting ones are removed, having marked nothing.
        s.moveClock(std::chrono::seconds(599));
        QVERIFY(s.rounds(2));
        QCOMPARE(s.sms.files("inbox").size(), 5);
        s.moveClock(std::chrono::seconds(2));
        QVERIFY(eventually([&] { return s.sms.files("inbox").isEmpty() && s.figures().reportsWaiting == 0; }));
        for (int c = 0; c < cases.size(); ++c)
            for (const int id : ids[c]) {
                const bool marked = !field(*s.srv, id, "recdate").isNull() || stateOf(*s.srv, id) == 2;
                QVERIFY2(marked == cases[c].marks, cases[c].what);
            }
    }

    // What the daemon does with a message it cannot send: it moves the file into its error
    // folder, its log having said why (written here as the daemon writes them, with no daemon
    // running: the dummy phone never refuses a message).
    void theDaemonsErrorFolderGivesItsReason()
    {
        Sending s(true);
        const int id = s.queued(QStringLiteral("13800138000"), QStringLiteral("失败"));
        QVERIFY(eventually([&] { return !fileOf(*s.srv, id).isEmpty() && s.sms.files("outbox").contains(fileOf(*s.srv, id)); }));
        const QString name = fileOf(*s.srv, id);
        QFile log(s.sms.logFile());
        QVERIFY(log.open(QIODevice::Append));
        log.write(QStringLiteral("Wed 2026/12/16 09:00:01 gammu-smsd[1]: New message to send: %1\n"
                                 "Wed 2026/12/16 09:00:01 gammu-smsd[1]: Error sending SMS: No response in specified timeout. "
                                 "Probably phone not connected. (TIMEOUT[14])\n")
                      .arg(name)
                      .toUtf8());
        log.close();
        QVERIFY(QFile::rename(s.sms.folder("outbox") + QLatin1Char('/') + name, s.sms.folder("error") + QLatin1Char('/') + name));
        QVERIFY(eventually([&] { return stateOf(*s.srv, id) == 2; }));
        QCOMPARE(field(*s.srv, id, "errortext").toString(),
                 QStringLiteral("短信猫发送失败：Error sending SMS: No response in specified timeout. Probably phone not connected. (TIMEOUT[14])"));
        QVERIFY(field(*s.srv, id, "senddate").isNull());
    }

    // A row is claimed (its file's name committed) before its file is written. Whatever a crash
    // left, the server started again writes a message that was never written and leaves one
    // that was: each is sent once; the hidden file of a writing the crash cut short (of a
    // message deleted since) is removed.
    void aClaimedMessageIsWrittenOnceWhateverACrashLeft()
    {
        Sending s(true);
        s.srv->db().exec(QStringLiteral("update xt_accountset set cfgvalues='0' where cfgkey='smssend'"));
        const int unwritten = s.queued(QStringLiteral("13800138000"), QStringLiteral("未写出"));
        const int written = s.queued(QStringLiteral("13800138001"), QStringLiteral("已写出"));
        QString names[2];
        const QString cutShort = QStringLiteral(".xh-OUTC20261216_085900_00_13800138009_xh1-99.txt");
        const auto unfinished = [&] { return QDir(s.sms.folder("outbox")).entryList({QStringLiteral(".xh-*")}, QDir::Files | QDir::Hidden); };
        s.srv->restart({}, [&](const QString &dataDir) {
            // The state of a crash after the claims were committed: one file not yet written,
            // the other written (the daemon has not taken it), a third half written.
            xh::server::Database db(dataDir + QStringLiteral("/accountset1.db"));
            const QDateTime queued = s.now();
            for (int i = 0; i < 2; ++i) {
                const int id = i == 0 ? unwritten : written;
                const QString mobile = db.scalar(QStringLiteral("select mobile from oa_sms where smsid=?1"), {id}).toString();
                names[i] = xh::server::sms::outboxFileName(1, id, queued, mobile);
                db.exec(QStringLiteral("update oa_sms set gatewayfile=?2 where smsid=?1"), {id, names[i]});
            }
            QVERIFY(xh::server::sms::writeOutboxFile(s.sms.folder("outbox"), names[1], QStringLiteral("已写出"), nullptr));
            QFile half(s.path("outbox", cutShort));
            QVERIFY(half.open(QIODevice::WriteOnly) && half.write("\xff\xfe\x2a", 3) == 3);
            db.exec(QStringLiteral("update xt_accountset set cfgvalues='1' where cfgkey='smssend'"));
        });
        QCOMPARE(fileOf(*s.srv, unwritten), names[0]);
        QVERIFY(eventually([&] { return s.sms.files("outbox").size() == 2 && unfinished().isEmpty(); }));
        QVERIFY(s.sms.start());
        QVERIFY(eventually([&] { return stateOf(*s.srv, unwritten) == 1 && stateOf(*s.srv, written) == 1; }));
        QCOMPARE(s.sms.files("sent").size(), 2);
        QCOMPARE(s.sms.timesSent(fileOf(*s.srv, unwritten)), 1);
        QCOMPARE(s.sms.timesSent(fileOf(*s.srv, written)), 1);
        QVERIFY(s.sms.log().contains(QStringLiteral("with text \"未写出\"")));
    }

    // A message reaches the disk before the daemon may take it, and its name outlives a power
    // loss: its text is synced under the hidden name, renamed into place, and the outbox synced
    // with the name in it.
    void aMessageIsSyncedIntoTheOutboxUnderItsName()
    {
        SmsSyncRecorder recorder;
        Sending s(true);
        const int id = s.queued(QStringLiteral("13800138000"), QStringLiteral("落盘"));
        QVERIFY(eventually([&] { return !fileOf(*s.srv, id).isEmpty() && s.sms.files("outbox").contains(fileOf(*s.srv, id)); }));
        const QString name = fileOf(*s.srv, id);
        const QString outbox = QFileInfo(s.sms.folder("outbox")).canonicalFilePath();
        const QList<SmsSync> syncs = recorder.syncs();
        qsizetype text = -1, folder = -1;
        for (qsizetype i = 0; i < syncs.size(); ++i) {
            if (!syncs[i].folder && syncs[i].path == outbox + QStringLiteral("/.xh-") + name)
                text = i;
            else if (text >= 0 && syncs[i].folder && syncs[i].path == outbox && syncs[i].names.contains(name))
                folder = i;
        }
        QVERIFY2(text >= 0, "the text was not synced before its renaming");
        QVERIFY2(folder > text, "the outbox was not synced with the message in it");
        QVERIFY(!syncs[folder].names.contains(QStringLiteral(".xh-") + name));
    }

    // A message handed to the daemon whose file was taken out of its folders by hand (its sent
    // folder emptied while the server was down) is never written again: the daemon's log says
    // it was sent (also of one whose handing over the crash kept from being recorded), or, the
    // log silent, the row says that no one can tell, for a person to look at.
    void aMessageGoneFromTheDaemonsFoldersIsNeverSentTwice()
    {
        SmsLogCapture log;
        Sending s(true);
        const int logged = s.queued(QStringLiteral("13800138000"), QStringLiteral("日志记载"));
        const int unrecorded = s.queued(QStringLiteral("13800138001"), QStringLiteral("交出未记录"));
        const int silent = s.queued(QStringLiteral("13800138002"), QStringLiteral("日志无载"));
        QVERIFY(eventually([&] { return s.sms.files("outbox").size() == 3; }));
        const QString names[3]{fileOf(*s.srv, logged), fileOf(*s.srv, unrecorded), fileOf(*s.srv, silent)};
        s.srv->restart({}, [&](const QString &dataDir) {
            xh::server::Database db(dataDir + QStringLiteral("/accountset1.db"));
            // A crash between putting the file in place and recording it.
            db.exec(QStringLiteral("update oa_sms set handedover = null where smsid = ?1"), {unrecorded});
            // The daemon sends while the server is down; then the sent folder is emptied by hand,
            // and the daemon's log forgets one of them (cut).
            QVERIFY(s.sms.start());
            QVERIFY(eventually([&] { return s.sms.files("sent").size() == 3; }));
            s.sms.stop();
            for (const QString &name : names)
                QVERIFY(QFile::remove(s.path("sent", name)));
            QFile f(s.sms.logFile());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QByteArrayList kept;
            for (const QByteArray &line : f.readAll().split('\n'))
                if (!line.contains(names[2].toUtf8()))
                    kept << line;
            f.close();
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(kept.join('\n'));
        });
        QVERIFY(eventually([&] {
            return !s.sms.files("outbox").isEmpty() || (stateOf(*s.srv, logged) != 0 && stateOf(*s.srv, unrecorded) != 0 && stateOf(*s.srv, silent) != 0);
        }));
        QCOMPARE(s.sms.files("outbox"), QStringList{});
        for (const int id : {logged, unrecorded}) {
            QCOMPARE(stateOf(*s.srv, id), 1);
            QCOMPARE(field(*s.srv, id, "msgref").toInt(), 255);
            QVERIFY(!field(*s.srv, id, "senddate").isNull());
        }
        QCOMPARE(stateOf(*s.srv, silent), 2);
        QCOMPARE(field(*s.srv, silent, "errortext").toString(),
                 QStringLiteral("短信已交给短信猫，但其文件已不在短信猫的目录中，日志也未记载结果：是否已发出无法确认，未再发送，请核实"));
        QCOMPARE(log.count(QStringLiteral("不在它的任何目录中")), 1);
        // Nothing is sent again with the daemon back.
        QVERIFY(s.sms.start());
        QVERIFY(s.rounds(3));
        QCOMPARE(s.sms.files("outbox"), QStringList{});
        QCOMPARE(s.sms.files("sent"), QStringList{});
        for (int i = 0; i < 2; ++i)
            QCOMPARE(s.sms.timesSent(names[i]), 1);
    }

    // A few thousand delivery reports, nearly all naming no message (a busy shop's phone shared
    // with another program, messages deleted since): the inbox is empty again ten minutes later by
    // the server's clock but for the messages customers sent, and the gateway keeps no more in
    // memory than the inbox holds, across a restart too.
    void aFewThousandReportsLeaveNeitherFilesNorMemoryBehind()
    {
        constexpr int Reports = 2000;
        Sending s(false);
        const QStringList numbers{QStringLiteral("13800138000"), QStringLiteral("13800138001"), QStringLiteral("13800138002")};
        QList<int> ids;
        for (const QString &n : numbers)
            ids << s.queued(n, QStringLiteral("大批回执"));
        QVERIFY(eventually([&] { return stateOf(*s.srv, ids[0]) == 1 && stateOf(*s.srv, ids[1]) == 1 && stateOf(*s.srv, ids[2]) == 1; }));
        s.sms.receive(QStringLiteral("13900139000"), QStringLiteral("收到，谢谢"));
        s.sms.receive(QStringLiteral("13900139001"), QStringLiteral("明天来取"));
        for (int i = 0; i < Reports; ++i)
            if (i < numbers.size())
                s.sms.deliverReport(numbers[i], 255, QStringLiteral("Delivered"));
            else
                s.sms.deliverReport(QStringLiteral("1370%1").arg(i, 7, 10, QLatin1Char('0')), i % 256, QStringLiteral("Delivered"));
        const int unnamed = Reports - int(numbers.size());
        QVERIFY(eventually(
            [&] {
                return s.sms.inPhone() == 0 && s.sms.files("inbox").size() == unnamed + 2 && s.figures().reportsWaiting == unnamed;
            },
            std::chrono::minutes(3)));
        for (const int id : ids)
            QVERIFY(!field(*s.srv, id, "recdate").isNull());
        const xh::server::sms::SmsGatewayFigures before = s.figures();
        const qsizetype filesBefore = s.sms.files("inbox").size();
        QCOMPARE(before.inboxNamesKept, filesBefore);

        s.moveClock(std::chrono::seconds(601));
        QVERIFY(eventually([&] { return s.sms.files("inbox").size() == 2 && s.figures().inboxNamesKept == 2; }));
        const xh::server::sms::SmsGatewayFigures after = s.figures();
        qInfo("inbox files %lld -> %lld; names kept %lld -> %lld; reports waiting %lld -> %lld; log outcomes kept %lld -> %lld",
              qlonglong(filesBefore), qlonglong(s.sms.files("inbox").size()), qlonglong(before.inboxNamesKept),
              qlonglong(after.inboxNamesKept), qlonglong(before.reportsWaiting), qlonglong(after.reportsWaiting),
              qlonglong(before.logOutcomesKept), qlonglong(after.logOutcomesKept));
        QCOMPARE(after.reportsWaiting, 0);
        QCOMPARE(after.logOutcomesKept, 0);
        QCOMPARE(s.sms.files("inbox").filter(QStringLiteral("_13900139")).size(), 2);

        s.srv->restart();
        QVERIFY(s.rounds(2));
        QCOMPARE(s.figures().inboxNamesKept, 2);
        QCOMPARE(s.figures().reportsWaiting, 0);
        QCOMPARE(s.sms.files("inbox").size(), 2);
    }

    // 系统设置's 通过短信猫发送短信 off: the account set's queue stays as it did without a daemon,
    // while another account set's is sent; on, it goes too.
    void withSendingOffTheQueueStays()
    {
        Sending s(false);
        s.srv->db().exec(QStringLiteral("update xt_accountset set cfgvalues='0' where cfgkey='smssend'"));
        const int id = s.queued(QStringLiteral("13800138000"), QStringLiteral("稍后"));
        xh::server::Catalog &catalog = s.srv->server().catalog();
        const int other = catalog.createAccountSet(QStringLiteral("分店帐套"));
        {
            auto db = catalog.openConnection(other);
            db->exec(QStringLiteral("insert into oa_sms (content, mobile, linkman, smskind, createdate, opid) "
                                    "values ('分店', '13900139000', '李四', 13, '2026-12-16 09:00:00', 1)"));
        }
        const auto otherState = [&] {
            return catalog.openConnection(other)->scalar(QStringLiteral("select state from oa_sms")).toInt();
        };
        QVERIFY(eventually([&] { return otherState() == 1; }));
        QCOMPARE(stateOf(*s.srv, id), 0);
        QVERIFY(field(*s.srv, id, "gatewayfile").isNull());
        QCOMPARE(s.sms.files("sent").size(), 1);
        QVERIFY(s.sms.files("sent")[0].endsWith(QStringLiteral("_xh%1-1.txt").arg(other)));
        s.srv->db().exec(QStringLiteral("update xt_accountset set cfgvalues='1' where cfgkey='smssend'"));
        QVERIFY(eventually([&] { return stateOf(*s.srv, id) == 1; }));
    }
};

QTEST_GUILESS_MAIN(TstServerSmsGateway)
#include "tst_server_smsgateway.moc"
