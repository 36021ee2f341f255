/*
 * Carries out the commands that act on the session, the program's own files and outside programs.
 * The session changes share one pattern: stop the timers, clear a flag in the global sign-in
 * state, show a modal dialog and read the flag again to learn how it ended. What must survive a
 * dialog is copied before it opens, and a logout is sent while the old session's values are still
 * there. The upgrade, help and calculator commands run step by step and tell the operator at the
 * first step that fails.
 */
#include "SessionCommands.h"

#include "AccountSetConfig.h"
#include "Main.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/forms/LoginCalls.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/LocalSettings.h"
#include "client/foundation/helpers/Program.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/foundation/forms/Xt_exit.h"
#include "client/foundation/forms/Xt_myhint.h"
#include "client/foundation/forms/Xt_srvconfig.h"
#include "client/foundation/forms/Xt_userlogin.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "common/protocol.h"
#include "platform/desktop/DesktopOpen.h"
#include "platform/localdb/ConfigIni.h"
#include "platform/update/Updater.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QMdiSubWindow>
#include <QProcess>
#include <QStandardPaths>

namespace xh::client {


namespace {

// Reads the sign-in state at the moment of the call, so it has to run before a new login can
// replace the operator, account set or session.
QJsonArray logoutRequest()
{
    const SignInState &s = signIn();
    return LogoutRequest(s.CurrentOperatorId, s.CurrentAccountSetId, s.SessionId);
}

// The connection settings of the sign-in state, kept while the server dialog tries others.
struct ServerFields {
    int connectionType;
    QString address;
    int port;
    QString verifyCode;
    int serviceStarted;
    int codeAccepted;
    int buildNumber;
    int stateFlag;

