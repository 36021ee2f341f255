/*
 * Runs one HTTP/1.1 exchange at a time over a non-blocking socket, waiting with poll on the
 * caller's thread. request() builds the bytes, send() writes them on the kept connection or a
 * fresh one, and receive() then reads the reply, unless drop() gives it up. A failure while
 * sending is held in sendError_ until receive() throws it. The methods share fd_, where -1 means
 * no connection; failures close it, so that the rest of a broken exchange cannot be taken for the
 * next reply.
 */
#include "platform/transport/HttpSocket.h"

#include <QByteArray>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace xh::transport {

namespace {

// No body, chunk or length of a reply the server gives comes near this.
constexpr uint64_t MaxStatedLength = uint64_t(1) << 40;

// Waits until the socket can be read (or written); false at the time-out.
bool waitFor(int fd, short events, std::chrono::milliseconds timeout)
{
    pollfd p{fd, events, 0};
    for (;;) {
        const int n = ::poll(&p, 1, int(timeout.count()));
        // poll gives 0 only at the time-out. A hang-up or socket error counts as ready too, and
        // the caller's next system call reports it.
        if (n >= 0)
            return n > 0;
        if (errno != EINTR)
            return true; // the next read or write tells what is wrong
    }
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Whether text, ignoring case, holds word (lower-case).
bool containsWord(std::string_view text, std::string_view word)
{
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [](char a, char b) { return lowerAscii(a) == b; })
           != text.end();
}

bool equalsWord(std::string_view text, std::string_view word)
{
    // With equal lengths, containing the word means being the word.
    return text.size() == word.size() && containsWord(text, word);
}

// A whole decimal (or hexadecimal) number of the text; nullopt for anything else.
std::optional<uint64_t> numberOf(std::string_view text, int base)
{
    uint64_t n = 0;
    // from_chars takes no blanks, sign or "0x" and reports overflow, and the check on end refuses
    // leftovers: "12a" fails in base 10, while "1a" in base 16 gives 26.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return n;
}

// What the reader needs of a reply's head.
struct ReplyHead {
    int status = 0;
    // Without a value and not chunked, the body runs until the connection closes.
    std::optional<uint64_t> length;
    bool chunked = false;
    bool keepAlive = true;
};

// The head from its status line to the end of its last header line; nullopt when it is not
// the head of an HTTP reply.
std::optional<ReplyHead> parseHead(std::string_view head)
{
    // The shortest accepted head is "HTTP/1.1 200": 12 characters, with the blank at index 8 and
    // the status at 9 to 11. The size test must come before head[8] is read.
    if (head.substr(0, 5) != "HTTP/" || head.size() < 12 || head[8] != ' ')
        return std::nullopt;
    ReplyHead h;
    const std::optional<uint64_t> status = numberOf(head.substr(9, 3), 10);
    if (!status || *status < 100 || (head.size() > 12 && head[12] != ' ' && head[12] != '\r'))
        return std::nullopt;
    h.status = int(*status);
    const bool http10 = head.substr(5, 3) == "1.0";
    bool close = false, keep = false;
    // at stands on the line end before the next header line. readReply leaves the last line's own
    // line end on the head, and the test at + 2 < head.size() stops there instead of reading an
    // empty line.
    for (size_t at = head.find("\r\n"); at != std::string_view::npos && at + 2 < head.size();) {
        const size_t from = at + 2;
        at = head.find("\r\n", from);
        const std::string_view line = head.substr(from, at == std::string_view::npos ? head.npos : at - from);
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view name = trimmed(line.substr(0, colon)), value = trimmed(line.substr(colon + 1));
        if (equalsWord(name, "content-length")) {
            h.length = numberOf(value, 10);
            if (!h.length || *h.length > MaxStatedLength)
                return std::nullopt;
        } else if (equalsWord(name, "transfer-encoding")) {
            h.chunked = containsWord(value, "chunked");
        } else if (equalsWord(name, "connection")) {
            close = close || containsWord(value, "close");
            keep = keep || containsWord(value, "keep-alive");
        }
    }
    // Chunked coding overrides a stated length, so readReply sees at most one way to find the
    // body's end.
    if (h.chunked)
        h.length.reset();
    // HTTP/1.1 keeps the connection unless told "close"; HTTP/1.0 keeps it only when told
    // "keep-alive". "close" wins when both are present.
    h.keepAlive = !close && (!http10 || keep);
    return h;
}

// A chunked body decoded as it arrives: chunk sizes, data, the trailer.
class ChunkedBody {
public:
    enum class Result { More, Done, Bad };

