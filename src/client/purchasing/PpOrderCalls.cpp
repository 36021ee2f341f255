/*
 * Turns the order form's header into SQL texts: paired column and value lists for a new order, or
 * a SET list of the differences from the loaded row for an edited one. PpOrderCalls hands both
 * builders and the source of the fields to the common save calls.
 */
#include "client/purchasing/PpOrderCalls.h"

#include "client/foundation/helpers/SqlValues.h"
#include "client/frames/bill/BillLoadedRow.h"
#include "client/purchasing/PpKinds.h"

#include "common/sqltext.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>

namespace xh::client {

BillHeaderLists PpOrderNewLists(const PpOrderFields &form, int operatorId)
{
    QStringList cols, vals;
    // Adds the name and its value together, so the two lists stay equally long and in step; text
    // and days must arrive already quoted.
    const auto add = [&](const char *c, const QString &v) {
        cols << QString::fromLatin1(c);
        vals << v;
    };
    add("billdate", xh::sqlLiteral(BillDayText(form.billDate)));
    add("opid", QString::number(operatorId));
    add("totalamt", FloatToText(form.totalAmt));
    add("totalqty", FloatToText(form.totalQty));
    add("providerid", QString::number(form.providerId));
    // Unset optional fields are left out of both lists. Department 3 without a salesman adds
    // "departmentid" and "3" and nothing for salesmanid.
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
    // The helper returns a whole assignment, or an empty text when there is nothing to write,
    // which must not enter the list as it would leave a stray comma.
    if (const QString day = ChangedOptionalDay(loaded, "revdate", form.revDateSet, form.revDate); !day.isEmpty())
        set << day;
    AddChangedDepartmentSalesmanRemark(set, loaded, form.departmentId, form.salesmanId, form.remark);
    // Totals are compared as exact doubles, without a tolerance.
    if (form.totalQty != LoadedNumber(loaded, "totalqty"))
        set << QStringLiteral("totalqty=") + FloatToText(form.totalQty);
    if (form.totalAmt != LoadedNumber(loaded, "totalamt"))
        set << QStringLiteral("totalamt=") + FloatToText(form.totalAmt);
    // Only the values text is filled, as the assignments carry their own column names. With no
    // change in the header it is empty.
    BillHeaderLists l;
    l.values = set.join(QLatin1Char(','));
    return l;
}

// The fields are passed on as a function, not as values taken now.
PpOrderCalls::PpOrderCalls(std::function<PpOrderFields()> fields, bool audit, qint64 orderId, int operatorId)
    : KindSaveCalls(PurchaseOrderKind(), std::move(fields), PpOrderNewLists, PpOrderChangedSet, audit, orderId, operatorId)
{
}

} // namespace xh::client
