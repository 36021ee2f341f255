// How long the operator has left the client alone: the tick of the last keyboard,
// mouse, wheel or touch input the application received, and the tick now, both as
// 32-bit millisecond counters.
#pragma once

#include <QElapsedTimer>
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

// Watches the application's input events (an event filter on the application object).
class InputIdleWatch : public QObject {
    Q_OBJECT
public:
    // The watch of the process, installed on first use.
    static InputIdleWatch &instance();
    IdleTicks ticks() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    InputIdleWatch();
    QElapsedTimer clock_;
    qint64 lastInput_ = 0;
};

} // namespace xh::client
