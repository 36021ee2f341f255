#include "appserver.h"

#include "request.h"

#include "common/pinyin.h"
#include "common/protocol.h"

#include <QJsonDocument>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <httplib.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

namespace xh::server {

namespace {
QJsonObject errorBody(const QString &text)
{
    return QJsonObject{{protocol::ErrorKey, text}};
}

std::pair<QString, QString> basicAuth(const httplib::Request &req)
{
    return parseBasicAuth(req.get_header_value("Authorization"));
}

void reply(httplib::Response &res, const CallResult &r)
{
    res.status = r.status;
    res.set_content(QJsonDocument(r.body).toJson(QJsonDocument::Compact).toStdString(), "application/json; charset=utf-8");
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

AppServer::AppServer(ServerConfig config) : config_(std::move(config))
{
    catalog_ = std::make_unique<Catalog>(config_.dataDir, serverDialectFunctions(config_));
    catalog_->setStatementTimeLimit(config_.statementTimeLimit);
    registerSessionMethods(methods_);
    registerRowMethods(methods_);
    registerOperatorMethods(methods_);
    registerBillMethods(methods_);
    registerRecordMethods(methods_);
    registerFileMethods(methods_);
    registerSystemMethods(methods_);
    registerOfficeMethods(methods_);
    registerSystemKinds(registries_);
}

AppServer::~AppServer()
{
    stop();
}

void AppServer::installRoutes()
{
    // A fresh listener each time, so that a stopped server can serve again with its sessions.
    http_ = std::make_unique<httplib::Server>();
    http_->set_payload_max_length(64 * 1024 * 1024);
    http_->set_keep_alive_max_count(1000);
    // Idle kept-alive connections end soon, so that a stopping server does not wait on them.
    http_->set_keep_alive_timeout(1);
    http_->set_tcp_nodelay(true);
    http_->set_socket_options(listeningSocketOptions);
    http_->set_exception_handler([](const httplib::Request &, httplib::Response &res, std::exception_ptr ep) {
        QString text = QStringLiteral("服务器内部错误");
        try {
            if (ep)
                std::rethrow_exception(ep);
        } catch (const std::exception &e) {
            text += QStringLiteral("：") + QString::fromUtf8(e.what());
        } catch (...) {
        }
        reply(res, {500, errorBody(text)});
    });

    const std::string methodPattern = protocol::MethodPath.toStdString() + "([A-Za-z0-9_]+)";
    http_->Post(methodPattern, [this](const httplib::Request &req, httplib::Response &res) {
        const auto [sessionId, signature] = basicAuth(req);
        QString refusal;
        const std::optional<QJsonArray> params = parseCallBody(req.body, &refusal);
        if (!params) {
            reply(res, {400, errorBody(refusal)});
            return;
        }
        reply(res, call(sessionId, signature, QString::fromStdString(req.matches[1].str()), *params));
    });
    http_->Get(protocol::ProviderPath.toStdString(), [this](const httplib::Request &req, httplib::Response &res) {
        const auto [sessionId, signature] = basicAuth(req);
        reply(res, provider(sessionId, signature));
    });
}

CallResult AppServer::call(const QString &sessionId, const QString &signature, const QString &method, const QJsonArray &params)
{
    if (sessionId.isEmpty() || sessionId.size() > 64)
        return {401, errorBody(QStringLiteral("连接标识无效"))};
    const MethodEntry *entry = methods_.find(method);
    if (!entry) {
        if (protocol::MethodNames.contains(method))
            return {501, errorBody(QStringLiteral("服务器尚未提供此功能：%1").arg(method))};
        return {404, errorBody(QStringLiteral("未知的服务器方法：%1").arg(method))};
    }
    std::lock_guard lock(mutex_);
    Session &session = sessions_.touch(sessionId, signature);
    if (!entry->beforeLogin && !session.signedIn())
        return {403, errorBody(QStringLiteral("未登录或登录已失效，请重新登录！"))};
    try {
        // Who asked decides what some columns show (sql/rights.h).
        sql::CallerScope caller(session.operatorId, session.admin);
        CallContext ctx(session, *catalog_, config_, registries_, params);
        return {200, QJsonObject{{protocol::ResultKey, entry->fn(ctx)}}};
    } catch (const MethodError &e) {
        return {e.status, errorBody(e.text())};
    } catch (const DbError &e) {
        return {500, errorBody(e.text())};
    } catch (const std::exception &e) {
        return {500, errorBody(QStringLiteral("服务器内部错误：") + QString::fromUtf8(e.what()))};
    }
}

CallResult AppServer::provider(const QString &sessionId, const QString &signature)
{
    if (sessionId.isEmpty() || sessionId.size() > 64)
        return {401, errorBody(QStringLiteral("连接标识无效"))};
    std::lock_guard lock(mutex_);
    Session &session = sessions_.touch(sessionId, signature);
    if (!session.signedIn())
        return {403, errorBody(QStringLiteral("未登录或登录已失效，请重新登录！"))};
    if (!session.provider)
        return {404, errorBody(QStringLiteral("没有准备好的数据"))};
    return {200, QJsonObject{{protocol::ResultKey, dataSetToJson(*session.provider)}}};
}

int AppServer::start()
{
    stop();
    installRoutes();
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
    thread_ = std::thread([this] { http_->listen_after_bind(); });
    for (int i = 0; i < 5000 && !http_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
}

bool AppServer::run(const std::function<void()> &listening)
{
    installRoutes();
    const std::string host = config_.listenAddress.toStdString();
    if (!http_->bind_to_port(host, config_.port))
        throw std::runtime_error(listenRefusal(host, config_.port));
    port_ = config_.port;
    if (listening)
        listening();
    return http_->listen_after_bind();
}

void AppServer::stop()
{
    if (http_)
        http_->stop();
    if (thread_.joinable())
        thread_.join();
}

} // namespace xh::server
