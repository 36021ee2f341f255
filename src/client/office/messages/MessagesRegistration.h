// The internal messages' windows in the form registry: 内部消息 (menu N118).
#pragma once

namespace xh::client {

class FormRegistry;

void RegisterMessageForms(FormRegistry &r);

} // namespace xh::client
