// The server's connections against strangers and idle or slow peers, over real sockets on
// loopback: idle kept-alive connections and half-sent requests hold no worker, the oldest
// idle connection of an address makes room when it has too many, and strangers sending
// near-megabyte conditions before login, or a signed-in operator sending them, hold up no
// other operator's calls. What is counted is which calls are answered beside which, never
// how long one took: the machine may be as busy as it likes.
#include "testserver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <atomic>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace xh::test;

namespace {

// The replies' heads as the server's sends carried them (each send that starts a reply,
// whole), while watched; the sends are passed on to the C library's own.
std::atomic<bool> replySendsWatched{false};
std::mutex replySendsMutex;
QList<QByteArray> replySends;

} // namespace

extern "C" ssize_t send(int fd, const void *buf, size_t n, int flags)
{
    static const auto real = reinterpret_cast<ssize_t (*)(int, const void *, size_t, int)>(dlsym(RTLD_NEXT, "send"));
    if (replySendsWatched && n >= 9 && std::memcmp(buf, "HTTP/1.1 ", 9) == 0) {
        std::lock_guard lock(replySendsMutex);
        replySends.append(QByteArray(static_cast<const char *>(buf), qsizetype(n)));
    }
    return real(fd, buf, n, flags);
}

namespace {

// A raw connection to the server, from a loopback address of its own.
class RawPeer {
public:
    RawPeer(int port, const char *from = "127.0.0.1")
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from, &local.sin_addr);
        ::bind(fd_, reinterpret_cast<sockaddr *>(&local), sizeof local);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(quint16(port));
        inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    }
    ~RawPeer()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    RawPeer(const RawPeer &) = delete;
    RawPeer &operator=(const RawPeer &) = delete;

    bool connected() const { return connected_; }
    bool send(const QByteArray &bytes) { return ::send(fd_, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size(); }
    // Tells the server this peer sends no more (its replies still come).
    void endSending() { ::shutdown(fd_, SHUT_WR); }
    // Reads one reply (head and a body of Content-Length bytes); empty when none came in time
    // (by default two minutes: a busy machine may take long, a server that never answers
    // is what it is for).
    QByteArray reply(int timeoutMs = 120'000)
    {
        QByteArray in;
        const bool whole = receiveUntil(in, timeoutMs, [](const QByteArray &got) {
            const int head = int(got.indexOf("\r\n\r\n"));
            if (head < 0)
                return false;
            const int at = int(got.toLower().indexOf("content-length:"));
            const int length = at >= 0 ? got.mid(at + 15, got.indexOf("\r\n", at) - at - 15).trimmed().toInt() : 0;
            return got.size() >= head + 4 + length;
        });
        return whole ? in : QByteArray();
    }
    // True when something has come from the server (an answer, or the connection's end).
    bool answerWaiting()
    {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }
    // Everything that arrives until the text holds every one of the words, or the time is up.
    QByteArray until(const QList<QByteArray> &words, int timeoutMs = 120'000)
    {
        QByteArray in;
        receiveUntil(in, timeoutMs, [&words](const QByteArray &got) {
            return std::all_of(words.cbegin(), words.cend(), [&got](const QByteArray &w) { return got.contains(w); });
        });
        return in;
    }
    // True when the server has closed the connection (within the time given).
    bool closedByServer(int timeoutMs)
    {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return false;
        char c;
        const ssize_t n = ::recv(fd_, &c, 1, MSG_DONTWAIT);
        return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    }

    // A method call of the session as the client sends it.
    static QByteArray call(const QByteArray &method, const QByteArray &body, const QString &session = QStringLiteral("{STRANGER}"))
    {
        return "POST /datasnap/rest/TServerMethods1/" + method + " HTTP/1.1\r\nHost: test\r\nContent-Type: application/json\r\n"
               "Authorization: Basic " + (session.toUtf8() + ":PC").toBase64() + "\r\nContent-Length: "
               + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }
    static QByteArray echoRequest(const QByteArray &word = "x") { return call("EchoString", "{\"params\":[\"" + word + "\"]}"); }

private:
    // Appends what arrives to in until done(in) holds (true), the connection ends or the time
    // is up (false).
    template <typename Done>
    bool receiveUntil(QByteArray &in, int timeoutMs, Done done)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            if (done(in))
                return true;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            char buf[4096];
            const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            in.append(buf, int(n));
        }
        return done(in);
    }

    int fd_ = -1;
    bool connected_ = false;
};

