// Renders the main window after a login offscreen to a PNG for the docs, against a real
// server on loopback: build/tests/client/shell/xh_screen_main [file].
#include "shellsession.h"

#include "client/shell/FormRegistry.h"
#include "client/shell/Main.h"
#include "platform/localdb/SecretStore.h"

#include <QDir>
#include <QFileInfo>
#include <QMenuBar>

using namespace xh::client;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots/main.png");
    QDir().mkpath(QFileInfo(out).path());
    xh::localdb::setSecretStore(std::make_unique<xh::localdb::MemorySecretStore>());
    RegisterShellForms(Forms());
    shelltest::Session session;
    session.start();
    session.login(1, xh::test::AdminPassword);
    if (!signIn().LoggedIn)
        return 1;
    auto *window = new TForm_main;
    window->setWindowState(Qt::WindowNoState);
    window->resize(1280, 800);
    window->show();
    window->RunCommand(QStringLiteral("N93")); // the update log, so that a child tab shows beside the navigation page
    window->ActivateChild(QStringLiteral("导航窗口"));
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    if (!window->grab().save(out))
        return 1;
    QTextStream(stdout) << out << "\n";
    delete window;
    session.stop();
    return 0;
}
