// The purchasing windows' entries in the form registry: 采购订单 (N68), 采购订单查询 (N71),
// 采购开单 (N73) and 采购查询 (N74); the receipt lines picker (引用采购单) as the return
// windows' 引用采购入库单.
#pragma once

namespace xh::client {

class FormRegistry;

void RegisterPurchasingForms(FormRegistry &r);

} // namespace xh::client
