// The windows of staff loans and of supplementary receivables and payables, registered with the
// application's forms.
#pragma once

namespace xh::client {

class FormRegistry;

void RegisterLoanForms(FormRegistry &r);

} // namespace xh::client
