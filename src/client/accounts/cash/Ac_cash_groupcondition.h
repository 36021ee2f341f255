// 高级查询 of 收入费用查询: fifteen ticked conditions on income and expense bills (bill date and
// audit date ranges, code, state, kind, partner, amount range, settlement method, account,
// settlement item, operator, auditor, department, staff member, remark), combined by 确定 in
// this fixed order into one WHERE text over "v_ac_cash a" that begins with "1=1". Both date
// ranges compare the date's text "yyyy-mm-dd", so the last day counts whole; the settlement item
// asks for a line of the bill with that item (exists over ac_cashdetail); the amount bounds go
// in as the numbers read from their boxes, never as typed, a text that is none or a negative
// number shown and sent as 0. ConditionText is empty after 取消, Escape or the close box.
#pragma once

#include "client/frames/conditions/ConditionPanel.h"

namespace xh::client {

// The panel, opened as ConditionPanelDialog.
ConditionPanel AcCashGroupConditions();

} // namespace xh::client
