#include "client/foundation/helpers/Application.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ErrorLog.h"

#include <QDateTime>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <exception>

namespace xh::client {

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::InstallQtTranslations()
{
    auto *qt = new QTranslator(QCoreApplication::instance());
    if (!qt->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    return QCoreApplication::installTranslator(qt);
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
