// What every benchmark needs to report its timings: the median of a series of runs and the
// milliseconds since a timer started.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <algorithm>

namespace xh::bench {

// The median of the runs (the upper one of an even count), 0 for none.
inline double Median(QList<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return runs.isEmpty() ? 0 : runs[runs.size() / 2];
}

inline double MsSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace xh::bench
