// The view of a local HTML page whose links are handled by the program (the navigation
// page). Every navigation the page starts is offered to the link handler first: when it
// answers true the view stays where it is. Two kinds: the web engine view (from the module
// that WebEngineModule.h describes, loaded with the first view), and a plain rich-text view
// for places without a web engine (offscreen tests, a module that cannot be loaded).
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
    static PageView *create(QWidget *parent = nullptr);

signals:
    void loaded(bool ok);

protected:
    bool offer(const QUrl &url) const { return handler_ ? handler_(url) : false; }

private:
    LinkHandler handler_;
};

} // namespace xh::platform
