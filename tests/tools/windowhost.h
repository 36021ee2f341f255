// The main window as the windows and operations under test see it, when all they need of it
// is a window to own their dialogs: SetCurrentFormHost(&host), then expect host.window as
// the owner. It runs no command.
#pragma once

#include "client/foundation/forms/FormRegistry.h"

#include <QWidget>

namespace xh::test {

class WindowHost : public xh::client::FormHost {
public:
    QWidget window;
    QWidget *HostWindow() override { return &window; }
    bool RunCommand(const QString &) override { return false; }
    bool CommandAvailable(const QString &) const override { return false; }
    QMdiSubWindow *OpenChild(QWidget *, const QString &) override { return nullptr; }
    bool ActivateChild(const QString &) override { return false; }
};

} // namespace xh::test
