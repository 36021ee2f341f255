/*
 * Limits how often a web page view is drawn and tells the page whether anyone can see it.
 * FramePacer filters the events of the Qt Quick item inside the view, lets one through per step
 * and replaces the early ones with a single later update. PageVisibility combines the X server's
 * visibility events with Qt's own widget events, and sets the page visible or hidden in apply.
 * Both are children of the view and do much of their work in queued calls, after the event that
 * caused it.
 */
#include "PageDrawing.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWidget>
#include <QRegion>
#include <QTimer>
#include <QWebEnginePage>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <xcb/xcb.h>

namespace xh::platform {

FramePacer::FramePacer(QWidget *view, int stepMs) : QObject(view), view_(view), stepMs_(stepMs)
{
    view->installEventFilter(this);
    // The drawing widget may already exist; one added later is found through ChildAdded.
    watchDrawing();
}

void FramePacer::watchDrawing()
{
    // The view's Qt Quick widget shows one item, the web engine's. Installing again leaves one filter.
    for (QQuickWidget *drawing : view_->findChildren<QQuickWidget *>())
        if (QQuickItem *root = drawing->rootObject())
            for (QQuickItem *item : root->childItems())
                item->installEventFilter(this);
}

bool FramePacer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view_) {
        // ChildAdded arrives while the child may still be under construction, so the search waits
        // for the event loop.
        if (event->type() == QEvent::ChildAdded)
            QMetaObject::invokeMethod(this, &FramePacer::watchDrawing, Qt::QueuedConnection);
        return false;
    }
    if (event->type() != QEvent::MetaCall)
        return false;
    // With a step of 40 ms, a call 15 ms after the last frame is held and a timer set for 25 ms.
    // Further calls at 20 and 30 ms are swallowed, and at about 40 ms drawHeld asks for one update
    // that stands for all of them.
    if (!sinceFrame_.isValid() || sinceFrame_.elapsed() >= stepMs_) {
        sinceFrame_.start();
        return false;
    }
    if (!held_) {
        held_ = qobject_cast<QQuickItem *>(watched);
        // The clock is read a second time here and may have passed the step meanwhile, so the
        // delay is kept at 1 ms or more.
        QTimer::singleShot(std::max<qint64>(1, stepMs_ - sinceFrame_.elapsed()), Qt::PreciseTimer, this, &FramePacer::drawHeld);
    }
    return true;
}

void FramePacer::drawHeld()
{
    // The next step counts from this drawing, not from the call that was held.
    sinceFrame_.start();
    if (QQuickItem *item = held_.data()) {
        // Emptied before the update, so that the next early call can be held and start a timer
        // again.
        held_.clear();
        item->update();
    }
}

PageVisibility::PageVisibility(QWidget *view, QWebEnginePage *page) : QObject(view), view_(view), page_(page)
{
    view->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
    // The view shows and hides the page itself when it is shown and hidden.
    connect(page, &QWebEnginePage::visibleChanged, this, [this] { QMetaObject::invokeMethod(this, &PageVisibility::apply, Qt::QueuedConnection); });
    // A view already on screen gets no Show event, so the work of that event is done here.
    if (view->isVisible()) {
        listen();
        reconsider();
    }
}

PageVisibility::~PageVisibility()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

void PageVisibility::listen()
{
    // winId creates the native window if there is none yet. The id changes when the view moves to
    // another window, so it is compared at each Show of the view.
    const auto window = quint32(view_->window()->winId());
    if (window == window_)
        return;
    window_ = window;
    // The old state belonged to the previous window; the new one counts as uncovered until the X
    // server says otherwise.
    covered_ = false;
    // Only windows of the X server's are told (other platforms, offscreen among them, may
    // speak to an X server of their own but have no windows there).
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 && QGuiApplication::platformName() == QLatin1String("xcb") ? x11->connection() : nullptr;
    if (!c)
        return;
    // Added to the events Qt asks for.
    xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    if (!attributes)
        return;
    // Setting the mask replaces this client's whole selection for the window, so leaving out the
    // present bits would cut Qt off from its own events.
    const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
}

