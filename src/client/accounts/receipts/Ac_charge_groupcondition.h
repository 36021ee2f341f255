// 高级查询 of 收付款查询: nineteen ticked conditions on receipts and payments (bill date and audit
// date ranges, code, state, kind, sort, partner, received and paid amount ranges, settlement
// method, account, invoice kind and number, settlement item, operator, auditor, department,
// salesman, remark), combined by 确定 in this fixed order into one WHERE text over
// "v_ac_charge a" that begins with "1=1". Both date ranges compare the date's text
// "yyyy-mm-dd", so the last day counts whole; the amount bounds go in as the numbers read from
// their boxes, never as typed. ConditionText is empty after 取消, Escape or the close box.
#pragma once

#include "client/frames/conditions/ConditionPanel.h"

namespace xh::client {

// The panel, opened as ConditionPanelDialog.
ConditionPanel AcChargeGroupConditions();

} // namespace xh::client
