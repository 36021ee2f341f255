// What a call to xhserver is made with and how it fails: the connection's parameters, the
// CallError every failed call raises and the transport fault it is made from. Shared by the
// connection (ServerConnection) and its HTTP socket (HttpSocket) without either including the
// other's header.
#pragma once

#include "common/steadyclock.h"

#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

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
    // The clock of a kept connection's idle time (HttpSocket::IdleReconnectMs); empty: the system's
    // monotonic clock.
    SteadyClockMs clockMs;
};

// Where a 2xx reply's body goes as it arrives, in place of one text: data, length, and the
// stated length with the first part.
using BodySink = std::function<void(const char *data, size_t length, uint64_t total)>;

// Why a reply with a status other than 2xx came (its "error" text, or the status).
CallError serverRefusal(int status, const std::string &reply);
// Why no reply came, in the client's words.
CallError transportFailure(const ConnectionParams &params, TransportFault fault);

} // namespace xh::transport
