/*
 * Reads single fields out of a loaded row of variants and compares them with a form's values to
 * build the SET items of an update. The typed readers ask LoadedNone first, so a missing, null or
 * empty field takes one path before conversion. The comparing functions read through those readers
 * and give an item only where the two sides differ. No state is kept between calls.
 */
#include "client/frames/bill/BillLoadedRow.h"

#include "client/frames/bill/BillDateTime.h"
#include "common/sqltext.h"

#include <QDateTime>
#include <QVariant>

namespace xh::client {

QString BillDayText(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

bool LoadedNone(const QVariantHash &row, const char *field)
{
    // A key the hash lacks gives an invalid variant, so absence needs no test of its own. Text of
    // blanks alone is not none here.
    const QVariant v = row.value(QString::fromLatin1(field));
    return !v.isValid() || v.isNull() || v.toString().isEmpty();
}

qint64 LoadedInt(const QVariantHash &row, const char *field)
{
    return LoadedNone(row, field) ? 0 : row.value(QString::fromLatin1(field)).toLongLong();
}

double LoadedNumber(const QVariantHash &row, const char *field)
{
    return LoadedNone(row, field) ? 0.0 : row.value(QString::fromLatin1(field)).toDouble();
}

QString LoadedText(const QVariantHash &row, const char *field)
{
    return LoadedNone(row, field) ? QString() : row.value(QString::fromLatin1(field)).toString();
}

xh::Money LoadedMoney(const QVariantHash &row, const char *field)
{
    return LoadedNone(row, field) ? xh::Money() : xh::Money::fromStored(row.value(QString::fromLatin1(field))).value_or(xh::Money());
}

bool LoadedFlag(const QVariantHash &row, const char *field)
{
    if (LoadedNone(row, field))
        return false;
    const QVariant v = row.value(QString::fromLatin1(field));
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        // Blanks and case do not count: " False " reads as no, and so does a text of blanks alone,
        // which LoadedNone lets through.
        const QString t = v.toString().trimmed().toLower();
        return !(t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("false"));
    }
    return v.toDouble() != 0;
}

std::optional<QDateTime> LoadedDateTime(const QVariantHash &row, const char *field)
{
    if (LoadedNone(row, field))
        return std::nullopt;
    const QVariant v = row.value(QString::fromLatin1(field));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    // The cut at 19 characters drops fractions of a second: "2026-05-02T10:11:12.500" becomes
    // "2026-05-02 10:11:12".
    return ReadBillDateTime(v.toString().trimmed().replace(QLatin1Char('T'), QLatin1Char(' ')).left(19));
}

QString LoadedDay(const QVariantHash &row, const char *field)
{
    if (LoadedNone(row, field))
        return QString();
    const QVariant v = row.value(QString::fromLatin1(field));
    if (v.typeId() == QMetaType::QDateTime)
        return BillDayText(v.toDateTime().date());
    if (v.typeId() == QMetaType::QDate)
        return BillDayText(v.toDate());
    return v.toString().left(10);
}

QString IdOrNull(qint64 id)
{
    return id == 0 ? QStringLiteral("null") : QString::number(id);
}

QString ChangedOptionalDay(const QVariantHash &row, const char *column, bool shown, const QDate &day)
{
    // Days are compared as text, so a stored "2026-05-02 10:11:12" equals a picker on 2026-05-02
    // and gives no item. A blank picker over no stored day compares empty with empty.
    const QString now = shown ? BillDayText(day) : QString();
    if (now == LoadedDay(row, column))
        return QString();
    return QString::fromLatin1(column) + QLatin1Char('=') + (shown ? xh::sqlLiteral(now) : QStringLiteral("null"));
}

void AddChangedDepartmentSalesmanRemark(QStringList &set, const QVariantHash &row, qint64 departmentId, qint64 salesmanId,
                                        const QString &remark)
{
    // An id of 0 equals a stored null, because LoadedInt reads none as 0, so an untouched blank
    // field adds nothing.
    if (departmentId != LoadedInt(row, "departmentid"))
        set << QStringLiteral("departmentid=") + IdOrNull(departmentId);
    if (salesmanId != LoadedInt(row, "salesmanid"))
        set << QStringLiteral("salesmanid=") + IdOrNull(salesmanId);
    if (remark != LoadedText(row, "remark"))
        set << QStringLiteral("remark=") + xh::sqlLiteral(remark);
}

} // namespace xh::client
