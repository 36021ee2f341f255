// The windows of account transfers and other income and expenses, into the registry.
#pragma once

namespace xh::client {

class FormRegistry;

// 其它收入 (N79), 费用开支 (N80), 账户转账开单 (N83, modal), 账户转账查询 (N84); the kinds
// 账户转账单 (opened in its editor, or view-only) and 其它收入单 / 费用开支单.
void RegisterCashForms(FormRegistry &r);

} // namespace xh::client
