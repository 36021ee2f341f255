#include "ShellForms.h"

#include "RefreshCommands.h"
#include "Toolbar.h"
#include "Xt_toolsbarconfig.h"

#include "Main.h"
#include "Welcome.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/forms/Frm_about.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/foundation/forms/Xt_knows.h"
#include "client/foundation/forms/Xt_updatelog.h"
#include "client/foundation/forms/Xt_userchangepwd.h"

namespace xh::client {

const QString &NavigationPageKey()
{
    return NavigatorCaption;
}

void RegisterShellForms(FormRegistry &r)
{
    r.add<TForm_Welcome>(NavigationPageKey());
    r.add<TForm_XT_UserChangePWD>(QStringLiteral("N13"));
    // The tips open once: a second 每日一贴 brings the open dialog forward.
    r.addAction(QStringLiteral("N70"), [](FormHost &host) { ShowKnows(host.HostWindow()); });
    r.add<TForm_XT_UpdateLog>(QStringLiteral("N93"));
    r.add<TFrm_About>(QStringLiteral("N151"));
    RegisterRefreshCommands(r);
    InstallToolbar();
    // 工具栏配置 (and the tool bar's 修改工具栏配置): the main window's pictures and menu.
    r.add(QStringLiteral("N50"), [](QWidget *owner) -> QWidget * {
        auto *d = new TForm_XT_Toolsbarconfig(owner);
        d->ToolbarImages = ToolbarImages();
        if (auto *main = qobject_cast<TForm_main *>(owner))
            d->ToolbarMenu = main->MainMenu1;
        return d;
    });
}

} // namespace xh::client
