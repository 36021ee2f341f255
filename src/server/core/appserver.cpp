#include "appserver.h"

#include "httpconnections.h"
#include "httpworkers.h"
#include "jsonwriter.h"
#include "request.h"

#include "common/pinyin.h"
#include "common/protocol.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <httplib.h>
#include <malloc.h>
#include <mutex>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

namespace xh::server {

// cpp-httplib's server with its listening socket within reach (for the listen backlog). An
// accepted connection goes to the connections' thread at once; a worker answers each of its
// requests (serve) when it has arrived whole.
class HttpServer : public httplib::Server {
public:
    int listeningSocket() const { return int(svr_sock_); }
    void setConnections(HttpConnections *connections) { connections_ = connections; }
    bool serve(httplib::Stream &stream, bool closeConnection, bool &connectionClosed)
    {
        return process_request(stream, closeConnection, connectionClosed, nullptr);
    }

private:
    bool process_and_close_socket(socket_t sock) override
    {
        connections_->adopt(int(sock));
        return true;
    }
    HttpConnections *connections_ = nullptr;
};

namespace {
// The listener's own task queue: it only hands accepted sockets over, which takes no time,
// so it does that on the listening thread; onIdle runs when no connection arrives.
class HandOverQueue : public httplib::TaskQueue {
public:
    explicit HandOverQueue(std::function<void()> onIdle) : onIdle_(std::move(onIdle)) {}
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override {}
    void on_idle() override
    {
        if (onIdle_)
            onIdle_();
    }

private:
    std::function<void()> onIdle_;
};
} // namespace

namespace {
Q_LOGGING_CATEGORY(lcServer, "xh.server")

QString internalErrorText()
{
    return QStringLiteral("服务器内部错误，详情请系统管理员查看服务器日志！");
}

std::string errorBody(const QString &text)
{
    return QJsonDocument(QJsonObject{{protocol::ErrorKey, text}}).toJson(QJsonDocument::Compact).toStdString();
}

CallResult failure(int status, const QString &text)
{
    CallResult r;
    r.status = status;
    r.body.append(errorBody(text));
    return r;
}

std::pair<QString, QString> basicAuth(const httplib::Request &req)
{
    return parseBasicAuth(req.get_header_value("Authorization"));
}

const char *const JsonType = "application/json; charset=utf-8";

// Replies up to this size are copied into the response at once; larger ones are sent
// from their pieces.
constexpr size_t CopiedReply = 64 * 1024;

// A reply made of parts (the opening, the pieces of the rows, the end), written from the
// offset the HTTP library asks for.
struct ReplyParts {
    std::vector<std::pair<const char *, size_t>> parts;
    std::shared_ptr<const JsonBuffer> keep; // holds the pieces while they are sent
    size_t size = 0;
    void add(const char *p, size_t n)
    {
        parts.emplace_back(p, n);
        size += n;
    }
    bool write(size_t offset, httplib::DataSink &sink) const
    {
        size_t at = 0;
        for (const auto &[p, n] : parts) {
            if (offset < at + n) {
                const size_t skip = offset > at ? offset - at : 0;
                if (!sink.write(p + skip, n - skip))
                    return false;
                offset = at + n;
            }
            at += n;
        }
        return true;
    }
};

} // namespace

void AppServer::sendReply(httplib::Response &res, int status, std::shared_ptr<const JsonBuffer> body, std::shared_ptr<BusyToken> busy,
                          const char *head, const char *tail)
{
    res.status = status;
    auto parts = std::make_shared<ReplyParts>();
    if (head)
        parts->add(head, std::strlen(head));
    body->forEachPiece([&](const char *p, size_t n) {
        parts->add(p, n);
        return true;
    });
    if (tail)
        parts->add(tail, std::strlen(tail));
    parts->keep = std::move(body);
    if (parts->size <= CopiedReply) {
        std::string text;
        text.reserve(parts->size);
        for (const auto &[p, n] : parts->parts)
            text.append(p, n);
        res.set_content(text, JsonType);
        return;
    }
    // The library writes the pieces after the handler has returned, and gives up on them
    // once it is told to stop: the call counts as busy until they are written.
    res.set_content_provider(
        parts->size, JsonType, [parts](size_t offset, size_t, httplib::DataSink &sink) { return parts->write(offset, sink); },
        [busy = std::move(busy)](bool) mutable { busy.reset(); });
}

AppServer::BusyToken::BusyToken(AppServer &server) : server_(server)
{
    std::lock_guard lock(server_.busyMutex_);
    ++server_.busy_;
}

AppServer::BusyToken::~BusyToken()
{
    std::lock_guard lock(server_.busyMutex_);
    --server_.busy_;
    server_.worked_ = true;
    server_.lastBusy_ = std::chrono::steady_clock::now();
    server_.idle_.notify_all();
}

void AppServer::handBackMemoryWhenQuiet()
{
    {
        std::lock_guard lock(busyMutex_);
        const std::uint64_t turns = connectionTurns_;
        if (busy_ > 0 || (!worked_ && turns == turnsHandedBack_) || std::chrono::steady_clock::now() - lastBusy_ < QuietBeforeHandBack)
            return;
        worked_ = false;
        turnsHandedBack_ = turns;
    }
    {
        // Not while the listener is being made or stopped (the workers come and go with it).
        std::unique_lock lock(httpMutex_, std::try_to_lock);
        if (lock && workers_)
            workers_->shrinkIdle();
    }
    catalog_->releaseIdleMemory();
    JsonBuffer::releaseKeptPieces();
    if (config_.ownsProcessMemory)
        malloc_trim(0);
}

std::shared_ptr<AppServer::BusyToken> AppServer::enterCall()
{
    if (stopping_)
        return nullptr;
    return std::make_shared<BusyToken>(*this);
}

namespace {

// The allocator's settings for a server: large buffers (replies, big result sets) come
// straight from the system and go back to it when freed, instead of staying in the
// per-thread pools; the pools themselves stay few. The pools keep what a call freed for the
// next call instead of giving the top of each back to the system at once (a system call and,
// for a worker's pool, the pages' mappings dropped, after every call); the server hands it
// back once it is quiet (handBackMemoryWhenQuiet).
constexpr int KeptFreeMemory = 64 * 1024 * 1024;

void tuneAllocator()
{
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 256 * 1024);
        mallopt(M_TRIM_THRESHOLD, KeptFreeMemory);
        mallopt(M_ARENA_MAX, 4);
    });
}

