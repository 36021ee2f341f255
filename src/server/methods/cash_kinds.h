// Money moved without a trading partner's open items: AA_EditBill module 3, kinds 2 (其它收入单)
// and 3 (费用开支单) on ac_cash with their lines ac_cashdetail, kind 4 (账户转账单) on ac_bankmove.
#pragma once

namespace xh::server {

struct Registries;

void registerCashKinds(Registries &r);

} // namespace xh::server
