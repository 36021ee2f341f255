// 员工工资汇总 (RE_AllReport family 3, code 14): one row per staff member over a period of days,
// his pay as the staff record and the audited commission lines make it.
#pragma once

#include "report_engine.h"

namespace xh::server {

struct Registries;

// The report: the key staffid, then by_period (the period as "from至to"), tablecode, name,
// by_department, absepay (底薪) and subsidy (津贴) of the staff record, by_commission (提成) and
// by_reward (奖惩), the sums of his audited lines of 员工提成奖惩 in the period (billtype 0 and 1
// of v_oa_dispatchdetail with billstate 1, read as the drill-down 提成奖惩明细 reads them),
// by_other (其它, nothing feeds it: 0), by_total (合计, the sum of the five), salaryaccount,
// phone, adr and remark. WHERE1 names the staff record a (a.departmentid); WHERE2, when sent,
// narrows the lines under the same alias (a.billdate).
ReportDef salaryReport();

void registerSalaryReports(Registries &r);

} // namespace xh::server
