// The permission test. A permission code is seven digits: group (2), function (3),
// action (2); the operator's rights text is searched as it came from the login.
#pragma once

#include "common/rightcodes.h"

#include <QList>
#include <QString>
#include <QStringList>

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

// Whether the figure is hidden from the signed-in operator: he is no administrator and holds
// the restriction that hides it (the catalogue's: 查看往来余款 hides what a partner owes and is
// owed). The server reads every column that carries it as null to him (docs/RIGHTS.md).
bool FigureHidden(rights::Figure figure);

// A column of a list or a report that carries a figure an operator may be kept from, by the
// field that fills it: what a partner owes and is owed (ar, ap, balance, 应收余额), a cost price.
// It is hidden when any of its figures is (a cost price is made of the prices goods came in at).
struct FigureColumn {
    QString field;
    QList<rights::Figure> figures;
};
// The fields of the columns hidden from the signed-in operator. A total of such a column is no
// figure: it shows blank wherever it would show (a totals row, a status panel, an export),
// whatever the rows hold, as the rows themselves do.
QStringList HiddenFigureFields(const QList<FigureColumn> &columns);

// The restriction 查看库存总价值 or 查看入库价 on an operator who is no administrator: cost
// prices, values of stock made of what goods came in at, read as nothing to him, so he has
// none to type (an order's materials are costed for him by the server).
bool CostPricesHidden();

} // namespace xh::client