bool validSessionId(const QString &id)
{
    return !id.isEmpty() && id.size() <= 64;
}

// The listening socket may take over a port left in TIME_WAIT by an earlier run, but never
// shares a port with a socket that still listens on it (the library's default SO_REUSEPORT
// would let a second server split the clients with the first).
void listeningSocketOptions(socket_t sock)
{
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
}

// Why binding to host:port failed, in the server's words: a probe bind with the listening
// socket's own options tells a port in use from other failures.
std::string listenRefusal(const std::string &host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo *found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
        return QStringLiteral("无法解析监听地址 %1").arg(QString::fromStdString(host)).toStdString();
    int error = 0;
    for (addrinfo *a = found; a; a = a->ai_next) {
        const int sock = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (sock < 0)
            continue;
        listeningSocketOptions(sock);
        error = bind(sock, a->ai_addr, a->ai_addrlen) == 0 ? 0 : errno;
        close(sock);
        if (error == EADDRINUSE)
            break;
    }
    freeaddrinfo(found);
    if (error == EADDRINUSE)
        return QStringLiteral("端口 %1 已被占用").arg(port).toStdString();
    return QStringLiteral("无法在 %1:%2 上监听：%3")
        .arg(QString::fromStdString(host), QString::number(port), QString::fromLocal8Bit(std::strerror(error)))
        .toStdString();
}
} // namespace

sql::DialectFunctions serverDialectFunctions(const ServerConfig &config)
{
    sql::DialectFunctions f;
    f.now = config.clock;
    f.nameCode = [](const QString &text) { return PinyinCode(text); };
    return f;
}

