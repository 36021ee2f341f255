// A clock that stands still until the test moves it on: a server's session idle times and
// login waits (ServerConfig::sessionClockMs), the client's ages and idle times
// (xh::SteadyClockMs: a connection kept idle, a first page read ahead, the operator's idle
// time). What it times is tested without sleeping, and the times the program reports are exact
// whatever the machine's load.
#pragma once

#include <QDateTime>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace xh::test {

class ManualClock {
public:
    ManualClock() : ms_(std::make_shared<std::atomic<qint64>>(QDateTime::currentMSecsSinceEpoch())) {}
    std::function<qint64()> source() const
    {
        return [ms = ms_] { return ms->load(); };
    }
    void advance(std::chrono::milliseconds by) { *ms_ += by.count(); }

private:
    std::shared_ptr<std::atomic<qint64>> ms_;
};

} // namespace xh::test
