// Which receipts and payments (ac_charge) an operator who is no administrator may see,
// applied by the server to every read of the bills and their settlement lines (through the
// row scopes of sql/rowscope.h), whatever the client's condition: 收付款查询's rows, its page
// counts and totals, the lines under a bill, the editor's load.
//
// The restrictions, each narrowing every read of an operator who holds it and is no
// administrator: the own departments (an operator with rows in aa_staffdepartment sees the
// bills of those departments), "2000102" 查看其他业务员业务 (only bills whose salesman he is),
// "2001302" 查看收款单 (no receipts, billtype 0) and "2001402" 查看付款单 (no payments,
// billtype 1); held together they narrow together (both of the last two: no bill at all).
#pragma once

namespace xh::server {

namespace sql {
class RowScopes;
}

// Gives ac_charge, v_ac_charge and their lines (ac_chargedetail, v_ac_chargedetail) their row
// scope, and the partners and open items of 未结应收应付查询 (v_ac_counteract_company,
// v_ac_counteract_query) theirs.
void registerChargeScopes(sql::RowScopes &scopes);

} // namespace xh::server
