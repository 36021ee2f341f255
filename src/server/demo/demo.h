// The demo data folder: a catalogue with one account set, an administrator and a
// little master data.
#pragma once

#include <QString>

namespace xh::server {

struct DemoInfo {
    int accountSetId = 0;
    int adminStaffId = 0;
    QString adminPassword;
};

// Creates the folder's catalogue and the demo account set. An empty password makes
// a random one (returned, so that it can be printed once). Refuses a folder that
// already holds a catalogue with account sets.
DemoInfo initDemo(const QString &dir, const QString &adminPassword = QString());

} // namespace xh::server
