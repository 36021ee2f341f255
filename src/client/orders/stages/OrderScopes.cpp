/*
 * Turns the operator's restrictions into SQL text to append to an order list's condition. Each
 * group of windows has a fixed list of scopes; OrderScopeCondition checks which of them apply to
 * the signed-in operator and joins their fragments. As each fragment starts with " and ", they add
 * up: an order must satisfy all that apply, and an empty result leaves the condition as it was.
 */
#include "client/orders/stages/OrderScopes.h"
#include "common/rightcodes.h"

#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/SqlValues.h"

namespace xh::client {

namespace {

// staffTypes goes into the in list as it stands, so it must be a comma-separated list of numbers.
QString staffScopeFragment(const QString &staffTypes, int operatorId)
{
    return QStringLiteral(" and exists(select 1 from ss_staffdetail aa where aa.serviceid=a.serviceid and aa.typeflag in (")
        + staffTypes + QStringLiteral(") and aa.staffid=") + SqlNumber(qint64(operatorId)) + QLatin1Char(')');
}

} // namespace

QString OrderScopeRight(OrderScope scope)
{
    switch (scope) {
    case OrderScope::OwnDepartments:
        return {};
    case OrderScope::OwnSalesman:
        return rights::restriction("查看其他业务员业务").text();
    case OrderScope::OwnDesigner:
        return rights::restriction("查看其他设计员业务").text();
    case OrderScope::OwnMaker:
        return rights::restriction("查看其他制作员业务").text();
    case OrderScope::OwnDeliverer:
        return rights::restriction("查看其他送货员/安装业务").text();
    }
    return {};
}

QString OrderScopeFragment(OrderScope scope, int operatorId)
{
    const QString id = SqlNumber(qint64(operatorId));
    switch (scope) {
    case OrderScope::OwnDepartments:
        return QStringLiteral(" and exists(select 1 from aa_staffdepartment aa where aa.departmentid=a.departmentid and aa.staffid=")
            + id + QLatin1Char(')');
    case OrderScope::OwnSalesman:
        return QStringLiteral(" and (a.salesmanid=") + id + QLatin1Char(')');
    case OrderScope::OwnDesigner:
        return QStringLiteral(" and exists(select 1 from ss_servicedetail aa where aa.serviceid=a.serviceid and aa.designid=") + id
            + QLatin1Char(')');
    case OrderScope::OwnMaker:
        return staffScopeFragment(QStringLiteral("2,3"), operatorId);
    case OrderScope::OwnDeliverer:
        return staffScopeFragment(QStringLiteral("0,1"), operatorId);
    }
    return {};
}

// For operator 7 holding only the salesman code, with no department flag, ConfirmationAndDesign
// gives " and (a.salesmanid=7)".
QString OrderScopeCondition(const QList<OrderScope> &scopes)
{
    if (IsAdministrator())
        return {};
    const SignInState &s = signIn();
    QString out;
    for (OrderScope scope : scopes) {
        // Holding one of these codes narrows the list, although its name reads like a permission
        // to see more. Departments depend on the sign-in flag instead, since OrderScopeRight gives
        // no code for them.
        const bool applies = scope == OrderScope::OwnDepartments ? s.RestrictToOwnDepartments : HasRight(OrderScopeRight(scope));
        if (applies)
            out += OrderScopeFragment(scope, s.CurrentOperatorId);
    }
    return out;
}

namespace OrderScopes {

QList<OrderScope> ConfirmationAndDesign()
{
    return {OrderScope::OwnDepartments, OrderScope::OwnSalesman, OrderScope::OwnDesigner};
}

QList<OrderScope> Production()
{
    return {OrderScope::OwnDepartments, OrderScope::OwnSalesman, OrderScope::OwnMaker};
}

QList<OrderScope> Delivery()
{
    return {OrderScope::OwnDepartments, OrderScope::OwnSalesman, OrderScope::OwnDeliverer};
}

QList<OrderScope> SettlementAndAudit()
{
    return {OrderScope::OwnDepartments, OrderScope::OwnSalesman};
}

QList<OrderScope> Quotes()
{
    return {OrderScope::OwnDepartments, OrderScope::OwnSalesman};
}

// The maker and deliverer fragments each need a matching ss_staffdetail row, so with both codes
// held an order is listed only if the operator is on it in both roles.
QList<OrderScope> OrderQuery()
{
    return {OrderScope::OwnDepartments, OrderScope::OwnSalesman, OrderScope::OwnDesigner, OrderScope::OwnMaker,
            OrderScope::OwnDeliverer};
}

} // namespace OrderScopes

} // namespace xh::client
