#include "httpconnections.h"

#include <httplib.h>

#include <QLoggingCategory>
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace xh::server {

namespace {
Q_LOGGING_CATEGORY(lcConnections, "xh.server.connections")

using Clock = std::chrono::steady_clock;

// Address and port of a socket's peer (or of its own end) as text.
void socketAddress(int fd, bool peer, std::string &ip, int &port)
{
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    const int rc = peer ? getpeername(fd, reinterpret_cast<sockaddr *>(&addr), &len) : getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
    ip.clear();
    port = -1;
    if (rc != 0)
        return;
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
        const auto *a = reinterpret_cast<const sockaddr_in *>(&addr);
        inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
        port = ntohs(a->sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto *a = reinterpret_cast<const sockaddr_in6 *>(&addr);
        inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
        port = ntohs(a->sin6_port);
    }
    ip = text;
}

bool sameName(const char *p, std::size_t n, const char *name)
{
    return std::strlen(name) == n && strncasecmp(p, name, n) == 0;
}

std::string trimmed(const char *p, std::size_t n)
{
    while (n > 0 && (*p == ' ' || *p == '\t'))
        ++p, --n;
    while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\t' || p[n - 1] == '\r'))
        --n;
    return std::string(p, n);
}

std::string jsonError(const std::string &text)
{
    return "{\"error\":\"" + text + "\"}";
}

// What the server reads of a request's head (the lines up to `end`, the blank line's start):
// its stated body length (two that differ, or one that is not a number, make it malformed),
// whether it is chunked, where an Expect line starts, and its Authorization.
struct RequestHead {
    bool malformed = false;
    std::optional<std::size_t> length;
    bool chunked = false;
    std::size_t expectAt = std::string::npos;
    std::string authorization;
};

RequestHead readHead(const std::string &buffer, std::size_t end)
{
    RequestHead head;
    std::size_t line = buffer.find("\r\n") + 2;
    while (line < end) {
        std::size_t next = buffer.find("\r\n", line);
        if (next == std::string::npos || next > end)
            next = end;
        const char *text = buffer.data() + line;
        const std::size_t len = next - line;
        if (const char *colon = static_cast<const char *>(std::memchr(text, ':', len))) {
            const std::size_t nameLen = std::size_t(colon - text);
            if (sameName(text, nameLen, "content-length")) {
                const std::string value = trimmed(colon + 1, len - nameLen - 1);
                char *rest = nullptr;
                errno = 0;
                const unsigned long long v = std::strtoull(value.c_str(), &rest, 10);
                if (value.empty() || errno || (rest && *rest) || (head.length && *head.length != v)) {
                    head.malformed = true;
                    return head;
                }
                head.length = std::size_t(v);
            } else if (sameName(text, nameLen, "transfer-encoding")) {
                head.chunked = true;
            } else if (sameName(text, nameLen, "authorization")) {
                head.authorization = trimmed(colon + 1, len - nameLen - 1);
            } else if (sameName(text, nameLen, "expect")) {
                head.expectAt = line;
            }
        }
        line = next + 2;
    }
    return head;
}

} // namespace

struct HttpConnections::Connection {
    int fd = -1;
    std::string address, localAddress;
    int port = -1, localPort = -1;
    std::string buffer;          // read and not yet answered
    std::size_t headEnd = 0;     // the end of the request's head once it is whole, else 0
    std::size_t bodyLength = 0;
    bool beforeLogin = false;    // the request's session has nobody signed in
    bool complete = false;       // a whole request lies in the buffer
    bool busy = false;           // with a worker
    bool waiting = false;        // whole, waiting for a turn of its address before login
    bool closeAfter = false;     // the peer will send no more
    bool held = false;           // refused, held until the peer closes or its time is up
    bool evicted = false;        // made room while with a worker: closed as the worker hands it back
    int served = 0;
    Clock::time_point since;     // idle since, or the request's first byte
    // When it was admitted or last sent a request, in turns (the least recent goes first); a
    // request a worker takes while it waits for the next one counts as well.
    std::atomic<std::uint64_t> lastUse{0};
    int writeTimeoutMs = 30000;
    // With a worker: whether its request is answered and nothing of the next one read yet (the
    // reply's last bytes are still to go, or the worker waits for the next request). Such a
    // connection is idle to its peer, and the loop may evict it as it would an idle one of its own.
    enum WorkerState { Serving, Answered, Evicted };
    std::atomic<int> workerState{Serving};
};

namespace {

// One request of a connection read from its buffer, the reply written to its socket with
// the write timeout on every wait.
class BufferedStream : public httplib::Stream {
public:
    BufferedStream(HttpConnections::Connection &c, std::size_t end) : c_(c), end_(std::min(end, c.buffer.size())) {}

    bool is_readable() const override { return pos_ < end_; }
    bool is_writable() const override { return waitWritable(); }
    ssize_t read(char *ptr, size_t size) override
    {
        const std::size_t n = std::min(size, end_ - pos_);
        std::memcpy(ptr, c_.buffer.data() + pos_, n);
        pos_ += n;
        return ssize_t(n);
    }
    // A short reply goes out whole in one send: the library writes the head and the body
    // apart, and a peer woken by the head alone (on a busy processor, ahead of the rest) waits
    // again for the body. What is held is sent by flush() once the request is answered, and
    // before anything that does not fit beside it. The last bytes of any reply are held so:
    // the peer cannot have its whole reply before the worker has marked the request answered.
    ssize_t write(const char *ptr, size_t size) override
    {
        if (held_.size() + size <= kHeldReply) {
            held_.append(ptr, size);
            return ssize_t(size);
        }
        if (!flush())
            return -1;
        if (size > kHeldReply) {
            if (!sendAll(ptr, size - kHeldReply))
                return -1;
            ptr += size - kHeldReply;
        }
        held_.assign(ptr, std::min(size, kHeldReply));
        return ssize_t(size);
    }
    // Sends what write() held; false when the socket failed.
    bool flush()
    {
        const bool sent = held_.empty() || sendAll(held_.data(), held_.size());
        held_.clear();
        return sent;
    }
    void get_remote_ip_and_port(std::string &ip, int &port) const override
    {
        ip = c_.address;
        port = c_.port;
    }
    void get_local_ip_and_port(std::string &ip, int &port) const override
    {
        ip = c_.localAddress;
        port = c_.localPort;
    }
    socket_t socket() const override { return c_.fd; }

    std::size_t consumed() const { return end_; }

private:
    static constexpr std::size_t kHeldReply = 16 * 1024;

    bool sendAll(const char *ptr, std::size_t size) const
    {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::send(c_.fd, ptr + done, size - done, MSG_NOSIGNAL);
            if (n > 0) {
                done += std::size_t(n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitWritable())
                continue;
            return false;
        }
        return true;
    }

    bool waitWritable() const
    {
        pollfd p{c_.fd, POLLOUT, 0};
        for (;;) {
            const int rc = ::poll(&p, 1, c_.writeTimeoutMs);
            if (rc < 0 && errno == EINTR)
                continue;
            return rc > 0 && (p.revents & POLLOUT) && !(p.revents & (POLLERR | POLLHUP | POLLNVAL));
        }
    }

    HttpConnections::Connection &c_;
    std::size_t end_;
    std::size_t pos_ = 0;
    std::string held_; // written, not sent yet
};

} // namespace

HttpConnections::HttpConnections(ConnectionLimits limits, Serve serve, Dispatch dispatch, SignedIn signedIn,
                                 std::atomic<std::uint64_t> *turns)
    : limits_(limits), serve_(std::move(serve)), dispatch_(std::move(dispatch)), signedIn_(std::move(signedIn)), turnsSeen_(turns)
{
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epoll_ < 0 || wakeFd_ < 0)
        throw std::runtime_error("无法等待网络连接");
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = wakeFd_;
    epoll_ctl(epoll_, EPOLL_CTL_ADD, wakeFd_, &ev);
    thread_ = std::thread([this] { loop(); });
}

