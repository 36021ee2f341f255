// What a stretch of a benchmark cost beside its wall time: the processor time of the
// calling thread and of the whole process (the server's threads run in it), the page
// faults and the context switches of the calling thread. Where the wall time goes that is
// not the measuring thread's processor time: other threads (the server, Qt's pools), a
// wait, or page faults of memory touched for the first time.
#pragma once

#include <QString>
#include <sys/resource.h>
#include <time.h>

namespace xh::bench {

struct Usage {
    double wallMs = 0;
    double threadMs = 0;  // processor time of the calling thread, user and system
    double processMs = 0; // processor time of every thread of the process
    long minorFaults = 0; // of the calling thread
    long majorFaults = 0;
    long voluntarySwitches = 0; // the calling thread waited
    long forcedSwitches = 0;    // the calling thread was put aside for another
};

namespace usage_detail {
inline double clockMs(clockid_t id)
{
    timespec ts{};
    clock_gettime(id, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

inline Usage now()
{
    Usage u;
    u.wallMs = clockMs(CLOCK_MONOTONIC);
    u.threadMs = clockMs(CLOCK_THREAD_CPUTIME_ID);
    u.processMs = clockMs(CLOCK_PROCESS_CPUTIME_ID);
    rusage r{};
    getrusage(RUSAGE_THREAD, &r);
    u.minorFaults = r.ru_minflt;
    u.majorFaults = r.ru_majflt;
    u.voluntarySwitches = r.ru_nvcsw;
    u.forcedSwitches = r.ru_nivcsw;
    return u;
}
} // namespace usage_detail

// Starts at construction; taken() gives what passed since.
class UsageMeter {
public:
    UsageMeter() : m_start(usage_detail::now()) {}
    Usage taken() const
    {
        const Usage e = usage_detail::now();
        Usage d;
        d.wallMs = e.wallMs - m_start.wallMs;
        d.threadMs = e.threadMs - m_start.threadMs;
        d.processMs = e.processMs - m_start.processMs;
        d.minorFaults = e.minorFaults - m_start.minorFaults;
        d.majorFaults = e.majorFaults - m_start.majorFaults;
        d.voluntarySwitches = e.voluntarySwitches - m_start.voluntarySwitches;
        d.forcedSwitches = e.forcedSwitches - m_start.forcedSwitches;
        return d;
    }

private:
    Usage m_start;
};

// One line: "wall 12.3 ms, this thread 8.1 ms, the process 9.0 ms, 812 page faults, 3+1 switches".
inline QString DescribeUsage(const Usage &u)
{
    return QStringLiteral("wall %1 ms, this thread %2 ms, the process %3 ms, %4 page faults (%5 major), %6 waits, %7 preempted")
        .arg(u.wallMs, 0, 'f', 2)
        .arg(u.threadMs, 0, 'f', 2)
        .arg(u.processMs, 0, 'f', 2)
        .arg(u.minorFaults)
        .arg(u.majorFaults)
        .arg(u.voluntarySwitches)
        .arg(u.forcedSwitches);
}

} // namespace xh::bench
