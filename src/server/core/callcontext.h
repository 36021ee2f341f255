// What a server method sees of one call: its session, the data folder, the settings,
// and its parameters read by position; plus the method table.
#pragma once

#include "catalog.h"
#include "jsonwriter.h"
#include "loginthrottle.h"
#include "request.h"
#include "session.h"
#include "sql/rights.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace xh::server {

struct ServerConfig {
    QString dataDir;
    QString listenAddress = QStringLiteral("127.0.0.1");
    int port = 8106;
    QString verifyCode;              // the code XT_CheckSrvState accepts; empty accepts an empty code
    std::function<QDateTime()> clock; // local date and time; the system clock when empty
    int buildNumber = 0;              // build reported to clients; 0: this server's own
    // Longest a single statement may run before it is ended with an error; 0: no limit.
    std::chrono::milliseconds statementTimeLimit{30'000};

    // The HTTP side: worker threads (each answers one whole request at a time), how long an
    // idle kept-alive connection stays open, how long a request may take to arrive whole and
    // a reply may stall, and how many connections are held (in all, and from one address).
    int workers = 256;
    int keepAliveSeconds = 5;
    int keepAliveMaxRequests = 1000;
    int readTimeoutSeconds = 10;
    int writeTimeoutSeconds = 30;
    int maxConnections = 4096;
    int maxConnectionsPerAddress = 256;
    // How long a worker that has answered a signed-in session's request waits on its connection
    // for the next one before handing it back (0: at once).
    int lingerMs = 2;
    // Before login (the sign-in steps): the largest request, and how many requests of one
    // address are answered at once.
    int maxRequestBeforeLogin = 64 * 1024;
    int maxCallsBeforeLoginPerAddress = 8;
    // Connections per account set (calls beyond wait for one, at most connectionWaitSeconds),
    // and how long a write waits for its turn (writes to one account set take turns).
    int connectionsPerAccountSet = 16;
    int connectionWaitSeconds = 30;
    int writeWaitMs = 20000;
    // Sessions: a signed-in session unused this long ends (the client then asks for a new login).
    int sessionIdleSeconds = 8 * 3600;
    // Logins: after five failures for an operator or from an address, each further try
    // waits this long, doubled with every further failure (at most 15 minutes).
    int loginDelayMs = 5000;
    // The time, in milliseconds since the epoch, by which sessions idle and login waits run
    // out; the system clock when empty (a test moves its own clock on instead of sleeping).
    std::function<qint64()> sessionClockMs;
    // Backups (written by administrators into the data folder's backup folder): how many of
    // one account set are kept (the oldest beyond go), and the free bytes of that folder's
    // disk (the disk's own figure when empty). A backup needs room for one and a half copies.
    int backupsKept = 10;
    std::function<qint64()> backupFreeSpace;
    // The server is the only program of its process (xhserver): it sets the allocator's
    // process-wide settings for large replies and trims the process's free memory when quiet.
    // A server hosted beside other code (a test's or a benchmark's, with a client in the same
    // process) leaves the host's allocator alone: those settings would make every large buffer
    // of the host, each new window's pixels among them, fresh pages from the system.
    bool ownsProcessMemory = false;
    // SMS (server/sms): the configuration file of the SMS daemon (gammu-smsd, files service)
    // the send queue is handed to; empty: no message leaves the queue (the sending rules still
    // queue theirs). The server starts the daemon as its child (smsDaemonProgram) unless
    // smsDaemonIsService: the daemon then runs on its own, a system service. How often the queue
    // is handed over and read back, and how long a message may wait in the daemon's outbox
    // before the server's log says that the daemon is not sending.
    QString smsDaemonConfig;
    bool smsDaemonIsService = false;
    QString smsDaemonProgram = QStringLiteral("gammu-smsd");
    std::chrono::milliseconds smsPollInterval{1000};
    std::chrono::milliseconds smsStallTime{60'000};
    // Told of each statement RE_AllReport runs for a report, with the rows it gave (a count:
    // what it counted), so that a test sees what a report read.
    std::function<void(const QString &statement, qint64 rows)> reportStatements;
};

struct Registries;

// A refused or failed call: the HTTP status and the text the client shows.
struct MethodError : std::runtime_error {
    MethodError(int status, const QString &text) : std::runtime_error(text.toStdString()), status(status) {}
    QString text() const { return QString::fromUtf8(what()); }
    int status;
};

// A refusal of the call itself rather than of what it asks (the operator a request names is not
// the session's): never turned into a method's own answer of a refused save, whatever the
// method answers its other refusals with.
struct CallRefusal : MethodError {
    explicit CallRefusal(const QString &text) : MethodError(403, text) {}
};

// The refusal of a request that names another operator than the session's.
inline CallRefusal otherOperatorRefusal()
{
    return CallRefusal(QStringLiteral("操作被拒绝：请求中的操作员与当前登录的操作员不符！"));
}

// A call the server's rules refuse (409), with the text the client shows.
inline MethodError ruleRefusal(const QString &text)
{
    return MethodError(409, text);
}

class CallContext {
public:
    CallContext(Session &session, Catalog &catalog, const ServerConfig &config, const Registries &registries, QJsonArray params)
        : session(session), catalog(catalog), config(config), registries(registries), params(std::move(params)) {}
    CallContext(Session &session, Catalog &catalog, const ServerConfig &config, const Registries &registries, CallParams params)
        : CallContext(session, catalog, config, registries, std::move(params.values))
    {
        byteParams = std::move(params.bytes);
        base64Params = std::move(params.base64Texts);
    }

    Session &session; // this call's copy; the server keeps what the call changed
    Catalog &catalog;
    const ServerConfig &config;
    const Registries &registries;
    QJsonArray params;
    QHash<int, QByteArray> byteParams;   // large files, read as bytes (request.h)
    QHash<int, QByteArray> base64Params; // long Base64 texts kept as text, their bytes would not give them back (request.h)
    QString clientAddress;           // the peer's address as the server saw it
    LoginThrottle *logins = nullptr; // the server's login throttle

    // Parameter i as an array of texts; JSON null (an array the caller did not build) gives
    // an empty list. Numbers become their decimal text.
    QStringList array(int i) const;
    // Parameter i as the JSON value it came as.
    QJsonValue param(int i) const;
    bool isNull(int i) const;
    QString text(int i) const;
    qint64 integer(int i) const;
    // Parameter i as a file's bytes (an array of byte values); JSON null gives nothing.
    // Throws MethodError(400) for anything else.
    std::optional<QByteArray> bytes(int i) const;

    // A connection to the session's open account set, taken from its pool on first use
    // and held until the call ends or releaseDb().
    Database &db();
    // Gives the connection back before slow work that needs no database (a password hash).
    void releaseDb() { lease_.release(); }

    // The reply body, for a method that writes its result as JSON text itself: it appends
    // exactly one JSON value and returns MethodReply::streamed().
    JsonBuffer &replyBuffer();
    JsonBuffer takeReply() { return std::move(reply_); }
    // The local date and time of the call: the system clock's, read once per call (every row a
    // call writes bears the same time), or the configured clock's.
    QDateTime now() const;

    // The acting operator named in a request must be the session's.
    void requireSelf(const QString &claimedOperatorId) const;
    void requireAdmin() const;
    // The session's operator as the writer of client fragments (sql/rights.h).
    sql::Writer writer() const { return {session.operatorId, session.admin}; }

private:
    ConnectionLease lease_;
    JsonBuffer reply_;
    mutable QDateTime now_;
};

// Element i of a request array, or an empty text.
inline QString at(const QStringList &a, int i) { return a.value(i); }
// Element i as an integer; throws MethodError(400) when it is not one.
qint64 intAt(const QStringList &a, int i, const QString &what);

// ["", id]: the write reply; element 1 is always an integer text.
QJsonArray writeReply(const QString &error, qint64 id = 0);
QJsonArray textReply(const QStringList &items);

// What a method answers: a JSON value, or the JSON text it wrote into the reply buffer.
class MethodReply {
public:
    MethodReply(const QJsonValue &v) : value_(v) {}
    MethodReply(const QJsonArray &a) : value_(a) {}
    MethodReply(const QJsonObject &o) : value_(o) {}
    static MethodReply streamed()
    {
        MethodReply r{QJsonValue()};
        r.streamed_ = true;
        return r;
    }
    bool isStreamed() const { return streamed_; }
    const QJsonValue &value() const { return value_; }

private:
    QJsonValue value_;
    bool streamed_ = false;
};

using MethodFn = std::function<MethodReply(CallContext &)>;

struct MethodEntry {
    MethodFn fn;
    bool beforeLogin = false; // served to a session nobody has signed in on
};

class MethodRegistry {
public:
    void add(const QString &name, MethodFn fn, bool beforeLogin = false) { methods_[name] = {std::move(fn), beforeLogin}; }
    const MethodEntry *find(const QString &name) const
    {
        auto it = methods_.find(name);
        return it == methods_.end() ? nullptr : &it->second;
    }

private:
    std::map<QString, MethodEntry> methods_;
};

// A line of the system log (v_xt_log) by the session's operator.
void writeSystemLog(CallContext &ctx, const QString &content, const QString &billcode = QString());

} // namespace xh::server
