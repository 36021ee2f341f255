#include "Main.h"
#include "common/rightcodes.h"

#include "AccountSetConfig.h"
#include "CalendarTexts.h"
#include "ChildTabBar.h"
#include "ShellForms.h"
#include "client/foundation/forms/FormRegistry.h"
#include "MenuRights.h"
#include "MenuTable.h"
#include "NoticePoll.h"
#include "SessionCommands.h"

#include "client/foundation/helpers/Application.h"
#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/Program.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/forms/Startup.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/frames/lists/ListExport.h"
#include "client/foundation/forms/Xt_knows.h"
#include "client/foundation/forms/Xt_myhint.h"
#include "client/foundation/forms/Xt_repeatlinksrv.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "common/localclock.h"
#include "platform/desktop/DesktopOpen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcNotice, "xh.notice")

namespace xh::client {

TForm_main *Form_main = nullptr;

namespace {

std::function<void(TForm_main &)> &toolbarBuilder()
{
    static std::function<void(TForm_main &)> builder;
    return builder;
}

// Window updates of the area stay off while a child is brought forward, so that the
// switch does not flicker.
class UpdatesLocked {
public:
    explicit UpdatesLocked(QWidget *w) : w_(w) { w_->setUpdatesEnabled(false); }
    ~UpdatesLocked() { w_->setUpdatesEnabled(true); }
    UpdatesLocked(const UpdatesLocked &) = delete;
    UpdatesLocked &operator=(const UpdatesLocked &) = delete;

private:
    QWidget *w_;
};

} // namespace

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

// ---------------------------------------------------------------- menus and commands

void TForm_main::buildMenus()
{
    QList<QMenu *> menuAt(4, nullptr); // the menu that takes the items of the next level
    for (const MenuCommand &row : MenuCommands()) {
        const QString item = row.itemName();
        const QString caption = row.captionText();
        QAction *action = nullptr;
        if (row.level == 0) {
            action = PopupMenu1->addAction(caption);
        } else if (row.open == MenuOpen::None) {
            QMenu *menu = row.level == 1 ? MainMenu1->addMenu(caption) : menuAt[row.level - 1]->addMenu(caption);
            menu->setObjectName(item);
            menuAt[row.level] = menu;
            action = menu->menuAction();
        } else {
            action = menuAt[row.level - 1]->addAction(caption);
        }
        action->setObjectName(item);
        if (row.open != MenuOpen::None)
            connect(action, &QAction::triggered, this, &TForm_main::MenuItemClick);
        items_.insert(item, action);
    }
    if (QAction *sync = items_.value(QStringLiteral("N124"))) {
        sync->setToolTip(QStringLiteral("此功能需连接上互联网"));
        sync->setStatusTip(sync->toolTip());
    }
    N66 = MainMenu1->findChild<QMenu *>(QStringLiteral("N66"));
    connect(N66, &QMenu::aboutToShow, this, &TForm_main::buildWindowList);
}

// The window menu lists the open children after its own items.
void TForm_main::buildWindowList()
{
    for (QAction *a : N66->actions()) {
        if (a->property("childEntry").toBool()) {
            N66->removeAction(a);
            a->deleteLater();
        }
    }
    const QList<QMdiSubWindow *> children = Children();
    if (children.isEmpty())
        return;
    QAction *separator = N66->addSeparator();
    separator->setProperty("childEntry", true);
    for (QMdiSubWindow *sub : children) {
        const QString caption = ChildCaption(sub);
        QAction *a = N66->addAction(caption);
        a->setProperty("childEntry", true);
        a->setCheckable(true);
        a->setChecked(sub == MdiClient->currentSubWindow());
        connect(a, &QAction::triggered, this, [this, caption] { ActivateChild(caption); });
    }
}

QAction *TForm_main::MenuItem(const QString &item) const
{
    return items_.value(item);
}

bool TForm_main::CommandAvailable(const QString &item) const
{
    const MenuCommand *row = FindMenuCommand(item);
    if (!row || row->open == MenuOpen::None)
        return false;
    const QString key = row->sameAs ? QString::fromLatin1(row->sameAs) : item;
    return builtIn_.contains(key) || Forms().contains(key);
}

void TForm_main::updateCommandAvailability()
{
    for (const MenuCommand &row : MenuCommands())
        if (row.open != MenuOpen::None)
            items_.value(row.itemName())->setEnabled(CommandAvailable(row.itemName()));
}

void TForm_main::MenuItemClick()
{
    if (auto *action = qobject_cast<QAction *>(sender()))
        Application::RunReported([this, item = action->objectName()] { RunCommand(item); });
}

bool TForm_main::RunCommand(const QString &item)
{
    const MenuCommand *row = FindMenuCommand(item);
    if (!row || row->open == MenuOpen::None)
        return false;
    const QString refusal = CommandRefusal(*row);
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return false;
    }
    if (!CommandAvailable(item))
        return false;
    return openCommand(*row);
}

