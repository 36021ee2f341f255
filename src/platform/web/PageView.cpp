#include "PageView.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace xh::platform {

namespace {

PageView::Kind &defaultKind()
{
    static PageView::Kind kind = PageView::Kind::WebEngine;
    return kind;
}

class LinkPage : public QWebEnginePage {
public:
    LinkPage(std::function<bool(const QUrl &)> offer, QObject *parent) : QWebEnginePage(parent), offer_(std::move(offer)) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override { return !offer_(url); }
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; } // new windows open outside

private:
    std::function<bool(const QUrl &)> offer_;
};

class WebEnginePageView : public PageView {
public:
    explicit WebEnginePageView(QWidget *parent) : PageView(parent)
    {
        view_ = new QWebEngineView(this);
        view_->setObjectName(QStringLiteral("CppWebBrowser1"));
        view_->setPage(new LinkPage([this](const QUrl &url) { return offer(url); }, view_));
        view_->setContextMenuPolicy(Qt::NoContextMenu);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view_);
        connect(view_, &QWebEngineView::loadFinished, this, &PageView::loaded);
    }
    void loadFile(const QString &path) override { view_->load(QUrl::fromLocalFile(path)); }

private:
    QWebEngineView *view_;
};

class TextPageView : public PageView {
public:
    explicit TextPageView(QWidget *parent) : PageView(parent)
    {
        browser_ = new QTextBrowser(this);
        browser_->setObjectName(QStringLiteral("CppWebBrowser1"));
        browser_->setOpenLinks(false);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(browser_);
        connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) { offer(base_.resolved(link)); });
    }
    void loadFile(const QString &path) override
    {
        base_ = QUrl::fromLocalFile(path);
        if (offer(base_)) {
            emit loaded(false);
            return;
        }
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            emit loaded(false);
            return;
        }
        browser_->setSearchPaths({QFileInfo(path).absolutePath()});
        browser_->setHtml(QString::fromUtf8(f.readAll()));
        emit loaded(true);
    }

private:
    QTextBrowser *browser_;
    QUrl base_;
};

} // namespace

void PageView::setDefaultKind(Kind kind)
{
    defaultKind() = kind;
}

PageView *PageView::create(QWidget *parent)
{
    if (defaultKind() == Kind::Text)
        return new TextPageView(parent);
    return new WebEnginePageView(parent);
}

} // namespace xh::platform
