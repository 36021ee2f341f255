// The stock bills (module 2 of AA_EditBill), as rows of the catalogue of bill kinds
// (BillKinds.h): the kind, its views and keys, the series of its bill codes, its print kinds,
// its operator-log kind, the rights of its entry form (and editor) and of its list, its list
// and its entry form. The forms and lists read everything kind-bound from their row;
// RegisterStockForms puts the rows into the catalogue with their editors.
#pragma once

#include "client/frames/bill/BillKinds.h"

namespace xh::client {

// The in/out bill (出入库单: kind 0, series 19, print kinds 2/0 and 2/1, log kind 8, modules
// 003 出入库开单 and 004 出入库查询 of 仓库管理).
const BillKind &InOutBillKind();
// The transfer bill (调拨单: kind 1, series 20, print kind 2/2, log kind 9, modules 005/006).
const BillKind &TransferBillKind();
// The stocktaking bill (盘点单: kind 2, series 23, print kind 2/3, log kind 4, modules 007/008).
const BillKind &StocktakingBillKind();
// The cost price adjustment bill (调价单: kind 5, series 26, print kind 2/4, log kind 16, modules 009/010).
const BillKind &AdjustmentBillKind();

// The refusal of a right of a stock window that is no bill's (总库存, 分仓库存): "操作被阻止！…
// 请联系管理员在权限组->仓库管理->总库存中添加【导出】权限！".
QString StockWindowRefusal(const QString &window, const QString &action);

} // namespace xh::client