    // Takes bytes of the body; the chunks' data go to deliver. *used: how many were taken
    // (what follows the last chunk's trailer is no part of the body).
    template <class Deliver>
    Result feed(const char *data, size_t length, size_t *used, Deliver &&deliver)
    {
        // Input may be cut at any byte, so all progress lives in the members.
        // "5\r\nhello\r\n0\r\n\r\n" goes Size, Data with left_ 5, DataEnd, Size again, then
        // Trailer on the 0; the empty line ends it with *used 15.
        const char *p = data;
        const char *const end = data + length;
        while (p < end) {
            switch (state_) {
            case State::Size:
            case State::Trailer: {
                const auto *newline = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
                const char *const stop = newline ? newline : end;
                line_.append(p, size_t(stop - p));
                lineBytes_ += size_t(stop - p);
                // Counted across calls, so a line without an end cannot grow line_ without bound.
                // The trailer's lines add up, because lineBytes_ is reset only after a size line.
                if (lineBytes_ > HttpSocket::MaxHeadBytes)
                    return Result::Bad;
                p = stop;
                if (!newline)
                    break;
                ++p;
                if (line_.empty() || line_.back() != '\r')
                    return Result::Bad;
                line_.pop_back();
                if (state_ == State::Trailer) {
                    if (line_.empty()) {
                        *used = size_t(p - data);
                        return Result::Done;
                    }
                    line_.clear();
                    break;
                }
                // The size in hexadecimal, then perhaps extensions after ';'.
                const std::string_view line = line_;
                // Without a blank or ';' find_first_of gives npos, and min turns that into the
                // whole line. "1a;x=1" leaves "1a", a chunk of 26 bytes.
                const size_t digits = std::min(line.find_first_of("; \t"), line.size());
                const std::optional<uint64_t> size = numberOf(line.substr(0, digits), 16);
                if (!size || *size > MaxStatedLength)
                    return Result::Bad;
                // Cleared only now because the view named line points into line_. DataEnd also
                // needs it empty on entry.
                line_.clear();
                lineBytes_ = 0;
                left_ = *size;
                state_ = left_ == 0 ? State::Trailer : State::Data;
                break;
            }
            case State::Data: {
                // Takes no more than the chunk still lacks or the input holds; the rest of a chunk
                // comes with later calls.
                const size_t k = size_t(std::min<uint64_t>(left_, uint64_t(end - p)));
                deliver(p, k);
                p += k;
                left_ -= k;
                if (left_ == 0)
                    state_ = State::DataEnd;
                break;
            }
            case State::DataEnd:
                // The line end after a chunk's data.
                if (*p != (line_.empty() ? '\r' : '\n'))
                    return Result::Bad;
                // line_ remembers whether the carriage return has come, so the two characters may
                // arrive in separate reads.
                line_.push_back(*p++);
                if (line_.size() == 2) {
                    line_.clear();
                    state_ = State::Size;
                }
                break;
            }
        }
        *used = length;
        return Result::More;
    }

private:
    enum class State { Size, Data, DataEnd, Trailer };
    State state_ = State::Size;
    std::string line_;
    size_t lineBytes_ = 0; // of the size line, or of the whole trailer
    // Bytes of the current chunk's data still to come.
    uint64_t left_ = 0;
};

} // namespace

