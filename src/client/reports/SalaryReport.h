// 员工工资汇总 (TForm_OA_SalaryTotal, menu 办公 → 员工工资汇总): the pay of every staff member over
// a period of days as the server works it out (RE_AllReport family 3, code 14: 底薪 and 津贴 of
// the staff record, 提成 and 奖惩 of his audited commission lines, 其它, 合计), of all
// departments or of the one chosen in the tree 部门, with the total row. The period and 查询
// are in the bar above the list; 其它操作 pops up 提成奖惩 (opens 提成奖惩明细 with the row's
// staff member's audited lines of the period), 导出Excel (needs 员工工资汇总's 导出) and 表格列配置.
#pragma once

#include "client/frames/report/ReportDescriptor.h"

namespace xh::client {

ReportDescriptor SalarySummaryReport();

// The condition of 提成奖惩明细 for a row: the staff member's audited lines under condition 2
// of the last load (the period): "a.billstate=1 " + where2 + " and a.staffid=N".
QString SalaryDrillCondition(const QString &where2, qint64 staffId);

} // namespace xh::client
