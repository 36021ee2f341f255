#include "client/foundation/helpers/Application.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/ClientStyle.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ErrorLog.h"
#include "client/foundation/helpers/FileDialogDates.h"
#include "common/localclock.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QIconEngine>
#include <QImageReader>
#include <QMdiSubWindow>
#include <QLibraryInfo>
#include <QMap>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QLocale>
#include <QShortcutEvent>
#include <QTranslator>
#include <algorithm>
#include <exception>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

// The FreeType instance Qt draws the calling thread's text with (QtGui exports it; no public
// header declares it).
FT_Library qt_getFreetype();

namespace xh::client {

namespace {

const QLocale ClientLocale(QLocale::Chinese, QLocale::China);

// Qt turns on FreeType's darkening of stems for fonts of PostScript outlines (the Chinese
// fonts most machines have) and then blends their glyphs gamma-corrected, which thins them
// again; TrueType fonts (the Latin ones beside them in a cell) get neither. The corrected
// blending is done a pixel at a time through look-up tables: it was half the cost of painting
// a list of Chinese text. With FreeType's own default (no darkening) every font is drawn the
// same way, blended linearly. Set on the GUI thread's instance before any font is loaded
// there (a font engine reads it when it is made).
void DrawPostScriptFontsAsTrueTypeFonts()
{
    FT_Bool noStemDarkening = 1;
    FT_Property_Set(qt_getFreetype(), "cff", "no-stem-darkening", &noStemDarkening);
}

// Qt 6 asks for the file dialogs' file types under "QAbstractFileIconProvider"; its Chinese
// translation still has them where Qt 5 asked for them.
class RenamedContextTranslator : public QTranslator {
public:
    RenamedContextTranslator(const QTranslator *qt, QObject *parent) : QTranslator(parent), qt_(qt) {}
    QString translate(const char *context, const char *sourceText, const char *, int n) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        for (const char *older : {"QFileDialog", "QFileSystemModel", "QFileIconProvider"})
            if (QString t = qt_->translate(older, sourceText, nullptr, n); !t.isEmpty())
                return t;
        return {};
    }
    bool isEmpty() const override { return false; }

private:
    const QTranslator *qt_;
};

// The system's icon from its PNG files, one per size, each read only when a pixmap of its
// size is first asked for (most are never drawn), and read as PNG straight away: an icon
// made with QIcon::addFile decodes every file at once, and has the image plugins loaded
// and asked about each of them first.
class SystemIconFiles : public QIconEngine {
public:
    explicit SystemIconFiles(QMap<int, QString> files) : files_(std::move(files)) {}

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        if (files_.isEmpty() || size.isEmpty())
            return QPixmap();
        // The smallest file at least as large as asked for, else the largest.
        const int side = std::max(size.width(), size.height());
        auto file = files_.lowerBound(side);
        if (file == files_.end())
            --file;
        QPixmap &p = loaded_[file.key()];
        if (p.isNull()) {
            QImageReader reader(file.value(), "png");
            reader.setAutoDetectImageFormat(false);
            p = QPixmap::fromImage(reader.read());
        }
        // Made smaller to fit, never larger.
        const bool fits = p.width() <= size.width() && p.height() <= size.height();
        QPixmap fit = fits || p.isNull() ? p : p.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode == QIcon::Normal || fit.isNull())
            return fit;
        return QIcon(fit).pixmap(fit.size(), mode, state); // the disabled and selected looks
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        if (files_.isEmpty() || size.isEmpty())
            return QSize();
        auto file = files_.lowerBound(std::max(size.width(), size.height()));
        if (file == files_.end())
            --file;
        const int side = std::min({file.key(), size.width(), size.height()});
        return QSize(side, side);
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap p = pixmap(rect.size() * dpr, mode, state);
        p.setDevicePixelRatio(dpr);
        painter->drawPixmap(rect, p);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int side : files_.keys())
            sizes.append(QSize(side, side));
        return sizes;
    }
    QIconEngine *clone() const override { return new SystemIconFiles(*this); }
    QString key() const override { return QStringLiteral("SystemIconFiles"); }

private:
    QMap<int, QString> files_;
    QMap<int, QPixmap> loaded_;
};

