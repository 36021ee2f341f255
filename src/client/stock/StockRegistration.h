// The stock windows' entries in the form registry: 高级查询 over products and stock
// (StockConditionsForm), which the product list opens by that name, and 出入库开单 (N30).
#pragma once

namespace xh::client {

class FormRegistry;

void RegisterStockForms(FormRegistry &r);

} // namespace xh::client
