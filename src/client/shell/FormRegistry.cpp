/*
 * Maps item names to a window maker or an operation, and enters the shell's own commands. add and
 * addAction each fill one function of an entry and leave the other empty, which is how a caller
 * tells the two kinds apart.
 */
#include "FormRegistry.h"

#include "RefreshCommands.h"
#include "Toolbar.h"
#include "Xt_toolsbarconfig.h"

#include "Main.h"
#include "Welcome.h"

#include "client/foundation/forms/Frm_about.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/foundation/forms/Xt_knows.h"
#include "client/foundation/forms/Xt_updatelog.h"
#include "client/foundation/forms/Xt_userchangepwd.h"

namespace xh::client {

void FormRegistry::add(const QString &item, std::function<QWidget *(QWidget *owner)> create)
{
    entries_.insert(item, FormEntry{std::move(create), {}});
}

void FormRegistry::addAction(const QString &item, std::function<void(TForm_main &main)> run)
{
    entries_.insert(item, FormEntry{{}, std::move(run)});
}

void FormRegistry::remove(const QString &item)
{
    entries_.remove(item);
}

// The pointer leads into entries_, so use it at once and do not keep it across a later add or
// remove.
const FormEntry *FormRegistry::find(const QString &item) const
{
    const auto it = entries_.constFind(item);
    return it == entries_.constEnd() ? nullptr : &it.value();
}

FormRegistry &Forms()
{
    static FormRegistry registry;
    return registry;
}

const QString &NavigationPageKey()
{
    return NavigatorCaption;
}

// Names already in r are replaced by the ones registered here.
void RegisterShellForms(FormRegistry &r)
{
    r.add<TForm_Welcome>(NavigationPageKey());
    r.add<TForm_XT_UserChangePWD>(QStringLiteral("N13"));
    // The tips open once: a second 每日一贴 brings the open dialog forward.
    r.addAction(QStringLiteral("N70"), [](TForm_main &main) { ShowKnows(&main); });
    r.add<TForm_XT_UpdateLog>(QStringLiteral("N93"));
    r.add<TFrm_About>(QStringLiteral("N151"));
    RegisterRefreshCommands(r);
    InstallToolbar();
    // 工具栏配置 (and the tool bar's 修改工具栏配置): the main window's pictures and menu.
    r.add(QStringLiteral("N50"), [](QWidget *owner) -> QWidget * {
        auto *d = new TForm_XT_Toolsbarconfig(owner);
        d->ToolbarImages = ToolbarImages();
        // The menu is read when the command runs, so no main window is needed at registration.
        // With another kind of owner, ToolbarMenu keeps the value its constructor gave it.
        if (auto *main = qobject_cast<TForm_main *>(owner))
            d->ToolbarMenu = main->MainMenu1;
        return d;
    });
}

} // namespace xh::client
