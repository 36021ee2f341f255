// The stock windows' entries in the form registry: 高级查询 over products and stock
// (StockConditionsForm), which the product list opens by that name, 出入库开单 (N30) and
// 出入库查询 (N34).
#pragma once

namespace xh::client {

class FormRegistry;

void RegisterStockForms(FormRegistry &r);

} // namespace xh::client
