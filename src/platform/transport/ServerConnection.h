// The connection to xhserver: host, port, the SessionId and the client signature
// carried in HTTP Basic authentication, time-outs and one kept-alive HTTP connection.
// Calls are synchronous and run on the calling (main) thread, one at a time; a read may be
// sent ahead (sendAhead) on a connection of its own, the server answering it while the caller
// goes on; its reply is read on the same thread when it is taken.
#pragma once

#include "common/dataset.h"
#include "common/steadyclock.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <stdexcept>

namespace xh::transport {

// A failed call: no connection, time-out, a refusal or error of the server, or a reply
// that is not what the protocol promises. text() is for logs and details; callers tell
// the operator in their own words.
class CallError : public std::runtime_error {
public:
    enum class Kind {
        NotConnected, // the connection was never opened or has been closed
        Connection,   // the server could not be reached
        Timeout,      // no reply within the time-out
        Server,       // the server answered with a non-2xx status
        Malformed,    // the reply is not a well-formed answer
    };
    CallError(Kind kind, const QString &text, int status = 0);
    Kind kind() const { return kind_; }
    int status() const { return status_; } // HTTP status for Server and Malformed, else 0
    QString text() const { return QString::fromUtf8(what()); }

private:
    Kind kind_;
    int status_;
};

// Why a request got no reply.
enum class TransportFault {
    Connect, // the server could not be reached
    Timeout, // no connection, or no reply, within the time-out
    Read,    // the connection broke, or what came is no HTTP reply, while the reply was read
    Write,   // the connection broke while the request was written
};

struct ConnectionParams {
    QString host = QStringLiteral("127.0.0.1");
    int port = 8106;
    QString sessionId;  // the Basic user name
    QString signature;  // the client signature; the password is "PC[" + signature + "]"
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds readTimeout{60000};
    // The clock of a kept connection's idle time (IdleReconnectMs); empty: the system's
    // monotonic clock.
    SteadyClockMs clockMs;
};

// The client signature: host name, operating system and program version, each in
// angle brackets and separated by one blank: "<host> <os> <version(Build n)>". An
// empty program version is written "()", as for a program file without version data.
QString clientSignature(const QString &programVersion, int buildNumber);

class ServerConnection;
class HttpSocket;
struct HttpRequest;

// A call sent ahead: its request went out at once on a connection of its own, the server
// answers it while the caller goes on, and the reply is read when the result is taken (all
// on the caller's thread, so nothing waits for another thread to wake). It comes out as
// call() gives it: the result, or the CallError call() would raise (the lost sign-in told
// there too). Going without taking it drops its connection.
class CallAhead {
public:
    ~CallAhead();
    CallAhead(const CallAhead &) = delete;
    CallAhead &operator=(const CallAhead &) = delete;

    const QString &method() const { return method_; }
    const QJsonArray &params() const { return params_; }
    // The call's "result" (waits for it); once only.
    QJsonValue take();

private:
    friend class ServerConnection;
    CallAhead(QString method, QJsonArray params, std::function<void()> signInLost);

    QString method_;
    QJsonArray params_;
    std::function<void()> signInLost_;
    std::unique_ptr<HttpRequest> request_; // sent again once on a fresh connection if the kept one was gone
    std::shared_ptr<HttpSocket> socket_;   // until taken
};

class ServerConnection {
public:
    ServerConnection();
    explicit ServerConnection(ConnectionParams params);
    ~ServerConnection();
    ServerConnection(const ServerConnection &) = delete;
    ServerConnection &operator=(const ServerConnection &) = delete;

    // Replaces the parameters; an open connection is closed first.
    void setParams(ConnectionParams params);
    const ConnectionParams &params() const { return params_; }
    QString password() const { return QStringLiteral("PC[") + params_.signature + QLatin1Char(']'); }

    // Prepares the HTTP connection. The server is first reached by the next call, so a server
    // that is down shows as a CallError of that call.
    void open();
    void close();
    bool isOpen() const { return bool(client_); }

    // Parameters that are a file's bytes, by position: each goes over the wire as a Base64
    // string in place of params' element there (which is then left out).
    using ByteParams = QHash<int, QByteArray>;

    // POST <method path><method> with {"params": params}; returns the "result" value.
    QJsonValue call(const QString &method, const QJsonArray &params, const ByteParams &bytes = {});
    // The same for a method whose result is a file's bytes: a Base64 string (or the earlier
    // array of byte values).
    QByteArray callForBytes(const QString &method, const QJsonArray &params);
    // The same for a method whose result is a dataset, read straight from the reply's text.
    xh::DataSet callForDataSet(const QString &method, const QJsonArray &params);
    // The rows the last preparing call put aside for this session (GET MyDSP).
    xh::DataSet fetchProvider();
    // The same as call() for a read whose answer is needed later: written now on the
    // connection kept for calls ahead, its reply read when taken. Only for reads (it may be
    // sent twice). Nothing when the connection is not open or a call ahead is not yet taken
    // (the caller then calls when it needs the answer). The observer is told now.
    std::unique_ptr<CallAhead> sendAhead(const QString &method, const QJsonArray &params);

    // Told of every method call before it is sent (method name and parameters): how tests
    // and benchmarks count what a window asks. An empty one takes it away.
    using CallObserver = std::function<void(const QString &method, const QJsonArray &params)>;
    void setCallObserver(CallObserver observer) { observer_ = std::move(observer); }

    // Called (before the CallError is raised) whenever the server refuses a call because
    // nobody is signed in on this session any more: it expired, or the server forgot it.
    void setSignInLostHandler(std::function<void()> handler) { signInLost_ = std::move(handler); }

private:
    friend class CallAhead;
    friend class HttpSocket;
    // Why a reply with a status other than 2xx came (its "error" text, or the status).
    static CallError refusal(int status, const std::string &reply);
    // Why no reply came, in the client's words.
    static CallError transportFailure(const ConnectionParams &params, TransportFault fault);

    // The body of a 2xx reply; every other outcome raises its CallError. With a sink, a 2xx
    // reply's body is handed to it as it arrives (data, length, and the stated length with
    // the first part) and the text returned is empty.
    using BodySink = std::function<void(const char *data, size_t length, uint64_t total)>;
    std::string exchange(bool post, const QString &path, std::string body, const BodySink &sink = {});
    static QJsonValue resultOfReply(const std::string &reply);
    // The dataset under "result"; `method` names the call in the error text (empty: the provider).
    static xh::DataSet dataSetOfReply(std::string reply, const QString &method);
    static std::string requestBody(const QJsonArray &params, const ByteParams &bytes = {});
    void observe(const QString &method, const QJsonArray &params, const ByteParams &bytes) const;

    static constexpr qint64 IdleReconnectMs = 2000;

    ConnectionParams params_;
    std::unique_ptr<HttpSocket> client_; // made by open()
    std::shared_ptr<HttpSocket> ahead_;  // made at the first call ahead; held by it until taken
    CallObserver observer_;
    std::function<void()> signInLost_;
};

} // namespace xh::transport
