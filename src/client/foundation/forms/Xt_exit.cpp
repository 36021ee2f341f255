/*
 * Carries out the client's upgrade, from looking for a newer build to starting its setup program.
 * The constructor shows a tray icon, or the window where there is no tray, and queues FormCreate,
 * which checks, asks, downloads, starts the setup and ends the program. When a step fails or the
 * user declines, the form stays with a status text until the button, the tray menu or Escape leads
 * to N4Click.
 */
#include "client/foundation/forms/Xt_exit.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Program.h"
#include "client/foundation/helpers/SignInState.h"
#include "platform/localdb/ConfigIni.h"
#include "platform/update/Updater.h"

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

namespace xh::client {

// A replaceable function that gets the path of the setup program and returns whether it was
// started. Started detached, the setup goes on running after the client has ended.
std::function<bool(const QString &)> TForm_XT_Exit::runSetup = [](const QString &path) {
    return QProcess::startDetached(path, {});
};

namespace {
// The two pictures the icon changes between while the check runs.
QIcon frameIcon(int frame)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Odd frames are dark blue and even ones light blue, so a counter that only goes up makes the
    // icon blink.
    p.setBrush(frame % 2 ? QColor(0x1f, 0x5f, 0xa8) : QColor(0x5f, 0xa0, 0xe0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(1, 1, 14, 14);
    p.setPen(Qt::white);
    p.drawLine(8, 4, 8, 12);
    p.drawLine(8, 4, 5, 7);
    p.drawLine(8, 4, 11, 7);
    return QIcon(pm);
}
} // namespace

TForm_XT_Exit::TForm_XT_Exit(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TForm_XT_Exit"));
    setWindowTitle(QStringLiteral("在线升级"));
    resize(294, 155);
    auto *layout = new QVBoxLayout(this);
    StatusLabel = new QLabel(QStringLiteral("客户端自动在线升级中，请稍候......"));
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    StatusLabel->setWordWrap(true);
    layout->addWidget(StatusLabel, 1);
    ExitButton = new QPushButton(QStringLiteral("退出系统"));
    ExitButton->setObjectName(QStringLiteral("ExitButton"));
    layout->addWidget(ExitButton, 0, Qt::AlignRight);
    connect(ExitButton, &QPushButton::clicked, this, &TForm_XT_Exit::N4Click);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N4 = PopupMenu1->addAction(QStringLiteral("退出系统"));
    N4->setObjectName(QStringLiteral("N4"));
    connect(N4, &QAction::triggered, this, &TForm_XT_Exit::N4Click);
    TrayIcon1 = new QSystemTrayIcon(frameIcon(0), this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->setToolTip(QStringLiteral("客户端升级程序"));
    // The tray icon doesn't take ownership of the menu; the form, its parent, frees it.
    TrayIcon1->setContextMenu(PopupMenu1);
    animation_ = new QTimer(this);
    animation_->setInterval(500);
    connect(animation_, &QTimer::timeout, this, [this] { TrayIcon1->setIcon(frameIcon(++frame_)); });

    // With a tray the window stays hidden, and the icon, its tooltip and its menu stand in for it.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        TrayIcon1->show();
        animation_->start();
        TrayIcon1->showMessage(QStringLiteral("提示"), QStringLiteral("客户端自动在线升级中，请稍候......"), QSystemTrayIcon::Information, 120000);
    } else {
        show();
    }
    // Runs from the event loop, after the constructor has returned, so the message boxes of
    // FormCreate don't open on a half-built form.
    QTimer::singleShot(0, this, &TForm_XT_Exit::FormCreate);
}

TForm_XT_Exit::~TForm_XT_Exit() = default;

QString TForm_XT_Exit::statusText() const
{
    return StatusLabel->text();
}

void TForm_XT_Exit::setStatus(const QString &text)
{
    // Written to both places, because the user may have only the window or only the tray icon to
    // look at.
    StatusLabel->setText(text);
    TrayIcon1->setToolTip(QStringLiteral("客户端升级程序：") + text);
}

void TForm_XT_Exit::FormCreate()
{
    const SignInState &s = signIn();
    const xh::localdb::ConfigIni ini(s.AppDir);
    const xh::update::Updater updater(ini.updateInfoUrl(), ini.updatePublicKey());
    QString error;
    const auto offer = updater.check(s.ClientBuildNumber, &error);
    animation_->stop();
    // No offer has two causes: an empty error means that nothing newer was found, otherwise error
    // says why the check failed.
    if (!offer) {
        setStatus(error.isEmpty() ? QStringLiteral("没有发现可用的新版本客户端，请联系管理员升级客户端或服务器。") : error);
        ShowInfo(QStringLiteral("客户端版本低于服务器版本，需要升级后才能登录。\r\n\r\n%1\r\n\r\n请点击“退出系统”。").arg(statusText()));
        return;
    }
    // The message is filled in last, so a percent sequence in its text isn't taken for a
    // placeholder.
    const QString question = QStringLiteral("发现新版本客户端 %1（Build %2）：\r\n\r\n%3\r\n\r\n是否立即下载并安装？")
                                 .arg(offer->version).arg(offer->build).arg(offer->message);
    if (!AskQuestion(question)) {
        setStatus(QStringLiteral("已取消升级，请点击“退出系统”。"));
        return;
    }
    setStatus(QStringLiteral("正在下载升级程序，请稍候......"));
    const QString path = updater.download(*offer, QDir(s.AppDir).filePath(QStringLiteral("Tmp")), &error);
    // An empty path is the sign of a failed download, with the reason in error.
    if (path.isEmpty()) {
        setStatus(error);
        ShowInfo(error + QStringLiteral("\r\n\r\n请点击“退出系统”。"));
        return;
    }
    // The program ends only once the setup has started; if it can't be started, the client stays
    // open and shows the path.
    if (!runSetup(path)) {
        setStatus(QStringLiteral("无法启动升级程序：%1").arg(path));
        ShowInfo(statusText());
        return;
    }
    setStatus(QStringLiteral("升级程序已启动。"));
    EndProgram();
}

void TForm_XT_Exit::N4Click()
{
    TrayIcon1->hide();
    EndProgram();
}

void TForm_XT_Exit::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape)
        N4Click();
    else
        QWidget::keyPressEvent(e);
}

} // namespace xh::client
