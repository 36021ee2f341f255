/*
 * Turns a selected category, a typed keyword or a ready-made condition into the SQL condition text
 * for the partner pickers. Every customer condition includes the in-use test, while the
 * trading-partner one leaves it out.
 */
#include "client/pickers/CustomerPickerCalls.h"

#include "client/foundation/helpers/ConditionBuilder.h"

namespace xh::client {

QString CustomerPickerTreeCondition(const QString &levelCode)
{
    if (levelCode.isEmpty())
        return CustomerInUseCondition;
    return QStringLiteral(" (") + StartsWith(QStringLiteral("levelcode"), levelCode) + QStringLiteral(") and ") + CustomerInUseCondition;
}

QString CustomerPickerKeywordCondition(const QString &levelCode, const QString &typed)
{
    // Level code "1." gives the base "(levelcode like '1.%' and useflag=0)"; without a category it
    // is the bare "useflag=0". The keyword clause is then added to either.
    const QString base = levelCode.isEmpty()
                             ? CustomerInUseCondition
                             : QStringLiteral("(") + StartsWith(QStringLiteral("levelcode"), levelCode) + QStringLiteral(" and ")
                                   + CustomerInUseCondition + QLatin1Char(')');
    ConditionBuilder c(base);
    c.andClause(AnyLike({QStringLiteral("tablecode"), QStringLiteral("name"), QStringLiteral("linkman"), QStringLiteral("phone"),
                         QStringLiteral("adr"), QStringLiteral("namecode")},
                        typed));
    return c.text();
}

QString CustomerPickerGroupCondition(const QString &conditionText, const QString &levelCode)
{
    // The caller's text is the base that the clauses below narrow. The level code is qualified
    // with a. here, so the query that takes this text must have that alias.
    ConditionBuilder c(conditionText);
    if (!levelCode.isEmpty())
        c.andClause(StartsWith(QStringLiteral("a.levelcode"), levelCode));
    c.andClause(CustomerInUseCondition);
    return c.text();
}

QString CompanyPickerKeywordCondition(const QString &typed)
{
    // A base that holds for every row leaves the keyword clause as the only filter.
    ConditionBuilder c(QStringLiteral("1=1"));
    c.andClause(AnyLike({QStringLiteral("name"), QStringLiteral("linkman"), QStringLiteral("phone"), QStringLiteral("adr"),
                         QStringLiteral("namecode")},
                        typed));
    return c.text();
}

} // namespace xh::client
