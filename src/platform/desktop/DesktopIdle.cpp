#include "DesktopIdle.h"

#ifdef XH_DESKTOPIDLE_MODULE
#include "platform/modules/Modules.h"
#include "platform/modules/desktopidle/DesktopIdleModule.h"
#endif

namespace xh::desktop {

std::optional<quint64> DesktopIdleMilliseconds(const QByteArray &displayName)
{
#ifdef XH_DESKTOPIDLE_MODULE
    if (displayName.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY"))
        return std::nullopt;
    // libXss comes with the desktop idle module, loaded with the first question on a display.
    static const auto idleOf = xh::platform::ModuleEntryAs<DesktopIdleOf>(XH_DESKTOPIDLE_MODULE, DesktopIdleOfSymbol);
    quint64 ms = 0;
    if (idleOf && idleOf(displayName, &ms))
        return ms;
    return std::nullopt;
#else
    Q_UNUSED(displayName);
    return std::nullopt;
#endif
}

} // namespace xh::desktop
