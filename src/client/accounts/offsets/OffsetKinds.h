// The offset bill (应收应付对冲单: ac_income, AA_EditBill module 3 kind 7) as a row of the
// catalogue of bill kinds (BillKinds.h).
#pragma once

#include "client/frames/bill/BillKinds.h"

namespace xh::client {

// 应收应付对冲单: ac_income by incomeid, its lines ac_incomedetail, series 33, print kind 3/7,
// log kind 30, the rights of 账款管理->应收应付对冲开单 (16012) and 账款管理->应收应付对冲查询 (16013).
const BillKind &OffsetBillKind();

} // namespace xh::client
