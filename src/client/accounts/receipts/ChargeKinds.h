// The receipt and the payment (收款单, 付款单: ac_charge, AA_EditBill module 3 kinds 0 and 1) as
// rows of the catalogue of bill kinds (BillKinds.h), both stored in the one header table.
#pragma once

#include "client/frames/bill/BillKinds.h"

namespace xh::client {

// 收款单: ac_charge by chargeid, series 11, print kind 3/0, log kind 5, the rights of
// 账款管理->收款开单 (16001) and 账款管理->收付款查询 (16003).
const BillKind &ReceiptBillKind();
// 付款单: the same table, series 12, print kind 3/1, the rights of 账款管理->付款开单 (16002).
const BillKind &PaymentBillKind();

} // namespace xh::client
