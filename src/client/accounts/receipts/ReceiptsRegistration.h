// The windows of receipts and payments, registered with the application's forms.
#pragma once

namespace xh::client {

class FormRegistry;

void RegisterReceiptForms(FormRegistry &r);

} // namespace xh::client
