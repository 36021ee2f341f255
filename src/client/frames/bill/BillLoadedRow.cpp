#include "client/frames/bill/BillLoadedRow.h"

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
    const QString now = shown ? BillDayText(day) : QString();
    if (now == LoadedDay(row, column))
        return QString();
    return QString::fromLatin1(column) + QLatin1Char('=') + (shown ? xh::sqlLiteral(now) : QStringLiteral("null"));
}

void AddChangedDepartmentSalesmanRemark(QStringList &set, const QVariantHash &row, qint64 departmentId, qint64 salesmanId,
                                        const QString &remark)
{
    if (departmentId != LoadedInt(row, "departmentid"))
        set << QStringLiteral("departmentid=") + IdOrNull(departmentId);
    if (salesmanId != LoadedInt(row, "salesmanid"))
        set << QStringLiteral("salesmanid=") + IdOrNull(salesmanId);
    if (remark != LoadedText(row, "remark"))
        set << QStringLiteral("remark=") + xh::sqlLiteral(remark);
}

} // namespace xh::client
