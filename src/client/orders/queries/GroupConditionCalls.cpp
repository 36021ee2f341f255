#include "client/orders/queries/GroupConditionCalls.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/SqlValues.h"

namespace xh::client {

namespace {

QString orderDateText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// " and (a.column=n)".
QString orderIdClause(const QString &column, qint64 id)
{
    return QStringLiteral(" and (") + Equals(column, id) + QLatin1Char(')');
}

// " and (a.column like '%v%')".
QString orderLikeClause(const QString &column, const QString &text)
{
    return QStringLiteral(" and (") + Like(column, text) + QLatin1Char(')');
}

// The staff of one type on the order.
QString orderStaffClause(int staffType, qint64 id)
{
    return QStringLiteral(" and exists(select 1 from ss_staffdetail y where y.serviceid=a.serviceid and typeflag=") + SqlNumber(qint64(staffType))
        + QStringLiteral(" and y.staffid=") + SqlNumber(id) + QLatin1Char(')');
}

// A line of the order whose column is like the text.
QString orderLineLikeClause(const QString &column, const QString &text)
{
    return QStringLiteral(" and exists(select 1 from ss_servicedetail x where x.serviceid=a.serviceid and ") + Like(column, text)
        + QLatin1Char(')');
}

// A line of the order whose product matches.
QString orderLineGoodsClause(const QString &match)
{
    return QStringLiteral(" and exists(select 1 from ss_servicedetail x left join aa_goods xx on x.goodsid=xx.goodsid "
                          "where x.serviceid=a.serviceid and ")
        + match + QLatin1Char(')');
}

OrderConditionTexts both(const QString &text)
{
    return {text, text};
}

} // namespace

QString OrderConditionDateColumn(int number)
{
    switch (number) {
    case OrderCondition::BillDate:
        return QStringLiteral("billdate");
    case OrderCondition::ExOrderDate:
        return QStringLiteral("ex_orderdate");
    case OrderCondition::IsOrderDate:
        return QStringLiteral("is_orderdate");
    case OrderCondition::ChargeDate:
        return QStringLiteral("chargedate");
    case OrderCondition::ExSendDate:
        return QStringLiteral("ex_senddate");
    case OrderCondition::IsInstallDate:
        return QStringLiteral("is_installdate");
    case OrderCondition::EmpDate:
        return QStringLiteral("empdate");
    default:
        return {};
    }
}

OrderConditionTexts OrderConditionFragment(int number, const OrderConditionValue &v)
{
    using namespace OrderCondition;
    const QString &t = v.text;
    if (number >= BillDate && number <= EmpDate) {
        const QString date = QStringLiteral("convert(nvarchar,a.") + OrderConditionDateColumn(number) + QStringLiteral(",23)");
        return both(QStringLiteral(" and (") + date + QStringLiteral(">='") + orderDateText(v.from) + QStringLiteral("' and ") + date
                    + QStringLiteral("<='") + orderDateText(v.to) + QStringLiteral("')"));
    }
    switch (number) {
    case BillCode:
        return both(orderLikeClause(QStringLiteral("a.billcode"), t));
    case BillState:
        return both(orderIdClause(QStringLiteral("a.billstate"), v.id));
    case ServiceType:
        return both(orderIdClause(QStringLiteral("a.servicetypeid"), v.id));
    case Customer:
        return both(QStringLiteral(" and ") + AnyLike({QStringLiteral("a.by_customer"), QStringLiteral("a.by_customercode")}, t));
    case Linkman:
        return both(orderLikeClause(QStringLiteral("a.linkman"), t));
    case Phone:
        return both(orderLikeClause(QStringLiteral("a.phone"), t));
    case Operator:
        return both(orderIdClause(QStringLiteral("a.opid"), v.id));
    case Auditor:
        return both(orderIdClause(QStringLiteral("a.empid"), v.id));
    case Department:
        return both(orderIdClause(QStringLiteral("a.departmentid"), v.id));
    case Salesman:
        return both(orderIdClause(QStringLiteral("a.salesmanid"), v.id));
    case Designer:
        return {QStringLiteral(" and exists(select 1 from ss_servicedetail x where x.serviceid=a.serviceid and x.designid=") + SqlNumber(v.id)
                    + QLatin1Char(')'),
                orderIdClause(QStringLiteral("b.designid"), v.id)};
    case Maker:
        return both(orderStaffClause(2, v.id));
    case Deliverer:
        return both(orderStaffClause(0, v.id));
    case Installer:
        return both(orderStaffClause(1, v.id));
    case Source:
        return both(orderIdClause(QStringLiteral("a.sourceid"), v.id));
    case Priority:
        return both(orderIdClause(QStringLiteral("a.priorityid"), v.id));
    case Remark:
        return both(orderLikeClause(QStringLiteral("a.remark"), t));
    case GoodsCode:
        return {orderLineGoodsClause(Like(QStringLiteral("xx.tablecode"), t)), orderLikeClause(QStringLiteral("c.tablecode"), t)};
    case GoodsName:
        return {orderLineGoodsClause(AnyLike({QStringLiteral("xx.name"), QStringLiteral("xx.namecode")}, t)),
                QStringLiteral(" and ") + AnyLike({QStringLiteral("c.name"), QStringLiteral("c.namecode")}, t)};
    case Content:
        return {orderLineLikeClause(QStringLiteral("x.content"), t), orderLikeClause(QStringLiteral("b.content"), t)};
    case Texture:
        return {orderLineLikeClause(QStringLiteral("x.texture"), t), orderLikeClause(QStringLiteral("b.texture"), t)};
    case LineRemark:
        return {orderLineLikeClause(QStringLiteral("x.remark"), t), orderLikeClause(QStringLiteral("b.remark"), t)};
    case Unpaid:
        return both(QStringLiteral(" and (a.factamt<>a.by_referpayamt)"));
    default:
        return {};
    }
}

} // namespace xh::client
