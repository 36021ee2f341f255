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
        if (idle_ < int(jobs_.size()) && running_ < maximum_)
            startThread();
    }
    wake_.notify_one();
    reapEnded();
}

void HttpWorkers::run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            ++idle_;
            const bool woken = wake_.wait_for(lock, idleExit_, [this] { return stopping_ || !jobs_.empty() || toEnd_ > 0; });
            --idle_;
            const bool asked = jobs_.empty() && toEnd_ > 0;
            if (asked)
                --toEnd_;
            if (jobs_.empty() && (stopping_ || ((!woken || asked) && running_ > initial_))) {
                // Stopping with nothing left, or idle long enough in a pool above its first size.
                --running_;
                if (!stopping_)
                    ended_.push_back(std::this_thread::get_id());
                return;
            }
            if (jobs_.empty())
                continue;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // A job that throws ends that job, never the worker (nor the server).
        try {
            job();
        } catch (const std::exception &e) {
            qCWarning(lcWorkers, "a request ended with an exception: %s", e.what());
        } catch (...) {
            qCWarning(lcWorkers, "a request ended with an exception");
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
    }
    wake_.notify_all();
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
        toEnd_ = std::max(0, std::min(idle_, running_ - initial_));
    }
    wake_.notify_all();
    reapEnded();
}

int HttpWorkers::threads() const
{
    std::lock_guard lock(mutex_);
    return running_;
}

} // namespace xh::server
