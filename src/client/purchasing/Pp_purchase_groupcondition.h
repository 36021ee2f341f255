// 高级查询 of 采购查询: ticked conditions on purchase receipts and returns (bill date and audit
// date ranges, code, state, kind, supplier, operator, auditor, department, salesman, remark) and
// on their lines (warehouse, product code, product name, model), combined by 确定 into one WHERE
// text over "v_pp_purchase a". The line conditions are joined with or inside one exists over
// the bill's lines: a bill qualifies when any of its lines meets any of them. Both date ranges
// compare the date's text "yyyy-mm-dd", so the last day counts whole. ConditionText is empty
// after 取消, Escape or the close box, else it begins with "1=1".
#pragma once

#include "client/frames/conditions/ConditionPanel.h"

namespace xh::client {

// The panel, opened as ConditionPanelDialog.
ConditionPanel PpPurchaseGroupConditions();

} // namespace xh::client
