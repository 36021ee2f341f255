#include "PageDrawing.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWidget>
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
        if (event->type() == QEvent::ChildAdded)
            QMetaObject::invokeMethod(this, &FramePacer::watchDrawing, Qt::QueuedConnection);
        return false;
    }
    if (event->type() != QEvent::MetaCall)
        return false;
    if (!sinceFrame_.isValid() || sinceFrame_.elapsed() >= stepMs_) {
        sinceFrame_.start();
        return false;
    }
    if (!held_) {
        held_ = qobject_cast<QQuickItem *>(watched);
        QTimer::singleShot(std::max<qint64>(1, stepMs_ - sinceFrame_.elapsed()), Qt::PreciseTimer, this, &FramePacer::drawHeld);
    }
    return true;
}

void FramePacer::drawHeld()
{
    sinceFrame_.start();
    if (QQuickItem *item = held_.data()) {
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
    if (view->isVisible())
        listen();
}

PageVisibility::~PageVisibility()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

void PageVisibility::listen()
{
    const auto window = quint32(view_->window()->winId());
    if (window == window_)
        return;
    window_ = window;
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
    const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
}

bool PageVisibility::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view_ && event->type() == QEvent::Show)
        listen();
    return false;
}

bool PageVisibility::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_VISIBILITY_NOTIFY)
        return false;
    const auto *visibility = reinterpret_cast<const xcb_visibility_notify_event_t *>(event);
    if (!window_ || visibility->window != window_)
        return false;
    covered_ = visibility->state == XCB_VISIBILITY_FULLY_OBSCURED;
    apply();
    return false;
}

void PageVisibility::apply()
{
    if (!page_)
        return;
    const bool seen = view_->isVisible() && !view_->window()->isMinimized() && !covered_;
    if (page_->isVisible() != seen)
        page_->setVisible(seen);
}

} // namespace xh::platform
