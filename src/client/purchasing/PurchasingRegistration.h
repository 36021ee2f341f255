// The purchasing windows' entries in the form registry: 采购订单 (N68), 采购订单查询 (N71) and
// 采购开单 (N73).
#pragma once

namespace xh::client {

class FormRegistry;

void RegisterPurchasingForms(FormRegistry &r);

} // namespace xh::client
