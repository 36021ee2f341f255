/*
 * Holds the rules behind report requests, column totals, periods and drill-down conditions, as
 * functions that touch neither window nor database. Month keys written here are read back when a
 * month row is opened, so both directions must keep the same form. Each drill condition starts
 * with " and " and carries the report's own condition at its end, ready to follow an existing
 * where clause. Input that cannot be read gives an empty result or, for a group key, a condition
 * that matches nothing.
 */
#include "client/frames/report/ReportRules.h"

#include "client/foundation/helpers/StoredText.h"

#include "client/foundation/helpers/SqlValues.h"

#include <QRegularExpression>

namespace xh::client {

QJsonArray ReportRequest(const ReportRequestTexts &r)
{
    // The server reads these by position, so the order is part of the request; numbers travel as
    // text too.
    return QJsonArray{QString::number(r.family), QString::number(r.code), r.dateFrom, r.dateTo,
                      r.where1, r.where2, QString::number(r.timePoint), QStringLiteral("0")};
}

namespace {

// A summed column's value as a number: null and an empty text count 0; nothing when the value
// is no number.
std::optional<double> summedColumnNumber(const QVariant &value)
{
    if (value.isNull())
        return 0.0;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text.trimmed().isEmpty())
            return 0.0;
        return StoredNumber(text);
    }
    bool ok = false;
    const double v = value.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

} // namespace

std::optional<QString> AddToColumnTotal(const QString &total, const QVariant &value)
{
    // The running total is itself a text and must be readable, or the addition fails just as for a
    // bad value.
    const std::optional<double> sum = StoredNumber(total);
    if (!sum)
        return std::nullopt;
    const std::optional<double> v = summedColumnNumber(value);
    if (!v)
        return std::nullopt;
    return FloatToText(*sum + *v);
}

bool ColumnTotal::add(const QVariant &value)
{
    const std::optional<double> v = summedColumnNumber(value);
    if (!v)
        return false;
    // The sum passes through ReadAsWritten after each addition, so the next one starts from that
    // result and not from the raw double. A refused value returns earlier and leaves the sum
    // unchanged.
    sum_ = ReadAsWritten(sum_ + *v);
    return true;
}

QString ColumnTotal::text() const
{
    return FloatToText(sum_);
}

QString MonthText(int year, int month)
{
    // The month is not padded: March 2024 is "20243", December "202412". Such keys do not sort by
    // time as text.
    return QString::number(year) + QString::number(month);
}

QString MonthAfterText(int year, int month)
{
    // December rolls into the next year: 2024 and 12 give "20251".
    return month >= 12 ? MonthText(year + 1, 1) : MonthText(year, month + 1);
}

std::optional<std::pair<QString, QString>> MonthKeyDays(const QString &key)
{
    // The year always takes four digits, so the rest is the month without ambiguity: "20243" gives
    // 2024-03-01 and 2024-04-01. The second day is the first one after the month. "202413" fits
    // the form but fails the range test below.
    static const QRegularExpression form(QStringLiteral("^(\\d{4})(\\d{1,2})$"));
    const QRegularExpressionMatch m = form.match(key);
    if (!m.hasMatch())
        return std::nullopt;
    const int year = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    if (month < 1 || month > 12)
        return std::nullopt;
    const QDate first(year, month, 1);
    return std::pair{first.toString(Qt::ISODate), first.addMonths(1).toString(Qt::ISODate)};
}

std::optional<std::pair<QString, QString>> MonthPeriod(int year1, int month1, int year2, int month2)
{
    // Counts months from start to end: 2023/11 to 2024/2 is 12 + 2 - 11 = 3, giving "202311" and
    // "20243", the month after the last one chosen. A single month gives 0 and is accepted.
    if ((year2 - year1) * 12 + month2 - month1 < 0)
        return std::nullopt;
    return std::pair{MonthText(year1, month1), MonthAfterText(year2, month2)};
}

QList<int> ReportYears(std::optional<int> firstDataYear, int thisYear)
{
    // At least last year, this year and next year are offered. In 2024, first data from 2021 gives
    // 2021 to 2025; a first year of 1900 or earlier, or later than last year, changes nothing.
    int first = thisYear - 1;
    if (firstDataYear && *firstDataYear > 1900 && *firstDataYear < first)
        first = *firstDataYear;
    QList<int> years;
    for (int y = first; y <= thisYear + 1; ++y)
        years << y;
    return years;
}

QString TimePointField(int timePoint)
{
    // Any value but 1 means the bill date. The query must name its bill table "a".
    return timePoint == 1 ? QStringLiteral("a.empdate") : QStringLiteral("a.billdate");
}

QString DayDrillCondition(const QString &day, int timePoint, const QString &where)
{
    // Style 23 yields yyyy-mm-dd, dropping the time of day. The where text is appended after
    // arg(), so a percent sign in it is never taken for a placeholder.
    return QStringLiteral(" and convert(nvarchar,%1,23)='%2'").arg(TimePointField(timePoint), day) + where;
}

std::optional<QString> MonthDrillCondition(const QString &monthKey, int timePoint, const QString &where)
{
    const auto days = MonthKeyDays(monthKey);
    if (!days)
        return std::nullopt;
    const QString field = TimePointField(timePoint);
    // ISO days compare as text in date order. For "202412" the range runs from 2024-12-01 up to
    // but excluding 2025-01-01.
    return QStringLiteral(" and convert(nvarchar,%1,23)>='%2' and convert(nvarchar,%1,23)<'%3'").arg(field, days->first, days->second) +
           where;
}

QString GroupDrillCondition(const QString &column, const QString &key, const QString &where)
{
    // An empty key stands for the row of records without a value in the column, which "=" would
    // never match in SQL.
    if (key.isEmpty())
        return QStringLiteral(" and %1 is null").arg(column) + where;
    // The key is the id the server gave the row; only a number goes into the condition.
    const std::optional<qint64> id = StoredWhole(key);
    // A key that is no whole number gives "1=0", so the drill-down opens empty instead of showing
    // unfiltered records.
    return id ? QStringLiteral(" and %1=%2").arg(column).arg(*id) + where : QStringLiteral(" and 1=0") + where;
}

QString MoneyBillTable(const QString &billKind)
{
    if (billKind == QLatin1String("0"))
        return QStringLiteral("ac_charge");
    if (billKind == QLatin1String("1"))
        return QStringLiteral("ac_cash");
    if (billKind == QLatin1String("2"))
        return QStringLiteral("ac_bankmove");
    if (billKind == QLatin1String("3"))
        return QStringLiteral("ac_loan");
    // Money paid at a purchase bill or an outsourcing bill (本次现结).
    if (billKind == QLatin1String("4"))
        return QStringLiteral("pp_purchase");
    if (billKind == QLatin1String("5"))
        return QStringLiteral("ot_out");
    // An unknown kind yields an empty name, which callers must test before building a query with
    // it.
    return {};
}

} // namespace xh::client
