// Starts as xhclient starts (the same application object, its texts and icon) and then shows
// the navigation page's view; says how it came up, a line each time the page is shown:
//   view: web|text loaded|failed <reason of a plain view>
// With "kill" the web engine's page process is ended once the page is up there, as a crash
// would end it, and the line that follows says how the page came back. With "blank" the page
// follows a link meant for a new window (target="_blank") as it loads, and the address the
// link handler was offered is printed ("offered: <address>"). With "drawing" (on an X server)
// the probe says once the page is up how the web engine draws it ("graphics: software" or
// "graphics: opengl"), then lays a window of its own over the page's and says whether the page
// was hidden from the web engine ("covered: hidden" or "covered: shown"), and again once that
// window is gone ("uncovered: ..."). Not a test by itself: the client start test runs it as the
// demo starts the client.
#include "client/foundation/helpers/Application.h"
#include "platform/web/PageView.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

// The page's visibility to the web engine once it has settled: waits up to 20 s for `wanted`.
bool pageVisible(QObject *page, bool wanted)
{
    const QDeadlineTimer deadline(20000);
    while (page->property("visible").toBool() != wanted && !deadline.hasExpired())
        QTest::qWait(50);
    return page->property("visible").toBool();
}

void reportDrawing(QWidget *view)
{
    QWidget *web = view->findChild<QWidget *>(QStringLiteral("CppWebBrowser1"));
    QObject *page = nullptr;
    for (QObject *o : web ? web->children() : QObjectList())
        if (o->inherits("QWebEnginePage"))
            page = o;
    const QDeadlineTimer deadline(30000);
    QQuickWidget *drawn = nullptr;
    while (web && !(drawn = web->findChild<QQuickWidget *>()) && !deadline.hasExpired())
        QTest::qWait(50);
    if (!drawn || !page) {
        std::printf("graphics: none\n");
        return;
    }
    const bool software = drawn->quickWindow()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    std::printf("graphics: %s\n", software ? "software" : "opengl");
    std::fflush(stdout);
    // A window over the whole of the page's, as another program's would lie.
    pageVisible(page, true);
    QWidget cover;
    cover.setWindowTitle(QStringLiteral("cover"));
    cover.setGeometry(view->window()->frameGeometry().adjusted(-20, -20, 20, 20));
    cover.show();
    std::printf("covered: %s\n", pageVisible(page, false) ? "shown" : "hidden");
    cover.hide();
    std::printf("uncovered: %s\n", pageVisible(page, true) ? "shown" : "hidden");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    xh::client::Application app(argc, argv);
    xh::client::Application::InstallClientLook();
    const bool kill = app.arguments().contains(QStringLiteral("kill"));
    const bool blank = app.arguments().contains(QStringLiteral("blank"));
    const bool drawing = app.arguments().contains(QStringLiteral("drawing"));
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("index.html"));
    QFile f(page);
    if (!f.open(QIODevice::WriteOnly))
        return 3;
    if (blank)
        f.write("<html><body><p>导航窗口</p><a id=\"w\" href=\"https://www.example.invalid/message/\" target=\"_blank\">在线反馈</a>"
                "<script>document.getElementById('w').click();</script></body></html>");
    else
        f.write("<html><body><p>导航窗口</p></body></html>");
    f.close();

    xh::platform::PageView *view = xh::platform::PageView::create();
    // With "blank" the probe ends once the page has loaded and the link was offered.
    bool loaded = false, offered = false;
    view->setLinkHandler([&](const QUrl &url) {
        if (!blank || url.isLocalFile())
            return false;
        std::printf("offered: %s\n", url.toString().toUtf8().constData());
        std::fflush(stdout);
        offered = true;
        if (loaded)
            QTimer::singleShot(0, &app, &QApplication::quit);
        return true;
    });
    view->resize(400, 300);
    view->show();
    bool killed = false;
    QObject::connect(view, &xh::platform::PageView::loaded, [&](bool ok) {
        const bool plain = view->kind() == xh::platform::PageView::Kind::Text;
        if (killed && !plain)
            return; // the ended page's own report; the plain view's comes next
        std::printf("view: %s %s %s\n", plain ? "text" : "web", ok ? "loaded" : "failed", view->fallbackReason().toUtf8().constData());
        std::fflush(stdout);
        if (kill && !plain) {
            // The page is up in the web engine: end its process, as a crash would end it.
            // The web engine view comes from its module, loaded with the first page: reached by
            // its name and its url property, as the probe does not link the web engine.
            QWidget *web = view->findChild<QWidget *>(QStringLiteral("CppWebBrowser1"));
            if (web && web->inherits("QWebEngineView")) {
                killed = true;
                web->setProperty("url", QUrl(QStringLiteral("chrome://kill")));
                return;
            }
        }
        loaded = true;
        if (drawing && !plain) {
            QTimer::singleShot(0, &app, [&] {
                reportDrawing(view);
                app.quit();
            });
            return;
        }
        if (!blank || plain || offered)
            QTimer::singleShot(0, &app, &QApplication::quit);
    });
    view->loadFile(page);
    QTimer::singleShot(60000, &app, [] {
        std::printf("timeout\n");
        std::exit(2);
    });
    const int rc = app.exec();
    delete view;
    return rc;
}
