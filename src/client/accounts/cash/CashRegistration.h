// The windows of account transfers and other income and expenses, into the registry.
#pragma once

namespace xh::client {

class FormRegistry;

// 其它收入 (N79), 费用开支 (N80), 收入费用查询 (N81), 账户转账开单 (N83, modal), 账户转账查询
// (N84); the kinds 账户转账单 and 其它收入单 / 费用开支单, each opened in its editor, or view-only.
void RegisterCashForms(FormRegistry &r);

} // namespace xh::client
