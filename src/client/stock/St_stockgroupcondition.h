// 高级查询 over products and their stock: ticked conditions (update date range, code, name,
// kind, origin, model, unit, brand, colour, stock and quantity-on-order ranges, updating
// operator, barcode, remark, two flags) combined into one WHERE text over the opener's row
// source under the alias a. The total stock inquiry and the product list open it; the
// opener disables what its rows do not have (a disabled condition is never added).
// ConditionText is empty after 取消, Escape or the close box, else it begins with "1=1".
#pragma once

#include "client/frames/conditions/ConditionPanel.h"

namespace xh::client {

// The panel, opened as ConditionPanelDialog (also through the registry as StockConditionsForm).
ConditionPanel StockGroupConditions();

} // namespace xh::client
