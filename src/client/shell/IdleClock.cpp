/*
 * Measures idle time as a pair of ticks, taken from the desktop or from an event filter on the
 * application. ProcessIdleSource picks the source, IdleTicksFrom turns it into a callable, and
 * IdleSeconds reduces a pair to seconds. The application object must exist before the watch is
 * first used, as only its constructor installs the filter.
 */
#include "IdleClock.h"

#include "platform/desktop/DesktopIdle.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QEvent>

namespace xh::client {

quint32 IdleSeconds(const IdleTicks &ticks)
{
    // With lastInput 4294966796 and now 500 the subtraction wraps to 1000, giving 1 second; 999 ms
    // still gives 0.
    return quint32(ticks.now - ticks.lastInput) / 1000u;
}

IdleSource ChooseIdleSource(const QString &platformName, bool desktopIdleReadable)
{
    return platformName == QLatin1String("xcb") && desktopIdleReadable ? IdleSource::Desktop : IdleSource::Application;
}

IdleSource ProcessIdleSource()
{
    const QString platform = QGuiApplication::platformName();
    return ChooseIdleSource(platform, platform == QLatin1String("xcb") && xh::desktop::DesktopIdleMilliseconds().has_value());
}

IdleTickSource IdleTicksFrom(IdleSource source)
{
    // Made for either source, so that a later fallback already has a history of input.
    InputIdleWatch::instance();
    if (source == IdleSource::Application)
        return [] { return InputIdleWatch::instance().ticks(); };
    return [] {
        static QElapsedTimer clock = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        const std::optional<quint64> idle = xh::desktop::DesktopIdleMilliseconds();
        if (!idle)
            return InputIdleWatch::instance().ticks();
        const quint32 now = quint32(clock.elapsed());
        // Idle time may exceed this clock's age: at 200 ms with 5000 ms idle, lastInput wraps to
        // 4294962496 and IdleSeconds still gives 5.
        return IdleTicks{now, now - quint32(*idle)};
    };
}

InputIdleWatch &InputIdleWatch::instance()
{
    static InputIdleWatch *watch = new InputIdleWatch; // lives as long as the application
    return *watch;
}

InputIdleWatch::InputIdleWatch() : lastInputMs_(xh::steadyNowMs({}))
{
    if (QCoreApplication *app = QCoreApplication::instance()) {
        setParent(app);
        app->installEventFilter(this);
    }
}

IdleTicks InputIdleWatch::ticks() const
{
    return {quint32(xh::steadyNowMs(clock_)), quint32(lastInputMs_)};
}

void InputIdleWatch::setClock(xh::SteadyClockMs clock)
{
    // Idle time must be read before the clock is replaced. With 3000 ms idle and a new clock at
    // 500, lastInputMs_ becomes -2500, and the difference stays 3000.
    const qint64 idle = xh::steadyNowMs(clock_) - lastInputMs_;
    clock_ = std::move(clock);
    lastInputMs_ = xh::steadyNowMs(clock_) - idle;
}

bool InputIdleWatch::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
        // Every widget of the path sees the event; one note per event is enough.
        if (event->spontaneous())
            lastInputMs_ = xh::steadyNowMs(clock_);
        break;
    default:
        break;
    }
    // The base filter returns false, so the events still reach their widgets.
    return QObject::eventFilter(watched, event);
}

} // namespace xh::client
