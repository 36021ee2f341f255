// The desktop idle module: the X11 screen saver extension's idle time.
#include "DesktopIdleModule.h"

#include <QHash>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <type_traits>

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

extern "C" Q_DECL_EXPORT bool xh_desktop_idle(const QByteArray &displayName, quint64 *ms)
{
    const DisplayConnection c = connectionTo(displayName);
    if (!c.display || !c.extension)
        return false;
    XScreenSaverInfo *info = XScreenSaverAllocInfo();
    if (!info)
        return false;
    const bool read = XScreenSaverQueryInfo(c.display, DefaultRootWindow(c.display), info);
    if (read)
        *ms = quint64(info->idle);
    XFree(info);
    return read;
}

// The entry's type as the program calls it.
static_assert(std::is_same_v<decltype(&xh_desktop_idle), xh::desktop::DesktopIdleOf>);
