/*
 * Shows a local HTML page either in the web engine or as plain rich text, and passes its links to
 * the program's handler. PageView::create picks the kind from the process default, the root check
 * and whether the module loads. TextPageView wraps a PlainPage for its whole life;
 * WebEnginePageView starts with the module's widget and adds a PlainPage once the page process has
 * ended abnormally. Both reach the handler through PageView::offer and report each load with the
 * loaded signal.
 */
#include "PageView.h"
#include "WebEngineModule.h"

#include "platform/modules/Modules.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMetaObject>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <unistd.h>

namespace xh::platform {

namespace {

// Returned by reference so that setDefaultKind can assign to it and create can read it.
PageView::Kind &defaultKind()
{
    static PageView::Kind kind = PageView::Kind::WebEngine;
    return kind;
}

// The web engine module's entry, loaded with the first view; nothing when it cannot be loaded.
CreateWebEngineView webEngineEntry()
{
    // Resolved once per process. A failed load is remembered as well, so later views neither try
    // again nor repeat the warning.
    static const CreateWebEngineView entry = [] {
        const auto found = ModuleEntryAs<CreateWebEngineView>(XH_WEBENGINE_MODULE, CreateWebEngineViewSymbol);
        if (!found)
            qWarning("the navigation page is shown as plain text");
        return found;
    }();
    return entry;
}

const QString PageViewCrashedText = QStringLiteral("网页组件意外退出，导航页以简化方式显示。重新登录或重启客户端后恢复。");

// The page as rich text, with the reason it is shown so above it (hidden when there is none).
class PlainPage : public QWidget {
public:
    PlainPage(std::function<bool(const QUrl &)> offer, const QString &reason, QWidget *parent)
        : QWidget(parent), offer_(std::move(offer)), reason_(reason)
    {
        note_ = new QLabel(reason, this);
        note_->setObjectName(QStringLiteral("LB_PageViewNote"));
        note_->setWordWrap(true);
        note_->setStyleSheet(QStringLiteral("QLabel { background: #fff4ce; color: #7a4b00; padding: 6px; }"));
        note_->setVisible(!reason.isEmpty());
        browser_ = new QTextBrowser(this);
        browser_->setObjectName(QStringLiteral("CppWebBrowser1"));
        // The browser must not follow links itself: a click then only emits anchorClicked, and the
        // page stays whatever the handler answers.
        browser_->setOpenLinks(false);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(note_);
        layout->addWidget(browser_);
        QObject::connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) { offer_(base_.resolved(link)); });
    }
    QString reason() const { return reason_; }
    // Shows the file; false when it cannot be read or the link handler cancels it.
    bool load(const QString &path)
    {
        base_ = QUrl::fromLocalFile(path);
        if (offer_(base_))
            return false;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        // setHtml receives only text and no file location, so relative images are looked up
        // through this search path.
        browser_->setSearchPaths({QFileInfo(path).absolutePath()});
        browser_->setHtml(QString::fromUtf8(f.readAll()));
        return true;
    }

private:
    std::function<bool(const QUrl &)> offer_;
    QString reason_;
    QLabel *note_;
    QTextBrowser *browser_;
    QUrl base_;
};

class TextPageView : public PageView {
public:
    TextPageView(const QString &reason, QWidget *parent) : PageView(parent)
    {
        // The lambda asks offer at each call, so a handler set after construction still takes
        // effect.
        page_ = new PlainPage([this](const QUrl &url) { return offer(url); }, reason, this);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page_);
    }
    // The signal is emitted before this call returns, so a receiver must be connected before
    // calling loadFile.
    void loadFile(const QString &path) override { emit loaded(page_->load(path)); }
    Kind kind() const override { return Kind::Text; }
    QString fallbackReason() const override { return page_->reason(); }

private:
    PlainPage *page_;
};

