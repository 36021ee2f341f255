#include "client/foundation/forms/Startup.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/LocalSettings.h"
#include "client/foundation/printing/Pr_printconfig.h"
#include "client/foundation/forms/ServerLink.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/forms/Xt_srvconfig.h"
#include "client/foundation/forms/Xt_userlogin.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "platform/localdb/LocalFolder.h"

#include <QFileInfo>

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QUuid>
#include <QWidget>

namespace xh::client {

void PinLocalTimeZone()
{
    if (qEnvironmentVariableIsEmpty("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
}

std::unique_ptr<QLockFile> AcquireSingleInstance(const QString &lockFolder)
{
    QDir().mkpath(lockFolder);
    auto lock = std::make_unique<QLockFile>(QDir(lockFolder).filePath(ApplicationTitle + QStringLiteral(".lock")));
    lock->setStaleLockTime(0); // held for the life of the process; a crashed holder is detected by its pid
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

StartupOutcome RunStartup(const QString &appDir, const StartupHooks &hooks)
{
    SignInState &s = signIn();
    s.ServerStateFlag = 1;
    s.Connected = false;
    s.LoggedIn = false;
    s.LoginParentIsMain = false;
    s.SrvConfigParentIsMain = false;
    s.ClientBuildNumber = 2017080401;
    s.AppDir = QDir::cleanPath(appDir);
    QApplication::setApplicationDisplayName(ApplicationTitle);

    s.SessionId = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    if (!ShareDM1)
        new TShareDM1(qApp);

    QString error = xh::localdb::prepareApplicationFolder(s.AppDir);
    if (error.isEmpty())
        error = InstallDefaultPrintTemplates(s.AppDir);
    if (!error.isEmpty()) {
        ShowInfo(error);
        return StartupOutcome::Failed;
    }
    ShareDM1->setLocalFolder(s.AppDir);

    const ServerSettings server = ReadServerSettings();
    if (!server.stored) {
        s.ServerPort = 8106;
        s.ConnectionType = 0;
        s.ServerAddress = QStringLiteral("127.0.0.1");
        s.ServerVerifyCode.clear();
    } else {
        s.ConnectionType = server.conType;
        s.ServerAddress = server.serverIp;
        s.ServerPort = server.port;
        s.ServerVerifyCode = server.verifyCode;
    }
    s.RememberedPassword = ReadRememberedPassword();

    if (!ConnectToServer()) {
        if (s.ServerStateFlag == 1) {
            TForm_XT_SrvConfig dialog;
            dialog.SrvConfigMode = 1;
            dialog.exec();
        } else {
            ShareDM1->ShareConn().close();
        }
    }
    if (!s.Connected)
        return StartupOutcome::NotConnected;

    const std::optional<QJsonArray> info = CallReply(ConnectionFailedText(), [](auto &proxy) { return proxy.XT_GetUserInfo(); });
    if (!info)
        return StartupOutcome::NotConnected;
    s.CompanyName = xh::transport::replyText(*info, 0);
    s.CompanyPhone = xh::transport::replyText(*info, 1);
    s.CompanyFax = xh::transport::replyText(*info, 2);
    s.CompanyAddress = xh::transport::replyText(*info, 3);
    s.CompanyPostcode = xh::transport::replyText(*info, 4);

    if (s.ClientBuildNumber == s.ServerBuildNumber) {
        {
            TForm_XT_UserLogin login;
            login.LoginMode = 1;
            login.exec();
        }
        if (!s.LoggedIn)
            return StartupOutcome::LoginCancelled;
        if (hooks.createMainWindow) {
            QWidget *main = hooks.createMainWindow();
            main->show();
        }
        return StartupOutcome::Running;
    }
    if (s.ClientBuildNumber < s.ServerBuildNumber) {
        if (hooks.createUpgradeForm)
            hooks.createUpgradeForm();
        return StartupOutcome::Upgrading;
    }
    ShowInfo(QStringLiteral("您当前使用的客户端版本高于服务器版本，请使用在线升级或下载安装最新的服务器版本！"));
    return StartupOutcome::ClientNewer;
}

} // namespace xh::client
