/*
 * Answers the current local time from one process-wide clock function behind a mutex, or from the
 * system clock while none is set.
 */
#include "localclock.h"

#include <mutex>

namespace xh {

namespace {

struct LocalClockSource {
    std::mutex mutex;
    std::function<QDateTime()> clock;
};

LocalClockSource &localClockSource()
{
    static LocalClockSource source;
    return source;
}

} // namespace

QDateTime localNow()
{
    std::function<QDateTime()> clock;
    {
        LocalClockSource &s = localClockSource();
        std::lock_guard lock(s.mutex);
        // Copied under the lock but called after its release, so a clock that itself calls
        // setLocalClock does not deadlock.
        clock = s.clock;
    }
    return clock ? clock() : QDateTime::currentDateTime();
}

QDate localToday()
{
    return localNow().date();
}

void setLocalClock(std::function<QDateTime()> clock)
{
    LocalClockSource &s = localClockSource();
    std::lock_guard lock(s.mutex);
    s.clock = std::move(clock);
}

} // namespace xh
