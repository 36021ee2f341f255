// The day the tests run on, whatever the wall clock says. Every TestServer's clock
// (ServerConfig::clock: getdate(), the day in a new bill's code, the stamps a call writes) and
// the process's local clock (xh::localNow: what the client reads for a new bill's date, a
// window's default period, the error log's day) stand on it, so a test reckons "today" from
// here and holds at any hour, a moment before midnight too, and on any day.
//
// The local clock is put on the test day before main() in every test program that links this
// (a program that uses TestServer or names the test day does).
#pragma once

#include <QDate>
#include <QDateTime>

namespace xh::test {

// The test day: a Wednesday in the middle of a month.
QDate testDay();
// The time on the test day: 09:00 when the program starts, moving on with the process's
// monotonic clock, so that what is stamped one after the other keeps its order (a program
// would run fifteen hours before it reached the next day).
QDateTime testNow();
// Whether a time written to the second ("yyyy-MM-dd hh:mm:ss") was read from the test clock
// at `from` or later, and before now: a stamp checked for the moment it was made, however long
// a busy machine took in between.
bool stampedSince(const QDateTime &stamp, const QDateTime &from);

} // namespace xh::test
