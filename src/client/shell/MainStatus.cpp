// The main window's status: showing it, the workspace, the status bar and the timers that
// poll for notices and watch the sign-in.
#include "Main.h"
#include "common/rightcodes.h"

#include "AccountSetConfig.h"
#include "CalendarTexts.h"
#include "ChildTabBar.h"
#include "ShellForms.h"
#include "client/foundation/forms/FormRegistry.h"
#include "MenuTable.h"
#include "NoticePoll.h"
#include "SessionCommands.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/Program.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/foundation/forms/Xt_knows.h"
#include "client/foundation/forms/Xt_myhint.h"
#include "client/foundation/forms/Xt_repeatlinksrv.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "common/localclock.h"

#include <QApplication>
#include <QDate>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
#include <QWindow>

Q_LOGGING_CATEGORY(lcNotice, "xh.notice")

namespace xh::client {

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
    placeNoticePopups();
    LoadAccountSetConfig(this);
    ResetWorkspace();
    if (HasRight(rights::startUpRefresh.text()))
        RunCall(
            QStringLiteral("刷新失败！"), [&](auto &proxy) { proxy.XT_Refresh(4, s.CurrentOperatorId); },
            CallFailureTold::Logged);
    if (KnowsAtStart())
        RunCommand(QStringLiteral("N70"));
}

void TForm_main::placeNoticePopups()
{
    // The bottom right corner, above the task bar, of the screen the window is on: read again
    // for every pop-up, since the work area, the screens and the window's place may have
    // changed since the sign-in.
    QList<QRect> screens, areas;
    for (const QScreen *screen : QGuiApplication::screens()) {
        screens << screen->geometry();
        areas << screen->availableGeometry();
    }
    if (areas.isEmpty())
        return;
    const QPoint at = NoticePopupPlace(AvailableAreaUnder(frameGeometry(), screens, areas));
    signIn().NoticePopupLeft = at.x();
    signIn().NoticePopupTop = at.y();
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
            // The page's web view has the window's native window made anew (one drawn with
            // OpenGL in place of the first), and the new one comes without the window's state:
            // a window to be shown maximised would be placed by the window manager at its
            // normal size, on a desktop with other windows partly below the screen.
            if (QWindow *native = windowHandle(); native && native->windowStates() != (windowState() & ~Qt::WindowActive))
                native->setWindowStates(windowState() & ~Qt::WindowActive);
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
        placeNoticePopups();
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

} // namespace xh::client
