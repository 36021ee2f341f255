// The bills of the order family, as rows of the catalogue of bill kinds (BillKinds.h): the
// business order (业务单, SO_EditBill kind 0) and the quote (报价单, kind 2), whose entry
// forms and editors the order entry registers and whose viewer (业务明细) the stage windows
// register. The receipt the order settlement makes is the money windows' (ChargeKinds.h).
#pragma once

#include "client/frames/bill/BillKinds.h"

namespace xh::client {

// 业务单: ss_service by serviceid, series 7, print kind 5/0, log kind 3, the rights of 业务开单
// (04001) and 业务查询 (11001), entry N53.
const BillKind &OrderBillKind();
// 报价单: ss_quote by quoteid, series 9, print kind 5/6, log kind 10, the rights of 报价开单
// (02001) and 报价查询 (03001), entry N213.
const BillKind &QuoteBillKind();
} // namespace xh::client
