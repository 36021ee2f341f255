// What a program that renders windows for the docs needs beyond its fixture: the account set's
// settings read as the client reads them at its login (its amount decimals among them: without
// them the bills' amounts are rounded to whole yuan and refused), and every box the windows
// would show recorded and written to the error output, rather than waited on offscreen for a
// click that never comes.
#pragma once

#include "client/foundation/helpers/Dialogs.h"
#include "client/shell/AccountSetConfig.h"

#include <QStringList>
#include <QTextStream>

namespace xh::test {

struct ScreenSession {
    QStringList boxes;
    client::ScopedDialogAnswerer told{[this](const client::DialogRequest &r) {
        boxes << r.text;
        QTextStream(stderr) << "box: " << r.text << "\n";
        return true;
    }};
    ScreenSession() { client::LoadAccountSetConfig(nullptr); }
};

} // namespace xh::test
