// Start-up timing: with XH_EXIT_AT_FIRST_PAINT set in the environment, the program ends
// (exit status 0, nothing torn down) right after its first window has been painted, so that
// a benchmark can time a start from the outside; the window's object name goes to stderr. Without it nothing is installed. For
// programs with widgets; header only, so that a bare test program can use it too.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <unistd.h>

namespace xh::desktop {

class FirstPaintExit : public QObject {
public:
    using QObject::QObject;

    static void installFromEnvironment()
    {
        if (qEnvironmentVariableIsSet("XH_EXIT_AT_FIRST_PAINT"))
            qApp->installEventFilter(new FirstPaintExit(qApp));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()) {
            seen_ = true;
            std::fprintf(stderr, "first window painted: %s\n", qPrintable(watched->objectName()));
            // After this paint and the rest of the window's, once the frame is flushed.
            QTimer::singleShot(0, [] {
                std::fflush(nullptr);
                ::_exit(0);
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};

} // namespace xh::desktop