bool TForm_main::openCommand(const MenuCommand &row)
{
    const QString key = row.sameAs ? QString::fromLatin1(row.sameAs) : row.itemName();
    if (const auto own = builtIn_.constFind(key); own != builtIn_.constEnd()) {
        (*own)();
        return true;
    }
    const FormEntry *entry = Forms().find(key);
    if (!entry)
        return false;
    if (entry->run) {
        entry->run(*this);
        return true;
    }
    const QString caption = row.captionText();
    switch (row.open) {
    case MenuOpen::Mdi: {
        if (ActivateChild(caption))
            return true;
        QWidget *form = entry->create(this);
        if (!form)
            return false;
        OpenChild(form, caption);
        commandChildren_.insert(key, form);
        return true;
    }
    case MenuOpen::Modal: {
        if (row.followUp == MenuFollowUp::PauseTimers)
            StopTimers();
        QPointer<QWidget> form = entry->create(this);
        auto *dialog = qobject_cast<QDialog *>(form.data());
        const int result = dialog ? dialog->exec() : QDialog::Rejected;
        if (form && !dialog)
            qWarning("%s opens no dialog", row.target);
        delete form.data();
        if (row.followUp == MenuFollowUp::PauseTimers)
            StartTimers();
        if (result == QDialog::Accepted && row.followUp == MenuFollowUp::ReloadSettings)
            LoadAccountSetConfig(this);
        if (result == QDialog::Accepted && row.followUp == MenuFollowUp::RebuildToolbar)
            BuildToolbar();
        return dialog != nullptr;
    }
    case MenuOpen::Modeless: {
        QWidget *form = entry->create(this);
        if (!form)
            return false;
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        return true;
    }
    case MenuOpen::Action:
    case MenuOpen::None:
        break;
    }
    return false;
}

void TForm_main::ApplyMenuRights()
{
    for (QAction *action : std::as_const(items_))
        action->setVisible(true);
    const QSet<QString> hidden = HiddenMenuItems();
    for (const QString &item : hidden)
        if (QAction *action = items_.value(item))
            action->setVisible(false);
    updateCommandAvailability();
}

void TForm_main::SetToolbarBuilder(std::function<void(TForm_main &)> builder)
{
    toolbarBuilder() = std::move(builder);
}

void TForm_main::BuildToolbar()
{
    ToolBar1->clear();
    if (toolbarBuilder())
        toolbarBuilder()(*this);
    ToolBar1->setVisible(!ToolBar1->actions().isEmpty());
}

// ---------------------------------------------------------------- child windows and tabs

QString TForm_main::ChildCaption(const QMdiSubWindow *sub)
{
    if (!sub)
        return {};
    if (const QWidget *form = sub->widget())
        return form->windowTitle();
    return sub->windowTitle();
}

QList<QMdiSubWindow *> TForm_main::Children() const
{
    QList<QMdiSubWindow *> out;
    for (QMdiSubWindow *sub : MdiClient->subWindowList(QMdiArea::CreationOrder))
        if (!sub->isHidden())
            out << sub;
    return out;
}

