#include "Forms.h"

#include "client/shell/FormRegistry.h"

namespace xh::client {

void RegisterApplicationForms(FormRegistry &r)
{
    // The navigation page and the windows of the client foundation.
    RegisterShellForms(r);
    // One line per window of the subsystems, by the item name of its menu command, e.g.
    //     r.add<TForm_AA_Customer>(QStringLiteral("N135"));
}

} // namespace xh::client
