// The send queue leaves the server through the real SMS daemon (gammu-smsd) with Gammu's dummy
// phone, over the real HTTP path: a queued message is handed over and comes back 已发送 with its
// time, the device and the message reference (a long one sent as the multipart message the
// daemon makes); a number the daemon may not be given fails at the server and never reaches a
// file; a daemon that is stopped or cannot start leaves the queue waiting and the server's log
// says so once; delivery reports give the time of receipt; the daemon's error folder gives
// 发送失败 with its reason; a message claimed before a crash is written once whatever the
// crash left; with the account set's sending off the queue stays as it was.
#include "dummysms.h"
#include "testserver.h"

#include "core/catalog.h"
#include "core/database.h"
#include "sms/smsoutbox.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTest>

using namespace xh::test;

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
        std::unique_ptr<TestServer> srv;
        std::unique_ptr<TestClient> admin;
        explicit Sending(bool service, const std::function<void(xh::server::ServerConfig &)> &more = {})
        {
            srv = std::make_unique<TestServer>([&](xh::server::ServerConfig &c) {
                sms.settings(service)(c);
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
    // outbox; the server's log says once that it is not sending, however many rounds pass, and
    // once that it sends again when the daemon is back.
    void aStoppedDaemonLeavesTheQueueWaitingAndIsToldOnce()
    {
        SmsLogCapture log;
        Sending s(true, [](xh::server::ServerConfig &c) { c.smsStallTime = std::chrono::milliseconds(200); });
        const int first = s.queued(QStringLiteral("13800138000"), QStringLiteral("一"));
        QVERIFY(eventually([&] { return !fileOf(*s.srv, first).isEmpty() && s.sms.files("outbox").contains(fileOf(*s.srv, first)); }));
        QVERIFY(eventually([&] { return log.count(QStringLiteral("is not sending")) == 1; }));
        // Rounds go on (the next message is handed over too) and nothing more is said.
        const int second = s.queued(QStringLiteral("13800138001"), QStringLiteral("二"));
        QVERIFY(eventually([&] { return s.sms.files("outbox").size() == 2; }));
        QCOMPARE(log.count(QStringLiteral("is not sending")), 1);
        QCOMPARE(stateOf(*s.srv, first), 0);
        QCOMPARE(stateOf(*s.srv, second), 0);

        QVERIFY(s.sms.start());
        QVERIFY(eventually([&] { return stateOf(*s.srv, first) == 1 && stateOf(*s.srv, second) == 1; }));
        QVERIFY(eventually([&] { return log.count(QStringLiteral("sends again")) == 1; }));
        QCOMPARE(log.count(QStringLiteral("is not sending")), 1);
        QCOMPARE(s.sms.timesSent(fileOf(*s.srv, first)), 1);
        QCOMPARE(s.sms.timesSent(fileOf(*s.srv, second)), 1);
    }

    // A daemon the server cannot start leaves the queue waiting; said once, not every round.
    void aDaemonThatCannotStartIsToldOnce()
    {
        SmsLogCapture log;
        Sending s(false, [](xh::server::ServerConfig &c) { c.smsDaemonProgram = QStringLiteral("/nonexistent/gammu-smsd"); });
        const int id = s.queued(QStringLiteral("13800138000"), QStringLiteral("等待"));
        QVERIFY(eventually([&] { return log.count(QStringLiteral("SMS wait in the queue")) == 1; }));
        const int second = s.queued(QStringLiteral("13800138001"), QStringLiteral("也等待"));
        QVERIFY(eventually([&] { return s.sms.files("outbox").size() == 2; }));
        QCOMPARE(log.count(QStringLiteral("SMS wait in the queue")), 1);
        QVERIFY(log.lines().filter(QStringLiteral("SMS wait in the queue"))[0].contains(QStringLiteral("找不到短信猫服务程序")));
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
    // that was: each is sent once.
    void aClaimedMessageIsWrittenOnceWhateverACrashLeft()
    {
        Sending s(true);
        s.srv->db().exec(QStringLiteral("update xt_accountset set cfgvalues='0' where cfgkey='smssend'"));
        const int unwritten = s.queued(QStringLiteral("13800138000"), QStringLiteral("未写出"));
        const int written = s.queued(QStringLiteral("13800138001"), QStringLiteral("已写出"));
        QString names[2];
        s.srv->restart({}, [&](const QString &dataDir) {
            // The state of a crash after the claims were committed: one file not yet written,
            // the other written (the daemon has not taken it).
            xh::server::Database db(dataDir + QStringLiteral("/accountset1.db"));
            const QDateTime queued = QDateTime::currentDateTime();
            for (int i = 0; i < 2; ++i) {
                const int id = i == 0 ? unwritten : written;
                const QString mobile = db.scalar(QStringLiteral("select mobile from oa_sms where smsid=?1"), {id}).toString();
                names[i] = xh::server::sms::outboxFileName(1, id, queued, mobile);
                db.exec(QStringLiteral("update oa_sms set gatewayfile=?2 where smsid=?1"), {id, names[i]});
            }
            QVERIFY(xh::server::sms::writeOutboxFile(s.sms.folder("outbox"), names[1], QStringLiteral("已写出"), nullptr));
            db.exec(QStringLiteral("update xt_accountset set cfgvalues='1' where cfgkey='smssend'"));
        });
        QCOMPARE(fileOf(*s.srv, unwritten), names[0]);
        QVERIFY(eventually([&] { return s.sms.files("outbox").size() == 2; }));
        QVERIFY(s.sms.start());
        QVERIFY(eventually([&] { return stateOf(*s.srv, unwritten) == 1 && stateOf(*s.srv, written) == 1; }));
        QCOMPARE(s.sms.files("sent").size(), 2);
        QCOMPARE(s.sms.timesSent(fileOf(*s.srv, unwritten)), 1);
        QCOMPARE(s.sms.timesSent(fileOf(*s.srv, written)), 1);
        QVERIFY(s.sms.log().contains(QStringLiteral("with text \"未写出\"")));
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
