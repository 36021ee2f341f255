// The local date and time as the client reads it: a new bill's date and time, a window's
// default period, the day of the error log, the stamp of a record written. Everything on the
// client that asks "what day is it" asks here, so that one clock decides it; a test puts the
// process on a day of its own (the system clock when none is given).
#pragma once

#include <QDate>
#include <QDateTime>
#include <functional>

namespace xh {

// The local date and time: the clock given to setLocalClock, else the system's.
QDateTime localNow();
// Its date.
QDate localToday();

// Makes localNow read this clock, for the whole process; an empty one gives the system clock
// back.
void setLocalClock(std::function<QDateTime()> clock);

} // namespace xh