QMdiSubWindow *TForm_main::OpenChild(QWidget *form, const QString &caption)
{
    if (form->windowTitle().isEmpty())
        form->setWindowTitle(caption);
    QMdiSubWindow *sub = MdiClient->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    if (form->windowTitle() == NavigatorCaption) // never closed by the operator
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    sub->setWindowTitle(NavTabTitle(form->windowTitle()));
    // Made as large as the area before it is shown, so that the child is laid out once at the
    // size it has maximised, not first at a default size and again when it is maximised.
    sub->resize(MdiClient->viewport()->size());
    {
        UpdatesLocked locked(MdiClient);
        sub->showMaximized();
        MdiClient->setActiveSubWindow(sub);
    }
    AddChildTab(sub);
    return sub;
}

void TForm_main::AddChildTab(QMdiSubWindow *sub)
{
    if (!sub)
        sub = MdiClient->currentSubWindow();
    if (!sub || sub->isHidden())
        return;
    if (!watched_.contains(sub)) {
        watched_.insert(sub);
        sub->installEventFilter(this);
        connect(sub, &QObject::destroyed, this, [this, sub] {
            watched_.remove(sub);
            QTimer::singleShot(0, this, &TForm_main::syncTabs);
        });
    }
    int index = PageControlEx->tabOf(sub);
    if (index < 0)
        index = PageControlEx->addChildTab(sub, ChildCaption(sub));
    NewTabSheet = index;
    PageControlEx->setCurrentIndex(index);
    PageControlEx->placeCloseButton();
}

void TForm_main::syncTabs()
{
    PageControlEx->removeStaleTabs(MdiClient);
    NewTabSheet = qMin(NewTabSheet, PageControlEx->count() - 1);
}

