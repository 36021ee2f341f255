// The navigation page's web engine view, built as a module of its own (see
// platform/web/WebEngineModule.h) so that the program loads the web engine only when it
// shows a page.
#include "PageDrawing.h"
#include "platform/web/WebEngineModule.h"

#include <QOpenGLContext>
#include <QQuickWindow>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

// The web engine's own set-up (shared OpenGL contexts), which it runs before the application
// object is made when it is linked into the program. Loaded later, as here, it is run before
// the first view; without it the engine's views fail (also those drawn without OpenGL: the
// engine reads the shared context's format as it starts).
namespace QtWebEngineCore {
Q_DECL_IMPORT void initialize();
}

namespace {

// Every navigation the page starts is offered to the program's link handler first, a link
// meant for a new window (target="_blank", window.open) as well: the view opens no window of
// its own, so that such a link does what its address says instead of nothing.
class LinkPage : public QWebEnginePage {
public:
    LinkPage(std::function<bool(const QUrl &)> offer, QObject *parent) : QWebEnginePage(parent), offer_(std::move(offer))
    {
        connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest &request) {
            if (offer_)
                offer_(request.requestedUrl());
        });
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override { return !offer_ || !offer_(url); }

private:
    std::function<bool(const QUrl &)> offer_;
};

} // namespace

extern "C" Q_DECL_EXPORT xh::platform::WebEngineView xh_create_web_engine_view(QWidget *parent, xh::platform::WebEngineHooks hooks)
{
    // Qt Quick, which the view draws with, takes its graphics API when it makes its first
    // window: decided with the first view, for the process. Drawn without OpenGL, the web
    // engine composites its pages without it too.
    static const bool software = [wanted = hooks.softwareDrawing] {
        if (!QOpenGLContext::globalShareContext())
            QtWebEngineCore::initialize();
        if (wanted)
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return wanted;
    }();
    auto *view = new QWebEngineView(parent);
    view->setObjectName(QStringLiteral("CppWebBrowser1"));
    auto *page = new LinkPage(std::move(hooks.offer), view);
    view->setPage(page);
    if (software)
        new xh::platform::FramePacer(view, xh::platform::MarqueeStepMs);
    new xh::platform::PageVisibility(view, page);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    if (hooks.loaded)
        QObject::connect(view, &QWebEngineView::loadFinished, view, std::move(hooks.loaded));
    if (hooks.ended)
        QObject::connect(view->page(), &QWebEnginePage::renderProcessTerminated, view,
                         [ended = std::move(hooks.ended)](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                             if (status != QWebEnginePage::NormalTerminationStatus)
                                 ended();
                         });
    return {view, [view](const QString &path) { view->load(QUrl::fromLocalFile(path)); }};
}
