// The message poll's pure parts: reading a reply of OA_OPnotice, and telling a lost
// connection from other failed calls.
#include "manualclock.h"

#include "client/shell/IdleClock.h"
#include "client/shell/NoticePoll.h"
#include "platform/transport/ServerConnection.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTest>

using namespace xh::client;
using xh::transport::CallError;

// Needed for the notice column of the test data, where an empty optional means that no message was
// read. The macro must stand at global scope.
Q_DECLARE_METATYPE(std::optional<xh::client::PolledNotice>)

Q_DECLARE_METATYPE(xh::client::IdleSource)

class TstNoticePoll : public QObject {
    Q_OBJECT

private slots:
    // The operator's id goes out twice, in the second place of the header and alone in the list of
    // operators, each time as a string.
    void theRequestAsksForOneMessageOfTheOperator()
    {
        QCOMPARE(NoticePollHeader(7), (QJsonArray{"2", "7", "", "", "1", "0"}));
        QCOMPARE(NoticePollOperators(7), QJsonArray{"7"});
    }

    // A reply has seven entries, the first six in the order of PolledNotice's fields. The problem
    // column tells an unreadable reply from one that merely brings no message.
    void readingTheReply_data()
    {
        QTest::addColumn<QJsonArray>("reply");
        QTest::addColumn<std::optional<PolledNotice>>("notice");
        QTest::addColumn<bool>("problem");
        const PolledNotice meeting{QStringLiteral("开会"), QStringLiteral("三点"), 2, QStringLiteral("张业务"),
                                   QStringLiteral("2024-05-06 08:09:10"), 41};
        QTest::newRow("a message waits") << QJsonArray{"开会", "三点", "2", "张业务", "2024-05-06 08:09:10", "41", ""}
                                         << std::optional(meeting) << false;
        // The sender's id and the notice's id may come as numbers or as texts; both give the same
        // notice.
        QTest::newRow("numbers as JSON numbers") << QJsonArray{"开会", "三点", 2, "张业务", "2024-05-06 08:09:10", 41, ""}
                                                 << std::optional(meeting) << false;
        // The empty ids are no problem here, since the whole message is empty. In the last row one
        // empty id beside a filled message is.
        QTest::newRow("nothing waits") << QJsonArray{"", "", "", "", "", "", "没有新消息"} << std::optional<PolledNotice>() << false;
        // Six entries instead of seven: passed over without a notice and without a problem.
        QTest::newRow("a short reply") << QJsonArray{"开会", "三点", "2", "张业务", "x", "41"} << std::optional<PolledNotice>() << false;
        QTest::newRow("a sender id that is no integer") << QJsonArray{"开会", "三点", "张", "张业务", "x", "41", ""}
                                                        << std::optional<PolledNotice>() << true;
        QTest::newRow("a notice id that is no integer") << QJsonArray{"开会", "三点", "2", "张业务", "x", "", ""}
                                                        << std::optional<PolledNotice>() << true;
    }
    void readingTheReply()
    {
        QFETCH(QJsonArray, reply);
        QFETCH(std::optional<PolledNotice>, notice);
        QFETCH(bool, problem);
        QString why;
        QCOMPARE(ReadNoticeReply(reply, &why), notice);
        // The reason is filled in only for a reply that could not be read; a poll without news
        // leaves it empty.
        QCOMPARE(!why.isEmpty(), problem);
    }

