#include "Main.h"

#include "ChildTabBar.h"
#include "client/foundation/forms/FormRegistry.h"
#include "SessionCommands.h"

#include "client/foundation/helpers/Application.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/Program.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/forms/Startup.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/frames/lists/ListExport.h"
#include "client/foundation/forms/Xt_repeatlinksrv.h"
#include "platform/desktop/DesktopOpen.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

TForm_main *Form_main = nullptr;

TForm_main::TForm_main(QWidget *parent) : QMainWindow(parent)
{
    Form_main = this;
    SetCurrentFormHost(this);
    setObjectName(QStringLiteral("TForm_main"));
    setWindowTitle(ApplicationTitle);
    // The windows of the workspace take it from here, never the toolkit's logo.
    setWindowIcon(Application::SystemIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(835, 500);

    // The menu bar sits in a plain holder: with a QMenuBar of its own as menu widget, Qt
    // would move a maximised child's buttons into the menu bar and retitle this window.
    auto *menuHolder = new QWidget;
    auto *menuLayout = new QHBoxLayout(menuHolder);
    menuLayout->setContentsMargins(0, 0, 0, 0);
    MainMenu1 = new QMenuBar(menuHolder);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    menuLayout->addWidget(MainMenu1);
    setMenuWidget(menuHolder);

    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setContextMenuPolicy(Qt::CustomContextMenu);
    ToolBar1->hide();
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    connect(ToolBar1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(ToolBar1->mapToGlobal(at)); });

    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PageControlEx = new ChildTabBar;
    PageControlEx->setObjectName(QStringLiteral("PageControlEx"));
    PageControlEx->setToolTip(QStringLiteral("【工具】菜单下的【工具栏配置】可以自定义配置您常用业务的快捷方式"));
    layout->addWidget(PageControlEx);
    MdiClient = new QMdiArea;
    MdiClient->setObjectName(QStringLiteral("MdiClient"));
    MdiClient->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MdiClient->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Children open maximised; a minimised one stays so until its tab or command brings it back.
    MdiClient->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    layout->addWidget(MdiClient, 1);
    setCentralWidget(central);
    SetNavTabArea(MdiClient);

    SpdClose = PageControlEx->closeButton();
    connect(SpdClose, &QToolButton::clicked, this, &TForm_main::SpdCloseClick);

    StatusBar1 = new PanelStatusBar(5, this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);
    StatusBar1->setPanelText(0, QStringLiteral("就绪"));
    for (int i = 1; i < 5; ++i)
        StatusBar1->panel(i)->setAlignment(Qt::AlignCenter);

    MailTM = new QTimer(this);
    MailTM->setObjectName(QStringLiteral("MailTM"));
    MailTM->setInterval(30000);
    LockTM = new QTimer(this);
    LockTM->setObjectName(QStringLiteral("LockTM"));
    LockTM->setInterval(10000);
    connect(MailTM, &QTimer::timeout, this, &TForm_main::MailTMTimer);
    connect(LockTM, &QTimer::timeout, this, &TForm_main::LockTMTimer);

    connect(PageControlEx, &QTabBar::currentChanged, this, &TForm_main::PageControlExChange);
    connect(PageControlEx, &QTabBar::tabBarDoubleClicked, this, [this](int) { CloseActiveChild(); });
    connect(MdiClient, &QMdiArea::subWindowActivated, this, &TForm_main::subWindowActivated);

    idleTicks_ = IdleTicksFrom(ProcessIdleSource());

    builtIn_ = {
        {QStringLiteral("N182"), [this] { N182Click(); }}, {QStringLiteral("N14"), [this] { N14Click(); }},
        {QStringLiteral("N227"), [this] { N227Click(); }}, {QStringLiteral("N15"), [this] { N15Click(); }},
        {QStringLiteral("N5"), [this] { N5Click(); }},     {QStringLiteral("N171"), [this] { N171Click(); }},
        {QStringLiteral("N27"), [this] { N27Click(); }},   {QStringLiteral("N125"), [this] { N125Click(); }},
        {QStringLiteral("N126"), [this] { N126Click(); }}, {QStringLiteral("N127"), [this] { N127Click(); }},
        {QStringLiteral("N129"), [this] { N129Click(); }}, {QStringLiteral("N181"), [this] { N181Click(); }},
        {QStringLiteral("N177"), [this] { N177Click(); }}, {QStringLiteral("N12"), [this] { N12Click(); }},
        {QStringLiteral("N2"), [this] { N2Click(); }},     {QStringLiteral("N136"), [this] { N136Click(); }},
        {QStringLiteral("N134"), [this] { N134Click(); }}, {QStringLiteral("N17"), [this] { N17Click(); }},
    };
    // The calculator command is there only when a calculator program is.
    if (!CalculatorProgram().isEmpty())
        builtIn_.insert(QStringLiteral("N172"), [this] { N172Click(); });

    // An exported list names its file in the status bar, where it stays until the next export.
    SetExportNotice([this](const QString &path) {
        StatusBar1->setPanelText(1, QStringLiteral("已导出：") + QFileInfo(path).fileName());
        StatusBar1->panel(1)->setToolTip(QDir::toNativeSeparators(path));
    });

    buildMenus();
    updateCommandAvailability();

    // Any call refused because the session lost its login (the poll's included) leads to
    // the login dialog once the failing call has been reported.
    if (ShareDM1)
        ShareDM1->ShareConn().setSignInLostHandler([this] {
            if (signInLostQueued_)
                return;
            signInLostQueued_ = true;
            QMetaObject::invokeMethod(this, &TForm_main::SignInLost, Qt::QueuedConnection);
        });
    resize(1024, 700);
    setWindowState(Qt::WindowMaximized);
}

