// The rules of the report windows that need no window: the request of RE_AllReport, the
// column totals, the period texts of the daily and monthly reports and the conditions a
// drill-down is given. Pure functions, tested against the exact texts.
#pragma once

#include <QDate>
#include <QJsonArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace xh::client {

// [family, code, date from, date to, condition 1, condition 2, time point, "0"]: the one
// argument of RE_AllReport, numbers in decimal.
struct ReportRequestTexts {
    int family = 0;
    int code = 0;
    QString dateFrom;
    QString dateTo;
    QString where1;
    QString where2;
    int timePoint = 0; // 0 by bill date (开单日期), 1 by audit date (审核日期)
};
QJsonArray ReportRequest(const ReportRequestTexts &r);

// The running total of a summed column with one more value: the total read as a number
// plus the value (null and an empty text count 0), written with at most 15 significant
// digits and no trailing zeros ("0.1" + 0.2 gives "0.3"). Nothing when the value is no
// number: a sum over it would be wrong.
std::optional<QString> AddToColumnTotal(const QString &total, const QVariant &value);

// The same running total kept as the number its text reads as, for a report's many rows: each
// add gives the total AddToColumnTotal gives (the sum rounded to 15 significant digits), without
// writing and reading a text at every row.
class ColumnTotal {
public:
    // Adds the value (null and an empty text count 0); false, the total unchanged, when it is no
    // number.
    bool add(const QVariant &value);
    QString text() const;
    double value() const { return sum_; }

private:
    double sum_ = 0;
};

// --- Periods ---------------------------------------------------------------------------

// A month as the monthly reports send it: the year's digits followed by the month's,
// without separator or leading zero (2016, 8 gives "20168"; 2017, 11 gives "201711").
QString MonthText(int year, int month);
// The month after the month, written the same way (2017, 12 gives "20181").
QString MonthAfterText(int year, int month);
// A month key of a row ("20168", "201712"): the first day of the month and the first day of
// the next, "yyyy-mm-dd"; nothing for a key that names no month.
std::optional<std::pair<QString, QString>> MonthKeyDays(const QString &key);

// The monthly period from year1/month1 to year2/month2, both months included: date from and
// date to (the month after the last). A single month is a period; nothing when the end
// month lies before the start month.
std::optional<std::pair<QString, QString>> MonthPeriod(int year1, int month1, int year2, int month2);

// The years a monthly report offers: from the first year of the data (or the year before
// this one when that is earlier or there is no data) to the year after this one.
QList<int> ReportYears(std::optional<int> firstDataYear, int thisYear);

// --- Drill-down conditions ---------------------------------------------------------------

// The date field a drill-down tests for the time point: a.billdate (0) or a.empdate (1).
QString TimePointField(int timePoint);
// The rows of one day: " and convert(nvarchar,a.billdate,23)='2017-08-15'" + where.
QString DayDrillCondition(const QString &day, int timePoint, const QString &where);
// The rows of the month of a month key: from its first day (included) to the first day of the
// next month (excluded), then where; nothing for a key that names no month.
std::optional<QString> MonthDrillCondition(const QString &monthKey, int timePoint, const QString &where);
// The rows of one value of a grouping column: " and a.chargetypeid=5" + where, or
// " and a.chargetypeid is null" + where for the rows without one (an empty key).
QString GroupDrillCondition(const QString &column, const QString &key, const QString &where);

// The bill behind a report row of a money report, by its kind (by_billtyp): "0" a receipt or
// payment, "1" other income or expense, "2" a transfer, "3" a staff loan or repayment, "4" a
// purchase bill and "5" an outsourcing bill paid at the bill. Its header table, empty for any
// other kind.
QString MoneyBillTable(const QString &billKind);

} // namespace xh::client
