// The conditions of the two partner pickers: 选择客户 (customers in use, by category,
// keyword or combined conditions) and 选择往来单位 (every partner, by keyword). Pure
// functions, tested against the exact texts; the typed text only has its quotes doubled.
#pragma once

#include <QString>

namespace xh::client {

// The table of every trading partner (customers, suppliers, outsourcers), and the kind of
// their change notices.
inline const QString CustomerTable = QStringLiteral("aa_company");

// What every load of the customer picker keeps: customers in use.
inline const QString CustomerInUseCondition = QStringLiteral("useflag=0");

// A click on the category tree: the category's subtree by its level code as a prefix
// (" (levelcode like '1.%') and useflag=0"); the root 全部 (an empty level code) gives
// "useflag=0".
QString CustomerPickerTreeCondition(const QString &levelCode);
// 查询: the six columns code, name, contact, phone, address and pinyin initials, within the
// selected category (matched as a prefix, like the tree click) when there is one.
QString CustomerPickerKeywordCondition(const QString &levelCode, const QString &typed);
// 高级查询: the combined dialog's condition, within the selected category, in use.
QString CustomerPickerGroupCondition(const QString &conditionText, const QString &levelCode);

// 查询 of the trading-partner picker: name, contact, phone, address and pinyin initials
// (not the code), any partner whether in use or not.
QString CompanyPickerKeywordCondition(const QString &typed);

} // namespace xh::client
