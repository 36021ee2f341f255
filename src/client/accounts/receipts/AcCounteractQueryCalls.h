// The texts of 未结应收应付查询 (TForm_AC_Counteract_Query1): the conditions of its companies list
// (the fields of the search line, the fixed tree, what every read stays within) and of the open
// items under it, and the refusals of its actions. Pure functions, tested against the exact texts.
#pragma once

#include "client/frames/ListFrame.h"

#include <QList>
#include <QString>

namespace xh::client {

// The fields of the search line, in the order of the field chooser.
enum CounteractSearchField {
    CounteractByCode,     // 按编号查询
    CounteractByName,     // 按名称查询 (name or pinyin initials)
    CounteractByLinkman,  // 按联系人查询
    CounteractByPhone,    // 按联系电话查询
    CounteractByAr,       // 按应收款查询
    CounteractByAp,       // 按应付款查询
    CounteractByBalance,  // 按往来余款查询
    CounteractShowAll,    // 显示全部
};
QList<ListSearchField> CounteractSearchFields();

// The figure an amount field searches: 应收款 and 应付款 (sums of open items, never below 0;
// the latter refused in the window's words as "实应款"), 往来余款 of either sign.
SearchFigure CounteractAmountFigure(int field);
// An amount field's keyword: the figure read and written again (" a.ar=100.5", "1,000" as
// 1000), or the refusal (CounteractAmountFigure's words) when it is none the field takes. An
// empty keyword is " 1=1", as with every field.
struct CounteractAmountSearch {
    QString condition;
    QString refusal;
};
CounteractAmountSearch CounteractAmountCondition(int field, const QString &typed);

// The fixed tree 全部 / 客户 / 厂商 / 外协 and the condition of its root.
QList<ListTreeNode> CounteractTreeNodes();
inline const QString CounteractRootCondition = QStringLiteral("a.companyid>0");

// What every read of the companies stays within: partners in use with something open, an item
// still to be settled (openitems, which every reader of the list sees) or a figure; to whom
// 查看往来余款 hides the figures (null) the partners with open items, whom he collects from.
inline const QString CounteractOpenScope =
    QStringLiteral(" and a.useflag=0 and (a.openitems=1 or a.ar<>0 or a.ap<>0 or a.balance<>0)");

// The open items of a company on one side (0 receivables, 1 payables): "billtype=0 and companyid=7".
QString CounteractItemsCondition(int side, qint64 companyId);

// The refusal of an action without its right: place is the entry of the permission groups
// (收款开单, 未结应收应付), action the right (浏览, 修改, 导出, 打印).
QString CounteractRefusal(const QString &place, const QString &action);

} // namespace xh::client