    // A connection error counts as lost by its kind. With the kinds Server and Malformed the text
    // decides, so the same kind Server appears here with both results.
    void connectionLoss_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("lost");
        QTest::newRow("server unreachable") << int(CallError::Kind::Connection) << QStringLiteral("无法连接") << true;
        QTest::newRow("refused, in the old words") << int(CallError::Kind::Server) << QStringLiteral("Socket Error # 10061\nConnection refused.") << true;
        QTest::newRow("closed gracefully") << int(CallError::Kind::Malformed) << QStringLiteral("Connection Closed Gracefully.") << true;
        QTest::newRow("a server error") << int(CallError::Kind::Server) << QStringLiteral("服务器内部错误") << false;
        QTest::newRow("not signed in") << int(CallError::Kind::Server) << QStringLiteral("未登录或登录已失效，请重新登录！") << false;
        // A server that is slow to answer is not a lost connection.
        QTest::newRow("a time-out") << int(CallError::Kind::Timeout) << QStringLiteral("没有回复") << false;
    }
    void connectionLoss()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(bool, lost);
        QCOMPARE(IsConnectionLoss(CallError(CallError::Kind(kind), text)), lost);
    }

    void idleSecondsSurviveTheCounterWrap_data()
    {
        QTest::addColumn<quint32>("lastInput");
        QTest::addColumn<quint32>("now");
        QTest::addColumn<quint32>("seconds");
        // 61999 - 1000 = 60999 ms, cut down to 60 full seconds.
        QTest::newRow("plain") << 1000u << 61999u << 60u;
        QTest::newRow("no input since") << 0u << 0u << 0u;
        // The counter ran past its 32 bits between the two readings. Unsigned subtraction still
        // gives 0xE000 + 0x1000 = 0xF000, which is 61440 ms or 61 seconds.
        QTest::newRow("the counter wrapped") << 0xFFFFF000u << 0x0000E000u << 61u;
    }
    void idleSecondsSurviveTheCounterWrap()
    {
        QFETCH(quint32, lastInput);
        QFETCH(quint32, now);
        QFETCH(quint32, seconds);
        // The braces take now first, while the table lists the last input first.
        QCOMPARE(IdleSeconds({now, lastInput}), seconds);
    }

    // The idle lock counts the desktop's idle time on X11; where that cannot be read, the
    // client's own input.
    void idleSourceSelection_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<IdleSource>("source");
        // The only row that gives the desktop's time: it takes both X11 and a readable idle time.
        // A readable time on another platform still gives the client's own input.
        QTest::newRow("X11 with the screen saver extension") << "xcb" << true << IdleSource::Desktop;
        QTest::newRow("X11 without it") << "xcb" << false << IdleSource::Application;
        QTest::newRow("offscreen") << "offscreen" << true << IdleSource::Application;
        QTest::newRow("Wayland") << "wayland" << true << IdleSource::Application;
        QTest::newRow("no window system") << "" << false << IdleSource::Application;
    }
    void idleSourceSelection()
    {
        QFETCH(QString, platform);
        QFETCH(bool, readable);
        QFETCH(IdleSource, source);
        QCOMPARE(ChooseIdleSource(platform, readable), source);
    }

    // On a clock the test moves on by 1.1 s.
    void withoutADesktopTheOwnInputCounts()
    {
        QCOMPARE(ProcessIdleSource(), IdleSource::Application); // this test has no window system
        xh::test::ManualClock clock;
        const IdleTickSource ticks = IdleTicksFrom(IdleSource::Application);
        InputIdleWatch::instance().setClock(clock.source());
        // The watch is shared and outlives this test, while the clock is local. The guard is made
        // after the clock, so it runs before the clock is gone, also when a check fails and
        // returns early.
        const auto systemClockAgain = qScopeGuard([] { InputIdleWatch::instance().setClock({}); });
        const IdleTicks before = ticks();
        clock.advance(std::chrono::milliseconds(1100));
        // Lets waiting events run, to show that handling events does not by itself count as input.
        QCoreApplication::processEvents();
        const IdleTicks after = ticks();
        QCOMPARE(after.now - before.now, 1100u);
        QCOMPARE(after.lastInput, before.lastInput); // no input in between
        // 1100 ms make one full second. More is allowed, as the last input may lie before the
        // first reading.
        QVERIFY(IdleSeconds(after) >= 1);
    }
};

// Starts without a window system, which the check of ProcessIdleSource above relies on.
QTEST_GUILESS_MAIN(TstNoticePoll)
#include "tst_noticepoll.moc"
