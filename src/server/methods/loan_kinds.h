// Staff loans and repayments (AA_EditBill module 3, kind 8: ac_loan, 借款 billtype 1 and 还款 0)
// and the supplementary receivables and payables of the trading partners (kind 5: ac_rebate,
// 期初应收 19, 其它应收 20, 期初应付 119, 其它应付 120).
#pragma once

namespace xh::server {

struct Registries;

void registerLoanKinds(Registries &r);

} // namespace xh::server
