// The posting of a receipt or payment bill (ac_charge, billtype 0 a receipt, 1 a payment,
// with its lines ac_chargedetail): each line settles its open item of the bill's partner by
// its amount and moves the money through the bill's account (or its settlement method's), by
// the one rule of money that changes hands at a bill (books/payment.h). For now the server
// makes such bills itself (the receipt of an order's 结算收款); the money windows' receipts
// and payments post through the same kind.
#pragma once

#include "books/postingkind.h"

namespace xh::server {

const books::PostingKind &chargeBillPosting();

} // namespace xh::server
