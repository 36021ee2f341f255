// The windows and operations of menu commands that the shell and the client foundation
// provide: the navigation page, the password change, the tips, the update log, the about
// box, the refresh commands and the tool bar's configuration. Registered like those of
// every subsystem (client/foundation/forms/FormRegistry.h).
#pragma once

#include <QString>

namespace xh::client {

class FormRegistry;

// The navigation page is registered under its caption.
const QString &NavigationPageKey();

void RegisterShellForms(FormRegistry &r);

} // namespace xh::client
