#include "CalendarTexts.h"

#include <array>
#include <cstdint>

namespace xh::client {

namespace {

// One value per lunar year from 庚辰 (2000-02-05): bits 16..19 the leap month (0: none,
// else it follows that month), the lowest 12 (13 with a leap month) bits the month
// lengths in calendar order, the first month in the highest bit, set = 30 days.
constexpr std::uint32_t LunarYearTable[] = {
#include "LunarTable.inc"
};

constexpr const char *Stems[10] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
constexpr const char *Branches[12] = {"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};
constexpr const char *Animals[12] = {"鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪"};
constexpr const char *MonthNames[12] = {"正", "二", "三", "四", "五", "六", "七", "八", "九", "十", "冬", "腊"};
constexpr const char *DayNames[30] = {"初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
                                      "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十",
                                      "廿一", "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};

int monthCount(std::uint32_t v) { return ((v >> 16) & 0xF) ? 13 : 12; }
int monthLength(std::uint32_t v, int m) { return (v >> (monthCount(v) - 1 - m)) & 1 ? 30 : 29; }

} // namespace

QString WeekdayText(const QDate &date)
{
    static const char *const names[] = {"星期天", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    if (!date.isValid())
        return {};
    return QString::fromUtf8(names[date.dayOfWeek() % 7]);
}

QDate LunarTableStart()
{
    return QDate(2000, 2, 5);
}

unsigned LunarTableDays()
{
    unsigned days = 0;
    for (std::uint32_t v : LunarYearTable)
        for (int m = 0; m < monthCount(v); ++m)
            days += unsigned(monthLength(v, m));
    return days;
}

QString LunarDateText(unsigned n)
{
    unsigned s = 0;
    int y = 0;
    for (std::uint32_t v : LunarYearTable) {
        const int leap = int((v >> 16) & 0xF);
        for (int m = 0; m < monthCount(v); ++m) {
            const unsigned length = unsigned(monthLength(v, m));
            if (s + length > n) {
                QString text = QString::fromUtf8(Stems[(y + 6) % 10]) + QString::fromUtf8(Branches[(y + 4) % 12])
                               + QLatin1Char('(') + QString::fromUtf8(Animals[(y + 4) % 12]) + QStringLiteral(")年");
                if (leap != 0 && m == leap)
                    text += QStringLiteral("闰");
                text += QString::fromUtf8(MonthNames[leap != 0 && m >= leap ? m - 1 : m]) + QStringLiteral("月");
                return text + QString::fromUtf8(DayNames[n - s]);
            }
            s += length;
        }
        ++y;
    }
    return {};
}

unsigned LunarDayCount(const QDate &date)
{
    return unsigned(LunarTableStart().daysTo(date)); // before the start: wraps to a huge count, outside the table
}

} // namespace xh::client
