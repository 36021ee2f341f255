// The stock windows' entries in the form registry: so far 高级查询 over products and stock
// (StockConditionsForm), which the product list opens by that name.
#pragma once

namespace xh::client {

class FormRegistry;

void RegisterStockForms(FormRegistry &r);

} // namespace xh::client
