// The order and quote entry windows in the menu: 业务开单 (N53).
#pragma once

namespace xh::client {

class FormRegistry;

void RegisterOrderEntryForms(FormRegistry &r);

} // namespace xh::client
