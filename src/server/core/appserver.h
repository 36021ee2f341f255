// The application server: HTTP/JSON on a loopback or LAN address, one handler per
// server method, sessions by SessionId (HTTP Basic user name), the provider MyDSP.
#pragma once

#include "callcontext.h"
#include "registries.h"

#include <QJsonObject>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace httplib {
class Server;
}

namespace xh::server {

struct CallResult {
    int status = 200;
    QJsonObject body; // {"result": ...} or {"error": "..."}
};

class AppServer {
public:
    explicit AppServer(ServerConfig config);
    ~AppServer();
    AppServer(const AppServer &) = delete;
    AppServer &operator=(const AppServer &) = delete;

    // Binds (port 0 picks a free one) and serves on a background thread; returns the port.
    // Throws std::runtime_error ("端口 N 已被占用" when another socket listens there) when
    // it cannot bind.
    int start();
    // Binds and serves on the calling thread until stop(), calling listening once bound;
    // throws as start() when it cannot bind, false when serving failed.
    bool run(const std::function<void()> &listening = {});
    void stop();
    int port() const { return port_; }

    Catalog &catalog() { return *catalog_; }
    // Bill kinds, actions and dataset builders; add to them before serving.
    Registries &registries() { return registries_; }
    const ServerConfig &config() const { return config_; }

    // One method call as the HTTP layer makes it (also used to measure the server without HTTP).
    CallResult call(const QString &sessionId, const QString &signature, const QString &method, const QJsonArray &params);
    // The rows prepared for the session's provider.
    CallResult provider(const QString &sessionId, const QString &signature);

private:
    void installRoutes();

    ServerConfig config_;
    std::unique_ptr<Catalog> catalog_;
    SessionStore sessions_;
    MethodRegistry methods_;
    Registries registries_;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    std::mutex mutex_; // calls run one at a time
    int port_ = 0;
};

// The dialect functions every account set gets.
sql::DialectFunctions serverDialectFunctions(const ServerConfig &config);

} // namespace xh::server