QJsonArray connTq(const QString &mode, const QString &table, const QString &fields, const QString &where)
{
    return QJsonArray{TestClient::texts({mode, table, fields, QString(), QStringLiteral("1"), where})};
}

} // namespace

class TstServerConnections : public QObject {
    Q_OBJECT

private:
    // Threads of this process (the server's among them).
    static int processThreads()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("Threads:"))
                return line.mid(8).trimmed().toInt();
        return -1;
    }

private slots:
    void initTestCase()
    {
        // Both ends of a thousand connections live in this process.
        rlimit files{};
        getrlimit(RLIMIT_NOFILE, &files);
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    void idleAndHalfSentConnectionsHoldNoWorker_data()
    {
        QTest::addColumn<int>("peers");
        QTest::addColumn<bool>("halfSent");
        QTest::newRow("260 idle connections") << 260 << false;
        QTest::newRow("1000 idle connections") << 1000 << false;
        QTest::newRow("300 half-sent requests") << 300 << true;
    }
    void idleAndHalfSentConnectionsHoldNoWorker()
    {
        QFETCH(int, peers);
        QFETCH(bool, halfSent);
        // A connection that held a worker would hold a thread for the keep-alive or read
        // time: the workers would grow with the connections, and a call made behind them
        // would wait that long.
        TestServer srv([](xh::server::ServerConfig &cfg) {
            cfg.keepAliveSeconds = 30;
            cfg.readTimeoutSeconds = 30;
            cfg.maxConnectionsPerAddress = 2000;
        });
        QCOMPARE(TestClient(srv.port()).call(QStringLiteral("EchoString"), QJsonArray{QStringLiteral("x")}).status, 200);
        const int threadsBefore = processThreads();
        QVERIFY(threadsBefore > 0);
        // All connected at once; they stay silent (kept alive between requests, as a client
        // that has nothing to ask) or send part of a request.
        std::vector<std::unique_ptr<RawPeer>> open;
        const QByteArray whole = RawPeer::echoRequest();
        for (int i = 0; i < peers; ++i) {
            open.push_back(std::make_unique<RawPeer>(srv.port()));
            QVERIFY(open.back()->connected());
            if (halfSent)
                QVERIFY(open.back()->send(whole.left(whole.size() - 5)));
        }
        // A call behind them all (the server takes connections in the order they came) is
        // answered while they stay open, and took no more than a few threads.
        QCOMPARE(TestClient(srv.port()).call(QStringLiteral("EchoString"), QJsonArray{QStringLiteral("x")}).status, 200);
        const int threadsAfter = processThreads();
        QVERIFY2(threadsAfter - threadsBefore < 8, qPrintable(QStringLiteral("%1 threads before, %2 beside %3 connections")
                                                                  .arg(threadsBefore)
                                                                  .arg(threadsAfter)
                                                                  .arg(peers)));
        // An idle one still serves its request; the half-sent one completes.
        RawPeer &last = *open.back();
        QVERIFY(last.send(halfSent ? whole.right(5) : whole));
        QVERIFY(last.reply().contains("200 OK"));
    }

    // A short reply leaves in one send, head and body: sent apart, a peer woken by the head
    // alone waits again for the body. A long one arrives whole and in order all the same.
    void aShortReplyLeavesInOneSend_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("oneSend");
        QTest::newRow("short") << 1 << true;
        QTest::newRow("just below the held size") << 16000 << true;
        QTest::newRow("long") << 40000 << false;
    }
    void aShortReplyLeavesInOneSend()
    {
        QFETCH(int, length);
        QFETCH(bool, oneSend);
        TestServer srv;
        RawPeer peer(srv.port());
        QVERIFY(peer.connected());
        const QByteArray word(length, 'w');
        {
            std::lock_guard lock(replySendsMutex);
            replySends.clear();
        }
        replySendsWatched = true;
        QVERIFY(peer.send(RawPeer::echoRequest(word)));
        const QByteArray reply = peer.reply();
        replySendsWatched = false;
        QVERIFY(reply.startsWith("HTTP/1.1 200"));
        QVERIFY(reply.endsWith("{\"result\":\"" + word + "\"}"));
        std::lock_guard lock(replySendsMutex);
        QCOMPARE(replySends.size(), 1);
        QCOMPARE(replySends.first() == reply, oneSend);
    }

    // After a reply the worker waits a moment for the same peer's next request and answers it
    // itself when it comes whole and plain; whatever else comes (a request in pieces, slower
    // than that moment, a stranger's, two at once) is answered as before, in order, each once.
    void requestsOneAfterAnotherOnAConnectionAreEachAnsweredOnce()
    {
        TestServer srv;
        TestClient user(srv.port());
        QCOMPARE(user.login(srv.demo().adminStaffId, AdminPassword).at(0), QStringLiteral("0"));
        const auto echo = [&](const QByteArray &word, const QString &session) {
            return RawPeer::call("EchoString", "{\"params\":[\"" + word + "\"]}", session);
        };
        const auto answered = [](const QByteArray &reply, const QByteArray &word) {
            return reply.startsWith("HTTP/1.1 200") && reply.endsWith("{\"result\":\"" + word + "\"}");
        };
        RawPeer peer(srv.port());
        QVERIFY(peer.connected());
        for (int round = 0; round < 3; ++round) {
            // At once, as a client's calls one after another.
            QVERIFY(peer.send(echo("first", user.sessionId())));
            QVERIFY(answered(peer.reply(), "first"));
            // In pieces: the head at once, the body a while later.
            const QByteArray pieces = echo("pieces", user.sessionId());
            QVERIFY(peer.send(pieces.left(pieces.size() - 7)));
            QThread::msleep(round == 0 ? 1 : 40);
            QVERIFY(peer.send(pieces.right(7)));
            QVERIFY(answered(peer.reply(), "pieces"));
            // A stranger's request on the same connection.
            QVERIFY(peer.send(echo("stranger", QStringLiteral("{STRANGER}"))));
            QVERIFY(answered(peer.reply(), "stranger"));
            // Two requests in one piece: two replies in order.
            QVERIFY(peer.send(echo("one", user.sessionId()) + echo("two", user.sessionId())));
            const QByteArray both = peer.until({"\"one\"}", "\"two\"}"});
            QVERIFY2(both.indexOf("\"one\"}") >= 0 && both.indexOf("\"one\"}") < both.indexOf("\"two\"}"), both.constData());
            QCOMPARE(both.count("HTTP/1.1 200"), 2);
        }
        // The peer's last request, then its end: answered before the connection closes.
        QVERIFY(peer.send(echo("last", user.sessionId())));
        peer.endSending();
        QVERIFY(answered(peer.reply(), "last"));
        QVERIFY(peer.closedByServer(60'000));
    }

    void idleConnectionsEndAndSlowRequestsTimeOut()
    {
        TestServer srv([](xh::server::ServerConfig &cfg) {
            cfg.keepAliveSeconds = 1;
            cfg.readTimeoutSeconds = 1;
        });
        RawPeer idle(srv.port()), slow(srv.port());
        QVERIFY(idle.send(RawPeer::echoRequest()));
        QVERIFY(idle.reply().contains("200 OK"));
        const QByteArray whole = RawPeer::echoRequest();
        QVERIFY(slow.send(whole.left(40)));
        QVERIFY(idle.closedByServer(60'000));
        // A request not whole within the read time is answered 408 and closed.
        QVERIFY(slow.reply(60'000).startsWith("HTTP/1.1 408"));
    }

    // Each connection is made as soon as the one before has its reply: the worker that answered
    // that one may still wait for its next request (or not have handed it back yet, on a busy
    // machine), and it is idle all the same, the oldest one, which makes room.
    void theOldestIdleConnectionMakesRoom_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("connections");
        QTest::newRow("twenty from an address, twenty-five made") << 20 << 25;
        QTest::newRow("one from an address, twenty made") << 1 << 20;
    }
    void theOldestIdleConnectionMakesRoom()
    {
        QFETCH(int, limit);
        QFETCH(int, connections);
        TestServer srv([limit](xh::server::ServerConfig &cfg) {
            cfg.keepAliveSeconds = 30;
            cfg.maxConnectionsPerAddress = limit;
        });
        std::vector<std::unique_ptr<RawPeer>> open;
        for (int i = 0; i < connections; ++i) {
            open.push_back(std::make_unique<RawPeer>(srv.port(), "127.0.0.2"));
            QVERIFY(open.back()->send(RawPeer::echoRequest()));
            QVERIFY2(open.back()->reply().contains("200 OK"), qPrintable(QString::number(i)));
        }
        // The first ones went to make room, the last `limit` stay and serve.
        const int made = connections - limit;
        for (int i = 0; i < made; ++i)
            QVERIFY2(open[size_t(i)]->closedByServer(60'000), qPrintable(QString::number(i)));
        for (int i = made; i < connections; ++i) {
            QVERIFY(open[size_t(i)]->send(RawPeer::echoRequest()));
            QVERIFY2(open[size_t(i)]->reply().contains("200 OK"), qPrintable(QString::number(i)));
        }
        // Another address has room of its own.
        RawPeer other(srv.port(), "127.0.0.3");
        QVERIFY(other.send(RawPeer::echoRequest()));
        QVERIFY(other.reply().contains("200 OK"));
    }

    // A request the worker takes while it waits on the connection is a use of it as much as one
    // the loop hands on: when room is made, the connection that was used least recently goes,
    // not the busy one whose worker answered its last requests itself; and it goes at once, its
    // worker woken from its wait.
    void aRequestAnsweredByTheWaitingWorkerKeepsItsConnectionRecent()
    {
        TestServer srv([](xh::server::ServerConfig &cfg) {
            cfg.keepAliveSeconds = 30;
            cfg.maxConnectionsPerAddress = 2;
            // Every request after the first is the waiting worker's, and an evicted connection's
            // worker does not end its wait by itself within the test's waits.
            cfg.lingerMs = 600'000;
        });
        TestClient user(srv.port());
        QCOMPARE(user.login(srv.demo().adminStaffId, AdminPassword).at(0), QStringLiteral("0"));
        const auto echo = [&](const QByteArray &word) {
            return RawPeer::call("EchoString", "{\"params\":[\"" + word + "\"]}", user.sessionId());
        };
        RawPeer busy(srv.port(), "127.0.0.4"), quiet(srv.port(), "127.0.0.4");
        QVERIFY(busy.send(echo("busy")));
        QVERIFY(busy.reply().contains("200 OK"));
        QVERIFY(quiet.send(echo("quiet")));
        QVERIFY(quiet.reply().contains("200 OK"));
        for (int i = 0; i < 3; ++i) { // answered by busy's waiting worker, after quiet's last use
            QVERIFY(busy.send(echo("again")));
            QVERIFY(busy.reply().contains("200 OK"));
        }
        RawPeer third(srv.port(), "127.0.0.4");
        QVERIFY(third.send(echo("third")));
        QVERIFY(third.reply().contains("200 OK"));
        QVERIFY(quiet.closedByServer(60'000));
        QVERIFY(!busy.answerWaiting());
        QVERIFY(busy.send(echo("still")));
        QVERIFY(busy.reply().contains("200 OK"));
    }

    // Thirty-two strangers open the account set and send conditions of almost a megabyte
    // again and again, and a signed-in operator sends such conditions too, on a server with
    // two connections per account set: the strangers are refused from their request's head,
    // and another operator's trivial calls go on beside them all. Each trivial call counts
    // the strangers refused and the large conditions answered while it ran: a call held up
    // behind them would see a round of the strangers (each refusal is held a second), or the
    // large call it waited for, nearly every time; beside them it sees neither, most times.
    void strangersWithLargeConditionsHoldUpNoSignedInUser()
    {
        TestServer srv([](xh::server::ServerConfig &cfg) { cfg.connectionsPerAccountSet = 2; });
        TestClient user(srv.port()), heavy(srv.port());
        QCOMPARE(user.login(srv.demo().adminStaffId, AdminPassword).at(0), QStringLiteral("0"));
        QCOMPARE(heavy.login(srv.demo().adminStaffId, AdminPassword).at(0), QStringLiteral("0"));

        // The requests are made once: the strangers cost this process little.
        QString megabyte = QStringLiteral("1=1");
        while (megabyte.size() < 960 * 1024)
            megabyte += QStringLiteral(" and 1=1");
        const QByteArray largeBody =
            QJsonDocument(QJsonObject{{QStringLiteral("params"), connTq("0", "aa_staff", "staffid,name", megabyte)}}).toJson(QJsonDocument::Compact);
        constexpr int Strangers = 32;
        std::atomic<bool> stop{false}, heavyStopped{false};
        std::atomic<int> refused{0}, other{0}, heavyAnswered{0};
        std::vector<std::thread> strangers;
        for (int i = 0; i < Strangers; ++i)
            strangers.emplace_back([&, i] {
                const QString session = QStringLiteral("{STRANGER-%1}").arg(i);
                const QByteArray open = RawPeer::call("XT_LoginAccout", "{\"params\":[1]}", session);
                const QByteArray large = RawPeer::call("AA_GetDataSet", largeBody, session);
                while (!stop) {
                    RawPeer peer(srv.port());
                    peer.send(open);
                    if (!peer.reply().contains("200 OK"))
                        continue;
                    peer.send(large);
                    const QByteArray r = peer.reply();
                    if (r.startsWith("HTTP/1.1 413") && r.contains("未登录的连接不能发送这样大的请求！"))
                        ++refused;
                    else if (!r.isEmpty())
                        ++other; // served: it reached the translator
                }
            });
        const QByteArray heavyRequest = RawPeer::call("AA_GetDataSet", largeBody, heavy.sessionId());
        std::thread heavyUser([&] {
            RawPeer peer(srv.port());
            while (!stop) {
                peer.send(heavyRequest);
                if (peer.reply().isEmpty())
                    break;
                ++heavyAnswered;
            }
            heavyStopped = true;
        });
        // Until every stranger has been refused a few times and the large conditions answered
        // a few times (a few seconds), and at least a hundred calls.
        std::vector<int> refusalsSeen, largeSeen;
        while (refusalsSeen.size() < 100 || refused < 3 * Strangers || (heavyAnswered < 3 && !heavyStopped)) {
            const int refusedBefore = refused, heavyBefore = heavyAnswered;
            const HttpReply r = user.call(QStringLiteral("AA_GetRowsPages"), connTq("2", "aa_department", "*", ""));
            if (r.status != 200)
                qFatal("the trivial call failed: %d", r.status);
            refusalsSeen.push_back(refused - refusedBefore);
            largeSeen.push_back(heavyAnswered - heavyBefore);
            QThread::msleep(5);
        }
        stop = true;
        for (std::thread &t : strangers)
            t.join();
        heavyUser.join();
        std::sort(refusalsSeen.begin(), refusalsSeen.end());
        std::sort(largeSeen.begin(), largeSeen.end());
        const auto median = [](const std::vector<int> &v) { return v[v.size() / 2]; };
        qInfo("%d trivial calls; refusals seen by one: median %d, most %d; large calls answered during one: median %d, most %d; "
              "%d strangers refused, %d otherwise",
              int(refusalsSeen.size()), median(refusalsSeen), refusalsSeen.back(), median(largeSeen), largeSeen.back(), refused.load(),
              other.load());
        QCOMPARE(other.load(), 0);
        QVERIFY(refused >= 3 * Strangers);
        QVERIFY2(heavyAnswered >= 3, "the large conditions of the signed-in operator were not answered");
        QVERIFY2(median(refusalsSeen) < Strangers, qPrintable(QString::number(median(refusalsSeen))));
        QCOMPARE(median(largeSeen), 0);
    }

    // A stranger's request refused for its size is answered only after a while, nothing
    // more read meanwhile, so that it cannot try again at once; a signed-in operator's calls
    // meanwhile are answered: at least one before the stranger's answer comes.
    void aStrangerRefusedForSizeWaitsForItsAnswer()
    {
        TestServer srv;
        TestClient user(srv.port());
        QCOMPARE(user.login(srv.demo().adminStaffId, AdminPassword).at(0), QStringLiteral("0"));
        const QString session = QStringLiteral("{STRANGER-WAITS}");
        RawPeer stranger(srv.port());
        QVERIFY(stranger.send(RawPeer::call("XT_LoginAccout", "{\"params\":[1]}", session)));
        QVERIFY(stranger.reply().contains("200 OK"));
        // The head says a megabyte follows; only its first 100 KB are sent.
        QByteArray large = RawPeer::call("AA_GetDataSet", QByteArray(1024 * 1024, ' '), session);
        large.truncate(large.indexOf("\r\n\r\n") + 4 + 100 * 1024);
        QElapsedTimer t;
        t.start();
        QVERIFY(stranger.send(large));
        int answeredMeanwhile = 0;
        while (!stranger.answerWaiting()) {
            QCOMPARE(user.call(QStringLiteral("AA_GetRowsPages"), connTq("2", "aa_department", "*", "")).status, 200);
            answeredMeanwhile += stranger.answerWaiting() ? 0 : 1;
        }
        const QByteArray r = stranger.reply();
        const qint64 strangerMs = t.elapsed();
        qInfo("the stranger's answer after %lld ms, %d signed-in calls answered meanwhile", strangerMs, answeredMeanwhile);
        QVERIFY2(r.startsWith("HTTP/1.1 413") && r.contains("未登录的连接不能发送这样大的请求！"), r.left(200).constData());
        QVERIFY2(strangerMs >= 900, qPrintable(QString::number(strangerMs)));
        QVERIFY(answeredMeanwhile >= 1);
    }
};

QTEST_GUILESS_MAIN(TstServerConnections)
#include "tst_server_connections.moc"