// The form a widget belongs to: the child window of the workspace it is in, else its window.
QWidget *FormOf(QWidget *w)
{
    for (QWidget *p = w; p && !p->isWindow(); p = p->parentWidget())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(p))
            return sub;
    return w->window();
}

// The button an accelerator is to press. Its own when the key is no one else's. A key that is
// also another's (保存新增(&S) of a bill form in the workspace and 系统(&S) of the main window's
// menu) is the one button of that key on the form the operator is in, as the form's own keys
// come before the menu's; Qt would open the menu or only move the focus, in turn.
QAbstractButton *AcceleratedButton(QObject *receiver, const QShortcutEvent *shortcut)
{
    if (!shortcut->isAmbiguous())
        return qobject_cast<QAbstractButton *>(receiver);
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return nullptr;
    QWidget *form = FormOf(focus);
    QAbstractButton *found = nullptr;
    for (QAbstractButton *b : form->findChildren<QAbstractButton *>()) {
        if (b->shortcut() != shortcut->key() || !b->isEnabled() || !b->isVisibleTo(form) || FormOf(b) != form)
            continue;
        if (found)
            return nullptr; // two of the form's own: Qt's rule
        found = b;
    }
    return found;
}

// An accelerator acts as a click. A button that a click gives the focus gets it first, with
// the reason of a shortcut, so that the box the focus was in is left as a click leaves it and
// runs its leave rules (the mnemonic code filled from the name, an address copied on, an
// amount put right); Qt by itself would press the button and leave the focus where it was.
// A leave rule that keeps the focus in its box (a value refused) leaves the button unpressed.
// True when the accelerator was dealt with here.
bool TakeAccelerator(QObject *receiver, const QShortcutEvent *shortcut)
{
    QAbstractButton *button = AcceleratedButton(receiver, shortcut);
    if (!button)
        return false;
    if (button->focusPolicy() & Qt::ClickFocus) {
        QWidget *taker = button;
        while (taker->focusProxy())
            taker = taker->focusProxy();
        QWidget *window = button->window();
        const QPointer<QAbstractButton> alive(button);
        if (window->focusWidget() != taker)
            button->setFocus(Qt::ShortcutFocusReason);
        // A leave rule that shows a message box takes the window's activation, not its focus:
        // what counts is where the window's focus is now.
        if (!alive || window->focusWidget() != taker)
            return true;
    } else if (!shortcut->isAmbiguous()) {
        return false; // a click leaves the focus where it is: Qt presses it
    }
    button->animateClick();
    return true;
}

} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::InstallQtTranslations()
{
    auto *qt = new QTranslator(QCoreApplication::instance());
    if (!qt->load(ClientLocale, QStringLiteral("qt"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    if (!QCoreApplication::installTranslator(qt))
        return false;
    // Installed after Qt's own, so asked first; it answers only the renamed context.
    return QCoreApplication::installTranslator(new RenamedContextTranslator(qt, QCoreApplication::instance()));
}

void Application::InstallClientLook()
{
    // Dates, month and day names in Chinese (the calendars), whatever the machine's locale.
    QLocale::setDefault(ClientLocale);
    DrawPostScriptFontsAsTrueTypeFonts();
    InstallQtTranslations();
    UseClientDatesInFileDialogs();
    QApplication::setWindowIcon(SystemIcon());
    if (!dynamic_cast<ClientStyle *>(QApplication::style()))
        QApplication::setStyle(new ClientStyle);
}

QIcon Application::SystemIcon()
{
    QMap<int, QString> files;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        files.insert(size, QStringLiteral(":/icons/xhclient-%1.png").arg(size));
    return QIcon(new SystemIconFiles(std::move(files)));
}

void Application::ReportUnhandled(const QString &what)
{
    WriteErrorLog(FormatErrorLogEntry(xh::localNow(), ErrorCode::Unhandled, what));
    ShowError(QStringLiteral("程序发生错误"), what);
}

void Application::RunReported(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &e) {
        ReportUnhandled(CallFailureText(e));
    } catch (...) {
        ReportUnhandled(QStringLiteral("未知错误"));
    }
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        if (event->type() == QEvent::Shortcut && TakeAccelerator(receiver, static_cast<QShortcutEvent *>(event)))
            return true;
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        ReportUnhandled(CallFailureText(e));
    } catch (...) {
        ReportUnhandled(QStringLiteral("未知错误"));
    }
    return false;
}

} // namespace xh::client
