#include "client/orders/entry/BillHeaderCalls.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/RowFetching.h"

namespace xh::client {

namespace {

const QString billInUse = QStringLiteral("useflag=0");
const QString billSalesmen = QStringLiteral("salesman=1");
const QString billCustomers = QStringLiteral("customer=1");

} // namespace

QString HeaderLookupOpenCondition(const QString &keyColumn, qint64 chosenId)
{
    ConditionBuilder c(billInUse);
    if (chosenId != 0)
        c.andClause(Equals(keyColumn, chosenId));
    return c.text();
}

QString HeaderLookupSearchCondition(const QString &typed)
{
    return SearchCondition(billInUse, typed);
}

QString SalesmanOpenCondition(qint64 salesmanId, qint64 departmentId)
{
    if (salesmanId != 0)
        return Equals(QStringLiteral("staffid"), salesmanId);
    ConditionBuilder c(billSalesmen);
    if (departmentId != 0)
        c.andClause(Equals(QStringLiteral("departmentid"), departmentId));
    return c.text();
}

QString SalesmanSearchCondition(const QString &typed, qint64 departmentId)
{
    ConditionBuilder c;
    if (!typed.isEmpty())
        c.andClause(AnyLike({QStringLiteral("name"), QStringLiteral("namecode"), QStringLiteral("tablecode")}, typed));
    c.andClause(billSalesmen);
    if (departmentId != 0)
        c.andClause(Equals(QStringLiteral("departmentid"), departmentId));
    return c.text();
}

QString CustomerOpenCondition(qint64 customerId)
{
    ConditionBuilder c(billCustomers);
    if (customerId != 0)
        c.andClause(Equals(QStringLiteral("companyid"), customerId));
    return c.text();
}

QString CustomerSearchCondition(const QString &typed)
{
    if (typed.isEmpty())
        return billCustomers;
    return ConditionBuilder(AnyLike({QStringLiteral("name"), QStringLiteral("namecode"), QStringLiteral("tablecode"),
                                     QStringLiteral("adr"), QStringLiteral("phone"), QStringLiteral("name+phone"),
                                     QStringLiteral("namecode+phone")},
                                    typed))
        .andClause(billCustomers)
        .text();
}

QJsonArray CustomerFetchRequest(qint64 companyId)
{
    return TableQuery(0, QStringLiteral("v_aa_customerlist"), CustomerFetchFields, QStringLiteral("companyid asc"), 1,
                      Equals(QStringLiteral("companyid"), companyId));
}

QString BillDateTimeText(const QDateTime &at)
{
    if (at.time() == QTime(0, 0))
        return at.date().toString(QStringLiteral("yyyy-MM-dd"));
    return at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

std::optional<QDateTime> ReadBillDateTime(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *format : {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm", "yyyy-MM-dd"}) {
        const QDateTime at = QDateTime::fromString(t, QString::fromLatin1(format));
        if (at.isValid())
            return at;
    }
    return std::nullopt;
}

QString GeneralDecimal(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'g', 15);
}

} // namespace xh::client
