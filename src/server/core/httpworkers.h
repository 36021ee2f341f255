// The worker threads of the HTTP side. A worker answers one whole request at a time (the
// connections wait for their requests elsewhere: httpconnections.h), so the pool grows with
// the requests being answered at once, up to a limit, and shrinks back to its first size
// when threads have stood idle for a while.
//
// A new request goes to the worker that became idle last: calls that come one after another
// are answered by the same thread, whose stack, allocator pool and processor caches are
// still warm from the call before, instead of by each thread of the pool in turn; the
// threads idle longest are the ones that end when the pool shrinks.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace xh::server {

class HttpWorkers : public httplib::TaskQueue {
public:
    // Starts `initial` threads; adds one whenever a job arrives and none is idle, up to
    // `maximum`; a thread beyond `initial` idle for `idleExit` ends. onIdle runs on the
    // listening thread when no connection arrives.
    HttpWorkers(int initial, int maximum, std::function<void()> onIdle = {},
                std::chrono::milliseconds idleExit = std::chrono::seconds(60));
    ~HttpWorkers() override;

    void enqueue(std::function<void()> fn) override;
    void shutdown() override;
    void on_idle() override;

    int threads() const;
    // Threads waiting for a job now.
    int idleThreads() const;
    // Ends the idle threads beyond the first size now (a quiet server), and joins those that
    // have ended.
    void shrinkIdle();

private:
    // An idle worker, waiting on a wake-up of its own.
    struct Idler {
        std::condition_variable wake;
        bool woken = false; // a job may be waiting for it, or the pool stops
        bool toEnd = false; // asked to end by shrinkIdle
    };
    void startThread();
    void run();
    // Joins the threads that have ended (outside the lock).
    void reapEnded();

    const int initial_;
    const int maximum_;
    const std::chrono::milliseconds idleExit_;
    std::function<void()> onIdle_;
    // Wakes the worker idle the shortest time (under mutex_); false when none is idle.
    bool wakeLatestIdle();

    mutable std::mutex mutex_;
    std::deque<std::function<void()>> jobs_;
    std::vector<Idler *> idle_; // the idle workers, the one idle longest first
    std::vector<std::thread> threads_;
    std::vector<std::thread::id> ended_; // threads that left run(), to be joined
    int running_ = 0;                    // threads in run()
    bool stopping_ = false;
};

} // namespace xh::server
