/*
 * Answers permission questions by searching the signed-in operator's rights text for codes, and
 * words the refusals. Codes work in two directions: a right allows when it is found, a restriction
 * hides when it is found. Administrators are tested first and pass both ways.
 */
#include "client/foundation/helpers/Rights.h"
#include "common/rightcodes.h"

#include "client/foundation/helpers/SignInState.h"

#include <algorithm>

namespace xh::client {

bool IsAdministrator()
{
    return signIn().CurrentOperatorRoles.contains(kAdministratorRole);
}

bool HasRight(const QString &rightCode)
{
    if (IsAdministrator())
        return true;
    // QString::contains finds an empty string in any text, so without the first test an empty code
    // would be granted to everyone.
    return !rightCode.isEmpty() && signIn().CurrentOperatorRights.contains(rightCode);
}

bool OutsourcerPricesHidden()
{
    return !IsAdministrator() && signIn().CurrentOperatorRights.contains(rights::restriction("查看外协价格").text());
}

bool FigureHidden(rights::Figure figure)
{
    if (IsAdministrator())
        return false;
    const rights::Code restriction = rights::restrictionHiding(figure);
    // A figure without a restriction has an empty code, which must count as not hidden rather than
    // as found.
    return !restriction.empty() && signIn().CurrentOperatorRights.contains(restriction.text());
}

QStringList HiddenFigureFields(const QList<FigureColumn> &columns)
{
    QStringList hidden;
    // One hidden figure is enough to hide the column; a column listing no figures stays visible.
    for (const FigureColumn &c : columns)
        if (std::any_of(c.figures.cbegin(), c.figures.cend(), FigureHidden))
            hidden << c.field;
    return hidden;
}

bool CostPricesHidden()
{
    if (IsAdministrator())
        return false;
    // The figures a cost price is made of: what the stock is worth, and what goods came in at.
    const QString &codes = signIn().CurrentOperatorRights;
    // Either restriction alone hides cost prices.
    return codes.contains(rights::restrictionHiding(rights::Figure::StockValue).text())
           || codes.contains(rights::restrictionHiding(rights::Figure::IncomingPrice).text());
}

QString RightToAddText(const QString &place, const QString &action)
{
    return kRightDeniedPrefix + QStringLiteral("请联系管理员在权限组->%1中添加【%2】权限！").arg(place, action);
}

QString RestrictionToLiftText(const QString &place)
{
    return kRightDeniedPrefix + QStringLiteral("请联系管理员在权限组->%1中取消【限制】权限！").arg(place);
}

} // namespace xh::client
