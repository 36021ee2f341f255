// The application server: HTTP/JSON on a loopback or LAN address, one handler per
// server method, sessions by SessionId (HTTP Basic user name), the provider MyDSP.
// Calls run in parallel: each takes its session's state under the session store's own
// lock, a connection of its account set's pool, and nothing else in common.
#pragma once

#include "callcontext.h"
#include "loginthrottle.h"
#include "session.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
struct Response;
}

namespace xh::server {

namespace sql {
class RowScopes;
}

class HttpServer;
class HttpConnections;
class HttpWorkers;

struct CallResult {
    int status = 200;
    JsonBuffer body; // {"result": ...} or {"error": "..."}
    std::string text() const
    {
        std::string s;
        body.copyTo(s);
        return s;
    }
};

class AppServer;

// Work a server does beside its calls (the SMS gateway): made with the server, ended (destroyed)
// before the server closes its databases.
class ServerTask {
public:
    virtual ~ServerTask() = default;
};

// What the layers above the core add to a server: its methods, and the bill kinds, actions
// and dataset builders they read (kept as an opaque table here; bills/registries.h defines it),
// with the row scopes those registries hold, which every call's caller is held to.
struct ServerSetup {
    std::function<void(MethodRegistry &)> methods;
    std::shared_ptr<Registries> registries;
    std::shared_ptr<const sql::RowScopes> rowScopes;
    // What an account set keeps when an operator's last session there ends by idling, as a
    // sign-out would (on a connection of that account set).
    std::function<void(Database &, qint64 operatorId)> idledOut;
    // The server's own work beside the calls, made once the server is set up.
    std::function<std::unique_ptr<ServerTask>(AppServer &)> task;
};

class AppServer {
public:
    AppServer(ServerConfig config, ServerSetup setup);
    // Stops serving, writes the sessions' last use and closes the databases, the
    // write-ahead logs copied into their files.
    ~AppServer();
    AppServer(const AppServer &) = delete;
    AppServer &operator=(const AppServer &) = delete;

    // Binds (port 0 picks a free one) and serves on a background thread; returns the port.
    // Throws std::runtime_error ("端口 N 已被占用" when another socket listens there) when
    // it cannot bind.
    int start();
    // Binds and serves on the calling thread until stop(), calling listening once bound;
    // throws as start() when it cannot bind, false when serving failed. Returns true at once
    // when stop() came first.
    bool run(const std::function<void()> &listening = {});
    // Stops listening and waits for the calls in progress (their connections are drained).
    void stop();
    int port() const { return port_; }

    Catalog &catalog() { return *catalog_; }
    // Bill kinds, actions and dataset builders; add to them before serving.
    Registries &registries() { return *registries_; }
    const ServerConfig &config() const { return config_; }
    SessionStore &sessions() { return *sessions_; }

    // One method call as the HTTP layer makes it (also used to measure the server without HTTP).
    CallResult call(const QString &sessionId, const QString &signature, const QString &method, CallParams params,
                    const QString &clientAddress = QString());
    // The rows prepared for the session's provider, as the reply to GET MyDSP.
    CallResult provider(const QString &sessionId, const QString &signature);

private:
    void installRoutes();
    void widenListenBacklog();
    // Ends the connections and the workers of a listener that has stopped.
    void closeConnections();
    // Sends a reply (head, the pieces, tail): small ones copied into the response, large
    // ones written from their pieces.
    class BusyToken;
    void sendReply(httplib::Response &res, int status, std::shared_ptr<const JsonBuffer> body, std::shared_ptr<BusyToken> busy,
                   const char *head = nullptr, const char *tail = nullptr);

    ServerConfig config_;
    std::unique_ptr<Catalog> catalog_;
    std::unique_ptr<SessionStore> sessions_;
    LoginThrottle logins_;
    MethodRegistry methods_;
    std::shared_ptr<Registries> registries_;
    std::shared_ptr<const sql::RowScopes> rowScopes_;
    std::unique_ptr<ServerTask> task_;
    std::unique_ptr<HttpServer> http_;
    std::unique_ptr<HttpWorkers> workers_;         // answer whole requests
    std::unique_ptr<HttpConnections> connections_; // hold the connections between them
    std::thread thread_;
    std::mutex httpMutex_;        // the listener is made and stopped from different threads
    bool stopRequested_ = false;
    // Calls in progress, counted until their replies are written.
    class BusyToken {
    public:
        explicit BusyToken(AppServer &server);
        ~BusyToken();
        BusyToken(const BusyToken &) = delete;
        BusyToken &operator=(const BusyToken &) = delete;

    private:
        AppServer &server_;
    };
    std::shared_ptr<BusyToken> enterCall(); // nullptr while stopping
    // Called when no connection has arrived for a while: once the calls have been over for
    // QuietBeforeHandBack, the memory their work left free (the allocator's pools, the page
    // caches of idle database connections) goes back to the system, once per quiet spell.
    void handBackMemoryWhenQuiet();
    static constexpr std::chrono::milliseconds QuietBeforeHandBack{1000};
    std::mutex busyMutex_;
    std::condition_variable idle_;
    int busy_ = 0;
    bool worked_ = false;                            // a call ended since the last hand-back
    std::atomic<std::uint64_t> connectionTurns_{0};  // connections admitted and requests read
    std::uint64_t turnsHandedBack_ = 0;              // connectionTurns_ at the last hand-back
    std::chrono::steady_clock::time_point lastBusy_; // when the last call ended
    std::atomic<bool> stopping_{false};
    int port_ = 0;
};

// The dialect functions every account set gets.
sql::DialectFunctions serverDialectFunctions(const ServerConfig &config);

} // namespace xh::server
