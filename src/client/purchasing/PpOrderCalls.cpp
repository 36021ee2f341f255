#include "client/purchasing/PpOrderCalls.h"

#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/frames/bill/BillLoadedRow.h"

#include "platform/transport/ServerProxy.h"
#include "common/sqltext.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

namespace xh::client {

namespace {

} // namespace

BillHeaderLists PpOrderNewLists(const PpOrderFields &form, int operatorId)
{
    QStringList cols, vals;
    const auto add = [&](const char *c, const QString &v) {
        cols << QString::fromLatin1(c);
        vals << v;
    };
    add("billdate", xh::sqlLiteral(BillDayText(form.billDate)));
    add("opid", QString::number(operatorId));
    add("totalamt", FloatToText(form.totalAmt));
    add("totalqty", FloatToText(form.totalQty));
    add("providerid", QString::number(form.providerId));
    if (form.departmentId != 0)
        add("departmentid", QString::number(form.departmentId));
    if (form.salesmanId != 0)
        add("salesmanid", QString::number(form.salesmanId));
    if (!form.remark.isEmpty())
        add("remark", xh::sqlLiteral(form.remark));
    if (form.revDateSet)
        add("revdate", xh::sqlLiteral(BillDayText(form.revDate)));
    BillHeaderLists l;
    l.columns = cols.join(QLatin1Char(','));
    l.values = vals.join(QLatin1Char(','));
    return l;
}

BillHeaderLists PpOrderChangedSet(const PpOrderFields &form, const QVariantHash &loaded)
{
    QStringList set;
    if (BillDayText(form.billDate) != LoadedDay(loaded, "billdate"))
        set << QStringLiteral("billdate=") + xh::sqlLiteral(BillDayText(form.billDate));
    if (form.providerId != LoadedInt(loaded, "providerid"))
        set << QStringLiteral("providerid=") + QString::number(form.providerId);
    if (const QString day = ChangedOptionalDay(loaded, "revdate", form.revDateSet, form.revDate); !day.isEmpty())
        set << day;
    AddChangedDepartmentSalesmanRemark(set, loaded, form.departmentId, form.salesmanId, form.remark);
    if (form.totalQty != LoadedNumber(loaded, "totalqty"))
        set << QStringLiteral("totalqty=") + FloatToText(form.totalQty);
    if (form.totalAmt != LoadedNumber(loaded, "totalamt"))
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
