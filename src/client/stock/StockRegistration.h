// The stock windows' entries in the form registry: 高级查询 over products and stock
// (StockConditionsForm), which the product list opens by that name, 出入库开单 (N30),
// 出入库查询 (N34), 调拨开单 (N41), 调拨查询 (N42), 盘点开单 (N48), 盘点查询 (N49), 调价开单 (N37)
// and 调价查询 (N38); the four stock bills in the catalogue of bill kinds, each opened by its
// table in its editor or viewer.
#pragma once

namespace xh::client {

class FormRegistry;

void RegisterStockForms(FormRegistry &r);

} // namespace xh::client
