#include "httpworkers.h"

#include <QLoggingCategory>
#include <algorithm>
#include <exception>

namespace xh::server {

namespace {
Q_LOGGING_CATEGORY(lcWorkers, "xh.server.workers")
}

HttpWorkers::HttpWorkers(int initial, int maximum, std::function<void()> onIdle, std::chrono::milliseconds idleExit)
    : initial_(std::clamp(initial, 1, std::max(1, maximum))), maximum_(std::max(1, maximum)), idleExit_(idleExit),
      onIdle_(std::move(onIdle))
{
    std::lock_guard lock(mutex_);
    for (int i = 0; i < initial_; ++i)
        startThread();
}

HttpWorkers::~HttpWorkers()
{
    shutdown();
}

void HttpWorkers::startThread()
{
    ++running_;
    threads_.emplace_back([this] { run(); });
}

bool HttpWorkers::wakeLatestIdle()
{
    if (idle_.empty())
        return false;
    Idler *w = idle_.back();
    idle_.pop_back();
    w->woken = true;
    // Under the lock: the worker cannot leave (and its Idler go) before this returns.
    w->wake.notify_one();
    return true;
}

void HttpWorkers::enqueue(std::function<void()> fn)
{
    {
        std::unique_lock lock(mutex_);
        if (stopping_) {
            // Too late for a worker: the job runs (and its connection closes) right here.
            lock.unlock();
            fn();
            return;
        }
        jobs_.push_back(std::move(fn));
        // Every waiting job gets a thread of its own while the pool may grow.
        if (!wakeLatestIdle() && running_ < maximum_)
            startThread();
    }
    reapEnded();
}

void HttpWorkers::run()
{
    Idler self;
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            while (jobs_.empty()) {
                // Asked to end by shrinkIdle: only while the pool is above its first size (two
                // calls close together may have asked more threads than there are to spare).
                if (self.toEnd && !stopping_ && running_ <= initial_)
                    self.toEnd = false;
                if (stopping_ || self.toEnd) {
                    // Stopping with nothing left, or asked to end by shrinkIdle.
                    --running_;
                    if (!stopping_)
                        ended_.push_back(std::this_thread::get_id());
                    return;
                }
                self.woken = false;
                idle_.push_back(&self);
                if (!self.wake.wait_for(lock, idleExit_, [&self] { return self.woken; })) {
                    // Idle long enough: a thread beyond the pool's first size ends.
                    idle_.erase(std::find(idle_.begin(), idle_.end(), &self));
                    if (running_ > initial_) {
                        --running_;
                        ended_.push_back(std::this_thread::get_id());
                        return;
                    }
                }
            }
            self.toEnd = false; // a job came first: this thread is needed
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // A job that throws ends that job, never the worker (nor the server).
        try {
            job();
        } catch (const std::exception &e) {
            qCWarning(lcWorkers, "一个请求因异常而结束：%s", e.what());
        } catch (...) {
            qCWarning(lcWorkers, "一个请求因异常而结束");
        }
    }
}

void HttpWorkers::reapEnded()
{
    std::vector<std::thread> done;
    {
        std::lock_guard lock(mutex_);
        if (ended_.empty())
            return;
        for (auto it = threads_.begin(); it != threads_.end();) {
            if (std::find(ended_.begin(), ended_.end(), it->get_id()) != ended_.end()) {
                done.push_back(std::move(*it));
                it = threads_.erase(it);
            } else {
                ++it;
            }
        }
        ended_.clear();
    }
    for (std::thread &t : done)
        t.join();
}

void HttpWorkers::shutdown()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && threads_.empty())
            return;
        stopping_ = true;
        threads.swap(threads_);
        ended_.clear();
        while (wakeLatestIdle()) {
        }
    }
    for (std::thread &t : threads)
        t.join();
}

void HttpWorkers::on_idle()
{
    reapEnded();
    if (onIdle_)
        onIdle_();
}

void HttpWorkers::shrinkIdle()
{
    {
        std::lock_guard lock(mutex_);
        // Those idle longest go first.
        int surplus = std::min(int(idle_.size()), running_ - initial_);
        for (auto it = idle_.begin(); surplus > 0; --surplus) {
            Idler *w = *it;
            it = idle_.erase(it);
            w->toEnd = w->woken = true;
            w->wake.notify_one();
        }
    }
    reapEnded();
}

int HttpWorkers::threads() const
{
    std::lock_guard lock(mutex_);
    return running_;
}

int HttpWorkers::idleThreads() const
{
    std::lock_guard lock(mutex_);
    return int(idle_.size());
}

} // namespace xh::server
