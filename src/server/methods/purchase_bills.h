// The purchase receipts and returns of AA_EditBill module 0 kind 1 (pp_purchase): their save
// rules, what their audit posts through the books and its reversal, their rights.
#pragma once

namespace xh::server {

struct Registries;

void registerPurchaseBills(Registries &r);

} // namespace xh::server
