// The operator's tool bar as stored in aa_stafftoolsbarbtn: its entries, the ten
// defaults, the 20-entry limit and the XT_Toolbarcfg request that replaces the rows.
#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>

namespace xh::client {

inline constexpr int ToolbarEntryLimit = 20;
inline const QString ToolbarLimitText = QStringLiteral("当前工具栏按钮不能超过20个！");
inline const QString SeparatorCaption = QStringLiteral("分隔符");
inline const QString SeparatorItem = QStringLiteral("N0");

struct ToolbarEntry {
    QString caption;  // the menu item's caption, "分隔符" for a separator
    QString menuitem; // "N53"; "N0" for a separator
    int imageno = -1; // 0..46, -1 none
    bool separator() const { return caption == SeparatorCaption; }
};

// 价格查询, 报价开单, 业务开单, ... 退出系统, with their pictures.
QList<ToolbarEntry> DefaultToolbarEntries();

// Appends an entry to the chosen list; false (and the limit text shown) at 20 entries.
bool AddToolbarEntry(QList<ToolbarEntry> &chosen, const ToolbarEntry &entry);

// The two arrays of XT_Toolbarcfg: [count, "opid,menuitem,btnno,imageno,btnflag", opid]
// and one "opid,'item',position,image,flag" text per entry.
struct ToolbarRequest {
    QJsonArray ArgArray3;
    QJsonArray ArgArray7;
};
ToolbarRequest ToolbarSaveRequest(int operatorId, const QList<ToolbarEntry> &chosen);

} // namespace xh::client
