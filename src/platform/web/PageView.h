// The view of a local HTML page whose links are handled by the program (the navigation
// page). Every navigation the page starts is offered to the link handler first: when it
// answers true the view stays where it is. Two kinds: the web engine view (from the module
// that WebEngineModule.h describes, loaded with the first view), and a plain rich-text view
// for places without a web engine (offscreen tests, a module that cannot be loaded), or where
// the web engine cannot run: then the plain view says why above the page, and the program goes on.
#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>

namespace xh::platform {

class PageView : public QWidget {
    Q_OBJECT
public:
    using LinkHandler = std::function<bool(const QUrl &url)>; // true: cancel the navigation

    using QWidget::QWidget;
    virtual void loadFile(const QString &path) = 0;
    void setLinkHandler(LinkHandler handler) { handler_ = std::move(handler); }

    // Which kind new views are (web engine unless set otherwise).
    enum class Kind { WebEngine, Text };
    static void setDefaultKind(Kind kind);
    // A web engine view where it can run; else a plain view with the reason.
    static PageView *create(QWidget *parent = nullptr);

    // The kind showing the page now: a web engine view whose page process ended shows it in
    // the plain view from then on.
    virtual Kind kind() const = 0;
    // Why the page is shown in the plain view although a web engine view was asked for;
    // empty otherwise.
    virtual QString fallbackReason() const = 0;

    // Why the web engine cannot run in this process, empty when it can: as root it refuses
    // to start with its sandbox on, and takes the whole process with it.
    static QString webEngineBlockedReason();

    // Whether the web engine draws its pages without OpenGL in this process: where OpenGL is
    // a software renderer (a machine without a graphics card: a virtual machine, a remote
    // desktop, Xvfb) or where no OpenGL context can be made. Composited through a software
    // OpenGL, the web engine's view had the processor draw the whole window at every frame
    // of the page. Asked once, when the first web engine view is made; the first view decides
    // for the process.
    static bool softwareDrawing();
    // Whether a renderer so named draws with the processor: Mesa's llvmpipe, softpipe and swrast.
    static bool isSoftwareRenderer(const QString &glRenderer);

signals:
    void loaded(bool ok);

protected:
    bool offer(const QUrl &url) const { return handler_ ? handler_(url) : false; }

private:
    LinkHandler handler_;
};

} // namespace xh::platform