HttpConnections::~HttpConnections()
{
    stop();
    if (thread_.joinable())
        thread_.join();
    // Whatever is left (handed back after the loop ended) closes here.
    std::lock_guard lock(mutex_);
    for (int fd : adopted_)
        ::close(fd);
    for (auto &[fd, c] : connections_)
        ::close(fd);
    connections_.clear();
    ::close(epoll_);
    ::close(wakeFd_);
}

void HttpConnections::stop()
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        stopping_ = true;
    }
    wake();
}

int HttpConnections::open() const
{
    std::lock_guard lock(mutex_);
    return open_;
}

void HttpConnections::wake()
{
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

void HttpConnections::adopt(int fd)
{
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            adopted_.push_back(fd);
            ++open_;
            fd = -1;
        }
    }
    if (fd >= 0) {
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
        return;
    }
    wake();
}

void HttpConnections::loop()
{
    std::vector<epoll_event> events(256);
    Clock::time_point lastSweep = Clock::now();
    for (;;) {
        const int n = epoll_wait(epoll_, events.data(), int(events.size()), 200);
        bool stopping = false;
        {
            std::lock_guard lock(mutex_);
            stopping = stopping_;
        }
        if (stopping)
            break;
        for (int i = 0; i < n; ++i) {
            const int fd = events[size_t(i)].data.fd;
            if (fd == wakeFd_) {
                uint64_t value = 0;
                [[maybe_unused]] const ssize_t r = ::read(wakeFd_, &value, sizeof value);
                continue;
            }
            auto it = connections_.find(fd);
            if (it == connections_.end() || it->second->busy)
                continue;
            if (it->second->held)
                close(fd); // the refused peer has closed or reset its end
            else
                readFrom(*it->second);
        }
        takeHandedBack();
        const Clock::time_point now = Clock::now();
        if (now - lastSweep >= std::chrono::milliseconds(200)) {
            lastSweep = now;
            sweep(now);
        }
    }
    // Stopping: every connection not being answered closes now; the others when handed back.
    std::vector<int> idle;
    for (auto &[fd, c] : connections_)
        if (!c->busy)
            idle.push_back(fd);
    for (int fd : idle)
        close(fd);
}

