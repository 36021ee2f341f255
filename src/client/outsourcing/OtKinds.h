// The outsourcing bill (外协单, SO_EditBill kind 1) as a row of the catalogue of bill kinds
// (BillKinds.h): ot_out by outid, its lines ot_outdetail, series 8, print kind 4/0, log kind
// 11, the rights of 外协开单 (12001) and 外协查询 (13001), entry N61. RegisterOutsourcingForms
// puts it into the catalogue with its editor.
#pragma once

#include "client/frames/bill/BillKinds.h"

namespace xh::client {

const BillKind &OutsourcingBillKind();

} // namespace xh::client
