// The windows the menu commands open, registered by item name before the main window is
// made. Each subsystem adds one line per window to RegisterApplicationForms.
#pragma once

namespace xh::client {

class FormRegistry;

void RegisterApplicationForms(FormRegistry &r);

} // namespace xh::client
