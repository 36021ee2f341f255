#include "httpworkers.h"

namespace xh::server {

HttpWorkers::HttpWorkers(int initial, int maximum, std::function<void()> onIdle)
    : maximum_(std::max(1, maximum)), onIdle_(std::move(onIdle))
{
    std::lock_guard lock(mutex_);
    for (int i = 0; i < std::clamp(initial, 1, maximum_); ++i)
        startThread();
}

HttpWorkers::~HttpWorkers()
{
    shutdown();
}

void HttpWorkers::startThread()
{
    threads_.emplace_back([this] { run(); });
}

void HttpWorkers::enqueue(std::function<void()> fn)
{
    {
        std::unique_lock lock(mutex_);
        if (stopping_) {
            // Too late for a worker: the connection is served (and closed) right here.
            lock.unlock();
            fn();
            return;
        }
        jobs_.push_back(std::move(fn));
        // Every waiting job needs a thread of its own: a connection keeps its worker.
        if (idle_ < int(jobs_.size()) && int(threads_.size()) < maximum_)
            startThread();
    }
    wake_.notify_one();
}

void HttpWorkers::run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            ++idle_;
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            --idle_;
            if (jobs_.empty())
                return; // stopping, nothing left
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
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
    }
    wake_.notify_all();
    for (std::thread &t : threads)
        t.join();
}

void HttpWorkers::on_idle()
{
    if (onIdle_)
        onIdle_();
}

int HttpWorkers::threads() const
{
    std::lock_guard lock(mutex_);
    return int(threads_.size());
}

} // namespace xh::server
