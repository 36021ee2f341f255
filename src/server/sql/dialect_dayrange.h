// The day of a stored date compared with a day, convert(nvarchar,x,23) between 'yyyy-mm-dd'
// bounds, as a condition on x itself that an index of x can answer. The day text is what
// xh_totext makes of the stored value: a text that reads as a date gives its day, any other
// value its own text. The condition returned holds for every value whose day text lies
// within the bounds, whatever it is (a date text with or without a time, written in any
// form the conversion reads, any other text, a number, a blob), so that a statement may add
// it before the comparisons without changing its rows. It is a union of ranges of x: the
// days themselves, and the few places where other forms of the same days sort (numbers,
// texts that begin with a blank, blobs, one-digit months and days, other separators), whose
// ranges are marked unlikely for the planner: a shop's dates have none of them.
#pragma once

#include <QDate>
#include <QString>

namespace xh::server::sql::dialect {

// The widest span (from the first day to the day after the last) that is worth an index: a
// longer one reads most of what a shop has, which a plain scan reads faster.
constexpr int kDayRangeIndexSpanDays = 400;

// A day bound of a comparison: the literal, when it is a day "yyyy-mm-dd" the rewrite takes
// (a valid date of the years 0001 to 9998); an invalid date otherwise.
QDate dayLiteral(const QString &text);

// The condition on x (as written, a column) that every value whose day lies from first to
// last (both included) satisfies; empty when the span is longer than kDayRangeIndexSpanDays
// or last is not before 9999-12-31.
QString dayRangeCondition(const QString &x, const QDate &first, const QDate &last);

} // namespace xh::server::sql::dialect