    static ServerFields read(const SignInState &s)
    {
        // The values follow the order in which the fields are declared. Several neighbours are
        // plain ints, so a swapped pair would still compile; a new field belongs in the struct,
        // here and in write.
        return {s.ConnectionType,       s.ServerAddress,      s.ServerPort,        s.ServerVerifyCode,
                s.ServerServiceStarted, s.ServerCodeAccepted, s.ServerBuildNumber, s.ServerStateFlag};
    }
    void write(SignInState &s) const
    {
        s.ConnectionType = connectionType;
        s.ServerAddress = address;
        s.ServerPort = port;
        s.ServerVerifyCode = verifyCode;
        s.ServerServiceStarted = serviceStarted;
        s.ServerCodeAccepted = codeAccepted;
        s.ServerBuildNumber = buildNumber;
        s.ServerStateFlag = stateFlag;
    }
};

// Shows the login dialog in the mode and tells whether somebody signed in.
bool signInAgain(TForm_main &main, int mode)
{
    // Cleared first, so that a true value after exec can only come from this dialog; the result of
    // exec itself is not used. A caller that lets the earlier operator go on must set the flag
    // again, as ChangeOperator does.
    signIn().LoggedIn = false;
    TForm_XT_UserLogin login(&main);
    login.LoginMode = mode;
    login.exec();
    // A request to end the program outweighs a login, so callers do not rebuild or restart
    // anything on the way out.
    return signIn().LoggedIn && !ProgramEndRequested();
}

} // namespace

void SendLogout()
{
    // Without a proxy there is no server to tell, and the call is left out.
    if (ShareDM1 && ShareDM1->hasProxy())
        RunCall(
            QStringLiteral("退出登录失败！"), [](auto &proxy) { proxy.XT_LoginUser(logoutRequest()); }, CallFailureTold::Logged);
}

void ChangeServer(TForm_main &main)
{
    // Tested before the question, so the operator is not asked to confirm a change that would be
    // refused anyway.
    if (main.RefuseWhileChildrenOpen())
        return;
    if (!AskQuestion(QStringLiteral("是否确定更改服务器配置？更换前将自动关闭当前帐套！")))
        return;
    main.StopTimers();
    SignInState &s = signIn();
    // Both copies are taken before the dialog opens: this one restores the sign-in state, the next
    // one the connection itself and later reaches the old server for the logout.
    const ServerFields before = ServerFields::read(s);
    const xh::transport::ConnectionParams oldParams = ShareDM1->ShareConn().params();
    // Works like LoggedIn in signInAgain: if it is still false after the dialog, no new connection
    // was made.
    s.Connected = false;
    {
        TForm_XT_SrvConfig dialog(&main);
        dialog.SrvConfigMode = 2;
        dialog.exec();
    }
    if (ProgramEndRequested())
        return;
    if (!s.Connected) {
        // No new server: the old connection comes back, and with it the session's login.
        before.write(s);
        ShareDM1->connectServer(oldParams);
        s.Connected = true;
        main.StartTimers();
        return;
    }
    // The operator leaves the old server only now that the new one answers.
    {
        xh::transport::ConnectionParams params = oldParams;
        // ShareDM1's connection belongs to the new server by now, so the logout needs a
        // short-lived one of its own. The connect timeout of 2000 ms keeps the operator from
        // waiting long for an old server that is switched off.
        params.connectTimeout = std::chrono::milliseconds(2000);
        xh::transport::ServerConnection old(params);
        old.open();
        try {
            xh::transport::TServerMethods1Client(&old).XT_LoginUser(logoutRequest());
        } catch (const std::exception &e) {
            // A refused logout is only logged, because the change to the new server goes on
            // regardless.
            logCallFailure(QStringLiteral("退出原服务器的登录失败！"), e);
        }
    }
    if (signInAgain(main, 4)) {
        LoadAccountSetConfig(&main);
        main.ResetWorkspace();
    }
}

void ChangeOperator(TForm_main &main)
{
    if (main.RefuseWhileChildrenOpen())
        return;
    main.StopTimers();
    // Unlike ChangeAccountSet, no logout is sent beforehand: when the dialog is cancelled, the
    // previous operator's login on the server is still needed to carry on below.
    if (signInAgain(main, 2)) {
        // The presets that depend on the operator's own permissions are read again.
        LoadAccountSetConfig(&main);
        main.ResetWorkspace();
        return;
    }
    // Leaves before the flag and the timers are restored, so the timers do not start again in a
    // program that is ending.
    if (ProgramEndRequested())
        return;
    signIn().LoggedIn = true; // the previous operator is still signed in and goes on
    main.StartTimers();
}

void ChangeAccountSet(TForm_main &main)
{
    if (main.RefuseWhileChildrenOpen())
        return;
    if (!AskQuestion(QStringLiteral("是否确定更换帐套？更换前将自动关闭当前帐套！")))
        return;
    main.StopTimers();
    // Has to come before the login dialog, since the request names the account set and session
    // being left.
    SendLogout();
    if (signInAgain(main, 4)) {
        LoadAccountSetConfig(&main);
        main.ResetWorkspace();
    }
}

void LockClient(TForm_main &main)
{
    // Open windows are neither refused nor closed here, and the workspace is not rebuilt, so the
    // operator finds the work as it was after unlocking.
    main.StopTimers();
    if (signInAgain(main, 3))
        main.StartTimers();
}

void RecoverLostLogin(TForm_main &main)
{
    if (!main.TimersRunning())
        return;
    // Stopping the timers before the message also marks the recovery as under way: a second lost
    // login reported while the message or the dialog is up ends at the test above.
    main.StopTimers();
    ShowInfo(xh::protocol::NotSignedInText);
    // A new session has no account set yet: it is opened as the reconnect dialog does.
    try {
        const QJsonArray reply = ShareDM1->ServerProxy().XT_LoginAccout(signIn().CurrentAccountSetId);
        // An empty text means the account set is open. A refusal is shown, but the login dialog
        // follows in both cases.
        if (!xh::transport::replyText(reply, 0).isEmpty())
            ShowInfo(xh::transport::replyText(reply, 0));
    } catch (const std::exception &) {
        // The login dialog reports what still fails.
    }
    if (signInAgain(main, 3))
        main.StartTimers();
}

void CloseSession(TForm_main &main, bool keepTmp)
{
    // A copy of the list, so that closing windows cannot disturb the loop that walks it backwards.
    const QList<QMdiSubWindow *> children = main.Children();
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if (TForm_main::ChildCaption(*it) != NavigatorCaption)
            (*it)->close();
    // The logout travels over the connection that is closed next, so the two steps cannot change
    // places.
    SendLogout();
    if (ShareDM1)
        ShareDM1->ShareConn().close();
    // RunOnlineUpgrade downloads the setup program into this folder; without keepTmp it is deleted
    // along with the rest.
    if (!keepTmp)
        DeleteFolderTree(TmpFolder());
}

void DeleteFolderTree(const QString &folder)
{
    // QDir takes an empty path as the current directory, so without this test the working
    // directory would be deleted.
    if (folder.isEmpty())
        return;
    QDir dir(folder);
    if (dir.exists())
        dir.removeRecursively();
}

QString TmpFolder()
{
    return QDir(signIn().AppDir).filePath(QStringLiteral("Tmp"));
}

bool RunOnlineUpgrade()
{
    const SignInState &s = signIn();
    const xh::localdb::ConfigIni ini(s.AppDir);
    const xh::update::Updater updater(ini.updateInfoUrl(), ini.updatePublicKey());
    QString error;
    std::optional<xh::update::UpdateOffer> offer;
    {
        BusyHint hint(QStringLiteral("正在检查新版本，请稍候......"));
        offer = updater.check(s.ClientBuildNumber, &error);
    }
    // No offer has two meanings, told apart by the error text: empty when the client is up to
    // date, otherwise the reason the check failed.
    if (!offer) {
        ShowInfo(error.isEmpty() ? QStringLiteral("当前已是最新版本，无需升级！") : error);
        return false;
    }
    // The message is filled in last, so a sequence such as %1 inside the server's text is shown as
    // it is and not taken for a placeholder.
    if (!AskQuestion(QStringLiteral("发现新版本客户端 %1（Build %2）：\r\n\r\n%3\r\n\r\n是否立即下载并安装？安装前将退出本程序。")
                         .arg(offer->version)
                         .arg(offer->build)
                         .arg(offer->message)))
        return false;
    QString path;
    {
        BusyHint hint(QStringLiteral("正在下载升级程序，请稍候......"));
        path = updater.download(*offer, TmpFolder(), &error);
    }
    if (path.isEmpty()) {
        ShowInfo(error);
        return false;
    }
    if (!TForm_XT_Exit::runSetup(path)) {
        ShowInfo(QStringLiteral("无法启动升级程序：%1").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    return true;
}

namespace {

// Writes a file that comes with the program to the path unless it is there unchanged; the
// path, empty when it cannot be written.
QString InstallShippedFile(const QString &resource, const QString &path)
{
    QFile shipped(resource);
    if (!shipped.open(QIODevice::ReadOnly) || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return {};
    const QByteArray text = shipped.readAll();
    QFile current(path);
    // Compared byte for byte. An identical file is never opened for writing, so a folder the user
    // may only read does no harm once the file is there.
    if (current.open(QIODevice::ReadOnly) && current.readAll() == text)
        return path;
    current.close();
    // QSaveFile writes to a temporary file and replaces the target on commit, so a write that
    // fails halfway leaves the earlier file whole.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit())
        return {};
    return path;
}

} // namespace

QString InstallProgramHelp(const QString &folder)
{
    return InstallShippedFile(QStringLiteral(":/help/help.html"), QDir(folder).filePath(QStringLiteral("帮助.html")));
}

QString InstallProgramReadMe(const QString &folder)
{
    return InstallShippedFile(QStringLiteral(":/readme/readme.txt"), QDir(folder).filePath(QStringLiteral("自述文件.txt")));
}

void OpenHelpFile()
{
    const QDir app(signIn().AppDir);
    QString path;
    // A help file of the shop's own in the application folder comes first.
    for (const QString &name : {QStringLiteral("帮助.html"), QStringLiteral("帮助.htm"), QStringLiteral("帮助.CHM")})
        if (QFileInfo(app.filePath(name)).isFile()) {
            path = app.filePath(name);
            break;
        }
    if (path.isEmpty()) {
        // The program's copy goes into the subfolder Help, while the shop's own files are looked
        // for directly in the application folder; neither can hide or overwrite the other.
        path = InstallProgramHelp(app.filePath(QStringLiteral("Help")));
        if (path.isEmpty()) {
            ShowInfo(QStringLiteral("无法写出帮助文件：%1").arg(QDir::toNativeSeparators(app.filePath(QStringLiteral("Help")))));
            return;
        }
    }
    if (!xh::desktop::openFile(path))
        ShowInfo(QStringLiteral("无法打开帮助文件：%1").arg(QDir::toNativeSeparators(path)));
}

void OpenReadMeFile()
{
    const QString path = InstallProgramReadMe(signIn().AppDir);
    if (path.isEmpty()) {
        ShowInfo(QStringLiteral("无法写出自述文件：%1")
                     .arg(QDir::toNativeSeparators(QDir(signIn().AppDir).filePath(QStringLiteral("自述文件.txt")))));
        return;
    }
    if (!xh::desktop::openFile(path))
        ShowInfo(QStringLiteral("无法打开自述文件：%1").arg(QDir::toNativeSeparators(path)));
}

void OpenMakerPage(const QString &path)
{
    const QString site = MakerWebsite();
    QUrl url = xh::desktop::webAddressUrl(site);
    if (site.isEmpty() || !url.isValid()) {
        ShowInfo(NoMakerWebsiteText);
        return;
    }
    // Replaces the path of the configured address and does not append to it, so the paths in
    // MakerPages count from the root of the site.
    url.setPath(path);
    if (!xh::desktop::openWebAddress(url))
        ShowInfo(QStringLiteral("无法打开网页：%1").arg(url.toString()));
}

namespace {

const MakerPage MakerPages[] = {
    {"官方网站", "N134", "ShowForm_GFWZ", "/"},
    {"常见问题", "N12", "ShowForm_CJWT", "/news/list-59-cn.html"},
    {"在线反馈", "N17", "ShowForm_ZXFK", "/message/"},
    {"联系我们", nullptr, "ShowForm_LXWM", "/about/linkus-cn.html"},
    {"最新功能", "N136", nullptr, "/"},
};

} // namespace

const MakerPage *FindMakerPage(const QString &itemOrLink)
{
    // The null tests matter: QLatin1String of a null pointer equals an empty string, so without
    // them an empty name would open 联系我们, the first row with no menu item.
    for (const MakerPage &page : MakerPages)
        if ((page.item && itemOrLink == QLatin1String(page.item)) || (page.link && itemOrLink == QLatin1String(page.link)))
            return &page;
    return nullptr;
}

bool OpenMakerPageOf(const QString &itemOrLink)
{
    const MakerPage *page = FindMakerPage(itemOrLink);
    if (!page)
        return false;
    OpenMakerPage(QString::fromLatin1(page->path));
    return true;
}

QString CalculatorProgram()
{
    const QString configured = xh::localdb::ConfigIni(signIn().AppDir).value(QStringLiteral("Tools/Calculator")).trimmed();
    if (!configured.isEmpty()) {
        // A configured value may be a path or a bare program name: a path that can be executed is
        // taken as it stands, and a name such as kcalc is searched for in PATH. When that search
        // fails the result is empty, and the list below is not tried.
        if (QFileInfo(configured).isExecutable())
            return configured;
        return QStandardPaths::findExecutable(configured);
    }
    // The order is the preference: the first program found in PATH wins.
    for (const char *name : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"})
        if (const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name)); !found.isEmpty())
            return found;
    return {};
}

void StartCalculator()
{
    const QString program = CalculatorProgram();
    // startDetached lets the calculator go on running after the client has closed.
    if (program.isEmpty() || !QProcess::startDetached(program, {}))
        ShowInfo(QStringLiteral("无法启动计算器：%1").arg(program));
}

} // namespace xh::client
