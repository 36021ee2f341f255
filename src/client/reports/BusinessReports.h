// The customer business and turnover reports of 统计报表, each a configuration of the report
// frame (frames/report/ReportFrame.h):
//   客户业务日报表 and 客户业务月报表 (RE_AllReport 6/0, 6/1) and 客户业务汇总表 per customer or
//   per department (6/2, 6/3), whose rows open 业务明细, the orders behind a row read from the
//   order view, each opened in the order viewer;
//   客户业务对账表 (6/17), the lines of the orders with the order's figures on each line, and
//   客户业务项目明细表, the same report for a month of 月营业额汇总表;
//   日营业额汇总表 and 月营业额汇总表 (4/0, 4/1), whose rows open 营业额明细 (4/2).
#pragma once

#include "client/frames/report/ReportDescriptor.h"

namespace xh::client {

ReportDescriptor BusinessDailyReport();
ReportDescriptor BusinessMonthlyReport();
ReportDescriptor BusinessSummary();
ReportDescriptor BusinessOrdersDrillDown();
ReportDescriptor CustomerStatement();
ReportDescriptor BusinessItemDetail();
ReportDescriptor TurnoverDailyReport();
ReportDescriptor TurnoverMonthlyReport();
ReportDescriptor TurnoverDetailDrillDown();

// The condition of 营业额明细 for a row of the daily (month false) or monthly turnover: its
// day or month on the bill date (a.by_billdate, a text) or the audit date, then the department
// and the state as given; no "1=1" and none of the report's own condition. Nothing for a key
// that names no day or month.
std::optional<QString> TurnoverDrillCondition(const QString &key, bool month, int timePoint, std::optional<qint64> department,
                                              const QString &state);

} // namespace xh::client
