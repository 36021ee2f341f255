#include "dialect_datetime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace xh::server::sql::dialect {

namespace {

constexpr int64_t kMsecPerHour = 3'600'000;
constexpr int64_t kMsecPerMinute = 60'000;

int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

int64_t floorMod(int64_t a, int64_t b) { return a - floorDiv(a, b) * b; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads between minDigits and maxDigits decimal digits at pos.
bool readDigits(std::string_view s, size_t &pos, size_t minDigits, size_t maxDigits, int &value)
{
    size_t n = 0;
    int v = 0;
    while (pos + n < s.size() && n < maxDigits && isDigit(s[pos + n])) {
        v = v * 10 + (s[pos + n] - '0');
        ++n;
    }
    if (n < minDigits)
        return false;
    pos += n;
    value = v;
    return true;
}

struct TimeOfDay {
    int hour = 0, minute = 0, second = 0, msec = 0;
};

// "h:mm[:ss[.fffffff]]" at pos.
bool readTime(std::string_view s, size_t &pos, TimeOfDay &t)
{
    if (!readDigits(s, pos, 1, 2, t.hour))
        return false;
    if (pos >= s.size() || s[pos] != ':')
        return false;
    ++pos;
    if (!readDigits(s, pos, 2, 2, t.minute))
        return false;
    if (pos < s.size() && s[pos] == ':') {
        ++pos;
        if (!readDigits(s, pos, 2, 2, t.second))
            return false;
        if (pos < s.size() && s[pos] == '.') {
            ++pos;
            int scale = 100;
            size_t n = 0;
            while (pos < s.size() && isDigit(s[pos]) && n < 7) {
                t.msec += (s[pos] - '0') * scale;
                scale /= 10;
                ++pos;
                ++n;
            }
            if (n == 0)
                return false;
        }
    }
    return t.hour <= 23 && t.minute <= 59 && t.second <= 59;
}

bool validDate(int y, int m, int d) { return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= daysInMonth(y, m); }

Moment makeMoment(int y, int m, int d, const TimeOfDay &t)
{
    return {daysFromCivil(y, m, d), t.hour * kMsecPerHour + t.minute * kMsecPerMinute + t.second * 1000 + t.msec};
}

// 0 for Sunday .. 6 for Saturday (1970-01-01 was a Thursday).
int weekday0(int64_t day) { return int(floorMod(day + 4, 7)); }

// Index of the Sunday-to-Saturday week holding the day.
int64_t weekIndex(int64_t day) { return floorDiv(day + 4, 7); }

} // namespace

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && isLeapYear(year))
        return 29;
    return days[month - 1];
}

