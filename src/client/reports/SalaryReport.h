// 员工工资汇总 (TForm_OA_SalaryTotal, menu 办公 → 员工工资汇总): the pay of every staff member over
// a period of days as the server works it out (RE_AllReport family 3, code 14: 底薪 and 津贴 of
// the staff record, 提成 and 奖惩 of his audited commission lines, 其它, 合计), optionally of one
// department, with the total row; 提成奖惩 opens 提成奖惩明细 with the row's staff member's
// audited lines of the period; 导出 needs 1701007.
#pragma once

#include "client/frames/report/ReportDescriptor.h"

namespace xh::client {

ReportDescriptor SalarySummaryReport();

} // namespace xh::client
