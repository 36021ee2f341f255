// The main window's child windows: opening, listing and activating them, the tab row over
// the area, the window menu's commands and the receipt import.
#include "Main.h"

#include "ChildTabBar.h"
#include "client/foundation/forms/FormRegistry.h"
#include "MenuTable.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/WindowHelpers.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWindowStateChangeEvent>
#include <QTabBar>
#include <QTimer>

namespace xh::client {

namespace {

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

// A child window brought within the area: no larger than it, and moved so that none of it
// lies outside (restored from maximized, it comes back at the place the area first gave it,
// which need not lie in the area as it is now).
void FitChildIntoArea(QMdiSubWindow *sub, const QRect &area)
{
    QRect g = sub->geometry();
    g.setSize(g.size().boundedTo(area.size()));
    g.moveLeft(qBound(area.left(), g.left(), area.right() + 1 - g.width()));
    g.moveTop(qBound(area.top(), g.top(), area.bottom() + 1 - g.height()));
    if (g != sub->geometry())
        sub->setGeometry(g);
}

} // namespace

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
        case QEvent::WindowStateChange: {
            const Qt::WindowStates before = static_cast<QWindowStateChangeEvent *>(event)->oldState();
            if ((before & Qt::WindowMaximized) && !(sub->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) {
                // Restored: its geometry is set once the change is done.
                const QPointer<QMdiSubWindow> restored(sub);
                QTimer::singleShot(0, this, [this, restored] {
                    if (restored && !(restored->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
                        FitChildIntoArea(restored, MdiClient->viewport()->rect());
                });
            }
            break;
        }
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

} // namespace xh::client