void HttpConnections::takeHandedBack()
{
    std::vector<int> adopted;
    std::vector<std::pair<Connection *, bool>> back;
    {
        std::lock_guard lock(mutex_);
        adopted.swap(adopted_);
        back.swap(handedBack_);
    }
    for (int fd : adopted)
        admit(fd);
    for (auto &[c, goesOn] : back) {
        c->busy = false;
        c->since = Clock::now(); // idle from the moment its reply is written
        if (c->beforeLogin) {
            auto it = unauthenticated_.find(c->address);
            if (it != unauthenticated_.end() && --it->second <= 0)
                unauthenticated_.erase(it);
        }
        if (!goesOn || c->closeAfter || c->evicted) {
            close(c->fd);
            continue;
        }
        // Ready for the next request; what the peer sent beyond the last one is kept.
        c->headEnd = c->bodyLength = 0;
        c->complete = c->waiting = c->beforeLogin = false;
        if (c->buffer.empty() && c->buffer.capacity() > 64 * 1024)
            std::string().swap(c->buffer);
        epoll_event ev{};
        ev.events = EPOLLIN | EPOLLRDHUP;
        ev.data.fd = c->fd;
        epoll_ctl(epoll_, EPOLL_CTL_ADD, c->fd, &ev);
        if (!c->buffer.empty())
            examine(*c);
    }
    dispatchWaiting();
}

void HttpConnections::admit(int fd)
{
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    socketAddress(fd, true, c->address, c->port);
    socketAddress(fd, false, c->localAddress, c->localPort);
    c->writeTimeoutMs = std::max(1, limits_.writeTimeoutSeconds) * 1000;
    // Over the limits the oldest idle connection (of the address) makes room, else this one goes.
    if ((int(connections_.size()) - evicted_ >= limits_.maxConnections && !closeOldestIdle(nullptr))
        || (perAddress_[c->address] >= limits_.maxConnectionsPerAddress && !closeOldestIdle(&c->address))) {
        qCWarning(lcConnections, "连接过多（%s）：拒绝一个连接", c->address.c_str());
        if (perAddress_[c->address] == 0)
            perAddress_.erase(c->address);
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
        std::lock_guard lock(mutex_);
        --open_;
        return;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    c->since = Clock::now();
    c->lastUse = nextTurn();
    ++perAddress_[c->address];
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP;
    ev.data.fd = fd;
    epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &ev);
    connections_.emplace(fd, std::move(c));
}