namespace {
LoginThrottleSettings throttleSettings(const ServerConfig &config)
{
    LoginThrottleSettings s;
    s.firstDelay = std::chrono::milliseconds(std::max(1, config.loginDelayMs));
    s.clockMs = config.sessionClockMs;
    return s;
}
} // namespace

AppServer::AppServer(ServerConfig config, ServerSetup setup)
    : config_(std::move(config)), logins_(throttleSettings(config_)), registries_(std::move(setup.registries)),
      rowScopes_(std::move(setup.rowScopes))
{
    if (config_.ownsProcessMemory)
        tuneAllocator();
    PoolSettings pools;
    pools.maxConnections = config_.connectionsPerAccountSet;
    pools.statementTimeLimit = config_.statementTimeLimit;
    pools.writeWait = std::chrono::milliseconds(std::max(1, config_.writeWaitMs));
    pools.connectionWait = std::chrono::seconds(std::max(1, config_.connectionWaitSeconds));
    catalog_ = std::make_unique<Catalog>(config_.dataDir, serverDialectFunctions(config_), pools);
    SessionSettings sessionSettings;
    sessionSettings.idle = std::chrono::seconds(std::max(1, config_.sessionIdleSeconds));
    sessionSettings.preLoginIdle = std::min(sessionSettings.preLoginIdle, sessionSettings.idle);
    sessionSettings.clockMs = config_.sessionClockMs;
    if (setup.idledOut) {
        sessionSettings.idledOut = [catalog = catalog_.get(), fn = setup.idledOut](int accountSetId, qint64 operatorId) {
            try {
                ConnectionLease db = catalog->connection(accountSetId);
                fn(*db, operatorId);
            } catch (const std::exception &e) {
                qCWarning(lcServer, "无法记录闲置会话的结束：%s", e.what());
            }
        };
    }
    sessions_ = std::make_unique<SessionStore>(catalog_.get(), sessionSettings);
    if (!registries_)
        throw std::logic_error("应用服务器没有得到方法登记表");
    if (setup.methods)
        setup.methods(methods_);
    if (setup.task)
        task_ = setup.task(*this);
}

AppServer::~AppServer()
{
    stop();
    task_.reset();
    sessions_->flush();
    sessions_.reset();
    catalog_.reset(); // checkpoints and closes every database
}

