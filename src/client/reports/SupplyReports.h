// The purchase reports (统计 → 采购业务报表, RE_AllReport family 0) and the outsourcing
// reports (统计 → 外协业务报表, family 5), each a configuration of the report frame:
//   采购订单汇总表 (0/2, per product; 明细: the product's order lines) and 采购订单明细表 (0/3);
//   采购入库汇总表 and 采购退货汇总表 (0/4 to 0/7, per product or per supplier; 明细: 采购明细,
//   the lines behind the row) and 采购入库明细表, 采购退货明细表 (0/8, 0/9);
//   外协业务汇总表 (5/0 per item, 5/1 per processor; 明细: 外协明细) and 外协业务明细表 (5/2).
// Every line list opens its bill view-only (单据). The server keeps each report to its own kind
// of bill, so the receipts reports never list a return whatever the conditions say.
#pragma once

#include "client/frames/report/ReportDescriptor.h"

namespace xh::client {

ReportDescriptor PurchaseOrderSummary();
ReportDescriptor PurchaseOrderLines();
ReportDescriptor PurchaseOrderDrillDown();

// kind 0 receipts (采购入库), 1 returns (采购退货).
ReportDescriptor PurchaseSummary(int kind);
ReportDescriptor PurchaseLines(int kind);
ReportDescriptor PurchaseDrillDown(int kind);

ReportDescriptor OutsourcingSummary();
ReportDescriptor OutsourcingLines();
ReportDescriptor OutsourcingDrillDown();

// 到/过期采购订单明细: the reminder of the navigation page (link ShowForm_DQCGDD), the order
// line report (0/3, grid 系统提醒-采购订单明细1) of the open lines (not stopped, something still
// to arrive) whose order is expected from today to the days ahead of ppahead, or late.
ReportDescriptor DuePurchaseOrderLines();
QString DuePurchaseOrderCondition(qint64 days);
void ShowDuePurchaseOrderLines(QWidget *owner);

// The drill-down condition of a summary row: the summary's condition of its last load, then
// " and <field>=<key>"; nothing for the total row (an empty key).
std::optional<QString> SummaryDrillCondition(const QString &where, const QString &field, const QString &key);

} // namespace xh::client
