// The purchasing bills of AA_EditBill and AA_NoPassDelBill module 0: the purchase order
// (kind 0, pp_order), its save rules, its state actions (终止整单, 反终止整单, 中止明细,
// 反中止明细: AA_NoPassDelBill op 0 kinds 4 to 7), the rights of its windows and its print data
// sets. A purchase order posts nothing to the books: its audited lines are in transit.
#pragma once

namespace xh::server {

struct Registries;

void registerPurchaseKinds(Registries &r);

} // namespace xh::server
