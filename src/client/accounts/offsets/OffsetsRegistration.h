// The windows of offset bills, registered with the application's forms.
#pragma once

namespace xh::client {

class FormRegistry;

void RegisterOffsetForms(FormRegistry &r);

} // namespace xh::client
