// What the navigation page's web engine view draws, and when, where drawing costs the
// processor: the page drawn once per step of its announcement marquee where no graphics card
// draws it, and hidden from the web engine while nobody can see it.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>

class QQuickItem;
class QWebEnginePage;
class QWidget;

namespace xh::platform {

// The web engine moves a marquee whose scroll delay is under 60 ms (the navigation page's is
// 4) one step every 85 ms, as its browser does; the page's announcements move 1 px a step.
inline constexpr int MarqueeStepMs = 85;

// Holds the drawing of the view's page to one frame a step where the processor draws it,
// instead of the screen's 60 frames a second, each of which costs the whole page. The web
// engine tells the item that shows its frames in the view's Qt Quick widget that a frame is
// ready through a queued call (its only one); one that comes sooner than a step after the
// last frame is held back, and the item is updated when the step is over. The web engine
// makes its next frame once the last one is drawn, so it makes no more than these. The
// marquee moves by time, as far in a frame as in the steps since the last one.
class FramePacer : public QObject {
public:
    FramePacer(QWidget *view, int stepMs);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchDrawing(); // the item showing the page's frames (made with the page's first frame)
    void drawHeld();

    QWidget *view_;
    int stepMs_;
    QElapsedTimer sinceFrame_;
    QPointer<QQuickItem> held_; // a frame held back, drawn when the step is over
};

// Hides the page from the web engine while nobody can see it, so that the engine draws
// nothing: while the view's window is minimized or lies wholly under other windows, and while
// widgets of its own window lie over the whole of the view (a child window maximized over the
// navigation page in the main window's area); shows it again as soon as a part of it can be
// seen. Qt tells the view when its window is minimized; that the window lies under others only
// the X server knows, in the visibility events it sends the windows that ask for them (under a
// compositing window manager a window is never said to be covered). Within the window the
// widgets stacked above the view and its parents are looked at whenever one of them, or a
// parent, is shown, hidden, moved, resized, raised, added or taken away.
class PageVisibility : public QObject, public QAbstractNativeEventFilter {
public:
    PageVisibility(QWidget *view, QWebEnginePage *page);
    ~PageVisibility() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void listen();      // asks the X server for the visibility events of the view's window
    void watchWindow(); // watches the view's parents and the widgets beside them
    void reconsider();  // watches again and applies, once after the events of this turn
    void apply();
    // Whether widgets of the view's window lie over the whole of the view: its parents' own
    // bounds clipping it, and widgets stacked above it or above one of its parents that paint
    // the whole of their place (an MDI child window does; a transparent overlay does not).
    static bool coveredInWindow(const QWidget *view);

    QWidget *view_;
    QPointer<QWebEnginePage> page_;
    quint32 window_ = 0; // the X window listened to
    bool covered_ = false;
    QList<QPointer<QWidget>> watched_;
    bool reconsidering_ = false;
};

} // namespace xh::platform