// The web engine view. When its page process ends other than normally (a crash, killed for
// memory) the page comes back in a plain view, with the reason, for as long as the view lives.
class WebEnginePageView : public PageView {
public:
    WebEnginePageView(QWidget *parent, CreateWebEngineView create) : PageView(parent)
    {
        WebEngineHooks hooks;
        hooks.offer = [this](const QUrl &url) { return offer(url); };
        // Once the plain page has taken over, a late result from the web engine is dropped, as
        // fallBack reports its own load.
        hooks.loaded = [this](bool ok) {
            if (!plain_)
                emit loaded(ok);
        };
        // Queued so that the widget is not hidden from inside its own callback, and because
        // fallBack needs view_ and layout_, which are set only after create returns. With this
        // view as the context, the call is dropped if the view is destroyed first.
        hooks.ended = [this] { QMetaObject::invokeMethod(this, [this] { fallBack(PageViewCrashedText); }, Qt::QueuedConnection); };
        hooks.softwareDrawing = softwareDrawing();
        view_ = create(this, std::move(hooks));
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(0, 0, 0, 0);
        layout_->addWidget(view_.widget);
    }
    void loadFile(const QString &path) override
    {
        // Kept in either state, because fallBack reloads this path in the plain page.
        path_ = path;
        if (plain_)
            emit loaded(plain_->load(path));
        else
            view_.load(path);
    }
    Kind kind() const override { return plain_ ? Kind::Text : Kind::WebEngine; }
    QString fallbackReason() const override { return plain_ ? plain_->reason() : QString(); }

private:
    void fallBack(const QString &reason)
    {
        // A second end of the page process changes nothing; the first plain page and its reason
        // stay.
        if (plain_)
            return;
        plain_ = new PlainPage([this](const QUrl &url) { return offer(url); }, reason, this);
        view_.widget->hide();
        layout_->addWidget(plain_);
        // The path is empty when the process ended before any loadFile; then there is nothing to
        // load or report. Otherwise loaded may be emitted a second time for the same page.
        if (!path_.isEmpty())
            emit loaded(plain_->load(path_));
    }

    WebEngineView view_;
    QVBoxLayout *layout_;
    PlainPage *plain_ = nullptr;
    QString path_;
};

// The renderer of this process's OpenGL (GL_RENDERER), empty where no context can be made.
QString openGlRenderer()
{
    QOpenGLContext context;
    if (!context.create())
        return QString();
    QOffscreenSurface surface;
    // The surface takes the format the context really got, as makeCurrent needs the two to be
    // compatible.
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return QString();
    const auto *name = reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
    // glGetString may return null, and its text belongs to OpenGL, so it is copied while the
    // context is still current.
    const QString text = name ? QString::fromLatin1(name) : QString();
    context.doneCurrent();
    return text;
}

} // namespace

void PageView::setDefaultKind(Kind kind)
{
    defaultKind() = kind;
}

QString PageView::webEngineBlockedReason()
{
    // The effective user counts, so a program started by another user but running with root's
    // rights is tested too.
    if (geteuid() != 0)
        return {};
    // The switches the web engine itself reads: its environment variables and the
    // program's own arguments.
    const bool sandboxOff = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")
                            || qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").split(QLatin1Char(' ')).contains(QStringLiteral("--no-sandbox"))
                            || (QCoreApplication::instance() && QCoreApplication::arguments().contains(QStringLiteral("--no-sandbox")));
    // A variable that is set counts whatever its value, even 0. The flags are split at spaces, so
    // --no-sandbox must stand as a whole word.
    if (sandboxOff)
        return {};
    return QStringLiteral("网页组件不能在沙箱中以root用户运行，导航页以简化方式显示。请以普通用户启动客户端，"
                          "或设置环境变量QTWEBENGINE_DISABLE_SANDBOX=1后再启动。");
}

bool PageView::isSoftwareRenderer(const QString &glRenderer)
{
    // "llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer" (swrast), and
    // these under another driver's name ("zink (llvmpipe ...)").
    static const QRegularExpression software(QStringLiteral("\\b(llvmpipe|softpipe|swrast)\\b|software rasterizer"),
                                             QRegularExpression::CaseInsensitiveOption);
    // The pattern may match anywhere in the name: in "zink (llvmpipe ...)" the bracket before
    // llvmpipe is a word boundary. An empty name does not match, which is why softwareDrawing
    // tests for it separately.
    return software.match(glRenderer).hasMatch();
}

bool PageView::softwareDrawing()
{
    // Computed once, because making a context is costly and the answer has to stay the same for
    // all views of the process.
    static const bool software = [] {
        const QString renderer = openGlRenderer();
        return renderer.isEmpty() || isSoftwareRenderer(renderer);
    }();
    return software;
}

// The order matters: the module is loaded only after the default kind and the root check both
// allow the web engine, so a text-only process never loads it through here.
PageView *PageView::create(QWidget *parent)
{
    if (defaultKind() == Kind::Text)
        return new TextPageView(QString(), parent);
    if (const QString reason = webEngineBlockedReason(); !reason.isEmpty())
        return new TextPageView(reason, parent);
    if (const CreateWebEngineView create = webEngineEntry())
        return new WebEnginePageView(parent, create);
    return new TextPageView(QString(), parent);
}

} // namespace xh::platform
