// The connection to xhserver: host, port, the SessionId and the client signature
// carried in HTTP Basic authentication, time-outs and one kept-alive HTTP connection.
// Calls are synchronous and run on the calling (main) thread, one at a time; a read may be
// sent ahead (sendAhead) on a connection of its own, the server answering it while the caller
// goes on; its reply is read on the same thread when it is taken.
#pragma once

#include "common/dataset.h"
#include "platform/transport/CallError.h"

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

    // The body of a 2xx reply; every other outcome raises its CallError. With a sink, a 2xx
    // reply's body is handed to it as it arrives and the text returned is empty.
    std::string exchange(bool post, const QString &path, std::string body, const BodySink &sink = {});
    static QJsonValue resultOfReply(const std::string &reply);
    // The dataset under "result"; `method` names the call in the error text (empty: the provider).
    static xh::DataSet dataSetOfReply(std::string reply, const QString &method);
    static std::string requestBody(const QJsonArray &params, const ByteParams &bytes = {});
    void observe(const QString &method, const QJsonArray &params, const ByteParams &bytes) const;

    ConnectionParams params_;
    std::unique_ptr<HttpSocket> client_; // made by open()
    std::shared_ptr<HttpSocket> ahead_;  // made at the first call ahead; held by it until taken
    CallObserver observer_;
    std::function<void()> signInLost_;
};

} // namespace xh::transport
