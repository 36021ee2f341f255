// The purchase bills (module 0 of AA_EditBill), as rows of the catalogue of bill kinds
// (BillKinds.h): the purchase order (kind 0) and the purchase receipts and returns (kind 1, one
// kind told apart by billtype). Their forms, calls units and query windows read everything
// kind-bound from their row; RegisterPurchasingForms puts the rows into the catalogue with
// their editors.
#pragma once

#include "client/frames/bill/BillKinds.h"

namespace xh::client {

// 采购订单: kind 0, pp_order by orderid, series 4, print kind 0/0, log kind 1, rights of
// 采购管理->采购订单 (14001) and 采购管理->采购订单查询 (14002), entry N68.
const BillKind &PurchaseOrderKind();
// 采购单 (采购入库单, 采购退货单): kind 1, pp_purchase by purchaseid, series 5, print kinds 0/1
// and 0/2, log kind 2, rights of 采购管理->采购开单 (14003) and 采购管理->采购查询 (14004), entry N73.
const BillKind &PurchaseBillKind();

} // namespace xh::client
