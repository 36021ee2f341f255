/*
 * Supplies the default buttons, adds entries to a list the caller owns, and turns the finished
 * list into the two arrays of the save request. An entry's place in the list becomes its button
 * number, so reordering the list reorders the buttons. Nothing is sent from here; the caller gets
 * the request back.
 */
#include "ToolbarEntries.h"

#include "client/foundation/helpers/Dialogs.h"

namespace xh::client {

QList<ToolbarEntry> DefaultToolbarEntries()
{
    return {{QStringLiteral("价格查询"), QStringLiteral("N92"), 46},      {QStringLiteral("报价开单"), QStringLiteral("N213"), 28},
            {QStringLiteral("业务开单"), QStringLiteral("N53"), 9},       {QStringLiteral("业务结算"), QStringLiteral("N142"), 21},
            {QStringLiteral("客户业务对账表"), QStringLiteral("N202"), 36}, {QStringLiteral("外协开单"), QStringLiteral("N61"), 32},
            {QStringLiteral("总库存"), QStringLiteral("N24"), 30},        {QStringLiteral("收付款查询"), QStringLiteral("N77"), 46},
            {QStringLiteral("未结应收应付查询"), QStringLiteral("N91"), 46}, {QStringLiteral("退出系统"), QStringLiteral("N5"), 38}};
}

bool AddToolbarEntry(QList<ToolbarEntry> &chosen, const ToolbarEntry &entry)
{
    // Tested before the append, so the twentieth entry goes in and the twenty-first is refused
    // with the list unchanged.
    if (chosen.size() >= ToolbarEntryLimit) {
        ShowInfo(ToolbarLimitText);
        return false;
    }
    chosen.append(entry);
    return true;
}

ToolbarRequest ToolbarSaveRequest(int operatorId, const QList<ToolbarEntry> &chosen)
{
    ToolbarRequest r;
    const QString opid = QString::number(operatorId);
    r.ArgArray3 = QJsonArray{QString::number(chosen.size()), QStringLiteral("opid,menuitem,btnno,imageno,btnflag"), opid};
    for (int i = 0; i < chosen.size(); ++i) {
        const ToolbarEntry &e = chosen.at(i);
        QString name = e.menuitem;
        name.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        // For operator 7 the first default entry gives 7,'N92',0,46,0. The flag is 1 for a
        // separator.
        r.ArgArray7.append(opid + QStringLiteral(",'") + name + QStringLiteral("',") + QString::number(i) + QLatin1Char(',')
                           + QString::number(e.imageno) + QLatin1Char(',') + (e.separator() ? QStringLiteral("1") : QStringLiteral("0")));
    }
    return r;
}

} // namespace xh::client
