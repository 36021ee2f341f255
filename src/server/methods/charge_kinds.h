// Receipts and payments of the money windows: AA_EditBill module 3, kinds 0 (收款单) and 1 (付款单).
#pragma once

namespace xh::server {

struct Registries;

void registerChargeKinds(Registries &r);

} // namespace xh::server
