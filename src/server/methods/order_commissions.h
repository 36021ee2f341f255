// The commission lines the server makes of the staff's formulas (aa_staff.ssformula) when a
// business order enters 业务审核 (结算收款, action 14), and takes back when the order returns
// to 业务结算 (返回结算, action 24). What each operand of a formula stands for, which lines are
// the server's and which the auditor's: docs/COMMISSIONS.md.
#pragma once

namespace xh::server {

struct BillContext;

namespace orderstages {

// For every staff member acting on the order in a role (开单员 its writer, 业务员 its salesman,
// 设计员 the designers of its lines, 制作员, 送货员 and 安装员 its staff rows) whose formula is
// not empty: the formula reckoned exactly with the order's figures, rounded as the account set
// rounds amounts, and a commission line of it when it is not 0 (billtype 0 of the order, dated
// today, written by the operator, marked as the server's). A staff member whose line of the
// server's was changed by hand keeps that line and gets none. A formula that cannot be reckoned
// makes no line; its staff member and why are written into the order's commissionnote, which
// the audit window shows, cut at kCommissionNoteLength characters (ending "…"): a reason quotes
// the formula, which an account set of an earlier version may have kept at any length. Never
// refuses: the settlement's reply turns on nothing a formula reads.
void makeCommissions(BillContext &bc);

// The most characters an order's commissionnote holds.
inline constexpr int kCommissionNoteLength = 1000;

// The server's lines of the order that no one changed, and its note, taken back.
void takeBackCommissions(BillContext &bc);

} // namespace orderstages
} // namespace xh::server
