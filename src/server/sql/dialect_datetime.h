// Date and time arithmetic for the dialect functions: the datetime values of the
// original database live in SQLite as text "yyyy-mm-dd hh:mm:ss" (or "yyyy-mm-dd"),
// so every date function parses that text, computes on a day number and formats again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xh::server::sql::dialect {

constexpr int64_t kMsecPerDay = 86'400'000;

// A point in time: a day number (days since 1970-01-01) and the milliseconds into that day.
struct Moment {
    int64_t day = 0;
    int64_t msec = 0; // 0 .. kMsecPerDay - 1
};

struct CivilDate {
    int year = 1970;
    int month = 1;
    int day = 1;
};

bool isLeapYear(int year);
int daysInMonth(int year, int month);
int64_t daysFromCivil(int year, int month, int day);
CivilDate civilFromDays(int64_t day);

// Which texts count as a datetime.
enum class DateForms {
    // "yyyy-mm-dd" with an optional time "hh:mm[:ss[.fff]]" after a blank or a 'T';
    // '/' and '.' separate the date as well. These are the forms a stored date has.
    Stored,
    // Also what a conversion to datetime accepts besides: "yyyymmdd", a time of day
    // alone (on 1900-01-01) and the empty text (1900-01-01 00:00:00).
    Conversion,
};

std::optional<Moment> parseMoment(std::string_view text, DateForms forms);
// A number as a datetime: days since 1900-01-01, the fraction being the time of day.
std::optional<Moment> momentFromSerial(double days);

// A moment with its day and milliseconds brought back into range (carry from msec into day);
// empty when the year leaves 1..9999.
std::optional<Moment> normalizedMoment(int64_t day, int64_t msec);
std::optional<Moment> addMonths(const Moment &m, int64_t months);

// The parts of a date that datediff, dateadd and datepart take.
enum class DatePart { Year, Quarter, Month, DayOfYear, Day, Week, Weekday, Hour, Minute, Second };

// Maps a part name or abbreviation (lower case: "yy", "mm", "d", ...) to its part.
std::optional<DatePart> datePartFromName(std::string_view lowerName);
// The canonical name that the translated SQL passes to the functions ("year", "month", ...).
const char *datePartName(DatePart part);

int64_t dateDiff(DatePart part, const Moment &from, const Moment &to);
std::optional<Moment> dateAdd(DatePart part, int64_t amount, const Moment &m);
int64_t datePart(DatePart part, const Moment &m);

// Styles of convert(varchar, datetime, style) this adapter formats.
bool isTextStyle(int style);
// Styles of convert(datetime, text, style) whose input forms parseMoment accepts.
bool isDatetimeInputStyle(int style);

// "yyyy-mm-dd hh:mm:ss".
std::string formatDateTime(const Moment &m);
// "yyyy-mm-dd".
std::string formatDate(const Moment &m);
// The text of a moment in one of the isTextStyle() styles.
std::string formatStyle(const Moment &m, int style);
// The same written at out (kStyleTextSize bytes at least), without allocating; its length.
constexpr size_t kStyleTextSize = 40;
size_t formatStyleTo(const Moment &m, int style, char *out);

} // namespace xh::server::sql::dialect
