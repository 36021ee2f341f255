// A real xhserver for tests: a fresh demo data folder in a temporary directory, the
// server on a loopback port (a free one the system picks, or one of XH_TEST_PORTS: a port
// or a range such as "40100-40199"), and a small HTTP client that speaks its protocol.
#pragma once

#include "core/appserver.h"
#include "demo/demo.h"
#include "manualclock.h"
#include "testday.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace xh::test {

inline const QString AdminPassword = QStringLiteral("Adm1n-pw");

struct HttpReply {
    int status = 0;          // 0 when the connection failed
    QJsonObject body;
    QJsonValue result() const { return body.value(QStringLiteral("result")); }
    QString error() const { return body.value(QStringLiteral("error")).toString(); }
    QJsonArray array() const { return result().toArray(); }
    QString at(int i) const { return array().at(i).toString(); }
    // A file in the reply (the Base64 string files travel as); nothing when the result is
    // anything else.
    std::optional<QByteArray> file() const
    {
        if (!result().isString())
            return std::nullopt;
        const QByteArray text = result().toString().toLatin1();
        auto r = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
        if (r.decodingStatus != QByteArray::Base64DecodingStatus::Ok || r.decoded.toBase64() != text)
            return std::nullopt;
        return r.decoded;
    }
};

// Holds whatever waits at it until the test opens it, or for a minute at most, so that a
// fault fails the test instead of hanging it: gaveUp() tells that a minute ran out first.
// Shows that one call is answered while another is still held.
class TestGate {
public:
    void wait()
    {
        std::unique_lock lock(m_);
        ++waiting_;
        if (!opened_.wait_for(lock, std::chrono::minutes(1), [this] { return open_; }))
            gaveUp_ = true;
        --waiting_;
    }
    void open()
    {
        {
            std::lock_guard lock(m_);
            open_ = true;
        }
        opened_.notify_all();
    }
    // How many wait at it now.
    int waiting()
    {
        std::lock_guard lock(m_);
        return waiting_;
    }
    bool gaveUp()
    {
        std::lock_guard lock(m_);
        return gaveUp_;
    }

private:
    std::mutex m_;
    std::condition_variable opened_;
    bool open_ = false;
    bool gaveUp_ = false;
    int waiting_ = 0;
};

class TestServer {
public:
    // The server's clock stands on the test day (testNow, testday.h) unless tweak gives it
    // another; tweak adjusts the server's settings before it starts (verification code, build,
    // clock).
    explicit TestServer(const std::function<void(xh::server::ServerConfig &)> &tweak = {});
    ~TestServer();

    int port() const { return port_; }
    xh::server::AppServer &server() { return *server_; }
    const xh::server::DemoInfo &demo() const { return demo_; }
    // The demo account set's database, for fixtures and for checking what calls changed:
    // a connection of the test's own, beside the server's pool.
    xh::server::Database &db();
    // Ends the server as a process end would (sessions written, databases closed) and
    // starts a new one on the same data folder and port; tweak adjusts the new settings,
    // whileStopped runs on the data folder in between.
    void restart(const std::function<void(xh::server::ServerConfig &)> &tweak = {},
                 const std::function<void(const QString &dataDir)> &whileStopped = {});
    QString dataDir() const { return dir_.path(); }
    // A new account set whose file is a copy of the demo account set's as it stands (its staff,
    // passwords and rows), with the server started again as restart() does; its number. Clients
    // signed in before sign in again.
    int addAccountSetCopy(const QString &name);

    // A staff member who may log in, with the password given; returns the staffid.
    int addOperator(const QString &name, const QString &password, bool admin = false);
    // The same, as the only member of a new permission group (its authorityid and name) that
    // holds the codes given: rights of windows, restrictions.
    int addOperatorWith(const QString &name, const QString &password, int groupId, const QString &group, const QStringList &codes);
    // Test servers hash passwords at the cheapest cost; this gives an operator the hash a real
    // server writes (the interactive cost, 64 MB and about 0.2 s a check), for tests of what a
    // real check costs.
    void setInteractivePasswordHash(int staffId, const QString &password);

private:
    QTemporaryDir dir_;
    xh::server::DemoInfo demo_;
    xh::server::ServerConfig config_;
    std::unique_ptr<xh::server::AppServer> server_;
    std::unique_ptr<xh::server::Database> db_;
    int port_ = 0;
};

// One client connection: a SessionId and the signature, as the client sends them.
class TestClient {
public:
    TestClient(int port, QString sessionId = QString());
    QString sessionId() const { return sessionId_; }

    HttpReply call(const QString &method, const QJsonArray &params);
    // The same; replyBegins runs (on the calling thread) as soon as the head of the reply has
    // come, before its body is read: when the server began to answer.
    HttpReply call(const QString &method, const QJsonArray &params, const std::function<void()> &replyBegins);
    HttpReply provider();
    // XT_LoginAccout for the demo account set, then XT_LoginUser mode 1.
    HttpReply login(int staffId, const QString &password, int accountSetId = 1);

    // Builds a JSON array of texts.
    static QJsonArray texts(const QStringList &items);
    // Connects from this loopback address ("127.0.0.2", ...), as a client at another desk.
    void setSourceAddress(const QString &address) { source_ = address; }

private:
    HttpReply send(const char *verb, const QString &path, const QByteArray &body, const std::function<void()> &replyBegins = {});
    int port_;
    QString sessionId_;
    QString source_;
};

} // namespace xh::test
