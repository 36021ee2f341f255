#include "DesktopIdle.h"

#include <QHash>

#if XH_HAVE_XSS
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#endif

namespace xh::desktop {

#if XH_HAVE_XSS
namespace {

// One connection per display name, opened at the first question that finds the display
// and kept: the idle time is asked every ten seconds.
struct DisplayConnection {
    Display *display = nullptr;
    bool extension = false;
};

DisplayConnection connectionTo(const QByteArray &name)
{
    static QHash<QByteArray, DisplayConnection> connections;
    if (const auto it = connections.constFind(name); it != connections.constEnd())
        return it.value();
    DisplayConnection c;
    c.display = XOpenDisplay(name.isEmpty() ? nullptr : name.constData());
    if (!c.display)
        return c; // asked again next time: the display may come up later
    int event = 0, error = 0;
    c.extension = XScreenSaverQueryExtension(c.display, &event, &error);
    connections.insert(name, c);
    return c;
}

} // namespace
#endif

std::optional<quint64> DesktopIdleMilliseconds(const QByteArray &displayName)
{
#if XH_HAVE_XSS
    if (displayName.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY"))
        return std::nullopt;
    const DisplayConnection c = connectionTo(displayName);
    if (!c.display || !c.extension)
        return std::nullopt;
    XScreenSaverInfo *info = XScreenSaverAllocInfo();
    if (!info)
        return std::nullopt;
    std::optional<quint64> idle;
    if (XScreenSaverQueryInfo(c.display, DefaultRootWindow(c.display), info))
        idle = quint64(info->idle);
    XFree(info);
    return idle;
#else
    Q_UNUSED(displayName);
    return std::nullopt;
#endif
}

} // namespace xh::desktop