void AppServer::installRoutes()
{
    // A fresh listener each time, so that a stopped server can serve again with its sessions.
    closeConnections();
    http_ = std::make_unique<HttpServer>();
    const int workers = std::max(1, config_.workers);
    workers_ = std::make_unique<HttpWorkers>(std::min(8, workers), workers);
    ConnectionLimits limits;
    limits.keepAliveSeconds = config_.keepAliveSeconds;
    limits.keepAliveMaxRequests = config_.keepAliveMaxRequests;
    limits.readTimeoutSeconds = config_.readTimeoutSeconds;
    limits.writeTimeoutSeconds = config_.writeTimeoutSeconds;
    limits.maxConnections = config_.maxConnections;
    limits.maxConnectionsPerAddress = config_.maxConnectionsPerAddress;
    limits.lingerMs = std::max(0, config_.lingerMs);
    limits.maxBodyBeforeLogin = std::size_t(std::max(1024, config_.maxRequestBeforeLogin));
    limits.maxUnauthenticatedPerAddress = std::max(1, config_.maxCallsBeforeLoginPerAddress);
    HttpServer *http = http_.get();
    HttpWorkers *pool = workers_.get();
    connections_ = std::make_unique<HttpConnections>(
        limits, [http](httplib::Stream &stream, bool last, bool &closed) { return http->serve(stream, last, closed); },
        [pool](std::function<void()> job) { pool->enqueue(std::move(job)); },
        [this](const std::string &authorization) {
            const QString id = parseBasicAuth(authorization).first;
            return validSessionId(id) && sessions_->isSignedIn(id);
        },
        &connectionTurns_);
    http_->setConnections(connections_.get());
    http_->new_task_queue = [this] {
        return new HandOverQueue([this] { handBackMemoryWhenQuiet(); });
    };
    http_->set_idle_interval(1, 0);
    http_->set_payload_max_length(64 * 1024 * 1024);
    http_->set_keep_alive_max_count(size_t(std::max(1, config_.keepAliveMaxRequests)));
    http_->set_keep_alive_timeout(std::max(1, config_.keepAliveSeconds));
    http_->set_tcp_nodelay(true);
    http_->set_socket_options(listeningSocketOptions);
    http_->set_exception_handler([](const httplib::Request &req, httplib::Response &res, std::exception_ptr ep) {
        try {
            if (ep)
                std::rethrow_exception(ep);
        } catch (const std::exception &e) {
            qCWarning(lcServer, "%s失败：%s", req.path.c_str(), e.what());
        } catch (...) {
            qCWarning(lcServer, "%s失败", req.path.c_str());
        }
        res.status = 500;
        res.set_content(errorBody(internalErrorText()), JsonType);
    });

    const std::string methodPattern = protocol::MethodPath.toStdString() + "([A-Za-z0-9_]+)";
    http_->Post(methodPattern, [this](const httplib::Request &req, httplib::Response &res) {
        auto busy = enterCall();
        if (!busy) {
            res.status = 503;
            res.set_content(errorBody(QStringLiteral("服务器正在停止服务")), JsonType);
            return;
        }
        const auto [sessionId, signature] = basicAuth(req);
        QString refusal;
        std::optional<CallParams> params = parseCallParams(req.body, &refusal);
        if (!params) {
            res.status = 400;
            res.set_content(errorBody(refusal), JsonType);
            return;
        }
        CallResult r = call(sessionId, signature, QString::fromStdString(req.matches[1].str()), std::move(*params),
                            QString::fromStdString(req.remote_addr));
        sendReply(res, r.status, std::make_shared<const JsonBuffer>(std::move(r.body)), std::move(busy));
    });
    http_->Get(protocol::ProviderPath.toStdString(), [this](const httplib::Request &req, httplib::Response &res) {
        auto busy = enterCall();
        if (!busy) {
            res.status = 503;
            res.set_content(errorBody(QStringLiteral("服务器正在停止服务")), JsonType);
            return;
        }
        const auto [sessionId, signature] = basicAuth(req);
        if (validSessionId(sessionId)) {
            const Session session = sessions_->get(sessionId, signature);
            if (session.signedIn() && session.provider) {
                // The kept rows are sent from where they are, between the reply's opening and end.
                const std::shared_ptr<const JsonBuffer> rows = session.provider.shared();
                sendReply(res, 200, rows, std::move(busy), "{\"result\":", "}");
                return;
            }
        }
        CallResult r = provider(sessionId, signature);
        sendReply(res, r.status, std::make_shared<const JsonBuffer>(std::move(r.body)), std::move(busy));
    });
}

void AppServer::widenListenBacklog()
{
    // The library listens with a backlog of 5: a shop's clients starting together would
    // find the queue full and wait a second for the retry.
    const int sock = http_->listeningSocket();
    if (sock >= 0)
        ::listen(sock, SOMAXCONN);
}

