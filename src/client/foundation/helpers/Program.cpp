#include "client/foundation/helpers/Program.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace xh::client {

namespace {
bool ending = false;
std::function<void()> &handler()
{
    static std::function<void()> h;
    return h;
}
} // namespace

void EndProgram()
{
    ending = true;
    if (handler()) {
        handler()();
        return;
    }
    // Modal dialogs end their own loops first; the application's loop ends after them.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->close();
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
}

bool ProgramEndRequested() { return ending; }
void ResetProgramEnd() { ending = false; }
void SetProgramEndHandler(std::function<void()> h) { handler() = std::move(h); }

} // namespace xh::client
