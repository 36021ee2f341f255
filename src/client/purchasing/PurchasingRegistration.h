// The purchasing windows' entries in the form registry: 采购订单 (N68), 采购订单查询 (N71),
// 采购开单 (N73) and 采购查询 (N74); the purchase order and the purchase bill in the catalogue
// of bill kinds, each opened by its table in its editor or viewer.
#pragma once

namespace xh::client {

class FormRegistry;

void RegisterPurchasingForms(FormRegistry &r);

} // namespace xh::client