HttpSocket::HttpSocket(ConnectionParams params, const QString &password) : params_(std::move(params))
{
    // Basic authentication is the Base64 form of "user:password", here from UTF-8. Nothing in it
    // changes between requests, so the header lines are built once.
    const QByteArray identity = (params_.sessionId + QLatin1Char(':') + password).toUtf8().toBase64();
    headers_.append("Host: ").append(params_.host.toStdString()).append(":").append(std::to_string(params_.port)).append("\r\n");
    headers_.append("Accept: */*\r\n");
    headers_.append("Authorization: Basic ").append(identity.constData(), size_t(identity.size())).append("\r\n");
}

HttpSocket::~HttpSocket()
{
    closeSocket();
}

HttpRequest HttpSocket::request(bool post, const QString &path, std::string body) const
{
    HttpRequest r;
    r.head.reserve(headers_.size() + size_t(path.size()) + 160);
    r.head.append(post ? "POST " : "GET ").append(path.toStdString()).append(" HTTP/1.1\r\n").append(headers_);
    if (post) {
        r.head.append("Content-Type: application/json; charset=utf-8\r\n");
        // The length must be taken before body is moved away below. A GET states none, though
        // write() sends whatever body is held, so a GET's body must be empty.
        r.head.append("Content-Length: ").append(std::to_string(body.size())).append("\r\n");
    }
    r.head.append("Connection: keep-alive\r\n\r\n");
    r.body = std::move(body);
    return r;
}

void HttpSocket::closeSocket()
{
    if (fd_ >= 0)
        ::close(fd_);
    // Makes a second call harmless and tells connectAndWrite to open a new connection.
    fd_ = -1;
}

void HttpSocket::drop()
{
    busy_ = false;
    sendError_.reset();
    // The unread reply may still arrive; on a kept connection it would be read as the answer to
    // the next request.
    closeSocket();
}

void HttpSocket::fail(TransportFault fault)
{
    // Closing comes first because the throw leaves the method. Callers rely on this call not
    // returning.
    closeSocket();
    throw transportFailure(params_, fault);
}

void HttpSocket::connectSocket()
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(params_.host.toUtf8().constData(), std::to_string(params_.port).c_str(), &hints, &found) != 0 || !found)
        fail(TransportFault::Connect);
    // Frees the list on the early returns as well as when fail() throws at the end.
    const auto freeFound = qScopeGuard([found] { ::freeaddrinfo(found); });
    // Each address of the host in turn (a name may stand for IPv6 and IPv4 addresses).
    TransportFault why = TransportFault::Connect;
    for (const addrinfo *at = found; at; at = at->ai_next) {
        // Non-blocking, so that connect, sendmsg and recv return at once and waitFor applies the
        // time-outs.
        fd_ = ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, at->ai_protocol);
        if (fd_ < 0)
            continue;
        const int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (::connect(fd_, at->ai_addr, at->ai_addrlen) == 0)
            return;
        if (errno == EINPROGRESS || errno == EINTR) {
            // The time-out holds for each address: with the default 5000 ms, two silent addresses
            // take about 10 seconds.
            if (waitFor(fd_, POLLOUT, params_.connectTimeout)) {
                int error = 0;
                socklen_t length = sizeof error;
                // Writable only means that the attempt has ended; SO_ERROR tells whether it
                // succeeded.
                if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
                    return;
            } else {
                // Kept even if a later address is refused, so one time-out makes the whole failure
                // a Timeout.
                why = TransportFault::Timeout;
            }
        }
        closeSocket();
    }
    fail(why);
}

