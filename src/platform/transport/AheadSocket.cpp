/*
 * Sends an HTTP request over a raw socket and reads its reply later, so the caller can do other
 * work in between. A call is send() followed by receive() with the same request, or by drop() when
 * the reply is no longer wanted. The socket fd_ is kept between calls; reused_ records whether a
 * request went out on such a kept connection, which is the one case where it is written a second
 * time. An error while sending is held in sendError_ and thrown by receive().
 */
#include "platform/transport/AheadSocket.h"

#include <QByteArray>
#include <httplib.h>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <fcntl.h>

namespace xh::transport {

namespace {

// Waits until the socket can be read (or written); false at the time-out.
bool waitFor(int fd, short events, std::chrono::milliseconds timeout)
{
    pollfd p{fd, events, 0};
    for (;;) {
        // An interrupted wait starts again with the full time-out.
        const int n = ::poll(&p, 1, int(timeout.count()));
        if (n >= 0)
            return n > 0;
        if (errno != EINTR)
            return true; // the next read or write tells what is wrong
    }
}

// Changes ASCII letters only and keeps the length, so positions found in the lowered text are
// valid in the original too.
std::string lowered(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// The value of a header in the head (lower-case name), or empty.
std::string headerValue(const std::string &head, const std::string &name)
{
    const std::string lower = lowered(head);
    // The line break in front ties the name to the start of a line, so "content-length" does not
    // match within "x-content-length".
    const std::string key = "\r\n" + name + ":";
    const size_t at = lower.find(key);
    if (at == std::string::npos)
        return {};
    size_t from = at + key.size();
    const size_t end = head.find("\r\n", from);
    while (from < end && (head[from] == ' ' || head[from] == '\t'))
        ++from;
    size_t to = end;
    while (to > from && (head[to - 1] == ' ' || head[to - 1] == '\t'))
        --to;
    // The value comes back in lower case, which lets callers compare it with "close" or "chunked"
    // directly.
    return lowered(head.substr(from, to - from));
}

// A chunked body decoded once all of it is in `data`; nullopt while more is to come, the
// decoded body otherwise; false in *bad for a body that is not chunked as it says.
std::optional<std::string> dechunked(const std::string &data, bool *bad)
{
    std::string body;
    size_t at = 0;
    for (;;) {
        const size_t line = data.find("\r\n", at);
        if (line == std::string::npos)
            return std::nullopt;
        char *end = nullptr;
        // Parsing stops at the first character that is no hex digit, so an extension after the
        // size is ignored: "1a;x=y" is 26.
        const unsigned long long size = std::strtoull(data.c_str() + at, &end, 16);
        // The upper bound also keeps the sums of position and size below from overflowing.
        if (end == data.c_str() + at || size > (1ull << 40)) {
            *bad = true;
            return std::nullopt;
        }
        at = line + 2;
        if (size == 0) {
            // The trailer ends with an empty line.
            return data.find("\r\n", at) == std::string::npos ? std::nullopt : std::optional<std::string>(std::move(body));
        }
        // The chunk's data and the line break after it must both be there. For
        // "5\r\nhello\r\n0\r\n\r\n" the data starts at 3, the next size line at 10, and the body
        // is "hello".
        if (data.size() < at + size + 2)
            return std::nullopt;
        body.append(data, at, size_t(size));
        at += size_t(size) + 2;
    }
}

} // namespace

AheadSocket::AheadSocket(ConnectionParams params, QString password)
    : params_(std::move(params)), password_(std::move(password))
{
}

AheadSocket::~AheadSocket()
{
    closeSocket();
}

// Builds the whole request as one string, which lets connectAndWrite write it again unchanged
// after a lost connection.
std::string AheadSocket::postRequest(const ConnectionParams &params, const QString &password, const QString &path,
                                     const std::string &body)
{
    const QByteArray identity = (params.sessionId + QLatin1Char(':') + password).toUtf8().toBase64();
    std::string r;
    r.reserve(body.size() + 512);
    r.append("POST ").append(path.toStdString()).append(" HTTP/1.1\r\n");
    r.append("Host: ").append(params.host.toStdString()).append(":").append(std::to_string(params.port)).append("\r\n");
    r.append("Accept: */*\r\n");
    r.append("Authorization: Basic ").append(identity.constData(), size_t(identity.size())).append("\r\n");
    r.append("Content-Type: application/json; charset=utf-8\r\n");
    r.append("Content-Length: ").append(std::to_string(body.size())).append("\r\n");
    r.append("Connection: keep-alive\r\n\r\n");
    r.append(body);
    return r;
}

// Can be called repeatedly: without an open socket it does nothing.
void AheadSocket::closeSocket()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

// Gives up a request whose reply will not be read. The connection must go too, or that reply would
// be read as the answer to the next request.
void AheadSocket::drop()
{
    busy_ = false;
    sendError_.reset();
    closeSocket();
}

// Does not return: it closes the socket and throws, so the code after each call relies on having a
// good state.
void AheadSocket::fail(httplib::Error err)
{
    closeSocket();
    throw ServerConnection::transportFailure(params_, err);
}

// Opens a connection only when none is kept, then writes the whole request. A CallError is
// returned instead of thrown, so that send() can retry or store it.
std::optional<CallError> AheadSocket::connectAndWrite(const std::string &request)
{
    try {
        if (fd_ < 0) {
            addrinfo hints{};
            hints.ai_family = AF_UNSPEC;
            hints.ai_socktype = SOCK_STREAM;
            addrinfo *found = nullptr;
            if (::getaddrinfo(params_.host.toUtf8().constData(), std::to_string(params_.port).c_str(), &hints, &found) != 0
                || !found)
                fail(httplib::Error::Connection);
            const auto freeFound = qScopeGuard([found] { ::freeaddrinfo(found); });
            // Non-blocking, so connect, send and recv return at once and waitFor alone sets how
            // long to wait.
            fd_ = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, found->ai_protocol);
            if (fd_ < 0)
                fail(httplib::Error::Connection);
            const int one = 1;
            ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            if (::connect(fd_, found->ai_addr, found->ai_addrlen) != 0) {
                if (errno != EINPROGRESS)
                    fail(httplib::Error::Connection);
                if (!waitFor(fd_, POLLOUT, params_.connectTimeout))
                    fail(httplib::Error::ConnectionTimeout);
                // The socket also becomes writable when the connection attempt has failed; only
                // SO_ERROR tells the two apart.
                int error = 0;
                socklen_t length = sizeof error;
                if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
                    fail(httplib::Error::Connection);
            }
        }
        size_t written = 0;
        while (written < request.size()) {
            // The system may take only part of the request, so the loop goes on from what was
            // written. MSG_NOSIGNAL turns a connection closed by the server into an error code
            // instead of a signal that would end the process.
            const ssize_t n = ::send(fd_, request.data() + written, request.size() - written, MSG_NOSIGNAL);
            if (n > 0) {
                written += size_t(n);
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                if (!waitFor(fd_, POLLOUT, params_.readTimeout))
                    fail(httplib::Error::ConnectionTimeout);
            } else {
                fail(httplib::Error::Write);
            }
        }
        return std::nullopt;
    } catch (const CallError &e) {
        return e;
    }
}

void AheadSocket::send(const std::string &request)
{
    busy_ = true;
    sendError_.reset();
    // A kept connection idle for a while is given up before the server's own idle limit can
    // close it under the request, as the connection's own client does.
    if (fd_ >= 0 && lastReply_.isValid() && lastReply_.elapsed() > ServerConnection::IdleReconnectMs)
        closeSocket();
    // Must be noted before connectAndWrite, which opens a socket if there is none.
    reused_ = fd_ >= 0;
    sendError_ = connectAndWrite(request);
    // A kept connection may have been closed by the server in the meantime, so a failure there
    // earns one try on a new one. A failure on a fresh connection is final. Clearing reused_ also
    // keeps receive() from trying again.
    if (sendError_ && reused_) {
        closeSocket();
        reused_ = false;
        sendError_ = connectAndWrite(request);
    }
}

// Reads one reply and returns its status and body, or nothing when the server closed the
// connection before sending a single byte. keepAlive is set once the head has been read.
std::optional<std::pair<int, std::string>> AheadSocket::readReply(bool &keepAlive)
{
    std::string data;
    size_t headEnd = std::string::npos;
    int status = 0;
    std::optional<size_t> length;
    bool chunked = false;
    char buffer[16384];
    for (;;) {
        if (headEnd == std::string::npos) {
            headEnd = data.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                // Keeps the line break of the last header line, which headerValue needs to find
                // that value's end.
                const std::string head = data.substr(0, headEnd + 2);
                // Twelve characters is the length of "HTTP/1.1 200", the shortest head that holds
                // a status.
                if (head.compare(0, 5, "HTTP/") != 0 || head.size() < 12)
                    fail(httplib::Error::Read);
                status = std::atoi(head.c_str() + head.find(' ') + 1);
                const std::string size = headerValue(head, "content-length");
                chunked = headerValue(head, "transfer-encoding").find("chunked") != std::string::npos;
                // With a chunked body a stated length is ignored.
                if (!size.empty() && !chunked) {
                    char *end = nullptr;
                    const unsigned long long n = std::strtoull(size.c_str(), &end, 10);
                    if (*end != 0 || n > (1ull << 40))
                        fail(httplib::Error::Read);
                    length = size_t(n);
                    // Room made at once up to 256 MB of stated length, whatever a peer states.
                    data.reserve(headEnd + 4 + size_t(std::min<unsigned long long>(n, 1ull << 28)));
                }
                // The connection can serve another request only if the end of this body is known
                // without the server closing it.
                keepAlive = headerValue(head, "connection") != "close" && (length || chunked);
            }
        }
        if (headEnd != std::string::npos) {
            const size_t bodyAt = headEnd + 4;
            if (length && data.size() >= bodyAt + *length)
                return std::pair{status, data.substr(bodyAt, *length)};
            // Decoded once the last chunk's empty line may have come.
            if (chunked && data.size() >= bodyAt + 5 && data.compare(data.size() - 4, 4, "\r\n\r\n") == 0) {
                bool bad = false;
                std::optional<std::string> body = dechunked(data.substr(bodyAt), &bad);
                if (bad)
                    fail(httplib::Error::Read);
                if (body)
                    return std::pair{status, std::move(*body)};
            }
        }
        // The time-out applies to each wait, not to the reply as a whole, so a slow but steady
        // reply is not cut off.
        if (!waitFor(fd_, POLLIN, params_.readTimeout))
            fail(httplib::Error::ConnectionTimeout);
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n > 0) {
            data.append(buffer, size_t(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        // Closed (or reset) by the server.
        if (data.empty())
            return std::nullopt;
        if (headEnd != std::string::npos && !length && !chunked)
            return std::pair{status, data.substr(headEnd + 4)}; // a body that ends with the connection
        fail(httplib::Error::Read);
    }
}

std::string AheadSocket::receive(const std::string &request)
{
    // Runs on every way out, exceptions included, so the object is free for the next send(). A
    // stored error is copied by the throw before it is cleared here.
    const auto done = qScopeGuard([this] {
        busy_ = false;
        sendError_.reset();
    });
    if (sendError_) {
        closeSocket();
        throw *sendError_;
    }
    bool keepAlive = true;
    std::optional<std::pair<int, std::string>> reply;
    try {
        reply = readReply(keepAlive);
        // No reply at all on a kept connection is the only case repeated here; a reply that broke
        // off midway has already thrown.
        if (!reply && reused_) {
            // The kept connection was closed under the request: once more on a new one.
            closeSocket();
            reused_ = false;
            if (std::optional<CallError> e = connectAndWrite(request))
                throw *e;
            reply = readReply(keepAlive);
        }
    } catch (...) {
        // What is left of a half-read reply must not stay in a kept socket, where the next call
        // would read it.
        closeSocket();
        throw;
    }
    if (!reply)
        fail(httplib::Error::Read);
    // Starts the idle time that send() compares with its limit.
    lastReply_.start();
    if (!keepAlive)
        closeSocket();
    // A status outside 200 to 299 is thrown with the reply's body. The reply has been read whole
    // by then, so a kept connection stays usable.
    if (reply->first < 200 || reply->first >= 300)
        throw ServerConnection::refusal(reply->first, reply->second);
    return std::move(reply->second);
}

} // namespace xh::transport
