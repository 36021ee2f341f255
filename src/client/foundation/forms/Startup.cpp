/*
 * Takes the client from process start to a signed-in main window. PrepareClientProcess works on
 * the environment and the heap before the application object exists, EnterSingleInstance settles
 * whether this copy goes on, and RunStartup prepares the local folder, connects, compares build
 * numbers and opens the login dialog. The steps of RunStartup pass their results on through the
 * shared sign-in state, so their order matters: ConnectToServer, for example, needs the address
 * settings and the session id filled in first.
 */
#include "client/foundation/forms/Startup.h"

#include "client/foundation/helpers/StoredText.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/LocalSettings.h"
#include "client/foundation/printing/Pr_printconfig.h"
#include "client/foundation/forms/ServerLink.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/forms/Xt_srvconfig.h"
#include "client/foundation/forms/Xt_userlogin.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "platform/desktop/SingleInstance.h"
#include "platform/localdb/LocalFolder.h"

#include <QFileInfo>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUuid>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace xh::client {

void PinLocalTimeZone()
{
    // An empty TZ counts as unset here. The leading colon in the value makes the C library read
    // the rest as the path of a zone file.
    if (qEnvironmentVariableIsEmpty("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
}

HeapReserve ReserveStartupHeap(std::size_t bytes)
{
#if defined(__GLIBC__) && defined(MADV_POPULATE_WRITE) && !defined(XH_SANITIZED)
    const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    // The block is one page smaller than asked for, and rounding can cost almost another page;
    // from four pages up, at least two whole ones remain.
    if (bytes < 4 * page)
        return {};
    // A block above glibc's mapping threshold gets a mapping of its own; freeing it raises the
    // threshold to the block's size and the heap's trim threshold to twice that (as glibc does
    // after any such block), so that a block just under that size comes from the heap and,
    // once freed, stays there as its free top.
    void *volatile mapped = std::malloc(bytes);
    // The volatile pointer keeps the compiler from removing this otherwise unused malloc and free
    // pair, on which the change of the thresholds depends.
    std::free(mapped);
    char *block = static_cast<char *>(std::malloc(bytes - page));
    if (!block)
        return {};
    // Rounded inwards, as madvise needs a page-aligned start and only pages wholly inside the
    // block may be touched. With 4096-byte pages and bytes = 0x4000, a block at 0x10010 gives
    // first = 0x11000 and end = 0x13000, two pages.
    const auto first = (reinterpret_cast<std::uintptr_t>(block) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes - page) & ~(page - 1);
    HeapReserve reserve;
    if (end > first && madvise(reinterpret_cast<void *>(first), end - first, MADV_POPULATE_WRITE) == 0)
        reserve = {reinterpret_cast<const char *>(first), end - first};
    // Freed whether or not the system agreed. The returned range therefore only says which pages
    // were made present; the caller doesn't own that memory.
    std::free(block);
    return reserve;
#else
    (void)bytes;
    return {};
#endif
}

bool GLibEventLoopNeeded(const QStringList &pluginFolders)
{
    for (const QString &folder : pluginFolders) {
        const QDir themes(QDir(folder).filePath(QStringLiteral("platformthemes")));
        // A folder without a platformthemes subfolder gives an empty list and simply doesn't
        // count.
        if (!themes.entryList({QStringLiteral("*gtk*")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

bool ChooseEventLoop()
{
    // Any value counts as the user's choice, even an empty one, and is left as it is.
    if (qEnvironmentVariableIsSet("QT_NO_GLIB") || GLibEventLoopNeeded(QCoreApplication::libraryPaths()))
        return false;
    qputenv("QT_NO_GLIB", "1");
    return true;
}

void PrepareClientProcess()
{
    PinLocalTimeZone();
    // What the start up to the login dialog takes from the heap, about 5 MB, made present at once.
    ReserveStartupHeap(6 << 20);
    ChooseEventLoop();
}

std::unique_ptr<xh::desktop::SingleInstance> AcquireSingleInstance(const QString &lockFolder)
{
    return xh::desktop::SingleInstance::acquire(lockFolder, ApplicationTitle);
}

QString SingleInstanceFolder()
{
    return qEnvironmentVariableIsSet("XH_INSTANCE_DIR") ? qEnvironmentVariable("XH_INSTANCE_DIR") : xh::desktop::UserRuntimeFolder();
}

SingleInstanceEntry EnterSingleInstance(const QString &lockFolder)
{
    using xh::desktop::SingleInstance;
    SingleInstanceEntry entry;
    SingleInstance::Outcome outcome = SingleInstance::Outcome::Unavailable;
    entry.lock = SingleInstance::acquire(lockFolder, ApplicationTitle, &outcome);
    if (entry.lock) {
        // qApp is the context of the connection, so the application object must exist before this
        // function is called.
        QObject::connect(entry.lock.get(), &SingleInstance::forwardRequested, qApp, &BringClientForward);
        entry.proceed = true;
        return entry;
    }
    // Without a usable lock the client starts all the same, but entry.lock stays null and no later
    // start can reach this copy through it.
    if (outcome == SingleInstance::Outcome::Unavailable) {
        qWarning("xhclient: no single-instance lock in %s", qPrintable(QDir::toNativeSeparators(lockFolder)));
        entry.proceed = true;
        return entry;
    }
    // The entry is returned with its defaults, proceed false and exit code 0: the running copy has
    // taken over.
    if (xh::desktop::AskHolderForward(lockFolder, ApplicationTitle, 5000))
        return entry;
    ShowInfo(QStringLiteral("%1已经在运行，同一用户只能运行一个客户端！\r\n运行中的客户端没有响应，请关闭它后再启动。").arg(ApplicationTitle));
    entry.exitCode = 1;
    return entry;
}

void BringClientForward()
{
    QWidget *window = QApplication::activeModalWidget();
    if (!window)
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits("QMainWindow")) {
                window = w;
                break;
            }
    if (!window)
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isWindow() && !(w->windowFlags() & Qt::Tool)) {
                window = w;
                break;
            }
    if (!window)
        return;
    // showNormal is kept for minimized windows, since it would also undo a maximized one.
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

QString InstallNoticeSound(const QString &appDir)
{
    const QString target = QDir(appDir).filePath(QStringLiteral("notice.wav"));
    if (QFileInfo::exists(target))
        return {};
    QFile shipped(QStringLiteral(":/sounds/notice.wav"));
    if (!shipped.open(QIODevice::ReadOnly))
        return QStringLiteral("缺少数据文件：%1").arg(shipped.fileName());
    if (!WriteFileBytes(target, shipped.readAll()))
        return QStringLiteral("无法写入文件：%1").arg(QDir::toNativeSeparators(target));
    return {};
}

std::optional<StartupServer> ParseStartupServer(const QString &text)
{
    // "shop:8106" splits at index 4 into "shop" and 8106. No colon gives -1 and ":8106" gives 0,
    // and both are turned down.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return std::nullopt;
    // A port text that yields no number becomes 0 and fails the range test below.
    const qint64 port = StoredWhole(text.mid(colon + 1)).value_or(0);
    const QString host = text.left(colon).trimmed();
    if (port < 1 || port > 65535 || host.isEmpty() || host.contains(QLatin1Char(' ')))
        return std::nullopt;
    return StartupServer{host, int(port)};
}

StartupOutcome RunStartup(const QString &appDir, const StartupHooks &hooks, const std::optional<StartupServer> &server)
{
    SignInState &s = signIn();
    // Preset to 1 because ConnectToServer overwrites it only once the server has answered. A
    // connection that fails earlier leaves the 1 in place, and the server dialog opens further
    // down.
    s.ServerStateFlag = 1;
    s.Connected = false;
    s.LoggedIn = false;
    s.AppDir = QDir::cleanPath(appDir);
    QApplication::setApplicationDisplayName(ApplicationTitle);

    s.SessionId = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    // The result of new isn't kept; the uses of ShareDM1 below rely on the constructor setting
    // that pointer.
    if (!ShareDM1)
        new TShareDM1(qApp);

    QString error = xh::localdb::prepareApplicationFolder(s.AppDir);
    // Each preparation step runs only while error is still empty, so the first failure is the one
    // shown, and nothing is connected after it.
    if (error.isEmpty())
        error = InstallDefaultPrintTemplates(s.AppDir);
    if (error.isEmpty())
        error = InstallNoticeSound(s.AppDir);
    if (!error.isEmpty()) {
        ShowInfo(error);
        return StartupOutcome::Failed;
    }
    ShareDM1->setLocalFolder(s.AppDir);

    const ServerSettings stored = ReadServerSettings();
    if (!stored.stored) {
        s.ServerPort = 8106;
        s.ConnectionType = 0;
        s.ServerAddress = QStringLiteral("127.0.0.1");
        s.ServerVerifyCode.clear();
    } else {
        s.ConnectionType = stored.conType;
        s.ServerAddress = stored.serverIp;
        s.ServerPort = stored.port;
        s.ServerVerifyCode = stored.verifyCode;
    }
    // Only type, host and port are replaced; the verification code stays the stored one, or empty
    // when nothing was stored.
    if (server) {
        s.ConnectionType = 0;
        s.ServerAddress = server->host;
        s.ServerPort = server->port;
    }

    const bool connected = ConnectToServer();
    // Written only after the server has accepted the client, and only when something differs from
    // the stored settings. A failed write is shown but doesn't stop the start.
    if (connected && server && (!stored.stored || stored.conType != 0 || stored.serverIp != server->host || stored.port != server->port)) {
        if (const QString error = WriteServerSettings({true, 0, server->host, server->port, s.ServerVerifyCode}); !error.isEmpty())
            ShowInfo(error);
    }
    if (!connected) {
        // The flag is 1 when no answer came or when the server sent 1, and then the user may
        // correct the settings. Any other value closes the connection without a dialog.
        if (s.ServerStateFlag == 1) {
            TForm_XT_SrvConfig dialog;
            dialog.SrvConfigMode = 1;
            dialog.exec();
        } else {
            ShareDM1->ShareConn().close();
        }
    }
    // Tests the shared state, because the local variable still holds the result of the first
    // attempt, from before the dialog was open.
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

    // Login is offered only for equal builds. Client 105 against server 110 goes to the upgrade
    // form, client 112 against 110 to the newer-client message.
    if (s.ClientBuildNumber == s.ServerBuildNumber) {
        {
            // The inner block destroys the login dialog before the main window is created.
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
        // The returned widget isn't used, so showing it is left to the hook or to the form itself.
        if (hooks.createUpgradeForm)
            hooks.createUpgradeForm();
        return StartupOutcome::Upgrading;
    }
    ShowInfo(QStringLiteral("您当前使用的客户端版本高于服务器版本，请使用在线升级或下载安装最新的服务器版本！"));
    return StartupOutcome::ClientNewer;
}

} // namespace xh::client
