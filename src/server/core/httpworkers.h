// The worker threads of the HTTP side. A kept-alive connection holds its worker while it
// waits for the next request, so the pool grows with the connections (up to a limit well
// above the clients of a shop) instead of making a ninth client wait for the first eight.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace xh::server {

class HttpWorkers : public httplib::TaskQueue {
public:
    // Starts `initial` threads; adds one whenever a connection arrives and none is idle,
    // up to `maximum`. onIdle runs on the listening thread when no connection arrives.
    HttpWorkers(int initial, int maximum, std::function<void()> onIdle = {});
    ~HttpWorkers() override;

    void enqueue(std::function<void()> fn) override;
    void shutdown() override;
    void on_idle() override;

    int threads() const;

private:
    void startThread();
    void run();

    const int maximum_;
    std::function<void()> onIdle_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    int idle_ = 0;
    bool stopping_ = false;
};

} // namespace xh::server
