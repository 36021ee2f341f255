// A clock for ages and idle times on the client: milliseconds that only move forward. What
// measures an age takes one as a setting (empty: the system's monotonic clock), so that a test
// gives it a clock it moves itself instead of waiting for real time to pass.
#pragma once

#include <QtGlobal>
#include <chrono>
#include <functional>

namespace xh {

// Milliseconds since some fixed point; only differences count.
using SteadyClockMs = std::function<qint64()>;

// The clock's time, or the system's monotonic time when no clock is given.
inline qint64 steadyNowMs(const SteadyClockMs &clock)
{
    if (clock)
        return clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace xh