TForm_main::~TForm_main()
{
    // The children go after this class's members: they must not call back into them.
    for (QMdiSubWindow *sub : std::as_const(watched_)) {
        sub->removeEventFilter(this);
        disconnect(sub, nullptr, this, nullptr);
    }
    disconnect(MdiClient, nullptr, this, nullptr);
    disconnect(PageControlEx, nullptr, this, nullptr);
    if (Form_main == this)
        Form_main = nullptr;
    if (CurrentFormHost() == this)
        SetCurrentFormHost(nullptr);
    SetExportNotice({});
    if (ShareDM1)
        ShareDM1->ShareConn().setSignInLostHandler({});
    if (NavTabArea() == MdiClient)
        SetNavTabArea(nullptr);
}

// ---------------------------------------------------------------- session commands

bool TForm_main::RefuseWhileChildrenOpen()
{
    for (QMdiSubWindow *sub : Children())
        if (ChildCaption(sub) != NavigatorCaption) {
            ShowInfo(QStringLiteral("请先关闭除【导航窗口】外的所有子窗口！"));
            return true;
        }
    return false;
}

void TForm_main::N182Click()
{
    ChangeServer(*this);
}

void TForm_main::N14Click()
{
    ChangeOperator(*this);
}

void TForm_main::N227Click()
{
    ChangeAccountSet(*this);
}

void TForm_main::N15Click()
{
    LockClient(*this);
}

void TForm_main::N5Click()
{
    close();
}

void TForm_main::N181Click()
{
    if (!RunOnlineUpgrade())
        return;
    // The setup program replaces the client: leave without asking, and leave Tmp, where
    // the setup program runs from.
    QuietClose = true;
    close();
}

void TForm_main::closeEvent(QCloseEvent *e)
{
    StopTimers();
    // A program that is being ended (a confirmed exit from a dialog) asks nothing more.
    if (!QuietClose && !ProgramEndRequested() && !AskQuestion(QStringLiteral("是否确定退出？"))) {
        StartTimers();
        e->ignore();
        return;
    }
    CloseSession(*this, QuietClose);
    QMainWindow::closeEvent(e);
}

void TForm_main::N177Click()
{
    OpenHelpFile();
}

void TForm_main::N2Click()
{
    OpenReadMeFile();
}

void TForm_main::N12Click()
{
    OpenMakerPageOf(QStringLiteral("N12"));
}

void TForm_main::N17Click()
{
    OpenMakerPageOf(QStringLiteral("N17"));
}

void TForm_main::N134Click()
{
    OpenMakerPageOf(QStringLiteral("N134"));
}

void TForm_main::N136Click()
{
    OpenMakerPageOf(QStringLiteral("N136"));
}

void TForm_main::N171Click()
{
    if (!xh::desktop::openFolder(signIn().AppDir))
        ShowInfo(QStringLiteral("无法打开安装目录：%1").arg(QDir::toNativeSeparators(signIn().AppDir)));
}

void TForm_main::N172Click()
{
    StartCalculator();
}

} // namespace xh::client
