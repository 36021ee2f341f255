#include "testday.h"

#include "common/localclock.h"

#include <QElapsedTimer>

namespace xh::test {

namespace {

// Started before main(), with the local clock put on the test day.
const QElapsedTimer &sinceStart()
{
    static const QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

[[maybe_unused]] const bool testDayInstalled = [] {
    sinceStart();
    xh::setLocalClock(testNow);
    return true;
}();

} // namespace

QDate testDay()
{
    return QDate(2026, 12, 16);
}

QDateTime testNow()
{
    return QDateTime(testDay(), QTime(9, 0)).addMSecs(sinceStart().elapsed());
}

bool stampedSince(const QDateTime &stamp, const QDateTime &from)
{
    return stamp.isValid() && stamp >= from.addMSecs(-from.time().msec()) && stamp <= testNow();
}

} // namespace xh::test