// Howard Hinnant's days_from_civil / civil_from_days.
int64_t daysFromCivil(int year, int month, int day)
{
    const int64_t y = int64_t(year) - (month <= 2 ? 1 : 0);
    const int64_t era = floorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t mp = (month + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate civilFromDays(int64_t z)
{
    z += 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return {int(y), m, d};
}

std::optional<Moment> parseMoment(std::string_view s, DateForms forms)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    const bool conversion = forms == DateForms::Conversion;
    if (s.empty()) {
        if (!conversion)
            return std::nullopt;
        return Moment{daysFromCivil(1900, 1, 1), 0};
    }

    size_t pos = 0;
    int y = 0, m = 0, d = 0;
    TimeOfDay t;
    const bool separated = s.size() >= 5 && isDigit(s[0]) && isDigit(s[1]) && isDigit(s[2]) && isDigit(s[3])
                           && (s[4] == '-' || s[4] == '/' || s[4] == '.');
    if (separated) {
        const char sep = s[4];
        readDigits(s, pos, 4, 4, y);
        ++pos;
        if (!readDigits(s, pos, 1, 2, m) || pos >= s.size() || s[pos] != sep)
            return std::nullopt;
        ++pos;
        if (!readDigits(s, pos, 1, 2, d))
            return std::nullopt;
    } else if (conversion && s.size() >= 8 && (s.size() == 8 || s[8] == ' ' || s[8] == 'T')) {
        for (size_t k = 0; k < 8; ++k)
            if (!isDigit(s[k]))
                return std::nullopt;
        readDigits(s, pos, 4, 4, y);
        readDigits(s, pos, 2, 2, m);
        readDigits(s, pos, 2, 2, d);
    } else if (conversion) {
        if (!readTime(s, pos, t) || pos != s.size())
            return std::nullopt;
        return makeMoment(1900, 1, 1, t);
    } else {
        return std::nullopt;
    }
    if (!validDate(y, m, d))
        return std::nullopt;
    if (pos < s.size()) {
        if (s[pos] == 'T') {
            ++pos;
        } else if (s[pos] == ' ') {
            while (pos < s.size() && s[pos] == ' ')
                ++pos;
        } else {
            return std::nullopt;
        }
        if (!readTime(s, pos, t) || pos != s.size())
            return std::nullopt;
    }
    return makeMoment(y, m, d, t);
}

std::optional<Moment> momentFromSerial(double days)
{
    if (!std::isfinite(days) || std::fabs(days) > 4.0e6)
        return std::nullopt;
    const double whole = std::floor(days);
    const int64_t msec = std::llround((days - whole) * double(kMsecPerDay));
    return normalizedMoment(daysFromCivil(1900, 1, 1) + int64_t(whole), msec);
}

std::optional<Moment> normalizedMoment(int64_t day, int64_t msec)
{
    day += floorDiv(msec, kMsecPerDay);
    msec = floorMod(msec, kMsecPerDay);
    static const int64_t first = daysFromCivil(1, 1, 1);
    static const int64_t last = daysFromCivil(9999, 12, 31);
    if (day < first || day > last)
        return std::nullopt;
    return Moment{day, msec};
}

std::optional<Moment> addMonths(const Moment &m, int64_t months)
{
    const CivilDate c = civilFromDays(m.day);
    if (months > 120000 || months < -120000)
        return std::nullopt;
    const int64_t total = int64_t(c.year) * 12 + (c.month - 1) + months;
    const int64_t year = floorDiv(total, 12);
    const int month = int(floorMod(total, 12)) + 1;
    if (year < 1 || year > 9999)
        return std::nullopt;
    const int day = std::min(c.day, daysInMonth(int(year), month));
    return Moment{daysFromCivil(int(year), month, day), m.msec};
}

std::optional<DatePart> datePartFromName(std::string_view n)
{
    if (n == "year" || n == "yy" || n == "yyyy")
        return DatePart::Year;
    if (n == "quarter" || n == "qq" || n == "q")
        return DatePart::Quarter;
    if (n == "month" || n == "mm" || n == "m")
        return DatePart::Month;
    if (n == "dayofyear" || n == "dy" || n == "y")
        return DatePart::DayOfYear;
    if (n == "day" || n == "dd" || n == "d")
        return DatePart::Day;
    if (n == "week" || n == "wk" || n == "ww")
        return DatePart::Week;
    if (n == "weekday" || n == "dw" || n == "w")
        return DatePart::Weekday;
    if (n == "hour" || n == "hh")
        return DatePart::Hour;
    if (n == "minute" || n == "mi" || n == "n")
        return DatePart::Minute;
    if (n == "second" || n == "ss" || n == "s")
        return DatePart::Second;
    return std::nullopt;
}

const char *datePartName(DatePart part)
{
    switch (part) {
    case DatePart::Year: return "year";
    case DatePart::Quarter: return "quarter";
    case DatePart::Month: return "month";
    case DatePart::DayOfYear: return "dayofyear";
    case DatePart::Day: return "day";
    case DatePart::Week: return "week";
    case DatePart::Weekday: return "weekday";
    case DatePart::Hour: return "hour";
    case DatePart::Minute: return "minute";
    case DatePart::Second: return "second";
    }
    return "day";
}

int64_t dateDiff(DatePart part, const Moment &a, const Moment &b)
{
    const CivilDate ca = civilFromDays(a.day);
    const CivilDate cb = civilFromDays(b.day);
    const int64_t days = b.day - a.day;
    const int64_t hours = days * 24 + (b.msec / kMsecPerHour - a.msec / kMsecPerHour);
    const int64_t minutes = days * 1440 + (b.msec / kMsecPerMinute - a.msec / kMsecPerMinute);
    switch (part) {
    case DatePart::Year: return int64_t(cb.year) - ca.year;
    case DatePart::Quarter:
        return (int64_t(cb.year) * 4 + (cb.month - 1) / 3) - (int64_t(ca.year) * 4 + (ca.month - 1) / 3);
    case DatePart::Month: return (int64_t(cb.year) * 12 + cb.month) - (int64_t(ca.year) * 12 + ca.month);
    case DatePart::DayOfYear:
    case DatePart::Day:
    case DatePart::Weekday: return days;
    case DatePart::Week: return weekIndex(b.day) - weekIndex(a.day);
    case DatePart::Hour: return hours;
    case DatePart::Minute: return minutes;
    case DatePart::Second: return days * 86400 + (b.msec / 1000 - a.msec / 1000);
    }
    return days;
}

std::optional<Moment> dateAdd(DatePart part, int64_t n, const Moment &m)
{
    if (n > 4'000'000'000LL || n < -4'000'000'000LL)
        return std::nullopt;
    switch (part) {
    case DatePart::Year: return addMonths(m, n * 12);
    case DatePart::Quarter: return addMonths(m, n * 3);
    case DatePart::Month: return addMonths(m, n);
    case DatePart::DayOfYear:
    case DatePart::Day:
    case DatePart::Weekday: return normalizedMoment(m.day + n, m.msec);
    case DatePart::Week: return normalizedMoment(m.day + n * 7, m.msec);
    case DatePart::Hour: return normalizedMoment(m.day, m.msec + n * kMsecPerHour);
    case DatePart::Minute: return normalizedMoment(m.day, m.msec + n * kMsecPerMinute);
    case DatePart::Second: return normalizedMoment(m.day, m.msec + n * 1000);
    }
    return std::nullopt;
}

int64_t datePart(DatePart part, const Moment &m)
{
    const CivilDate c = civilFromDays(m.day);
    const int64_t jan1 = daysFromCivil(c.year, 1, 1);
    switch (part) {
    case DatePart::Year: return c.year;
    case DatePart::Quarter: return (c.month - 1) / 3 + 1;
    case DatePart::Month: return c.month;
    case DatePart::DayOfYear: return m.day - jan1 + 1;
    case DatePart::Day: return c.day;
    case DatePart::Week: return (m.day - jan1 + weekday0(jan1)) / 7 + 1;
    case DatePart::Weekday: return weekday0(m.day) + 1;
    case DatePart::Hour: return m.msec / kMsecPerHour;
    case DatePart::Minute: return (m.msec / kMsecPerMinute) % 60;
    case DatePart::Second: return (m.msec / 1000) % 60;
    }
    return 0;
}

bool isTextStyle(int style)
{
    switch (style) {
    case 8: case 20: case 21: case 23: case 24:
    case 102: case 108: case 111: case 112: case 120: case 121:
        return true;
    default:
        return false;
    }
}

bool isDatetimeInputStyle(int style)
{
    switch (style) {
    case 20: case 21: case 23: case 102: case 111: case 112: case 120: case 121:
        return true;
    default:
        return false;
    }
}

namespace {

char *twoDigits(char *p, int v)
{
    p[0] = char('0' + v / 10);
    p[1] = char('0' + v % 10);
    return p + 2;
}

// "yyyy-mm-dd" at p (years 1 to 9999).
char *dayDigits(char *p, const CivilDate &c)
{
    p[0] = char('0' + c.year / 1000);
    p[1] = char('0' + c.year / 100 % 10);
    p = twoDigits(p + 2, c.year % 100);
    *p++ = '-';
    p = twoDigits(p, c.month);
    *p++ = '-';
    return twoDigits(p, c.day);
}

} // namespace

size_t formatStyleTo(const Moment &m, int style, char *out)
{
    const CivilDate c = civilFromDays(m.day);
    const int h = int(m.msec / kMsecPerHour);
    const int mi = int((m.msec / kMsecPerMinute) % 60);
    const int s = int((m.msec / 1000) % 60);
    const int ms = int(m.msec % 1000);
    switch (style) {
    case 23:
        return size_t(dayDigits(out, c) - out);
    case 20:
    case 120: {
        char *p = dayDigits(out, c);
        *p++ = ' ';
        p = twoDigits(p, h);
        *p++ = ':';
        p = twoDigits(p, mi);
        *p++ = ':';
        return size_t(twoDigits(p, s) - out);
    }
    case 21:
    case 121:
        return size_t(std::snprintf(out, kStyleTextSize, "%04d-%02d-%02d %02d:%02d:%02d.%03d", c.year, c.month, c.day, h, mi, s, ms));
    case 102:
        return size_t(std::snprintf(out, kStyleTextSize, "%04d.%02d.%02d", c.year, c.month, c.day));
    case 111:
        return size_t(std::snprintf(out, kStyleTextSize, "%04d/%02d/%02d", c.year, c.month, c.day));
    case 112:
        return size_t(std::snprintf(out, kStyleTextSize, "%04d%02d%02d", c.year, c.month, c.day));
    case 8:
    case 24:
    case 108:
        return size_t(std::snprintf(out, kStyleTextSize, "%02d:%02d:%02d", h, mi, s));
    default:
        return formatStyleTo(m, 120, out);
    }
}

std::string formatStyle(const Moment &m, int style)
{
    char buf[kStyleTextSize];
    return std::string(buf, formatStyleTo(m, style, buf));
}

std::string formatDateTime(const Moment &m) { return formatStyle(m, 120); }
std::string formatDate(const Moment &m) { return formatStyle(m, 23); }

} // namespace xh::server::sql::dialect