void HttpSocket::write(const HttpRequest &request)
{
    const size_t total = request.head.size() + request.body.size();
    size_t written = 0;
    // sendmsg may take only part of the bytes, so the parts are worked out anew each round. With a
    // head of 200 and a body of 100, 250 written leaves out the head and starts the body at 50.
    while (written < total) {
        iovec parts[2];
        int count = 0;
        if (written < request.head.size())
            parts[count++] = {const_cast<char *>(request.head.data()) + written, request.head.size() - written};
        const size_t bodyWritten = written > request.head.size() ? written - request.head.size() : 0;
        if (bodyWritten < request.body.size())
            parts[count++] = {const_cast<char *>(request.body.data()) + bodyWritten, request.body.size() - bodyWritten};
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = size_t(count);
        // Head and body go out in one call without being joined first. MSG_NOSIGNAL turns a closed
        // peer into an error return instead of a SIGPIPE that could end the process.
        const ssize_t n = ::sendmsg(fd_, &message, MSG_NOSIGNAL);
        if (n > 0) {
            written += size_t(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            if (!waitFor(fd_, POLLOUT, params_.readTimeout))
                fail(TransportFault::Timeout);
        } else {
            fail(TransportFault::Write);
        }
    }
}

std::optional<CallError> HttpSocket::connectAndWrite(const HttpRequest &request)
{
    try {
        if (fd_ < 0)
            connectSocket();
        write(request);
        return std::nullopt;
    } catch (const CallError &e) {
        // Returned rather than thrown, so that send() can try again or keep it for receive().
        return e;
    }
}

void HttpSocket::send(const HttpRequest &request)
{
    busy_ = true;
    sendError_.reset();
    if (fd_ >= 0) {
        // A kept connection idle for a while is given up before the server's own idle limit
        // (5 s by default) can close it under the request; one with something to read while
        // idle was closed by the server (or holds what no request asked for).
        pollfd p{fd_, POLLIN, 0};
        const bool idleTooLong = lastReplyMs_ && steadyNowMs(params_.clockMs) - *lastReplyMs_ > IdleReconnectMs;
        if (idleTooLong || ::poll(&p, 1, 0) != 0)
            closeSocket();
    }
    // Must be set before writing, because connectAndWrite opens a socket when there is none and
    // fd_ would then no longer tell kept from new.
    reused_ = fd_ >= 0;
    sendError_ = connectAndWrite(request);
    // A write refused on a kept connection: the server closed it before taking the request.
    if (sendError_ && reused_ && sendError_->kind() == CallError::Kind::Connection) {
        closeSocket();
        // Also keeps receive() from repeating the request, so it is written on two connections at
        // most.
        reused_ = false;
        sendError_ = connectAndWrite(request);
    }
}

size_t HttpSocket::readSome(char *buffer, size_t size)
{
    for (;;) {
        // size must not be 0, since the 0 returned then would look like a closed connection. The
        // time-out restarts with each wait: it limits silence, not the length of the whole reply.
        const ssize_t n = ::recv(fd_, buffer, size, 0);
        if (n >= 0)
            return size_t(n);
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!waitFor(fd_, POLLIN, params_.readTimeout))
                fail(TransportFault::Timeout);
        } else if (errno != EINTR) {
            return 0; // reset by the server: closed as far as the reply goes
        }
    }
}