std::uint64_t HttpConnections::nextTurn()
{
    if (turnsSeen_)
        ++*turnsSeen_;
    return turns_.fetch_add(1) + 1;
}

bool HttpConnections::closeOldestIdle(const std::string *address)
{
    // Idle: nothing of a request read (a refused one held counts as idle). One with a worker is
    // idle once its request is answered; the worker owns it until it hands it back, so it is
    // marked, counted out now and closed then.
    std::vector<Connection *> taken; // with a worker, answered, but a request came before the mark
    for (;;) {
        Connection *oldest = nullptr;
        for (auto &[fd, c] : connections_) {
            if (c->evicted || (address && c->address != *address))
                continue;
            const bool idle = c->busy ? c->workerState == Connection::Answered
                                      : !c->waiting && (c->buffer.empty() || c->held);
            if (idle && (!oldest || c->lastUse < oldest->lastUse) && std::find(taken.begin(), taken.end(), c.get()) == taken.end())
                oldest = c.get();
        }
        if (!oldest)
            return false;
        if (!oldest->busy) {
            close(oldest->fd);
            return true;
        }
        int answered = Connection::Answered;
        if (oldest->workerState.compare_exchange_strong(answered, Connection::Evicted)) {
            // A worker waiting for the next request wakes at once and hands it back; what it
            // still has to send of its reply goes as it would.
            ::shutdown(oldest->fd, SHUT_RD);
            oldest->evicted = true;
            ++evicted_;
            auto at = perAddress_.find(oldest->address);
            if (at != perAddress_.end() && --at->second <= 0)
                perAddress_.erase(at);
            return true;
        }
        taken.push_back(oldest);
    }
}

