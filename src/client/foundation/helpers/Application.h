// The client's application object. An exception that escapes an event handler or a slot
// (a slot runs inside the delivery of the event that triggered it) ends up in notify();
// instead of ending the program it is shown through the dialogs facade ("程序发生错误",
// its text as details), written to the error log (code 90200), and the event counts as
// not handled. The program then goes on with the next event: the windows stay usable.
// That is the last resort: an exception that unwinds through Qt's event delivery skips Qt's
// own clean-up on the way (what its frames hold leaks; Qt calls it undefined). What a user's
// click starts (a menu command, a toolbar button, a navigation link) therefore runs through
// RunReported, which reports the same way before the exception reaches Qt.
//
// An accelerator acts as a click does: a button that a click gives the focus takes it before
// its accelerator presses it, so that the box the operator was in is left first and runs its
// leave rules (a name's mnemonic code, an address copied on); a box whose leave rule keeps the
// focus (a value refused) keeps it, and the button is not pressed. A key that a form's button
// shares with the main window's menu (保存新增(&S), 系统(&S)) is the form's while the operator is
// in it.
#pragma once

#include <QApplication>
#include <QIcon>
#include <functional>

namespace xh::client {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Shows and logs an exception no handler caught; what notify() does with one.
    static void ReportUnhandled(const QString &what);
    // Runs what a user's click started; an exception it throws is reported as notify()
    // reports one, here rather than inside Qt's event delivery.
    static void RunReported(const std::function<void()> &action);

    // Loads Qt's own Chinese texts (the buttons 确定/取消/是/否 of the standard boxes, the
    // calendar, the file dialogs) from Qt's translations folder; false when they are not
    // installed (Debian: qt6-translations-l10n), the texts then stay English. A few texts
    // that Qt asks for under a newer name than its translation has them (the file dialogs'
    // "Folder") are found under the older one.
    static bool InstallQtTranslations();
    // Chinese throughout, whatever the machine's own locale (a fresh machine has none): the
    // default locale (the calendars' month and day names), Qt's texts, the file dialogs'
    // dates; the system's icon on every window; the client's style (ClientStyle: scroll bars
    // painted without waiting on other threads); Chinese text blended as Latin text is.
    // Called before any text is drawn.
    static void InstallClientLook();
    // The system's own icon (the toolkit's logo is never shown).
    static QIcon SystemIcon();
};

} // namespace xh::client