std::optional<int> HttpSocket::readReply(std::string &body, const BodySink &sink, bool &keepAlive)
{
    char buffer[65536];
    // The head, and what came with its last part.
    std::string data;
    size_t headEnd = std::string::npos;
    while (headEnd == std::string::npos) {
        const size_t n = readSome(buffer, sizeof buffer);
        if (n == 0) {
            // Only a close before the first byte gives nullopt, which lets receive() repeat the
            // request; a head broken off midway is a failure.
            if (data.empty())
                return std::nullopt;
            fail(TransportFault::Read);
        }
        // The blank line may straddle two reads, so the search steps back 3 bytes: with 100 bytes
        // held, it starts at 97.
        const size_t from = data.size() < 3 ? 0 : data.size() - 3;
        data.append(buffer, n);
        headEnd = data.find("\r\n\r\n", from);
        // While the end is not found headEnd is npos, and min then tests the bytes gathered so
        // far; once found, it tests the head alone, not body bytes that came with it.
        if (std::min(headEnd, data.size()) > MaxHeadBytes)
            fail(TransportFault::Read);
    }
    const std::optional<ReplyHead> head = parseHead(std::string_view(data).substr(0, headEnd + 2));
    if (!head)
        fail(TransportFault::Read);
    keepAlive = head->keepAlive;
    const int status = head->status;
    std::string_view rest = std::string_view(data).substr(headEnd + 4);
    if (status < 200 || status == 204 || status == 304) {
        // These replies carry no body. Bytes beyond the head belong to no request, so the
        // connection is not kept.
        keepAlive = keepAlive && rest.empty();
        return status;
    }

    // The body of any other status is gathered as text even with a sink, because serverRefusal
    // looks in it for the error text.
    const bool toSink = sink && status >= 200 && status < 300;
    const uint64_t total = head->length.value_or(0);
    bool first = true;
    const auto deliver = [&](const char *p, size_t n) {
        if (n == 0)
            return;
        if (toSink) {
            // The stated length goes with the first part only, and is 0 when the reply states
            // none, as with chunks.
            sink(p, n, first ? total : 0);
            first = false;
        } else {
            body.append(p, n);
        }
    };
    if (head->chunked) {
        ChunkedBody chunks;
        for (;;) {
            size_t used = 0;
            // rest points into data at first and into buffer later. feed uses up all of it before
            // returning More, so the next read may overwrite buffer.
            const ChunkedBody::Result r = chunks.feed(rest.data(), rest.size(), &used, deliver);
            if (r == ChunkedBody::Result::Bad)
                fail(TransportFault::Read);
            if (r == ChunkedBody::Result::Done) {
                keepAlive = keepAlive && used == rest.size();
                return status;
            }
            const size_t n = readSome(buffer, sizeof buffer);
            if (n == 0)
                fail(TransportFault::Read);
            rest = std::string_view(buffer, n);
        }
    }
    if (head->length) {
        // Room made at once up to a bound, whatever length a peer states.
        if (!toSink)
            body.reserve(size_t(std::min<uint64_t>(total, MaxBodyReserve)));
        uint64_t left = total;
        const size_t k = size_t(std::min<uint64_t>(left, rest.size()));
        deliver(rest.data(), k);
        left -= k;
        keepAlive = keepAlive && k == rest.size();
        while (left > 0) {
            // Asks for no more than the body still lacks, so this loop cannot swallow bytes that
            // follow the reply.
            const size_t n = readSome(buffer, size_t(std::min<uint64_t>(left, sizeof buffer)));
            if (n == 0)
                fail(TransportFault::Read);
            deliver(buffer, n);
            left -= n;
        }
        return status;
    }
    // A body that ends with the connection.
    keepAlive = false;
    deliver(rest.data(), rest.size());
    // readSome's 0 is the expected end here, not a failure as in the loops above.
    while (const size_t n = readSome(buffer, sizeof buffer))
        deliver(buffer, n);
    return status;
}

std::string HttpSocket::receive(const HttpRequest &request, bool repeatable, const BodySink &sink)
{
    // Runs on return and on throw alike, so the socket is ready for the next send() whatever the
    // outcome. Throwing *sendError_ copies it before the reset.
    const auto done = qScopeGuard([this] {
        busy_ = false;
        sendError_.reset();
    });
    if (sendError_) {
        closeSocket();
        throw *sendError_;
    }
    bool keepAlive = true;
    std::string body;
    std::optional<int> status;
    try {
        status = readReply(body, sink, keepAlive);
        // No byte of a reply came, so neither body nor sink has received anything and a second
        // reading starts clean. On a fresh connection, or when the caller does not allow
        // repeating, the close becomes a Read failure below.
        if (!status && reused_ && repeatable) {
            // The kept connection was closed under the request: once more on a new one.
            closeSocket();
            reused_ = false;
            if (std::optional<CallError> e = connectAndWrite(request))
                throw *e;
            status = readReply(body, sink, keepAlive);
        }
    } catch (...) {
        // Also reached when the sink throws: the rest of the reply is still unread, so the
        // connection cannot be used again.
        closeSocket();
        throw;
    }
    if (!status)
        fail(TransportFault::Read);
    // Starts the idle time that send() measures.
    lastReplyMs_ = steadyNowMs(params_.clockMs);
    if (!keepAlive)
        closeSocket();
    // Thrown only after the connection has been kept or closed by the reply's own terms, so a
    // refusal alone does not cost the connection.
    if (*status < 200 || *status >= 300)
        throw serverRefusal(*status, body);
    return body;
}

} // namespace xh::transport
