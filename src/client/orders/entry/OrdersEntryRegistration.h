// The order and quote entry windows in the menu: 业务开单 (N53) and 报价开单 (N213); the business
// order and the quote in the catalogue of bill kinds with their editors (修改单据), the quote's
// also view-only.
#pragma once

namespace xh::client {

class FormRegistry;

void RegisterOrderEntryForms(FormRegistry &r);

} // namespace xh::client
