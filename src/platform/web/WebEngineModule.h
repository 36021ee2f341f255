// The web engine view lives in a module of its own (src/platform/webengine), loaded the first
// time a page view is made: the web engine and the libraries it needs are large, and loading
// them with the program made every start pay for them, also the starts that never show a page.
// This is what the module and the page view agree on.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace xh::platform {

struct WebEngineHooks {
    std::function<bool(const QUrl &)> offer; // true: the program handles the link, the view stays
    std::function<void(bool)> loaded;        // a page finished loading
    std::function<void()> ended;             // the page process ended other than normally (crash, killed)
    bool softwareDrawing = false;            // draw without OpenGL (PageView::softwareDrawing); the first view decides for the process
};

struct WebEngineView {
    QWidget *widget = nullptr;                  // a child of the parent given
    std::function<void(const QString &)> load;  // loads a local file
};

using CreateWebEngineView = WebEngineView (*)(QWidget *parent, WebEngineHooks hooks);

// The module's one entry.
inline constexpr char CreateWebEngineViewSymbol[] = "xh_create_web_engine_view";

} // namespace xh::platform
