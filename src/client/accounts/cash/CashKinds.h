// 其它收入单, 费用开支单 (ac_cash, AA_EditBill module 3 kinds 2 and 3) and 账户转账单 (ac_bankmove,
// kind 4) as rows of the catalogue of bill kinds (BillKinds.h); the income and the expense are
// stored in the one header table.
#pragma once

#include "client/frames/bill/BillKinds.h"

namespace xh::client {

// 其它收入单: ac_cash by cashid, lines ac_cashdetail, series 34, print kind 3/2, log kind 28, the
// rights of 账款管理->其它收入 (16004) and 账款管理->收入费用查询 (16006).
const BillKind &IncomeBillKind();
// 费用开支单: the same tables, series 35, print kind 3/3, the rights of 账款管理->费用开支 (16005).
const BillKind &ExpenseBillKind();
// 账户转账单: ac_bankmove by bankmoveid, no lines, series 32, print kind 3/4, log kind 29, the
// rights of 账款管理->账户转账开单 (16007) and 账款管理->账户转账查询 (16008).
const BillKind &BankmoveBillKind();

} // namespace xh::client