void PageVisibility::watchWindow()
{
    // Every parent of the view up to its window (a child added or taken away), and every
    // widget inside one (the view's parents themselves among them: shown, hidden, moved,
    // resized, raised, given another parent). Windows of their own are the X server's.
    QList<QPointer<QWidget>> now;
    for (QWidget *w = view_; w && !w->isWindow(); w = w->parentWidget()) {
        QWidget *parent = w->parentWidget();
        if (!now.contains(parent))
            now << parent;
        for (QObject *child : parent->children())
            if (auto *sibling = qobject_cast<QWidget *>(child); sibling && !sibling->isWindow() && !now.contains(sibling))
                now << sibling;
    }
    // Widgets no longer around the view lose the filter; destroyed ones have become null. The view
    // is left out in both loops because its filter was installed in the constructor and must stay.
    for (const QPointer<QWidget> &w : std::as_const(watched_))
        if (w && w != view_ && !now.contains(w))
            w->removeEventFilter(this);
    for (const QPointer<QWidget> &w : std::as_const(now))
        if (w != view_ && !watched_.contains(w))
            w->installEventFilter(this);
    watched_ = now;
}

void PageVisibility::reconsider()
{
    if (reconsidering_)
        return;
    reconsidering_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Many events in one go lead to a single pass. The flag is cleared before the work, so
            // an event arriving during it queues another pass.
            reconsidering_ = false;
            watchWindow();
            apply();
        },
        Qt::QueuedConnection);
}

bool PageVisibility::coveredInWindow(const QWidget *view)
{
    const QWidget *window = view->window();
    // Starts with the view's rectangle in window coordinates and cuts away what is hidden. For a
    // view of 800x600, an opaque sibling over the top 400 rows leaves 800x200, so it is still
    // seen; another over the remaining 200 rows empties the region and the view is covered.
    QRegion seen(QRect(view->mapTo(window, QPoint(0, 0)), view->size()));
    for (const QWidget *w = view; w && !w->isWindow() && !seen.isEmpty(); w = w->parentWidget()) {
        const QWidget *parent = w->parentWidget();
        const QPoint origin = parent->mapTo(window, QPoint(0, 0));
        // Parts outside a parent are clipped, so a view scrolled wholly out of its parent counts
        // as covered.
        seen &= QRect(origin, parent->size());
        const QObjectList &stack = parent->children(); // from the bottom to the top
        // Only siblings above w in the stack can hide it, so the loop starts just after it. Those
        // that do not declare an opaque background are passed over, since the page may show
        // through.
        for (qsizetype i = stack.indexOf(w) + 1; i < stack.size(); ++i) {
            const auto *above = qobject_cast<const QWidget *>(stack[i]);
            if (above && !above->isWindow() && above->isVisible()
                && (above->autoFillBackground() || above->testAttribute(Qt::WA_OpaquePaintEvent)))
                seen -= above->geometry().translated(origin);
        }
    }
    return seen.isEmpty();
}

bool PageVisibility::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        // The view may have been given another window while hidden, so its id is checked again.
        if (watched == view_)
            listen();
        reconsider();
        break;
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
        if (watched != view_) // the view's own children draw the page
            reconsider();
        break;
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ZOrderChange:
    case QEvent::ParentChange:
        reconsider();
        break;
    default:
        break;
    }
    return false;
}

bool PageVisibility::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit only marks events sent by another client, so it is masked off before the type is
    // compared.
    if ((event->response_type & 0x7f) != XCB_VISIBILITY_NOTIFY)
        return false;
    const auto *visibility = reinterpret_cast<const xcb_visibility_notify_event_t *>(event);
    if (!window_ || visibility->window != window_)
        return false;
    // A partly obscured window still counts as seen. The event is passed on in every case, as Qt
    // may need it too.
    covered_ = visibility->state == XCB_VISIBILITY_FULLY_OBSCURED;
    apply();
    return false;
}

void PageVisibility::apply()
{
    if (!page_)
        return;
    const bool seen = view_->isVisible() && !view_->window()->isMinimized() && !covered_ && !coveredInWindow(view_);
    // Set only on a change: setVisible raises visibleChanged, which queues apply again, and this
    // comparison ends that round.
    if (page_->isVisible() != seen)
        page_->setVisible(seen);
}

} // namespace xh::platform
