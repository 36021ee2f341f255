/*
 * Turns what is typed or chosen in the window of open receivables and payables into condition
 * texts. An amount entry reads the typed text as a figure by the rule CounteractAmountFigure gives
 * for its field, and CounteractAmountCondition writes that figure into a condition or gives a
 * refusal. The functions keep no state.
 */
#include "client/accounts/receipts/AcCounteractQueryCalls.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/Rights.h"

#include "common/money.h"

namespace xh::client {

namespace {

ListSearchField amountField(const QString &caption, int field)
{
    // The frame hands the figure read; the box refuses any other text where it was typed.
    return {caption,
            [field](const QString &figure) {
                // The callback's result is a single text, so a refusal is reduced to an empty
                // condition here.
                const CounteractAmountSearch s = CounteractAmountCondition(field, figure);
                return s.refusal.isEmpty() ? s.condition : QString();
            },
            CounteractAmountFigure(field)};
}

} // namespace

QList<ListSearchField> CounteractSearchFields()
{
    // The entries stand in the order of CounteractSearchField, whose values the amount entries
    // also use as their field.
    return {LikeSearchField(QStringLiteral("按编号查询"), {QStringLiteral("a.tablecode")}, false),
            LikeSearchField(QStringLiteral("按名称查询"), {QStringLiteral("a.name"), QStringLiteral("a.namecode")}, true),
            LikeSearchField(QStringLiteral("按联系人查询"), {QStringLiteral("a.linkman")}, false),
            LikeSearchField(QStringLiteral("按联系电话查询"), {QStringLiteral("a.phone")}, false),
            amountField(QStringLiteral("按应收款查询"), CounteractByAr),
            amountField(QStringLiteral("按应付款查询"), CounteractByAp),
            amountField(QStringLiteral("按往来余款查询"), CounteractByBalance),
            ShowAllSearchField()};
}

SearchFigure CounteractAmountFigure(int field)
{
    if (field == CounteractByAr)
        return SearchedAmount(QStringLiteral("应收款"));
    if (field == CounteractByAp)
        return SearchedAmount(QStringLiteral("实应款"));
    // Any field other than the two above is taken as the balance, and CounteractAmountCondition
    // picks its column by the same rule.
    return SearchedAmount(QStringLiteral("往来余款"), true);
}

CounteractAmountSearch CounteractAmountCondition(int field, const QString &typed)
{
    // A taken figure fills condition and leaves refusal empty, which is how amountField tells the
    // two outcomes apart.
    CounteractAmountSearch s;
    if (typed.isEmpty()) {
        s.condition = QStringLiteral(" 1=1");
        return s;
    }
    const QString column = field == CounteractByAr ? QStringLiteral("a.ar") : field == CounteractByAp ? QStringLiteral("a.ap") : QStringLiteral("a.balance");
    // The figure read, written again: nothing typed around it reaches the condition.
    const SearchFigure figure = CounteractAmountFigure(field);
    const TypedFigure read = ReadTypedFigure(typed, figure.rule);
    if (read.taken())
        s.condition = QStringLiteral(" %1=%2").arg(column, read.value.toString());
    else
        s.refusal = TypedFigureRefusal(figure.caption, read, figure.rule);
    return s;
}

QList<ListTreeNode> CounteractTreeNodes()
{
    return {{QStringLiteral("客户"), QStringLiteral("a.customer=1")},
            {QStringLiteral("厂商"), QStringLiteral("a.provider=1")},
            {QStringLiteral("外协"), QStringLiteral("a.outflag=1")}};
}

QString CounteractItemsCondition(int side, qint64 companyId)
{
    return ConditionBuilder(Equals(QStringLiteral("billtype"), side)).andClause(Equals(QStringLiteral("companyid"), companyId)).text();
}

// The place 收款开单 is named in the refusal as 账款管理->收款开单.
QString CounteractRefusal(const QString &place, const QString &action)
{
    return RightToAddText(QStringLiteral("账款管理->") + place, action);
}

} // namespace xh::client
