#include "client/foundation/helpers/Application.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ErrorLog.h"
#include "client/foundation/helpers/FileDialogDates.h"

#include <QDateTime>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <exception>

namespace xh::client {

namespace {

const QLocale ClientLocale(QLocale::Chinese, QLocale::China);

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
    InstallQtTranslations();
    UseClientDatesInFileDialogs();
    QApplication::setWindowIcon(SystemIcon());
}

QIcon Application::SystemIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/xhclient-%1.png").arg(size), QSize(size, size));
    return icon;
}

void Application::ReportUnhandled(const QString &what)
{
    WriteErrorLog(FormatErrorLogEntry(QDateTime::currentDateTime(), ErrorCode::Unhandled, what));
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
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        ReportUnhandled(CallFailureText(e));
    } catch (...) {
        ReportUnhandled(QStringLiteral("未知错误"));
    }
    return false;
}

} // namespace xh::client
