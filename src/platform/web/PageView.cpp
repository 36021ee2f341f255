#include "PageView.h"
#include "WebEngineModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace xh::platform {

namespace {

PageView::Kind &defaultKind()
{
    static PageView::Kind kind = PageView::Kind::WebEngine;
    return kind;
}

// The web engine module's entry, loaded once: from beside the program, else from where this
// build put it; nothing when neither loads.
CreateWebEngineView webEngineEntry()
{
    static const CreateWebEngineView entry = []() -> CreateWebEngineView {
        const QString name = QFileInfo(QStringLiteral(XH_WEBENGINE_MODULE)).fileName();
        for (const QString &path : {QDir(QCoreApplication::applicationDirPath()).filePath(name), QStringLiteral(XH_WEBENGINE_MODULE)}) {
            QLibrary module(path); // stays loaded
            if (!module.load())
                continue;
            if (auto fn = reinterpret_cast<CreateWebEngineView>(module.resolve(CreateWebEngineViewSymbol)))
                return fn;
        }
        qWarning("the web engine module could not be loaded: the navigation page is shown as plain text");
        return nullptr;
    }();
    return entry;
}

class WebEnginePageView : public PageView {
public:
    WebEnginePageView(QWidget *parent, CreateWebEngineView create) : PageView(parent)
    {
        WebEngineHooks hooks;
        hooks.offer = [this](const QUrl &url) { return offer(url); };
        hooks.loaded = [this](bool ok) { emit loaded(ok); };
        view_ = create(this, std::move(hooks));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view_.widget);
    }
    void loadFile(const QString &path) override { view_.load(path); }

private:
    WebEngineView view_;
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
    if (defaultKind() == Kind::WebEngine)
        if (const CreateWebEngineView create = webEngineEntry())
            return new WebEnginePageView(parent, create);
    return new TextPageView(parent);
}

} // namespace xh::platform