CallResult AppServer::call(const QString &sessionId, const QString &signature, const QString &method, CallParams params,
                           const QString &clientAddress)
{
    if (!validSessionId(sessionId))
        return failure(401, QStringLiteral("连接标识无效"));
    const MethodEntry *entry = methods_.find(method);
    if (!entry) {
        if (protocol::MethodNames.contains(method))
            return failure(501, QStringLiteral("服务器尚未提供此功能：%1").arg(method));
        return failure(404, QStringLiteral("未知的服务器方法：%1").arg(method));
    }
    // Sessions are made by the sign-in steps only: a request of an unknown session works
    // on a blank copy that is kept only when a sign-in step succeeds.
    Session session = sessions_->get(sessionId, signature);
    if (!entry->beforeLogin && !session.signedIn())
        return failure(403, protocol::NotSignedInText);
    const Session before = session;
    CallResult result;
    {
        // Who asked decides what some columns show (sql/rights.h); the scope belongs to the
        // thread that runs this call, for the length of the call.
        sql::CallerScope caller(session.operatorId, session.admin, rowScopes_.get());
        CallContext ctx(session, *catalog_, config_, *registries_, std::move(params));
        ctx.clientAddress = clientAddress;
        ctx.logins = &logins_;
        try {
            const MethodReply reply = entry->fn(ctx);
            if (reply.isStreamed()) {
                result.body = ctx.takeReply();
            } else {
                result.body.append("{\"result\":", 10);
                appendJsonValue(result.body, reply.value());
            }
            result.body.append("}", 1);
        } catch (const MethodError &e) {
            result = failure(e.status, e.text());
        } catch (const BusyError &e) {
            result = failure(503, e.text());
        } catch (const DbError &e) {
            result = failure(500, e.text());
        } catch (const std::exception &e) {
            // What went wrong inside goes to the log; the client gets the server's own words.
            qCWarning(lcServer, "%s失败：%s", qUtf8Printable(method), e.what());
            result = failure(500, internalErrorText());
        }
    } // the connection goes back to its pool here
    // A refused call may still have changed its session (a provider emptied, a sign-out).
    sessions_->update(before, session);
    return result;
}

CallResult AppServer::provider(const QString &sessionId, const QString &signature)
{
    if (!validSessionId(sessionId))
        return failure(401, QStringLiteral("连接标识无效"));
    const Session session = sessions_->get(sessionId, signature);
    if (!session.signedIn())
        return failure(403, protocol::NotSignedInText);
    if (!session.provider)
        return failure(404, QStringLiteral("没有准备好的数据"));
    CallResult r;
    r.body.append("{\"result\":", 10);
    session.provider.json().forEachPiece([&r](const char *p, size_t n) {
        r.body.append(p, n);
        return true;
    });
    r.body.append("}", 1);
    return r;
}

int AppServer::start()
{
    stop();
    {
        std::lock_guard lock(httpMutex_);
        stopRequested_ = false;
        stopping_ = false;
        installRoutes();
    }
    const std::string host = config_.listenAddress.toStdString();
    const int wanted = port_ > 0 ? port_ : config_.port; // a restart keeps its port
    if (wanted == 0)
        port_ = http_->bind_to_any_port(host);
    else
        port_ = http_->bind_to_port(host, wanted) ? wanted : -1;
    if (port_ <= 0) {
        port_ = 0;
        throw std::runtime_error(listenRefusal(host, wanted));
    }
    widenListenBacklog();
    thread_ = std::thread([this] { http_->listen_after_bind(); });
    for (int i = 0; i < 5000 && !http_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
}

bool AppServer::run(const std::function<void()> &listening)
{
    {
        std::lock_guard lock(httpMutex_);
        if (stopRequested_)
            return true; // stopped before it began
        installRoutes();
    }
    const std::string host = config_.listenAddress.toStdString();
    if (!http_->bind_to_port(host, config_.port))
        throw std::runtime_error(listenRefusal(host, config_.port));
    port_ = config_.port;
    widenListenBacklog();
    if (listening)
        listening();
    return http_->listen_after_bind();
}

void AppServer::stop()
{
    {
        // The calls in progress finish and their replies are written first (connections
        // drained); calls that arrive meanwhile are turned away.
        stopping_ = true;
        std::unique_lock lock(busyMutex_);
        idle_.wait_for(lock, std::chrono::seconds(std::max(1, config_.writeTimeoutSeconds)), [this] { return busy_ == 0; });
    }
    {
        std::lock_guard lock(httpMutex_);
        stopRequested_ = true;
        if (http_)
            http_->stop();
    }
    if (thread_.joinable())
        thread_.join();
    std::lock_guard lock(httpMutex_);
    closeConnections();
}

void AppServer::closeConnections()
{
    // The connections first (those idle close, those being answered close when done), then
    // the workers (their last replies written), then what is left of the connections.
    if (connections_)
        connections_->stop();
    if (workers_)
        workers_->shutdown();
    connections_.reset();
    workers_.reset();
}

} // namespace xh::server
