#include "client/purchasing/PpOrderCalls.h"

#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SqlValues.h"

#include "platform/transport/ServerProxy.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

namespace xh::client {

namespace {

QString orderQuoted(const QString &text)
{
    return QLatin1Char('\'') + QuoteSql(text) + QLatin1Char('\'');
}

QString orderDay(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

bool orderLoadedNull(const QVariantHash &row, const char *field)
{
    const QVariant v = row.value(QString::fromLatin1(field));
    return !v.isValid() || v.isNull() || v.toString().isEmpty();
}

qint64 orderLoadedInt(const QVariantHash &row, const char *field)
{
    return orderLoadedNull(row, field) ? 0 : row.value(QString::fromLatin1(field)).toLongLong();
}

// The day of a stored date or date-time ("2026-05-02", "2026-05-02 10:11:12", a QDate...).
QString orderLoadedDay(const QVariantHash &row, const char *field)
{
    if (orderLoadedNull(row, field))
        return QString();
    const QVariant v = row.value(QString::fromLatin1(field));
    if (v.typeId() == QMetaType::QDateTime)
        return orderDay(v.toDateTime().date());
    if (v.typeId() == QMetaType::QDate)
        return orderDay(v.toDate());
    return v.toString().left(10);
}

QString idOrNull(int id)
{
    return id == 0 ? QStringLiteral("null") : QString::number(id);
}

} // namespace

BillHeaderLists PpOrderNewLists(const PpOrderFields &form, int operatorId)
{
    QStringList cols, vals;
    const auto add = [&](const char *c, const QString &v) {
        cols << QString::fromLatin1(c);
        vals << v;
    };
    add("billdate", QLatin1Char('\'') + orderDay(form.billDate) + QLatin1Char('\''));
    add("opid", QString::number(operatorId));
    add("totalamt", FloatToText(form.totalAmt));
    add("totalqty", FloatToText(form.totalQty));
    add("providerid", QString::number(form.providerId));
    if (form.departmentId != 0)
        add("departmentid", QString::number(form.departmentId));
    if (form.salesmanId != 0)
        add("salesmanid", QString::number(form.salesmanId));
    if (!form.remark.isEmpty())
        add("remark", orderQuoted(form.remark));
    if (form.revDateSet)
        add("revdate", orderQuoted(orderDay(form.revDate)));
    BillHeaderLists l;
    l.columns = cols.join(QLatin1Char(','));
    l.values = vals.join(QLatin1Char(','));
    return l;
}

BillHeaderLists PpOrderChangedSet(const PpOrderFields &form, const QVariantHash &loaded)
{
    QStringList set;
    if (orderDay(form.billDate) != orderLoadedDay(loaded, "billdate"))
        set << QStringLiteral("billdate=") + orderQuoted(orderDay(form.billDate));
    if (form.providerId != orderLoadedInt(loaded, "providerid"))
        set << QStringLiteral("providerid=") + QString::number(form.providerId);
    const QString storedRev = orderLoadedDay(loaded, "revdate");
    if (!storedRev.isEmpty()) {
        // A blanked picker clears the stored date, whatever day it still holds.
        if (!form.revDateSet)
            set << QStringLiteral("revdate=null");
        else if (orderDay(form.revDate) != storedRev)
            set << QStringLiteral("revdate=") + orderQuoted(orderDay(form.revDate));
    } else if (form.revDateSet) {
        set << QStringLiteral("revdate=") + orderQuoted(orderDay(form.revDate));
    }
    if (form.departmentId != orderLoadedInt(loaded, "departmentid"))
        set << QStringLiteral("departmentid=") + idOrNull(form.departmentId);
    if (form.salesmanId != orderLoadedInt(loaded, "salesmanid"))
        set << QStringLiteral("salesmanid=") + idOrNull(form.salesmanId);
    const QString storedRemark = orderLoadedNull(loaded, "remark") ? QString() : loaded.value(QStringLiteral("remark")).toString();
    if (form.remark != storedRemark)
        set << QStringLiteral("remark=") + orderQuoted(form.remark);
    const auto number = [&](const char *f) { return orderLoadedNull(loaded, f) ? 0.0 : loaded.value(QString::fromLatin1(f)).toDouble(); };
    if (form.totalQty != number("totalqty"))
        set << QStringLiteral("totalqty=") + FloatToText(form.totalQty);
    if (form.totalAmt != number("totalamt"))
        set << QStringLiteral("totalamt=") + FloatToText(form.totalAmt);
    BillHeaderLists l;
    l.values = set.join(QLatin1Char(','));
    return l;
}

QJsonArray PpOrderSaveHeader(int mode, qint64 orderId, const QString &columns, const QString &values, int operatorId, bool audit,
                             int lineDatasets)
{
    return QJsonArray{QStringLiteral("0"),        QStringLiteral("0"),         QString::number(mode),
                      QString::number(orderId),   QStringLiteral("orderid"),   columns,
                      values,                     QString::number(operatorId), audit ? QStringLiteral("1") : QStringLiteral("0"),
                      QStringLiteral("0"),        QString::number(lineDatasets)};
}

QJsonArray PpOrderSaveParams(bool newOrder, const QJsonArray &header, const DetailChanges &lines)
{
    const QJsonValue none(QJsonValue::Null);
    return QJsonArray{header,
                      lines.insertCountArray(),
                      lines.insertSqlArray(),
                      lines.updateCountArray(),
                      newOrder ? none : QJsonValue(lines.updateSqlArray()),
                      lines.deleteCountArray(),
                      newOrder ? none : QJsonValue(lines.deleteSqlArray())};
}

PpOrderCalls::PpOrderCalls(std::function<PpOrderFields()> fields, bool audit, qint64 orderId, int operatorId)
    : fields_(std::move(fields)), audit_(audit), orderId_(orderId), operatorId_(operatorId)
{
}

BillHeaderLists PpOrderCalls::newBillLists() const
{
    return PpOrderNewLists(fields_(), operatorId_);
}

BillHeaderLists PpOrderCalls::changedSetList(const QVariantHash &loaded) const
{
    return PpOrderChangedSet(fields_(), loaded);
}

BillSaveReply PpOrderCalls::send(bool newBill, const BillHeaderLists &header, const DetailChanges &lines) const
{
    if (!ShareDM1)
        throw std::runtime_error("no data module");
    const QJsonArray head = newBill ? PpOrderSaveHeader(1, 0, header.columns, header.values, operatorId_, audit_)
                                    : PpOrderSaveHeader(header.values.isEmpty() ? 0 : 2, orderId_, QString(), header.values,
                                                        operatorId_, audit_);
    const QJsonArray p = PpOrderSaveParams(newBill, head, lines);
    const auto arg = [&p](int i) { return p[i].isNull() ? xh::transport::RequestArray() : xh::transport::RequestArray(p[i].toArray()); };
    return ReadBillSaveReply(ShareDM1->ServerProxy().AA_EditBill(arg(0), arg(1), arg(2), arg(3), arg(4), arg(5), arg(6)));
}

} // namespace xh::client
