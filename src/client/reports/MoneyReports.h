// The money reports of 统计报表 → 账款业务报表, each a configuration of the report frame
// (frames/report/ReportFrame.h) over RE_AllReport family 3:
//   收支日报表 (0) and 收支月报表 (1), receipts and payments per day and per month;
//   收入费用汇总表 (2) and 收入费用明细表 (3) over the other income and expense bills;
//   账户流水表 (11), the movements of the settlement accounts with their running balance;
//   收支分布表 (12 by settlement method, 13 by settlement account);
//   收支明细表 (15), the drill-down of the daily, monthly and distribution reports: the bills
//   behind a row, each opened view-only in its own window.
#pragma once

#include "client/frames/report/ReportDescriptor.h"

namespace xh::client {

ReportDescriptor DailyCashReport();
ReportDescriptor MonthlyCashReport();
ReportDescriptor CashDetailDrillDown();
ReportDescriptor IncomeExpenseSummary();
ReportDescriptor IncomeExpenseDetail();
ReportDescriptor AccountLedger();
ReportDescriptor CashDistribution();

// The bill behind a row of the money movements: by_id and by_billtyp ("0" to "3").
std::optional<ReportBill> MoneyMovementBill(const QStringList &keys);

} // namespace xh::client