bool TForm_main::eventFilter(QObject *watched, QEvent *event)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(watched);
    if (sub && watched_.contains(sub)) {
        switch (event->type()) {
        case QEvent::ParentChange: // taken out of the area
            syncTabs();
            break;
        case QEvent::Hide: // closed, or hidden for a moment while its frame changes
            QTimer::singleShot(0, this, &TForm_main::syncTabs);
            break;
        case QEvent::Close:
            // The navigation page stays until the workspace is rebuilt or the window goes.
            if (NavigationForm && sub->widget() == NavigationForm) {
                event->ignore();
                return true;
            }
            break;
        case QEvent::WindowTitleChange: {
            // A form that changes its caption keeps the tab rule on its sub-window and tab.
            const QString title = NavTabTitle(ChildCaption(sub));
            if (sub->windowTitle() != title)
                sub->setWindowTitle(title);
            if (const int i = PageControlEx->tabOf(sub); i >= 0)
                PageControlEx->setChildCaption(i, ChildCaption(sub));
            break;
        }
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm_main::subWindowActivated(QMdiSubWindow *sub)
{
    if (!sub || sub->isHidden())
        return;
    const int index = PageControlEx->tabOf(sub);
    if (index < 0) {
        AddChildTab(sub); // a child another form opened
    } else if (PageControlEx->currentIndex() != index) {
        // The tab follows the area; it does not act on the child again.
        const bool before = followingArea_;
        followingArea_ = true;
        PageControlEx->setCurrentIndex(index);
        followingArea_ = before;
    }
}

void TForm_main::PageControlExChange(int index)
{
    if (followingArea_)
        return;
    QMdiSubWindow *sub = PageControlEx->childAt(index, MdiClient);
    if (!sub)
        return;
    if (sub->isMinimized()) {
        sub->showMaximized();
    } else if (MdiClient->currentSubWindow() != sub) {
        UpdatesLocked locked(MdiClient);
        sub->show();
        MdiClient->setActiveSubWindow(sub);
    }
}

bool TForm_main::ActivateChild(const QString &caption)
{
    bool found = false;
    const QString key = NavTabTitle(caption);
    for (int i = 0; i < PageControlEx->count() && !found; ++i)
        if (const QMdiSubWindow *sub = PageControlEx->childAt(i, MdiClient); sub && NavTabTitle(ChildCaption(sub)) == key) {
            PageControlEx->setCurrentIndex(i);
            found = true;
        }
    for (QMdiSubWindow *sub : Children()) {
        if (ChildCaption(sub) != caption)
            continue;
        if (sub->isMinimized()) {
            sub->showMaximized();
        } else {
            UpdatesLocked locked(MdiClient);
            sub->show();
        }
        MdiClient->setActiveSubWindow(sub);
        return true;
    }
    return found;
}

void TForm_main::CloseActiveChild()
{
    QMdiSubWindow *sub = MdiClient->currentSubWindow();
    if (sub && ChildCaption(sub) != NavigatorCaption)
        sub->close();
}

void TForm_main::SpdCloseClick()
{
    CloseActiveChild();
}

// ---------------------------------------------------------------- window commands

void TForm_main::N27Click()
{
    MdiClient->cascadeSubWindows();
}

void TForm_main::N125Click()
{
    MdiClient->tileSubWindows();
}

void TForm_main::N126Click()
{
    // Minimising again lines the icons up along the bottom of the area.
    for (QMdiSubWindow *sub : Children())
        if (sub->isMinimized())
            sub->showMinimized();
}

void TForm_main::N127Click()
{
    if (!AskQuestion(QStringLiteral("是否确定全部关闭当前子窗口？")))
        return;
    const QList<QMdiSubWindow *> children = Children();
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if (ChildCaption(*it) != NavigatorCaption)
            (*it)->close();
    // The navigation page is left alone: it fills the area again, whatever 层叠 or 平铺
    // made of it.
    for (QMdiSubWindow *sub : Children())
        if (ChildCaption(sub) == NavigatorCaption) {
            sub->showMaximized();
            MdiClient->setActiveSubWindow(sub);
        }
}

void TForm_main::N129Click()
{
    const QList<QMdiSubWindow *> children = Children();
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if (!(*it)->isMinimized() && ChildCaption(*it) != NavigatorCaption)
            (*it)->showMinimized();
    ActivateChild(NavigatorCaption);
}

// ---------------------------------------------------------------- showing, workspace, status bar

void TForm_main::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TForm_main::FormShow()
{
    SignInState &s = signIn();
    BusyHint hint;
    // New-message pop-ups sit in the bottom right corner, above the task bar.
    if (const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        s.NoticePopupLeft = free.x() + free.width() - 302;
        s.NoticePopupTop = free.y() + free.height() - 218;
    }
    LoadAccountSetConfig(this);
    ResetWorkspace();
    if (HasRight(rights::startUpRefresh.text()))
        RunCall(
            QStringLiteral("刷新失败！"), [&](auto &proxy) { proxy.XT_Refresh(4, s.CurrentOperatorId); },
            CallFailureTold::Logged);
    if (KnowsAtStart())
        RunCommand(QStringLiteral("N70"));
}

void TForm_main::ResetWorkspace()
{
    if (NavigationForm) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(NavigationForm->parentWidget())) {
            // Taken out at once and freed later: the page may be running the command that got here.
            MdiClient->removeSubWindow(sub);
            sub->hide();
            sub->deleteLater();
        } else {
            NavigationForm->deleteLater();
        }
        NavigationForm = nullptr;
    }
    while (PageControlEx->count() > 0)
        PageControlEx->removeChildTab(PageControlEx->count() - 1);
    if (!ActivateChild(NavigatorCaption)) {
        const FormEntry *entry = Forms().find(NavigationPageKey());
        if (entry && entry->create) {
            if (QWidget *page = entry->create(this)) {
                OpenChild(page, NavigatorCaption);
                NavigationForm = page;
            }
        }
    }
    StartTimers();
    MailTMTimer();
    ApplyMenuRights();
    BuildToolbar();
    writeStatusBar();
}

