// The client's HTTP/1.1 connection to the server: a plain socket written and read on the
// caller's thread (POSIX sockets, poll for the time-outs), one request at a time, kept alive
// between requests. The connection's own calls go through one; calls sent ahead through
// another, whose request goes out at once and whose reply is read when wanted.
#pragma once

#include "platform/transport/CallError.h"

#include <optional>
#include <string>

namespace xh::transport {

// A request's bytes: the head, then the body (written after it without being copied into one).
struct HttpRequest {
    std::string head;
    std::string body;
};

class HttpSocket {
public:
    // Bounds of what a peer can make the client hold: a reply's head (status line and
    // headers), a chunk's size line or trailer; room made at once for a body of stated length.
    static constexpr size_t MaxHeadBytes = 64 * 1024;
    static constexpr size_t MaxBodyReserve = size_t(1) << 28; // 256 MB
    // A kept connection idle longer than this is made anew before the next request.
    static constexpr qint64 IdleReconnectMs = 2000;

    HttpSocket(ConnectionParams params, const QString &password);
    ~HttpSocket();
    HttpSocket(const HttpSocket &) = delete;
    HttpSocket &operator=(const HttpSocket &) = delete;

    // A POST of body (JSON) to path, or a GET of path, with the connection's identity.
    HttpRequest request(bool post, const QString &path, std::string body = {}) const;

    // Whether a request was sent and its reply not yet read.
    bool busy() const { return busy_; }
    // Writes the request: on a fresh connection when the kept one is idle too long, was
    // closed by the server meanwhile, or is gone. A failure to connect or write is kept and
    // raised by receive().
    void send(const HttpRequest &request);
    // The body of the 2xx reply to what was sent; every other outcome raises its CallError.
    // With a sink, a 2xx reply's body is handed to it as it arrives (the stated length, or 0,
    // with the first part) and the text returned is empty. A kept connection that turns out
    // closed before any of the reply came is made anew and the request sent once more when
    // it may be (repeatable: a read).
    std::string receive(const HttpRequest &request, bool repeatable, const BodySink &sink = {});
    // Forgets a request whose reply will not be read: the connection is closed.
    void drop();

private:
    void closeSocket();
    // Connects (to each address of the host in turn) and writes; the failure's CallError
    // when either fails.
    std::optional<CallError> connectAndWrite(const HttpRequest &request);
    void connectSocket();
    void write(const HttpRequest &request);
    // Some bytes of the reply into buffer; 0 when the server closed the connection.
    size_t readSome(char *buffer, size_t size);
    // Reads one reply; nullopt when the connection closed before any of it came. keepAlive
    // tells whether the connection may carry the next request.
    std::optional<int> readReply(std::string &body, const BodySink &sink, bool &keepAlive);
    // Closes the socket and raises why no reply came, as the connection's calls say it.
    [[noreturn]] void fail(TransportFault fault);

    ConnectionParams params_;
    std::string headers_; // the lines every request carries: host, identity
    int fd_ = -1;
    bool busy_ = false;
    bool reused_ = false; // the request went out on a connection kept from before
    std::optional<CallError> sendError_;
    // When the last reply was read, on the connection's clock (params_.clockMs); none yet.
    std::optional<qint64> lastReplyMs_;
};

} // namespace xh::transport
