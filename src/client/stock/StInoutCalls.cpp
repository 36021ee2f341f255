#include "client/stock/StInoutCalls.h"

#include "client/foundation/helpers/SqlValues.h"
#include "client/frames/bill/BillLookups.h"

#include <QStringList>
#include <QVariant>

namespace xh::client {

namespace {

QString inoutQuoted(const QString &text)
{
    return QLatin1Char('\'') + QuoteSql(text) + QLatin1Char('\'');
}

QString inoutDay(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

bool inoutLoadedNull(const QVariantHash &row, const char *field)
{
    const QVariant v = row.value(QString::fromLatin1(field));
    return !v.isValid() || v.isNull() || v.toString().isEmpty();
}

qint64 inoutLoadedId(const QVariantHash &row, const char *field)
{
    return inoutLoadedNull(row, field) ? 0 : row.value(QString::fromLatin1(field)).toLongLong();
}

QString inoutTypeFlag(int billType)
{
    return QStringLiteral(" and typeflag=") + QString::number(billType);
}

} // namespace

BillHeaderLists StInoutNewLists(const StInoutFields &form, int operatorId)
{
    QStringList cols, vals;
    const auto add = [&](const char *c, const QString &v) {
        cols << QString::fromLatin1(c);
        vals << v;
    };
    add("billdate", inoutQuoted(inoutDay(form.billDate)));
    add("opid", QString::number(operatorId));
    add("billtype", QString::number(form.billType));
    if (form.inoutTypeId != 0)
        add("inouttypeid", QString::number(form.inoutTypeId));
    if (form.departmentId != 0)
        add("departmentid", QString::number(form.departmentId));
    if (form.salesmanId != 0)
        add("salesmanid", QString::number(form.salesmanId));
    if (!form.remark.isEmpty())
        add("remark", inoutQuoted(form.remark));
    BillHeaderLists l;
    l.columns = cols.join(QLatin1Char(','));
    l.values = vals.join(QLatin1Char(','));
    return l;
}

BillHeaderLists StInoutChangedSet(const StInoutFields &form, const QVariantHash &loaded)
{
    QStringList set;
    const QString storedDay = inoutLoadedNull(loaded, "billdate") ? QString() : loaded.value(QStringLiteral("billdate")).toString().left(10);
    if (inoutDay(form.billDate) != storedDay)
        set << QStringLiteral("billdate=") + inoutQuoted(inoutDay(form.billDate));
    const auto id = [&](const char *field, int formId) {
        if (formId != inoutLoadedId(loaded, field))
            set << QString::fromLatin1(field) + QLatin1Char('=') + (formId == 0 ? QStringLiteral("null") : QString::number(formId));
    };
    id("inouttypeid", form.inoutTypeId);
    id("departmentid", form.departmentId);
    id("salesmanid", form.salesmanId);
    const QString storedRemark = inoutLoadedNull(loaded, "remark") ? QString() : loaded.value(QStringLiteral("remark")).toString();
    if (form.remark != storedRemark)
        set << QStringLiteral("remark=") + inoutQuoted(form.remark);
    BillHeaderLists l;
    l.values = set.join(QLatin1Char(','));
    return l;
}

QString InOutTypeOpenCondition(qint64 chosenId, int billType)
{
    return HeaderLookupOpenCondition(QStringLiteral("inouttypeid"), chosenId) + inoutTypeFlag(billType);
}

QString InOutTypeSearchCondition(const QString &typed, int billType)
{
    return HeaderLookupSearchCondition(typed) + inoutTypeFlag(billType);
}

} // namespace xh::client
