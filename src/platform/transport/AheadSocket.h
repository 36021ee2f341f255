// The connection of calls sent ahead (ServerConnection::sendAhead): a plain HTTP/1.1
// socket written and read on the caller's thread, so that a request goes out at once and
// its reply is read when wanted, with no thread of ours to wake in between. One call at a
// time; kept alive between calls as the connection's own client is.
#pragma once

#include "platform/transport/ServerConnection.h"

#include <QElapsedTimer>
#include <optional>
#include <string>
#include <utility>

namespace xh::transport {

class AheadSocket {
public:
    AheadSocket(ConnectionParams params, QString password);
    ~AheadSocket();
    AheadSocket(const AheadSocket &) = delete;
    AheadSocket &operator=(const AheadSocket &) = delete;

    // The bytes of a POST of body to path, with the connection's identity.
    static std::string postRequest(const ConnectionParams &params, const QString &password, const QString &path,
                                   const std::string &body);

    // Whether a request was sent and its reply not yet read.
    bool busy() const { return busy_; }
    // Writes the request (on a fresh connection when the kept one is idle too long or
    // gone). A failure to connect or write is kept and raised by receive().
    void send(const std::string &request);
    // The body of the 2xx reply to what was sent; every other outcome raises its CallError.
    // A kept connection that turns out closed before any reply is made anew and the request
    // sent once more.
    std::string receive(const std::string &request);
    // Forgets a request whose reply will not be read: the connection is closed.
    void drop();

private:
    void closeSocket();
    // Connects and writes; the failure's CallError when either fails.
    std::optional<CallError> connectAndWrite(const std::string &request);
    // Reads one reply (status and body); nullopt when the connection closed before any of
    // it came. keepAlive tells whether the connection may carry the next request.
    std::optional<std::pair<int, std::string>> readReply(bool &keepAlive);
    // Closes the socket and raises why no reply came, as the connection's own calls say it.
    [[noreturn]] void fail(httplib::Error err);

    ConnectionParams params_;
    QString password_;
    int fd_ = -1;
    bool busy_ = false;
    bool reused_ = false;               // the request went out on a connection kept from before
    std::optional<CallError> sendError_;
    QElapsedTimer lastReply_;
};

} // namespace xh::transport