void HttpConnections::close(int fd)
{
    auto it = connections_.find(fd);
    if (it == connections_.end())
        return;
    Connection &c = *it->second;
    if (!c.busy)
        epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    if (c.held)
        --held_;
    if (c.evicted) {
        --evicted_; // counted out of its address when it was evicted
    } else {
        auto at = perAddress_.find(c.address);
        if (at != perAddress_.end() && --at->second <= 0)
            perAddress_.erase(at);
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
    connections_.erase(it);
    std::lock_guard lock(mutex_);
    --open_;
}

void HttpConnections::readFrom(Connection &c)
{
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::recv(c.fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            if (c.buffer.empty())
                c.since = Clock::now(); // the request's first byte
            c.buffer.append(chunk, std::size_t(n));
            // Stop reading once a whole request lies there; what follows waits for its turn.
            const std::size_t enough = c.headEnd ? c.headEnd + c.bodyLength : limits_.maxHeader;
            if (c.buffer.size() >= enough)
                break;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // The peer has closed (or failed): a whole request already read is still answered.
        c.closeAfter = true;
        break;
    }
    const int fd = c.fd;
    examine(c); // may close the connection
    auto it = connections_.find(fd);
    if (it != connections_.end() && it->second->closeAfter && !it->second->complete)
        close(fd);
}

void HttpConnections::examine(Connection &c)
{
    if (c.complete)
        return;
    if (!c.headEnd) {
        const std::size_t end = c.buffer.find("\r\n\r\n");
        if (end == std::string::npos) {
            if (c.buffer.size() > limits_.maxHeader)
                refuse(c, 431, "请求头过大！");
            return;
        }
        if (end + 4 > limits_.maxHeader) {
            refuse(c, 431, "请求头过大！");
            return;
        }
        c.headEnd = end + 4;
        const RequestHead head = readHead(c.buffer, end);
        if (head.malformed) {
            refuse(c, 400, "请求格式不正确！");
            return;
        }
        c.bodyLength = head.length.value_or(0);
        if (head.chunked) {
            refuse(c, 411, "请求缺少内容长度！");
            return;
        }
        if (c.bodyLength > limits_.maxBody) {
            refuse(c, 413, "请求内容过大！");
            return;
        }
        c.beforeLogin = !signedIn_(head.authorization);
        if (c.beforeLogin && c.bodyLength > limits_.maxBodyBeforeLogin) {
            refuse(c, 413, "未登录的连接不能发送这样大的请求！", true);
            return;
        }
        if (head.expectAt != std::string::npos) {
            // Answered here, so that the peer sends its body; the header goes, so that it is not answered twice.
            c.buffer[head.expectAt] = 'X';
            if (c.buffer.size() < c.headEnd + c.bodyLength) {
                static const char cont[] = "HTTP/1.1 100 Continue\r\n\r\n";
                [[maybe_unused]] const ssize_t n = ::send(c.fd, cont, sizeof cont - 1, MSG_NOSIGNAL);
            }
        }
    }
    if (c.buffer.size() < c.headEnd + c.bodyLength)
        return;
    c.complete = true;
    epoll_ctl(epoll_, EPOLL_CTL_DEL, c.fd, nullptr);
    if (c.beforeLogin && unauthenticated_[c.address] >= limits_.maxUnauthenticatedPerAddress) {
        c.waiting = true;
        c.since = Clock::now();
        return;
    }
    dispatch(c);
}

void HttpConnections::dispatchWaiting()
{
    for (auto &[fd, c] : connections_) {
        if (c->waiting && unauthenticated_[c->address] < limits_.maxUnauthenticatedPerAddress) {
            c->waiting = false;
            dispatch(*c);
        }
    }
}

void HttpConnections::dispatch(Connection &c)
{
    c.busy = true;
    c.workerState = Connection::Serving;
    c.lastUse = nextTurn();
    if (c.beforeLogin)
        ++unauthenticated_[c.address];
    Connection *p = &c;
    dispatch_([this, p] { serveOnWorker(p); });
}

bool HttpConnections::serveOne(Connection &c)
{
    try {
        BufferedStream stream(c, c.headEnd + c.bodyLength);
        const bool last = c.served + 1 >= limits_.keepAliveMaxRequests || c.closeAfter;
        bool closed = false;
        const bool served = serve_(stream, last, closed);
        c.buffer.erase(0, stream.consumed());
        ++c.served;
        // Answered before the reply's last bytes go: from then on the peer may open its next
        // connection, and this one is as idle as any the loop holds.
        if (c.buffer.empty())
            c.workerState = Connection::Answered;
        const bool ok = stream.flush() && served;
        return ok && !closed && !last;
    } catch (const std::exception &e) {
        qCWarning(lcConnections, "无法答复一个请求：%s", e.what());
        return false;
    }
}

bool HttpConnections::nextRequestArrives(Connection &c)
{
    if (limits_.lingerMs <= 0 || c.closeAfter || !c.buffer.empty() || c.workerState == Connection::Evicted)
        return false; // what the peer sent beyond the last request is examined by the loop
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return false;
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limits_.lingerMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd p{c.fd, POLLIN, 0};
        const int rc = ::poll(&p, 1, int(std::max<std::int64_t>(0, left)));
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc <= 0)
            return false;
        // Something came: no longer idle, unless the loop has evicted it meanwhile (then it
        // closes as an idle connection would, with what came unread).
        int answered = Connection::Answered;
        if (!c.workerState.compare_exchange_strong(answered, Connection::Serving) && answered == Connection::Evicted)
            return false;
        c.lastUse = nextTurn(); // in use now, as when the loop hands a request on
        char chunk[16 * 1024];
        bool ended = false; // the peer sends no more (or failed): left for the loop to find, unless a plain request lies whole
        for (;;) {
            const ssize_t n = ::recv(c.fd, chunk, sizeof chunk, 0);
            if (n > 0) {
                if (c.buffer.empty())
                    c.since = Clock::now(); // the request's first byte
                c.buffer.append(chunk, std::size_t(n));
                if (c.buffer.size() > limits_.maxHeader && c.buffer.find("\r\n\r\n") == std::string::npos)
                    return false; // the loop refuses it
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
            break;
        }
        // A plain request of a signed-in session, whole: answered here. Anything else (a sign-in
        // step, a request the loop refuses or continues) goes back to the loop as it lies.
        const std::size_t end = c.buffer.find("\r\n\r\n");
        if (end != std::string::npos) {
            if (end + 4 > limits_.maxHeader)
                return false;
            const RequestHead head = readHead(c.buffer, end);
            if (head.malformed || head.chunked || head.expectAt != std::string::npos)
                return false;
            const std::size_t bodyLength = head.length.value_or(0);
            if (bodyLength > limits_.maxBody || !signedIn_(head.authorization))
                return false;
            if (c.buffer.size() >= end + 4 + bodyLength) {
                c.headEnd = end + 4;
                c.bodyLength = bodyLength;
                c.closeAfter = ended; // answered, then closed
                return true;
            }
        }
        if (ended)
            return false;
    }
}

