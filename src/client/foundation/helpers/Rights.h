// The permission test. A permission code is seven digits: group (2), function (3),
// action (2); the operator's rights text is searched as it came from the login.
#pragma once

#include <QString>

namespace xh::client {

// The role name that holds every right.
inline const QString kAdministratorRole = QStringLiteral("系统管理员");

// The start of every text that reports a refused action; the caller adds where the right
// is granted.
inline const QString kRightDeniedPrefix = QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：");

// The refusal of an action whose right the operator lacks: place is where in the permission
// groups the right is granted ("外协查询", "基础数据->产品目录"), action the right's caption.
// Every refusal naming a right to add is made here.
QString RightToAddText(const QString &place, const QString &action);
// The refusal of an action a restriction the operator holds stops: "…请联系管理员在权限组->
// 其它->表格列配置中取消【限制】权限！" for the place "其它->表格列配置".
QString RestrictionToLiftText(const QString &place);

// The signed-in operator's roles contain "系统管理员".
bool IsAdministrator();

// True for an administrator, or when the code occurs anywhere in the operator's rights
// text (plain case-sensitive substring). An empty code is never found.
bool HasRight(const QString &rightCode);

// The restriction 查看外协价格 on an operator who is no administrator:
// outsourcer prices are neither shown to him nor fetched for him.
bool OutsourcerPricesHidden();

// The restriction 查看库存总价值 or 查看入库价 on an operator who is no administrator: cost
// prices, values of stock made of what goods came in at, read as nothing to him, so he has
// none to type (an order's materials are costed for him by the server).
bool CostPricesHidden();

} // namespace xh::client
