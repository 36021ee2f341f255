// 高级查询 over customers: up to twenty ticked conditions (date ranges, texts, salesman,
// area, updating operator, number ranges, three flags) combined into one WHERE text over
// the customer view (alias a), which the customer list and the customer picker use as
// their condition. ConditionText stays empty when the dialog is cancelled.
#pragma once

#include "client/frames/conditions/ConditionPanel.h"

namespace xh::client {

// The panel, opened as ConditionPanelDialog.
ConditionPanel CustomerGroupConditions();

} // namespace xh::client