void HttpConnections::serveOnWorker(Connection *c)
{
    bool goesOn = serveOne(*c);
    while (goesOn && nextRequestArrives(*c))
        goesOn = serveOne(*c);
    {
        std::lock_guard lock(mutex_);
        handedBack_.emplace_back(c, goesOn && !stopping_);
    }
    wake();
}

void HttpConnections::refuse(Connection &c, int status, const std::string &text, bool hold)
{
    const std::string body = jsonError(text);
    const char *reason = status == 400   ? "Bad Request"
                         : status == 408 ? "Request Timeout"
                         : status == 411 ? "Length Required"
                         : status == 413 ? "Payload Too Large"
                         : status == 431 ? "Request Header Fields Too Large"
                                         : "Service Unavailable";
    std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + reason
                        + "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " + std::to_string(body.size())
                        + "\r\nConnection: close\r\n\r\n" + body;
    if (hold && limits_.refusalHoldMs > 0 && held_ < limits_.maxHeldRefusals) {
        // Nothing more is read, and the answer waits: only the peer's close or reset is
        // watched for until the time is up.
        c.held = true;
        ++held_;
        c.buffer = std::move(reply);
        c.buffer.shrink_to_fit();
        c.since = Clock::now();
        epoll_event ev{};
        ev.events = EPOLLRDHUP;
        ev.data.fd = c.fd;
        epoll_ctl(epoll_, EPOLL_CTL_MOD, c.fd, &ev);
        return;
    }
    [[maybe_unused]] const ssize_t n = ::send(c.fd, reply.data(), reply.size(), MSG_NOSIGNAL);
    close(c.fd);
}

void HttpConnections::answerHeld(Connection &c)
{
    [[maybe_unused]] const ssize_t n = ::send(c.fd, c.buffer.data(), c.buffer.size(), MSG_NOSIGNAL);
    close(c.fd);
}

void HttpConnections::sweep(Clock::time_point now)
{
    const auto keepAlive = std::chrono::seconds(std::max(1, limits_.keepAliveSeconds));
    const auto readTimeout = std::chrono::seconds(std::max(1, limits_.readTimeoutSeconds));
    const auto hold = std::chrono::milliseconds(limits_.refusalHoldMs);
    std::vector<int> idle, slow, waited, heldLongEnough;
    for (auto &[fd, c] : connections_) {
        if (c->busy)
            continue;
        if (c->held) {
            if (now - c->since >= hold)
                heldLongEnough.push_back(fd);
        } else if (c->waiting) {
            if (now - c->since > std::chrono::seconds(std::max(1, limits_.waitBeforeLoginSeconds)))
                waited.push_back(fd);
        } else if (c->buffer.empty()) {
            // A request that has just come in and is not read yet keeps its connection: closed
            // with it unread, the connection would be reset and the peer would lose the request
            // (it has sent it as the connection closed, and cannot tell).
            int pending = 0;
            if (now - c->since > keepAlive && !(::ioctl(fd, FIONREAD, &pending) == 0 && pending > 0))
                idle.push_back(fd);
        } else if (now - c->since > readTimeout) {
            slow.push_back(fd);
        }
    }
    for (int fd : idle)
        close(fd);
    for (int fd : heldLongEnough)
        answerHeld(*connections_.at(fd));
    for (int fd : slow) {
        auto it = connections_.find(fd);
        if (it != connections_.end())
            refuse(*it->second, 408, "请求超时！");
    }
    for (int fd : waited) {
        auto it = connections_.find(fd);
        if (it != connections_.end())
            refuse(*it->second, 503, "服务器繁忙，请稍后再试！");
    }
}

} // namespace xh::server
