// A tiny HTTP server on an ephemeral loopback port that records the requests it gets and
// answers what the test sets: for checking what the client puts on the wire and how it
// takes replies the real server never gives.
#pragma once

#include "testserver.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <thread>

namespace xh::test {

struct SeenRequest {
    QString method; // HTTP verb
    QString path;
    QByteArray body;
    QByteArray authorization;
    int remotePort = 0;
    std::chrono::steady_clock::time_point arrived;  // when the request had come whole
    std::chrono::steady_clock::time_point answered; // when the reply was handed over to be sent
};

struct CannedReply {
    int status = 200;
    QByteArray body = R"({"result":[]})";
    int delayMs = 0;
};

class FakeServer {
public:
    // Chooses the reply for a request; the default answers {"result":[]}.
    std::function<CannedReply(const SeenRequest &)> answer;

    // keepAliveSeconds: how long the server keeps an idle connection open.
    explicit FakeServer(int keepAliveSeconds = 5)
    {
        server_.set_keep_alive_timeout(keepAliveSeconds);
        auto handler = [this](const httplib::Request &req, httplib::Response &res) {
            SeenRequest seen;
            seen.method = QString::fromStdString(req.method);
            seen.path = QString::fromStdString(req.path);
            seen.body = QByteArray::fromStdString(req.body);
            seen.authorization = QByteArray::fromStdString(req.get_header_value("Authorization"));
            seen.remotePort = req.remote_port;
            seen.arrived = std::chrono::steady_clock::now();
            CannedReply reply;
            std::shared_ptr<TestGate> gate;
            qsizetype at = 0;
            {
                std::lock_guard lock(mutex_);
                at = seen_.size();
                seen_.append(seen);
                if (answer)
                    reply = answer(seen);
                if (!heldPath_.isEmpty() && seen.path.endsWith(heldPath_))
                    gate = gate_;
            }
            if (reply.delayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
            if (gate)
                gate->wait();
            res.status = reply.status;
            res.set_content(reply.body.toStdString(), "application/json");
            std::lock_guard lock(mutex_);
            seen_[at].answered = std::chrono::steady_clock::now();
            ++answered_;
        };
        server_.Post(R"(/.*)", handler);
        server_.Get(R"(/.*)", handler);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 5000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FakeServer()
    {
        server_.stop();
        if (thread_.joinable())
            thread_.join();
    }
    FakeServer(const FakeServer &) = delete;
    FakeServer &operator=(const FakeServer &) = delete;

    int port() const { return port_; }
    QList<SeenRequest> seen()
    {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    // The replies to requests whose path ends so wait at the gate first.
    void holdReplies(const QString &pathEnd, std::shared_ptr<TestGate> gate)
    {
        std::lock_guard lock(mutex_);
        heldPath_ = pathEnd;
        gate_ = std::move(gate);
    }
    // Requests answered so far (their replies handed over to be sent).
    int answered()
    {
        std::lock_guard lock(mutex_);
        return answered_;
    }
    void setAnswer(std::function<CannedReply(const SeenRequest &)> fn)
    {
        std::lock_guard lock(mutex_);
        answer = std::move(fn);
    }

private:
    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    QList<SeenRequest> seen_;
    int answered_ = 0;
    QString heldPath_;
    std::shared_ptr<TestGate> gate_;
    int port_ = 0;
};

} // namespace xh::test
