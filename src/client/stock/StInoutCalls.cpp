/*
 * Turns the fields of an in/out bill into the lists a save sends, and builds the conditions of its
 * type lookup. New and changed bills both go through stInoutHeader, so a header column is added or
 * renamed in one place.
 */
#include "client/stock/StInoutCalls.h"

#include "client/frames/bill/BillLookups.h"
#include "client/stock/StockBillTexts.h"

#include <QVariant>

namespace xh::client {

namespace {

// The in/out bill's header in the order a new bill sends it; the operator and the bill type
// are written once and never compared.
QList<StockHeaderField> stInoutHeader(const StInoutFields &form, int operatorId)
{
    using K = StockHeaderField::Kind;
    return {StockField("billdate", K::Date, form.billDate), StockField("opid", K::Number, double(operatorId), false),
            StockField("billtype", K::Number, double(form.billType), false),
            StockField("inouttypeid", K::Id, form.inoutTypeId), StockField("departmentid", K::Id, form.departmentId),
            StockField("salesmanid", K::Id, form.salesmanId), StockField("remark", K::Text, form.remark)};
}

QString inoutTypeFlag(int billType)
{
    // The leading " and" means this text can only follow another condition.
    return QStringLiteral(" and typeflag=") + QString::number(billType);
}

} // namespace

BillHeaderLists StInoutNewLists(const StInoutFields &form, int operatorId)
{
    return StockNewHeaderLists(stInoutHeader(form, operatorId));
}

BillHeaderLists StInoutChangedSet(const StInoutFields &form, const QVariantHash &loaded)
{
    // The operator may be 0 here: its field is marked false and takes no part in the comparison.
    return StockChangedHeaderSet(stInoutHeader(form, 0), loaded);
}

QString InOutTypeOpenCondition(qint64 chosenId, int billType)
{
    // With type 3 chosen on a bill of type 1 this gives "useflag=0 and inouttypeid=3 and
    // typeflag=1".
    return HeaderLookupOpenCondition(QStringLiteral("inouttypeid"), chosenId) + inoutTypeFlag(billType);
}

QString InOutTypeSearchCondition(const QString &typed, int billType)
{
    return HeaderLookupSearchCondition(typed) + inoutTypeFlag(billType);
}

} // namespace xh::client
