// The posting of a receipt or payment bill (ac_charge, billtype 0 a receipt, 1 a payment, with
// its lines ac_chargedetail), one rule for the bills of the money windows (charge_kinds.cpp)
// and for the receipt an order's 结算收款 makes (order_settlement.cpp):
//
// - each line settles its open item (of the bill's partner, a receivable for a receipt, a
//   payable for a payment) by its amount;
// - the bill's account (its chargeaccountid, else its settlement method's) moves by 实收
//   (a receipt: + factaramt) or 实付 (a payment: - factapamt);
// - an advance (chargetype 1 预收款, 3 预付款) has no lines and makes an open item of its own
//   of that amount: 预收款 a payable of the partner (source 100), 预付款 a receivable (source 0).
#pragma once

#include "books/postingkind.h"

namespace xh::server {

const books::PostingKind &chargeBillPosting();

} // namespace xh::server
