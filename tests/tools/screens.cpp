// Renders windows of the client offscreen to PNG files for the docs, against a real
// server on loopback: build/tests/tools/xh_screens <folder>.
#include "testserver.h"

#include "core/database.h"

#include "client/foundation/forms/ServerLink.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/forms/Xt_srvconfig.h"
#include "client/foundation/forms/Xt_userchangepwd.h"
#include "client/foundation/forms/Xt_userlogin.h"
#include "platform/localdb/LocalFolder.h"
#include "platform/localdb/SecretStore.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>

using namespace xh::client;

namespace {
// Shows the widget before sizing it and runs the pending events, so that layout and paint work is
// done before grab() renders it. False means the PNG could not be written, which main turns into
// exit code 1.
bool save(QWidget *w, const QString &path)
{
    w->show();
    w->adjustSize();
    QApplication::processEvents();
    return w->grab().save(path);
}
} // namespace

int main(int argc, char **argv)
{
    // Has to precede the QApplication, which picks its platform plugin while it is constructed;
    // set later, a machine without a display could not run this.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(out);
    xh::localdb::setSecretStore(std::make_unique<xh::localdb::MemorySecretStore>());
    xh::test::TestServer srv;
    // Declared before the data module, so it is destroyed after it: the folder outlives the module
    // that uses it.
    QTemporaryDir appDir;
    xh::localdb::prepareApplicationFolder(appDir.path());
    TShareDM1 dm;
    dm.setLocalFolder(appDir.path());
    SignInState &s = signIn();
    s.AppDir = appDir.path();
    s.SessionId = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    s.ServerAddress = QStringLiteral("127.0.0.1");
    s.ServerPort = srv.port();
    // It takes no arguments, so the address, port and session have to be in the sign-in state by
    // now.
    if (!ConnectToServer())
        return 1;
    QTextStream log(stdout);
    {
        TForm_XT_UserLogin login;
        login.show();
        // Chosen after show(), so that nothing the window does on being shown can undo it; the
        // second show() in save() leaves a visible window as it is.
        login.BoxOp->setCurrentIndex(1);
        if (!save(&login, QDir(out).filePath(QStringLiteral("login.png"))))
            return 1;
        log << "login.png\n";
    }
    {
        // A staff member given sign-in but no password yet, at his first login: chosen with
        // nothing typed, then the password he sets before he goes on.
        srv.db().exec(QStringLiteral("insert into aa_staff (tablecode, name, namecode, departmentid, loginflag, useflag) "
                                     "values ('X01', '新员工', 'XYG', 2, 1, 0)"));
        // Read straight after the insert, before another statement on this connection can change
        // it.
        const int newcomer = int(srv.db().lastInsertId());
        TForm_XT_UserLogin login;
        login.show();
        // findData gives -1 for an id not in the list, and the box then shows no selection.
        login.BoxOp->setCurrentIndex(login.BoxOp->findData(newcomer));
        login.MaskEdit1->clear();
        if (!save(&login, QDir(out).filePath(QStringLiteral("login_newstaff.png"))))
            return 1;
        log << "login_newstaff.png\n";
        TForm_XT_UserChangePWD first;
        // Filled in before save() shows the dialog, so that the picture is of the first-password
        // case.
        first.OperatorId = newcomer;
        first.OperatorName = QStringLiteral("新员工");
        first.FirstPassword = true;
        if (!save(&first, QDir(out).filePath(QStringLiteral("first_password.png"))))
            return 1;
        log << "first_password.png\n";
    }
    {
        TForm_XT_SrvConfig config;
        if (!save(&config, QDir(out).filePath(QStringLiteral("server-config.png"))))
            return 1;
        log << "server-config.png\n";
    }
    return 0;
}
