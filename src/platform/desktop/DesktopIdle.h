// How long the desktop has had no keyboard or mouse input, anywhere (not only in this
// program's windows): the X11 screen saver extension's idle time. What the idle lock of
// the main window counts. The extension comes with the desktop idle module
// (platform/modules/desktopidle), loaded with the first question on a display.
#pragma once

#include <QByteArray>
#include <optional>

namespace xh::desktop {

// Milliseconds since the last input on the X display (the DISPLAY environment variable's
// when none is named); nothing when there is no X display, it cannot be opened, it lacks
// the screen saver extension, or the program was built without it. The display is opened
// once and kept.
std::optional<quint64> DesktopIdleMilliseconds(const QByteArray &displayName = {});

} // namespace xh::desktop
