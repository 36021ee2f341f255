/*
 * Shows who is signed in and, on closing, signs the session off at the server and clears the
 * temporary folder. It reads everything from the shared sign-in state, which must be filled before
 * the window is made.
 */
#include "SignedInWindow.h"

#include "client/foundation/Dialogs.h"
#include "client/foundation/ShareDM1.h"
#include "client/foundation/SignInState.h"
#include "client/foundation/Startup.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QStatusBar>

namespace xh::client {

SignedInWindow::SignedInWindow(QWidget *parent) : QMainWindow(parent)
{
    const SignInState &s = signIn();
    setObjectName(QStringLiteral("SignedInWindow"));
    setWindowTitle(ApplicationTitle);
    // The multi-argument arg() replaces all places in one pass, so a percent sign inside a name
    // isn't taken for a placeholder.
    Summary = new QLabel(QStringLiteral("操作员：%1（%2）\n帐套：%3\n部门：%4\n%5")
                             .arg(s.CurrentOperatorName, s.CurrentOperatorCode, s.CurrentAccountSetName, s.CurrentDepartmentName,
                                  s.CompanyName));
    Summary->setObjectName(QStringLiteral("Summary"));
    Summary->setAlignment(Qt::AlignCenter);
    setCentralWidget(Summary);
    statusBar()->showMessage(QStringLiteral("服务器：%1:%2").arg(s.ServerAddress).arg(s.ServerPort));
    resize(640, 400);
}

void SignedInWindow::closeEvent(QCloseEvent *e)
{
    if (!AskQuestion(QStringLiteral("是否确定退出系统？"))) {
        e->ignore();
        return;
    }
    const SignInState &s = signIn();
    // An exception from the server call is dropped, so an unreachable server doesn't keep the
    // operator from leaving.
    try {
        ShareDM1->ServerProxy().XT_LoginUser(xh::transport::textArray(
            {QStringLiteral("-1"), QString::number(s.CurrentOperatorId), QString::number(s.CurrentOperatorId), QString(),
             QString::number(s.CurrentAccountSetId), s.SessionId}));
    } catch (const std::exception &) {
    }
    QDir(QDir(s.AppDir).filePath(QStringLiteral("Tmp"))).removeRecursively();
    e->accept();
}

} // namespace xh::client
