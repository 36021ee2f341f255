// The client's application object. An exception that escapes an event handler or a slot
// (a slot runs inside the delivery of the event that triggered it) ends up in notify();
// instead of ending the program it is shown through the dialogs facade ("程序发生错误",
// its text as details), written to the error log (code 90200), and the event counts as
// not handled. The program then goes on with the next event: the windows stay usable.
#pragma once

#include <QApplication>

namespace xh::client {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Shows and logs an exception no handler caught; what notify() does with one.
    static void ReportUnhandled(const QString &what);

    // Loads Qt's own Chinese texts (the buttons 确定/取消/是/否 of the standard boxes, the
    // calendar, the file dialogs) from Qt's translations folder; false when they are not
    // installed (Debian: qt6-translations-l10n), the texts then stay English.
    static bool InstallQtTranslations();
};

} // namespace xh::client