void TForm_main::writeStatusBar()
{
    const SignInState &s = signIn();
    const QDate today = xh::localToday();
    StatusBar1->setPanelText(2, QStringLiteral("今天是：") + today.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
                                    + WeekdayText(today) + QLatin1Char(' ')
                                    + LunarDateText(LunarDayCount(today)));
    StatusBar1->setPanelText(3, s.CurrentAccountSetName);
    StatusBar1->setPanelText(4, s.CurrentOperatorName + QLatin1Char('(') + s.CurrentOperatorRoles + QLatin1Char(')'));
}

void TForm_main::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    const int w = width();
    const double share[] = {0.1, 0.3, 0.3, 0.15, 0.15};
    for (int i = 0; i < 5; ++i)
        StatusBar1->panel(i)->setFixedWidth(int(w * share[i]));
    signIn().MainClientWidth = width();
    signIn().MainClientHeight = height();
}

// ---------------------------------------------------------------- timers

void TForm_main::StartTimers()
{
    LockTM->start();
    MailTM->start();
}

void TForm_main::StopTimers()
{
    LockTM->stop();
    MailTM->stop();
}

bool TForm_main::TimersRunning() const
{
    return LockTM->isActive() && MailTM->isActive();
}

void TForm_main::MailTMTimer()
{
    SignInState &s = signIn();
    QJsonArray ReplyArray;
    try {
        if (!ShareDM1)
            return;
        ReplyArray = ShareDM1->ServerProxy().OA_OPnotice(NoticePollHeader(s.CurrentOperatorId),
                                                         NoticePollOperators(s.CurrentOperatorId));
    } catch (const std::exception &failure) {
        // Any other failure ends this poll without a word to the operator; the next tick
        // polls again.
        if (!IsConnectionLoss(failure)) {
            logCallFailure(QStringLiteral("读取新消息失败！"), failure);
            return;
        }
        StopTimers();
        int result = 0;
        {
            TForm_XT_RepeatLinkSrv reconnect(this);
            reconnect.exec();
            result = reconnect.ReconnectResult;
        }
        if (result == 1 && !ProgramEndRequested())
            StartTimers();
        return;
    }
    QString problem;
    const std::optional<PolledNotice> notice = ReadNoticeReply(ReplyArray, &problem);
    if (!notice) {
        if (!problem.isEmpty())
            qCWarning(lcNotice, "%s", qPrintable(problem));
        return;
    }
    QWidget *focused = QApplication::focusWidget();
    if (const NoticePrompt &prompt = CurrentNoticePrompt()) {
        s.NoticePopupHandle = prompt(*notice);
    } else {
        qCInfo(lcNotice, "新消息 %d：【%s】%s 发自 %s（%s）", notice->noticeId, qPrintable(notice->title), qPrintable(notice->content),
               qPrintable(notice->senderName), qPrintable(notice->sentTime));
    }
    if (focused)
        focused->setFocus();
    else if (isVisible())
        QApplication::alert(this);
}

void TForm_main::SignInLost()
{
    signInLostQueued_ = false;
    RecoverLostLogin(*this);
}

void TForm_main::LockTMTimer()
{
    const int minutes = signIn().AutoLockMinutes;
    if (minutes <= 0)
        return;
    if (IdleSeconds(idleTicks_()) >= quint32(minutes) * 60u)
        N15Click();
}

// ---------------------------------------------------------------- the receipt import

bool TForm_main::OpenChargeBillImport(int kind, const OpenItemImport &import)
{
    const QString item = kind == 0 ? QStringLiteral("N75") : QStringLiteral("N76");
    const FormEntry *entry = Forms().find(item);
    if (!entry || !entry->create || !entry->importer)
        return false;
    // The window the command made, brought forward as the menu brings it; else made anew.
    const QString caption = FindMenuCommand(item)->captionText();
    QWidget *form = commandChildren_.value(item);
    if (form) {
        ActivateChild(caption);
    } else {
        form = entry->create(this);
        if (!form)
            return false;
        OpenChild(form, caption);
        commandChildren_.insert(item, form);
    }
    OpenItemImporter *importer = entry->importer(form);
    if (!importer)
        return false;
    importer->importOpenItems(import);
    return true;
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
