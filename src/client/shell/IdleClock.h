// How long the operator has left the desktop alone, for the idle lock: the tick of the
// last keyboard or mouse input and the tick now, both as 32-bit millisecond counters. On
// an X11 desktop the input is the whole desktop's (the screen saver extension); where
// there is none (no X display, offscreen, another window system) it is the input to the
// client's own windows.
#pragma once

#include "common/steadyclock.h"

#include <QObject>
#include <functional>

namespace xh::client {

struct IdleTicks {
    quint32 now = 0;
    quint32 lastInput = 0;
};

// Whole seconds from the last input to now; the difference is taken on 32-bit unsigned
// milliseconds, so a wrap of the counter between the two ticks gives the right result.
quint32 IdleSeconds(const IdleTicks &ticks);

using IdleTickSource = std::function<IdleTicks()>;

enum class IdleSource {
    Desktop,     // the desktop's idle time (X11 screen saver extension)
    Application, // the input to the client's own windows
};

// The desktop's idle time where the window system is X11 ("xcb") and it can be read;
// the client's own input otherwise.
IdleSource ChooseIdleSource(const QString &platformName, bool desktopIdleReadable);
// The choice for this process: its window system and one trial read.
IdleSource ProcessIdleSource();
// The ticks of a source. The desktop's read falls back to the client's own input when
// the X display stops answering.
IdleTickSource IdleTicksFrom(IdleSource source);

// Watches the application's input events (an event filter on the application object).
class InputIdleWatch : public QObject {
    Q_OBJECT
public:
    // The watch of the process, installed on first use.
    static InputIdleWatch &instance();
    IdleTicks ticks() const;
    // Counts on this clock from now on (empty: the system's monotonic clock); the time since
    // the last input stays what it was.
    void setClock(xh::SteadyClockMs clock);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    InputIdleWatch();
    xh::SteadyClockMs clock_;
    qint64 lastInputMs_ = 0; // on clock_; the watch's start before any input
};

} // namespace xh::client
