// What a restricted operator may see of the orders: fragments appended to an order list's
// condition (alias a for v_ss_service, aa for the sub-queries), in a fixed order, before
// the list is read. The server applies the same scopes to every order read itself, so a
// fragment left out here never shows an operator more; the client's fragments keep the
// counts and pages of the list in step with what the server lets through.
//
// An administrator (role "系统管理员") is never narrowed, although he holds every code.
#pragma once

#include <QList>
#include <QString>

namespace xh::client {

enum class OrderScope {
    OwnDepartments, // the login's RestrictToOwnDepartments: orders of his departments
    OwnSalesman,    // 查看其他业务员业务: his own orders as salesman
    OwnDesigner,    // 查看其他设计员业务: orders with a line he designs
    OwnMaker,       // 查看其他制作员业务: orders he makes (production staff)
    OwnDeliverer,   // 查看其他送货员/安装业务: orders he delivers or installs
};

// The restriction code of a scope ("" for OwnDepartments, which has none).
QString OrderScopeRight(OrderScope scope);

// The fragment of the scope for the operator, with its leading " and ":
//   OwnDepartments " and exists(select 1 from aa_staffdepartment aa where aa.departmentid=a.departmentid and aa.staffid=7)"
//   OwnSalesman    " and (a.salesmanid=7)"
//   OwnDesigner    " and exists(select 1 from ss_servicedetail aa where aa.serviceid=a.serviceid and aa.designid=7)"
//   OwnMaker       " and exists(select 1 from ss_staffdetail aa where aa.serviceid=a.serviceid and aa.typeflag in (2,3) and aa.staffid=7)"
//   OwnDeliverer   " and exists(select 1 from ss_staffdetail aa where aa.serviceid=a.serviceid and aa.typeflag in (0,1) and aa.staffid=7)"
// The staff types: 0 delivery, 1 installation, 2 production (3 counts with 2).
QString OrderScopeFragment(OrderScope scope, int operatorId);

// The fragments of those scopes that hold for the signed-in operator, in the order given.
QString OrderScopeCondition(const QList<OrderScope> &scopes);

// The scopes each list applies.
namespace OrderScopes {
// 业务确认, 设计样图; the historical picker.
QList<OrderScope> ConfirmationAndDesign();
// 加工制作.
QList<OrderScope> Production();
// 送货安装.
QList<OrderScope> Delivery();
// 业务结算, 业务审核.
QList<OrderScope> SettlementAndAudit();
// 报价查询: own departments and 查看其他业务员业务.
QList<OrderScope> Quotes();
// 业务查询: all five.
QList<OrderScope> OrderQuery();
} // namespace OrderScopes

} // namespace xh::client
