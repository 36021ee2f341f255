// The weekday and Chinese lunar date texts of the status bar.
#pragma once

#include <QDate>
#include <QString>

namespace xh::client {

// "星期天" .. "星期六".
QString WeekdayText(const QDate &date);

// The first day of the lunar table: n = 0 in LunarDateText.
inline constexpr int LunarTableFirstYear = 2000;
QDate LunarTableStart(); // 2000-02-05, 庚辰年正月初一
// Days in the table (the lunar years 2000 to 2099, up to 2100-02-08).
unsigned LunarTableDays();

// The lunar date of the day n days after 2000-02-05, e.g. "庚辰(龙)年正月初一";
// "" outside the table (a negative count taken as unsigned is outside too).
QString LunarDateText(unsigned n);
// The day count of a date for LunarDateText (whole days from 2000-02-05).
unsigned LunarDayCount(const QDate &date);

} // namespace xh::client
