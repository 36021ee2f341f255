// The start of the client: date formats, title, single instance, SessionId, the data
// module and the local databases, the connection, the company data, the build check and
// then the login dialog, the upgrade form or the newer-client message.
#pragma once

#include "platform/desktop/SingleInstance.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace xh::client {

inline const QString ApplicationTitle = QStringLiteral("翔衡客户端6.1");

// Lets the process read its local time zone once. With TZ unset the C library looks at
// /etc/localtime again for every local date and time it converts, which made reading a
// list of many dated rows take seconds; the zone itself stays the system's.
void PinLocalTimeZone();

// Makes the first megabytes of the heap present in one call, before the start fills them.
// Memory the heap takes from the system comes otherwise one page fault at a time, and the
// start to the login dialog touches some thousand fresh pages (the fonts, the widgets, the
// local databases): on a virtual machine a fault costs about 20 µs, the call about 1 µs a
// page. The span made present is left free at the top of the heap, where the allocations
// that follow take it. glibc only (elsewhere, and when the system refuses, nothing is done).
struct HeapReserve {
    const char *begin = nullptr; // the pages made present; empty when nothing was done
    std::size_t size = 0;
};
HeapReserve ReserveStartupHeap(std::size_t bytes);

// Whether the client's events need GLib's loop: only where Qt's GTK platform theme is
// installed in one of the plugin folders, as its native file dialogs run on GLib's loop.
bool GLibEventLoopNeeded(const QStringList &pluginFolders);

// Chooses the loop the client's events run on, before the application object is made: Qt's
// own where GLib's is not needed (above, in Qt's plugin folders), unless the user chose one
// (QT_NO_GLIB set either way). Each event posted to GLib's loop (a widget shown, a layout to
// redo, a repaint asked for) writes to the loop's wake-up descriptor, a system call each and
// some hundreds for a list window opened; Qt's own loop is woken once until it runs. True
// when Qt's own loop was chosen here.
bool ChooseEventLoop();

// What xhclient does before it makes its application object: the local time zone pinned,
// the start's heap made present (6 MB), the event loop chosen. Programs that stand for the
// client (the benchmarks) start the same way.
void PrepareClientProcess();

// The single-instance lock of the folder (platform/desktop/SingleInstance.h), under the
// client's title; nullptr when another copy holds it or the folder cannot hold it.
std::unique_ptr<xh::desktop::SingleInstance> AcquireSingleInstance(const QString &lockFolder);

// The folder of the single-instance lock: XH_INSTANCE_DIR when it is set, else the user's
// runtime folder, so that one copy runs per user (whatever its application folder) and another
// user of the machine runs his own.
QString SingleInstanceFolder();

// What a start does about other copies of the same user. The lock taken: it goes on holding
// it, and a later start brings its windows forward. Held by a running copy: that copy is asked
// to come forward and this start ends (exit code 0); when it does not answer, the user is told
// why nothing starts (exit code 1). A folder that cannot hold the lock stops nobody.
struct SingleInstanceEntry {
    bool proceed = false;
    int exitCode = 0;
    std::unique_ptr<xh::desktop::SingleInstance> lock;
};
SingleInstanceEntry EnterSingleInstance(const QString &lockFolder);

// The client's windows brought forward: the modal dialog open (the login, a message), else the
// main window, else the first window shown; shown normal, raised and made active.
void BringClientForward();

// Puts the shipped notice sound into the application folder as notice.wav, unless a file of
// that name is there (the shop's own sound stays). An error text, empty when all went well.
QString InstallNoticeSound(const QString &appDir);

enum class StartupOutcome {
    Running,       // signed in: the main window is up, run the event loop
    Upgrading,     // the client is older than the server: the upgrade form runs
    NotConnected,  // no connection was made (or given up)
    LoginCancelled,
    ClientNewer,   // the newer-client message was shown
    Failed,        // the local databases could not be prepared (message shown)
};

struct StartupHooks {
    // Creates the main window after a successful login (it becomes the main form).
    std::function<QWidget *()> createMainWindow;
    // Creates the upgrade form when the client is older than the server.
    std::function<QWidget *()> createUpgradeForm;
};

// A server named when the client is started (xhclient --server HOST:PORT).
struct StartupServer {
    QString host;
    int port = 0;
};
// "HOST:PORT" with a port from 1 to 65535; nothing for any other text.
std::optional<StartupServer> ParseStartupServer(const QString &text);

// Steps 2 to 16 of the start-up for the application folder. The data module it makes
// is ShareDM1 and lives until the process ends. A server given is connected to instead of
// the stored one (by IP, with the stored verification code) and stored once it accepted
// the connection, as the server dialog stores what worked.
StartupOutcome RunStartup(const QString &appDir, const StartupHooks &hooks, const std::optional<StartupServer> &server = {});

} // namespace xh::client
