// The processor a benchmark measures on. The processors of the machine differ in speed (one
// is half as fast again as another), so a benchmark whose server and baseline the scheduler
// places at will compares processors as much as programs: such a benchmark pins itself,
// server and baseline alike, to one processor and prints which (XH_BENCH_CORE chooses it,
// else the last one the process may run on). What needs several processors at once (many
// clients against SQLite's own scaling) runs on all of them again with UnpinBench.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <sched.h>
#include <sys/types.h>

namespace xh::bench {

// Applies the set to every thread the process of pid has (0: this one); threads made later
// take their maker's.
inline void SetProcessCores(pid_t pid, const cpu_set_t &set)
{
    const QString tasks = pid > 0 ? QStringLiteral("/proc/%1/task").arg(pid) : QStringLiteral("/proc/self/task");
    const QStringList ids = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &id : ids)
        sched_setaffinity(pid_t(id.toInt()), sizeof set, &set);
}

// The processors the process may run on when it starts (before any pinning).
inline const cpu_set_t &StartingCores()
{
    static const cpu_set_t set = [] {
        cpu_set_t s;
        CPU_ZERO(&s);
        sched_getaffinity(0, sizeof s, &s);
        return s;
    }();
    return set;
}

// The processor to measure on: XH_BENCH_CORE, else the last allowed one.
inline int BenchCore()
{
    bool ok = false;
    const int given = qEnvironmentVariableIntValue("XH_BENCH_CORE", &ok);
    if (ok && given >= 0 && given < CPU_SETSIZE && CPU_ISSET(given, &StartingCores()))
        return given;
    for (int c = CPU_SETSIZE - 1; c >= 0; --c)
        if (CPU_ISSET(c, &StartingCores()))
            return c;
    return 0;
}

inline cpu_set_t OneCore(int core)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    return set;
}

// Pins every thread of this process (and those it makes later) to the benchmark's processor;
// returns it. Call before the server is made, so that its threads are made pinned.
inline int PinBench()
{
    const int core = BenchCore();
    StartingCores();
    SetProcessCores(0, OneCore(core));
    return core;
}

inline void UnpinBench()
{
    SetProcessCores(0, StartingCores());
}

inline QString LoadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2) : QString();
}

} // namespace xh::bench
