// xhclient: the desktop client. Started with its application folder (--appdir), or the
// user's data folder when none is given; --server HOST:PORT names the server to connect to
// (scripts/demo gives its own), which is kept once it accepts the connection.
#include "Forms.h"

#include "client/foundation/helpers/Application.h"
#include "client/foundation/forms/SharedForms.h"
#include "client/foundation/forms/Startup.h"
#include "client/foundation/forms/Xt_exit.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/shell/ShellForms.h"
#include "client/shell/Main.h"
#include "platform/desktop/FirstPaintExit.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>
#include <cstdio>
#include <optional>

using namespace xh::client;

int main(int argc, char **argv)
{
    PrepareClientProcess();
    Application app(argc, argv);
    xh::desktop::FirstPaintExit::installFromEnvironment();
    Application::InstallClientLook();
    QApplication::setApplicationName(QStringLiteral("xhclient"));
    QApplication::setApplicationVersion(QStringLiteral("6.1.0.0"));

    QCommandLineParser p;
    const QCommandLineOption appDirOpt(QStringLiteral("appdir"), QStringLiteral("Application folder."), QStringLiteral("dir"));
    p.addOption(appDirOpt);
    const QCommandLineOption serverOpt(QStringLiteral("server"), QStringLiteral("Server to connect to (HOST:PORT)."), QStringLiteral("address"));
    p.addOption(serverOpt);
    p.addHelpOption();
    p.process(app);
    std::optional<StartupServer> server;
    if (p.isSet(serverOpt)) {
        server = ParseStartupServer(p.value(serverOpt));
        if (!server) {
            std::fprintf(stderr, "--server: HOST:PORT expected\n");
            return 2;
        }
    }
    const QString appDir = p.isSet(appDirOpt) ? p.value(appDirOpt)
                                              : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);

    // One copy per user: a second start brings the running copy forward, or says why it
    // does not start.
    const SingleInstanceEntry instance = EnterSingleInstance(SingleInstanceFolder());
    if (!instance.proceed)
        return instance.exitCode;

    QApplication::setQuitOnLastWindowClosed(true);
    try {
        RegisterApplicationForms(Forms());
        StartupHooks hooks;
        hooks.createMainWindow = [] {
            auto *main = new TForm_main;
            CreateSharedForms();
            return main;
        };
        hooks.createUpgradeForm = [] {
            QApplication::setQuitOnLastWindowClosed(false);
            return new TForm_XT_Exit;
        };
        const StartupOutcome outcome = RunStartup(QDir(appDir).absolutePath(), hooks, server);
        if (outcome == StartupOutcome::Running || outcome == StartupOutcome::Upgrading)
            return app.exec();
        return 0;
    } catch (const std::exception &e) {
        Application::ReportUnhandled(QString::fromUtf8(e.what()));
        return 0;
    }
}
