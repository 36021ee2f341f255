// What the desktop idle module (xh_desktopidle, libXss) and the program that loads it agree on.
#pragma once

#include <QByteArray>

namespace xh::desktop {

// The milliseconds since the last input on the named X display (the DISPLAY variable's when
// empty) into *ms; false when the display cannot be opened or lacks the screen saver
// extension. A display, once opened, is kept.
using DesktopIdleOf = bool (*)(const QByteArray &displayName, quint64 *ms);
inline constexpr char DesktopIdleOfSymbol[] = "xh_desktop_idle";

} // namespace xh::desktop
