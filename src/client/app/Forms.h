// The windows the menu commands open, registered by item name before the main window is
// made, and what the subsystems open of each other by name: each subsystem's registration
// function adds its windows, the openers of its bills (the catalogue of bill kinds) and
// master records, and its pickers.
#pragma once

namespace xh::client {

class FormRegistry;

void RegisterApplicationForms(FormRegistry &r);

} // namespace xh::client
