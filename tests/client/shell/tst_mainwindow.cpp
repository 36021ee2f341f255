// The main window offscreen against a real server on loopback: the navigation tab after
// login, one window per caption, tabs freed with their windows, menu rights on the real
// menu, the idle lock, the reconnect dialog after a lost connection, the message poll,
// changing operator, server and account set, the window commands and the close sequence.
#include "modal.h"
#include "shellsession.h"

#include "client/foundation/helpers/LocalSettings.h"
#include "client/foundation/helpers/Program.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/forms/Startup.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/foundation/forms/Xt_exit.h"
#include "client/foundation/forms/Xt_knows.h"
#include "client/foundation/forms/Xt_repeatlinksrv.h"
#include "client/foundation/forms/Xt_srvconfig.h"
#include "client/shell/ChildTabBar.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/shell/ShellForms.h"
#include "client/shell/Main.h"
#include "client/shell/MenuRights.h"
#include "client/shell/Welcome.h"
#include "client/shell/Xt_syslog.h"
#include "client/shell/NoticePoll.h"
#include "client/shell/SessionCommands.h"
#include "platform/desktop/DesktopOpen.h"
#include "platform/localdb/ConfigIni.h"
#include "platform/localdb/SecretStore.h"
#include "core/database.h"
#include "testday.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QStyle>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>
#include <QTableView>
#include <QTcpServer>
#include <QToolButton>
#include <QQuickWidget>
#include <QQuickWindow>
#include <httplib.h>
#include <sodium.h>
#include <functional>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

using namespace xh::client;
using namespace shelltest;

namespace {

// A business window following the child contract: freed with its tab when closed.
class ContractForm : public QWidget {
public:
    // Counts constructions across the receipt, payment and customer windows, since ChargeForm
    // inherits this constructor. The counter is static and init() sets it back to 0, so a test can
    // tell a reused window (count unchanged) from a second one.
    ContractForm() { ++made; }
    static inline int made = 0;

protected:
    void closeEvent(QCloseEvent *e) override
    {
        // The title is handed over as it stands at the moment of closing, before the base class
        // handles the event. A form must therefore bear its tab's caption by then; a changed title
        // would no longer name the tab.
        SelectOrCloseNavTab(0, windowTitle());
        QWidget::closeEvent(e);
    }
};

// The receipt and payment window: one form for two commands, made knowing its kind and
// captioned when shown; it imports open items handed to it.
class ChargeForm : public ContractForm, public OpenItemImporter {
public:
    // The kind is fixed at construction by the factories in initTestCase: 0 for N75, the receipt,
    // and 1 for N76, the payment. Nothing changes it later, so it also identifies which factory
    // made the window.
    explicit ChargeForm(int kind) : kind(kind) {}
    int kind;
    int imports = 0;
    OpenItemImport imported;
    // Keeps a count beside the last import, so a test can tell that one window got the items
    // exactly once and that the other window got none.
    void importOpenItems(const OpenItemImport &import) override
    {
        ++imports;
        imported = import;
    }

protected:
    void showEvent(QShowEvent *e) override
    {
        // The form has no title until it is first shown, so a caption read before the show event
        // would be empty. Setting it ahead of the base handler means the title is there for
        // whatever runs after the event.
        setWindowTitle(kind == 0 ? QStringLiteral("收款开单") : QStringLiteral("付款开单"));
        ContractForm::showEvent(e);
    }
};

// The commands that initTestCase registers with this file's own factories; cleanupTestCase removes
// them from the global registry by this list. A command added there needs its entry here too, or
// its factory stays registered after the tests.
const QStringList TestItems = {QStringLiteral("N135"), QStringLiteral("N53"), QStringLiteral("N75"), QStringLiteral("N76"),
                               QStringLiteral("N8")};

// The texts come back exactly as the tabs hold them. The tabs of business windows end in blanks
// after the caption, the navigation tab does not, and the expected lists in the tests spell those
// blanks out.
QStringList tabTexts(const QTabBar *bar)
{
    QStringList out;
    for (int i = 0; i < bar->count(); ++i)
        out << bar->tabText(i);
    return out;
}

// What the desktop was asked to open, recorded in place of opening it (it answers that it did).
struct Desktop {
    QList<xh::desktop::OpenRequest> opened;
    // The handler captures this and appends to the list above it. It is declared after the list,
    // so it is destroyed first and the list outlives it; a Desktop must stay where it was made,
    // because a copy's handler would still write into the first one.
    xh::desktop::ScopedOpenHandler handler{[this](const xh::desktop::OpenRequest &r) {
        opened << r;
        return true;
    }};
};

// Builds the expected refusal from the program's own prefix, so the tests spell out only the
// suggestion that follows it and do not break when the prefix is reworded.
QString kDenied(const QString &suggestion)
{
    return kRightDeniedPrefix + suggestion;
}

} // namespace

// Apart from the start-up test, each test gets a fresh server, login and main window from init(),
// and cleanup() takes them down again even when the test failed half-way. Tests therefore may
// change the database, config.ini or the operator without restoring them. The form registry is the
// exception: it lives for the whole run.
class TstMainWindow : public QObject {
    Q_OBJECT

private:
    Session session;
    // A guarded pointer, because the exit commands destroy the main window themselves. The tests
    // wait for it to become null, and cleanup() can delete it unconditionally, since deleting null
    // does nothing.
    QPointer<TForm_main> main;

    void showMain()
    {
        // Needs a running server and a logged-in operator. A failing QVERIFY in here leaves only
        // this helper, not the test that called it, so the caller would go on with a window that
        // was not exposed.
        main = new TForm_main;
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
    }
    // The main window of another operator.
    void restartAs(int staffId, const QString &password)
    {
        // The old window goes before the login changes, so its timers cannot run under the new
        // operator. The new window must be built after the login, because its menu and status bar
        // are shaped by the rights of whoever is signed in.
        delete main.data();
        session.login(staffId, password);
        showMain();
    }
    QMdiSubWindow *child(const QString &caption) const
    {
        // Compares the bare caption, without the blanks a tab text carries. The navigation page
        // counts as a child too and can be found this way. Gives null when no child bears the
        // caption, so callers that are unsure check before using it.
        for (QMdiSubWindow *sub : main->Children())
            if (TForm_main::ChildCaption(sub) == caption)
                return sub;
        return nullptr;
    }
    QString currentTab() const { return main->PageControlEx->tabText(main->PageControlEx->currentIndex()); }
    // The navigation page's web engine view (nothing when the page is shown as plain text),
    // the page it shows, and the widget it draws the page into once the page is there.
    QWidget *webView() const
    {
        // The view is found by object name and then by class name as a string, which spares this
        // file the web engine's headers and link dependency. Another widget may bear the same
        // object name when the page is plain text; the class check passes over it. A navigation
        // form of another type yields an empty list and so null.
        auto *page = qobject_cast<TForm_Welcome *>(main->NavigationForm.data());
        for (QWidget *w : page ? page->findChildren<QWidget *>(QStringLiteral("CppWebBrowser1")) : QList<QWidget *>())
            if (w->inherits("QWebEngineView"))
                return w;
        return nullptr;
    }
    static QObject *webPage(QWidget *view)
    {
        // Looks at direct children only, again by class name. The tests then read the page's
        // "visible" property through the meta-object system, as the page's type is not known here.
        for (QObject *o : view->children())
            if (o->inherits("QWebEnginePage"))
                return o;
        return nullptr;
    }
    // What the X server tells a window when others come to lie over it or go away.
    static void tellVisibility(WId window, uint8_t state)
    {
        // The notice is passed straight to the installed native event filters and never travels
        // through an X server, so it works with offscreen drawing too. The filters run before the
        // call returns, which is why an event on the stack is enough. The zero initialisation
        // leaves the unused fields defined.
        xcb_visibility_notify_event_t e{};
        e.response_type = XCB_VISIBILITY_NOTIFY;
        e.window = xcb_window_t(window);
        e.state = state;
        qintptr result = 0;
        QAbstractEventDispatcher::instance()->filterNativeEvent(QByteArrayLiteral("xcb_generic_event_t"), &e, &result);
    }

private slots:
    void initTestCase()
    {
        // Secrets are kept in memory for the run, so the tests neither need nor alter a secret
        // store of the machine they run on. It is set before the first login could want it.
        xh::localdb::setSecretStore(std::make_unique<xh::localdb::MemorySecretStore>());
        // Several tests close the main window for good. With an empty handler the end of the
        // program does nothing here, and the test can go on to check what closing left behind.
        SetProgramEndHandler([] {});
        RegisterShellForms(Forms());
        Forms().add<ContractForm>(QStringLiteral("N135"));
        Forms().add<ContractForm>(QStringLiteral("N53"));
        // Two commands share one class; only the number passed by the factory differs. The parent
        // offered to the factory is not used, so the form starts without one.
        Forms().addImporter<ChargeForm>(QStringLiteral("N75"), [](QWidget *) { return new ChargeForm(0); });
        Forms().addImporter<ChargeForm>(QStringLiteral("N76"), [](QWidget *) { return new ChargeForm(1); });
        Forms().add<TForm_XT_SysLog>(QStringLiteral("N8")); // a window on the list frame
    }
    void cleanupTestCase()
    {
        for (const QString &item : TestItems)
            Forms().remove(item);
    }
    void init()
    {
        // Undoes the ended state a previous test may have left by closing the main window, before
        // a new window is made in the same process.
        ResetProgramEnd();
        ContractForm::made = 0;
        // That test goes through the real start-up and makes its own server, folder and window.
        // The match is by name as text, so renaming the test without changing this line would
        // start a session and a window in its way.
        if (QString(QTest::currentTestFunction()) == QLatin1String("afterLoginTheNavigationTabIsShown"))
            return;
        // The order is fixed: the login needs the running server, and the main window needs the
        // logged-in operator.
        session.start();
        session.login(1, xh::test::AdminPassword);
        showMain();
    }
    void cleanup()
    {
        // The main window goes while the server still runs, so nothing in it can poll a server
        // that has been stopped. The tips are looked for among the top-level windows because
        // deleting the main window does not take them along; the list is a copy, so deleting while
        // walking it does no harm.
        delete main.data();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TForm_XT_Knows *>(w))
                delete w;
        // The prompt set by the message test captures that test's local variables by reference. It
        // has to be cleared before the next test's main window polls, or it would write to
        // variables that no longer exist.
        SetNoticePrompt({});
        session.stop();
        delete ShareDM1; // the one the start-up made
    }

    void afterLoginTheNavigationTabIsShown()
    {
        // Sets up by hand what init() skipped, but without logging in: only the server, an empty
        // application folder and the server's address are given, and the start-up has to do the
        // rest.
        session.srv = std::make_unique<xh::test::TestServer>();
        session.appDir = std::make_unique<QTemporaryDir>();
        QCOMPARE(xh::localdb::prepareApplicationFolder(session.appDir->path()), QString());
        {
            // This data module exists only to write the server address into the folder. The block
            // ends it before RunStartup is called, so the start-up meets no other module and makes
            // its own. Both calls here report success as an empty string.
            TShareDM1 setup;
            setup.setLocalFolder(session.appDir->path());
            QCOMPARE(WriteServerSettings({true, 0, QStringLiteral("127.0.0.1"), session.srv->port(), QString()}), QString());
        }
        // The watch has to be in place before RunStartup: the login dialog is modal and runs
        // inside that call, so the lines after it are not reached until somebody has answered the
        // dialog.
        ModalWatch<TForm_XT_UserLogin> login([](TForm_XT_UserLogin *d) { signInWith(d, 1, xh::test::AdminPassword); });
        StartupHooks hooks;
        // The hook keeps the new window in the member pointer as well as returning it, so the
        // checks below and cleanup() can reach the window the start-up made.
        hooks.createMainWindow = [this] {
            main = new TForm_main;
            return main.data();
        };
        QCOMPARE(RunStartup(session.appDir->path(), hooks), StartupOutcome::Running);
        QVERIFY(main && main->isVisible());
        QCOMPARE(tabTexts(main->PageControlEx), QStringList{QStringLiteral("导航窗口")});
        QCOMPARE(main->Children().size(), 1);
        QVERIFY(qobject_cast<TForm_Welcome *>(main->Children().first()->widget()));
        QCOMPARE(main->NavigationForm.data(), main->Children().first()->widget());
        QVERIFY(main->SpdClose->isHidden());
        QVERIFY(main->TimersRunning());
        QCOMPARE(main->windowTitle(), QStringLiteral("翔衡客户端6.1"));
        QCOMPARE(main->StatusBar1->panelText(3), QStringLiteral("演示帐套"));
        QCOMPARE(main->StatusBar1->panelText(4), QStringLiteral("系统管理员(系统管理员)"));
        // Only the beginning of the panel is compared, against the day the test library supplies
        // rather than the machine's clock, so the check holds whatever follows the date.
        QVERIFY(main->StatusBar1->panelText(2).startsWith(QStringLiteral("今天是：") + xh::test::testDay().toString(QStringLiteral("yyyy-MM-dd"))));
        // KnowsFlag is missing from config.ini, so the tips opened too.
        const auto tops = QApplication::topLevelWidgets();
        QVERIFY(std::any_of(tops.begin(), tops.end(), [](QWidget *w) { return qobject_cast<TForm_XT_Knows *>(w) && w->isVisible(); }));
        // The navigation page is never closed by the operator.
        main->CloseActiveChild();
        // On a business tab the same double-click closes the window, as closingFreesItsTab shows.
        // Here the child count must stay at one after the events have been processed.
        QTest::mouseDClick(main->PageControlEx, Qt::LeftButton, {}, main->PageControlEx->tabRect(0).center());
        QApplication::processEvents();
        QCOMPARE(main->Children().size(), 1);
    }

    void openingAWindowTwiceActivatesTheFirst()
    {
        QVERIFY(main->RunCommand(QStringLiteral("N135")));
        QCOMPARE(tabTexts(main->PageControlEx), (QStringList{QStringLiteral("导航窗口"), QStringLiteral("客户目录      ")}));
        QCOMPARE(currentTab(), QStringLiteral("客户目录      "));
        // There is one close button for the whole strip. It sits on the tab of the current
        // business window and is hidden while the navigation tab is current, so clicking it
        // concerns the current window.
        QCOMPARE(main->PageControlEx->tabButton(1, QTabBar::RightSide), main->SpdClose);
        QVERIFY(!main->SpdClose->isHidden());
        QVERIFY(main->ActivateChild(QStringLiteral("导航窗口")));
        QCOMPARE(currentTab(), QStringLiteral("导航窗口"));
        QVERIFY(main->SpdClose->isHidden());

        QVERIFY(main->RunCommand(QStringLiteral("N135")));
        // The second run of the command must find the open window by its caption. The construction
        // count proves it: still 1, although the navigation tab was current in between.
        QCOMPARE(ContractForm::made, 1);
        QCOMPARE(main->Children().size(), 2);
        QCOMPARE(currentTab(), QStringLiteral("客户目录      "));
        QCOMPARE(TForm_main::ChildCaption(main->MdiClient->currentSubWindow()), QStringLiteral("客户目录"));
        // A minimised window comes back maximised.
        child(QStringLiteral("客户目录"))->showMinimized();
        QVERIFY(main->RunCommand(QStringLiteral("N135")));
        QVERIFY(child(QStringLiteral("客户目录"))->isMaximized());
        QCOMPARE(ContractForm::made, 1);
    }

    // A child opens maximised and is laid out once, at the size it has maximised (not first at
    // a size of its own and again when it is maximised).
    void aChildIsLaidOutOnceAsItOpens()
    {
        // A pure observer: it notes the size of each resize event and returns false, so the form
        // still receives the event and lays itself out as usual.
        struct Resizes : QObject {
            QList<QSize> sizes;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Resize)
                    sizes << static_cast<QResizeEvent *>(e)->size();
                return false;
            }
        } resizes;
        auto *form = new QWidget;
        // The form is given a size of its own on purpose, ahead of the filter. If it were first
        // shown at 300 by 200 and then maximised, two sizes would be recorded; the test demands
        // one, equal to the final size and larger than 300 by 200.
        form->resize(300, 200);
        form->installEventFilter(&resizes);
        QMdiSubWindow *sub = main->OpenChild(form, QStringLiteral("试样"));
        QApplication::processEvents();
        QVERIFY(sub->isMaximized());
        QCOMPARE(resizes.sizes.size(), 1);
        QCOMPARE(resizes.sizes.first(), form->size());
        QVERIFY(form->width() > 300 && form->height() > 200);
        sub->close();
    }

    // A child restored from maximized (还原 of its system menu, as its icon opens it) lies wholly
    // inside the area: opened at the area's size, and when the main window has grown smaller
    // since.
    void aRestoredChildLiesInsideTheArea_data()
    {
        QTest::addColumn<bool>("shrunk");
        QTest::newRow("as opened") << false;
        QTest::newRow("the main window smaller since") << true;
    }
    void aRestoredChildLiesInsideTheArea()
    {
        QFETCH(bool, shrunk);
        QVERIFY(main->RunCommand(QStringLiteral("N135")));
        QMdiSubWindow *sub = child(QStringLiteral("客户目录"));
        QVERIFY(sub);
        QVERIFY(sub->isMaximized());
        // Measured before the main window shrinks, so the second case can wait until the area
        // really has become lower. Without that wait the restore could run against the old size
        // and prove nothing.
        const QSize wide = main->MdiClient->viewport()->size();
        if (shrunk) {
            main->showNormal();
            QTRY_VERIFY(!main->isMaximized());
            // Only the height is reduced. The window's minimum size may stop it short, and the
            // failure text therefore prints the reached size beside the minimum.
            main->resize(main->width(), main->height() - 150);
            QTRY_VERIFY2(main->MdiClient->viewport()->height() < wide.height(),
                         qPrintable(QStringLiteral("%1x%2, at least %3x%4").arg(main->width()).arg(main->height())
                                        .arg(main->minimumWidth()).arg(main->minimumHeight())));
        }
        QMenu *menu = sub->systemMenu();
        QVERIFY(menu);
        QAction *restore = nullptr;
        // The entry is found by its text in either language, because the toolkit's menu may or may
        // not be translated. It must also be enabled, which it is only while the window is not in
        // its normal state.
        for (QAction *a : menu->actions())
            if (a->isEnabled() && (a->text().contains(QStringLiteral("Restore")) || a->text().contains(QStringLiteral("还原"))))
                restore = a;
        QVERIFY(restore);
        sub->showSystemMenu();
        QTRY_VERIFY(menu->isVisible());
        // The menu is clicked as the operator would click it, so it has to be visible first: the
        // entry's rectangle is valid only once the menu has been laid out.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(restore).center());
        QTRY_VERIFY(!sub->isMaximized());
        const QWidget *area = main->MdiClient->viewport();
        // The sub-window's geometry is relative to the viewport, its parent, so the viewport's own
        // rectangle starting at 0,0 is the right one to compare with. A window reaching even one
        // pixel past an edge fails.
        QTRY_VERIFY2(area->rect().contains(sub->geometry()),
                     qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6").arg(sub->x()).arg(sub->y()).arg(sub->width()).arg(sub->height())
                                    .arg(area->width()).arg(area->height())));
        sub->close();
        if (shrunk)
            main->showMaximized();
    }

    void oneFormServesTwoCommandsOncePerCaption()
    {
        // The payment is opened first, so the tab order 付款开单, 收款开单 shows that tabs follow the
        // order of opening and not the order of the commands. mid(1) drops the navigation tab from
        // the comparison.
        QVERIFY(main->RunCommand(QStringLiteral("N76")));
        QVERIFY(main->RunCommand(QStringLiteral("N75")));
        QCOMPARE(ContractForm::made, 2);
        QCOMPARE(tabTexts(main->PageControlEx).mid(1), (QStringList{QStringLiteral("付款开单      "), QStringLiteral("收款开单      ")}));
        // A static cast, since ChargeForm has no Q_OBJECT and qobject_cast cannot name it. It is
        // sound because only the ChargeForm factories produce windows with these two captions
        // here.
        auto *payment = static_cast<ChargeForm *>(child(QStringLiteral("付款开单"))->widget());
        auto *receipt = static_cast<ChargeForm *>(child(QStringLiteral("收款开单"))->widget());
        QCOMPARE(payment->kind, 1);
        QCOMPARE(receipt->kind, 0);
        QVERIFY(main->RunCommand(QStringLiteral("N76")));
        QCOMPARE(ContractForm::made, 2);
        QCOMPARE(currentTab(), QStringLiteral("付款开单      "));
        // The open-items query reaches the open payment window and runs its import.
        OpenItemImport one;
        one.ImportCompanyId = 7;
        one.ImportSingleItem = true;
        one.ImportOpenItemId = 41;
        // The first argument picks the payment kind, 1. The count of constructions stays at 2, so
        // the items went to the window already open; the receipt window's count of imports stays
        // at 0.
        QVERIFY(main->OpenChargeBillImport(1, one));
        QCOMPARE(ContractForm::made, 2);
        QCOMPARE(payment->imports, 1);
        QCOMPARE(payment->imported.ImportCompanyId, 7);
        QVERIFY(payment->imported.ImportSingleItem);
        QCOMPARE(payment->imported.ImportOpenItemId, 41);
        QCOMPARE(receipt->imports, 0);
        // A form captioned when shown still closes its own tab.
        payment->close();
        QTRY_COMPARE(tabTexts(main->PageControlEx).mid(1), QStringList{QStringLiteral("收款开单      ")});
    }

    // A window on the list frame closes with its tab, whichever way it is closed.
    void aListWindowClosesWithItsTab_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("退出") << "exit";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("its sub-window is closed") << "sub-window";
        QTest::newRow("the close button of the tab") << "button";
    }
    void aListWindowClosesWithItsTab()
    {
        QFETCH(QString, how);
        QVERIFY(main->RunCommand(QStringLiteral("N8")));
        QPointer<QMdiSubWindow> sub = child(QStringLiteral("系统日志"));
        QVERIFY(sub);
        auto *log = qobject_cast<TForm_XT_SysLog *>(sub->widget());
        QVERIFY(log);
        // Guarded, because the form is destroyed later by the event loop and not within the click
        // or key press. The wait below ends when this pointer turns null; the plain pointer must
        // not be used after that.
        QPointer<QWidget> form = log;
        if (how == QLatin1String("exit"))
            QTest::mouseClick(log->SpBtClose, Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(log->ListView1, Qt::Key_Escape);
        else if (how == QLatin1String("sub-window"))
            sub->close();
        else
            main->SpdClose->click();
        QTRY_VERIFY(form.isNull());
        QCOMPARE(tabTexts(main->PageControlEx), QStringList{QStringLiteral("导航窗口")});
        QCOMPARE(main->Children().size(), 1);
        // Opening the list again shows that nothing of the closed window is still held under its
        // caption, which would otherwise make the command activate a window that is gone.
        QVERIFY(main->RunCommand(QStringLiteral("N8")));
        QVERIFY(child(QStringLiteral("系统日志")));
    }

    void closingFreesItsTab_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("the form closes itself") << "form";
        QTest::newRow("its sub-window is closed") << "sub-window";
        QTest::newRow("the close button of the tab") << "button";
        QTest::newRow("a double-click on the tab strip") << "double-click";
        QTest::newRow("全部关闭") << "close all";
    }
    void closingFreesItsTab()
    {
        QFETCH(QString, how);
        Boxes boxes;
        QVERIFY(main->RunCommand(QStringLiteral("N135")));
        QPointer<QMdiSubWindow> sub = child(QStringLiteral("客户目录"));
        QPointer<QWidget> form = sub->widget();
        // Each branch enters the close sequence at another point: the form, its frame, the tab
        // button, the tab strip, or the command N127. They must end in the same state, which is
        // why the checks below are shared.
        if (how == QLatin1String("form"))
            form->close();
        else if (how == QLatin1String("sub-window"))
            sub->close();
        else if (how == QLatin1String("button"))
            main->SpdClose->click();
        else if (how == QLatin1String("double-click"))
            QTest::mouseDClick(main->PageControlEx, Qt::LeftButton, {}, main->PageControlEx->tabRect(1).center());
        else
            main->RunCommand(QStringLiteral("N127"));
        // The tab must be gone at once, without waiting, while the form itself may be freed later
        // by the event loop. The business tab was at index 1, after the navigation tab at 0.
        QCOMPARE(tabTexts(main->PageControlEx), QStringList{QStringLiteral("导航窗口")});
        QTRY_VERIFY(form.isNull());
        QCOMPARE(main->Children().size(), 1);
        QCOMPARE(currentTab(), QStringLiteral("导航窗口"));
        QVERIFY(main->SpdClose->isHidden());
        // Only the command that closes everything asks first; Boxes answers yes. In the other four
        // ways a question would be one too many, so the expected list is empty.
        QCOMPARE(boxes.texts, how == QLatin1String("close all") ? QStringList{QStringLiteral("是否确定全部关闭当前子窗口？")} : QStringList());
        // The command opens a new window afterwards.
        QVERIFY(main->RunCommand(QStringLiteral("N135")));
        QCOMPARE(ContractForm::made, 2);
    }

    // Drawn by the processor (this process draws offscreen, without OpenGL), the page is
    // drawn once per step of its announcement marquee (the web engine moves a marquee whose
    // scroll delay is under 60 ms a step every 85 ms, and this one 1 px a step), not at the
    // screen's 60 frames a second: each frame costs the processor the whole page.
    void navigationPageDrawsAtTheMarqueesStep()
    {
        QWidget *view = webView();
        QVERIFY(view);
        QQuickWidget *drawn = nullptr;
        // The widget that draws the page appears only after the web engine has started up, so it
        // is polled for with a long limit and assigned inside the condition.
        QTRY_VERIFY_WITH_TIMEOUT((drawn = view->findChild<QQuickWidget *>()), 30000);
        // The frames of the marquee alone: counted from the sixth, once the page is up.
        int frames = 0;
        QElapsedTimer sinceSixth;
        // The connection is direct, so a frame is counted as it is drawn. Queued, several frames
        // could be delivered together and the time measured would be that of the event loop.
        const QMetaObject::Connection counting = connect(
            drawn->quickWindow(), &QQuickWindow::afterRendering, this,
            [&] {
                if (++frames == 6)
                    sinceSixth.start();
            },
            Qt::DirectConnection);
        // From frame 6, where the clock starts, to frame 36 there are 30 intervals. At 85 ms a
        // step they take 2550 ms, and the limit below is 29 * 85 = 2465 ms; at 60 frames a second
        // they would take only about 500 ms and fail.
        QTRY_VERIFY_WITH_TIMEOUT(frames >= 36, 60000);
        const qint64 ms = sinceSixth.elapsed();
        disconnect(counting);
        // Thirty steps, less one for the time a frame takes to draw.
        QVERIFY2(ms >= 29 * 85, qPrintable(QStringLiteral("30 frames in %1 ms").arg(ms)));
    }

    // While the main window is minimized, or the X server says it lies wholly under other
    // windows, the page is hidden from the web engine, which then draws nothing; it is shown
    // again when the window is.
    void minimizedOrCoveredMainWindowStopsThePage()
    {
        QWidget *view = webView();
        QVERIFY(view);
        QObject *page = webPage(view);
        QVERIFY(page);
        // The page must first be seen as visible. Otherwise the check for hidden could succeed
        // merely because the page had not been shown yet.
        QTRY_VERIFY(page->property("visible").toBool());
        main->showMinimized();
        QTRY_VERIFY(!page->property("visible").toBool());
        main->showNormal();
        QTRY_VERIFY(page->property("visible").toBool());

        // Covered, partly covered, covered, free: both ways out of the covered state are tried,
        // and the page has to be hidden again in between so the last step has something to change.
        tellVisibility(main->winId(), XCB_VISIBILITY_FULLY_OBSCURED);
        QTRY_VERIFY(!page->property("visible").toBool());
        tellVisibility(main->winId(), XCB_VISIBILITY_PARTIALLY_OBSCURED);
        QTRY_VERIFY(page->property("visible").toBool());
        tellVisibility(main->winId(), XCB_VISIBILITY_FULLY_OBSCURED);
        QTRY_VERIFY(!page->property("visible").toBool());
        tellVisibility(main->winId(), XCB_VISIBILITY_UNOBSCURED);
        QTRY_VERIFY(page->property("visible").toBool());
        // What another window is told changes nothing.
        tellVisibility(main->winId() + 1, XCB_VISIBILITY_FULLY_OBSCURED);
        QCoreApplication::processEvents();
        QVERIFY(page->property("visible").toBool());
    }

    // A child window lying over the whole of the navigation page hides the page from the web
    // engine, as minimizing the main window does: nobody can see it, and it costs what it
    // costs then. As soon as a part of it can be seen again (its tab chosen, the children
    // cascaded or minimized, the child closed) it is shown to the web engine and drawn again.
    void aChildWindowOverTheNavigationPageStopsIt()
    {
        QWidget *view = webView();
        QVERIFY(view);
        QObject *page = webPage(view);
        QVERIFY(page);
        QQuickWidget *drawn = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((drawn = view->findChild<QQuickWidget *>()), 30000);
        QTRY_VERIFY(page->property("visible").toBool());
        int frames = 0;
        // Counts the frames, since the visible property alone would not show that drawing has
        // really resumed. The counter is a local variable, so the connection is cut at the end of
        // the test.
        const QMetaObject::Connection counting = connect(
            drawn->quickWindow(), &QQuickWindow::afterRendering, this, [&frames] { ++frames; }, Qt::DirectConnection);
        const auto clickTab = [this](int index) {
            QTest::mouseClick(main->PageControlEx, Qt::LeftButton, {}, main->PageControlEx->tabRect(index).center());
        };
        struct Step {
            const char *what;
            std::function<void()> act;
            bool seen;
        };
        // The steps form one story: each starts from the state the one before it left, so they
        // cannot be reordered or run singly. Index 0 is the navigation tab and 1 the child's. The
        // last member says whether some part of the page can be seen afterwards.
        const std::vector<Step> steps{
            {"客户目录 opened from the menu, maximized over the page", [this] { main->MenuItem(QStringLiteral("N135"))->trigger(); }, false},
            {"the navigation tab clicked", [&] { clickTab(0); }, true},
            {"the child's tab clicked", [&] { clickTab(1); }, false},
            {"层叠 from the window menu", [this] { main->MenuItem(QStringLiteral("N27"))->trigger(); }, true},
            {"全部最小化 from the window menu", [this] { main->MenuItem(QStringLiteral("N129"))->trigger(); }, true},
            {"the minimized child's tab clicked: it comes back maximized", [&] { clickTab(1); }, false},
            {"the child closed with the tab's close button", [this] { QTest::mouseClick(main->SpdClose, Qt::LeftButton); }, true},
        };
        for (const Step &step : steps) {
            step.act();
            // Taken after the action, so frames drawn while it ran do not count. The page must
            // produce a new one within ten seconds, which its moving announcement supplies without
            // further input.
            const int before = frames;
            // Evaluated only when a message is built, so a failure names the step and the tabs as
            // they are then, not as they were when the step began.
            const auto state = [&] {
                return QStringLiteral("%1: the page %2 to the web engine; tabs %3, current %4")
                    .arg(QString::fromUtf8(step.what), page->property("visible").toBool() ? QStringLiteral("shown") : QStringLiteral("hidden"),
                         tabTexts(main->PageControlEx).join(QLatin1Char('|')), currentTab());
            };
            QTRY_VERIFY2(page->property("visible").toBool() == step.seen, qPrintable(state()));
            // Shown again, it is drawn again.
            if (step.seen)
                QTRY_VERIFY2_WITH_TIMEOUT(frames > before, qPrintable(state()), 10000);
        }
        QCOMPARE(main->Children().size(), 1);
        disconnect(counting);
    }

    void minimiseAllLeavesTheNavigationPage()
    {
        main->RunCommand(QStringLiteral("N135"));
        main->RunCommand(QStringLiteral("N75"));
        QVERIFY(main->RunCommand(QStringLiteral("N129")));
        // Minimising leaves the windows open: their tabs stay, three with the navigation page. The
        // navigation page is left out of it and becomes current.
        QVERIFY(child(QStringLiteral("客户目录"))->isMinimized());
        QVERIFY(child(QStringLiteral("收款开单"))->isMinimized());
        QVERIFY(!child(QStringLiteral("导航窗口"))->isMinimized());
        QCOMPARE(currentTab(), QStringLiteral("导航窗口"));
        QCOMPARE(main->PageControlEx->count(), 3);
    }

    // The help commands speak to a shop user: without the maker's site a plain message,
    // with it the page opens.
    void helpCommandsSpeakToTheShopUser()
    {
        Boxes boxes;
        Desktop desktop;
        QList<xh::desktop::OpenRequest> &opened = desktop.opened;
        QVERIFY(main->RunCommand(QStringLiteral("N134")));
        QCOMPARE(boxes.texts, QStringList{NoMakerWebsiteText});
        QVERIFY(opened.isEmpty());
        xh::localdb::ConfigIni(session.appDir->path()).setValue(QStringLiteral("About/Website"), QStringLiteral("www.xiangheng.example"));
        QVERIFY(main->RunCommand(QStringLiteral("N12")));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].url, QUrl(QStringLiteral("http://www.xiangheng.example/news/list-59-cn.html")));
        QCOMPARE(boxes.texts.size(), 1);
    }

    // The navigation page's 官方网站, 常见问题, 在线反馈 and 联系我们 do what the 帮助 menu's
    // entries do: without the maker's site each says why in words, with it each opens the
    // maker's page in the system's browser; a link is handed over as the page's view hands it.
    void pageWebLinksAreTheMenusEntries_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("path");
        // Columns: the caption on the page, the link behind it, the menu command that does the
        // same, and the path on the maker's site. The last row has an empty command, which makes
        // the test skip the menu steps.
        QTest::newRow("官方网站") << QStringLiteral("官方网站") << QStringLiteral("ShowForm_GFWZ") << QStringLiteral("N134") << QStringLiteral("/");
        QTest::newRow("常见问题") << QStringLiteral("常见问题") << QStringLiteral("ShowForm_CJWT") << QStringLiteral("N12")
                              << QStringLiteral("/news/list-59-cn.html");
        QTest::newRow("在线反馈") << QStringLiteral("在线反馈") << QStringLiteral("ShowForm_ZXFK") << QStringLiteral("N17") << QStringLiteral("/message/");
        QTest::newRow("联系我们 (no menu entry)") << QStringLiteral("联系我们") << QStringLiteral("ShowForm_LXWM") << QString()
                                             << QStringLiteral("/about/linkus-cn.html");
    }
    void pageWebLinksAreTheMenusEntries()
    {
        QFETCH(QString, caption);
        QFETCH(QString, link);
        QFETCH(QString, item);
        QFETCH(QString, path);
        auto *page = qobject_cast<TForm_Welcome *>(main->NavigationForm.data());
        QVERIFY(page);
        // The page's own load has been offered to the link handler and let through: the web
        // engine offers it when it gets to it, and a click before that had its outcome
        // overwritten by the load's.
        QTRY_COMPARE(page->LastOutcome(), LinkOutcome::Navigate);
        QVERIFY2(page->PageText().contains(QStringLiteral("<a href=\"%1\" title=\"%2\">%2</a>").arg(link, caption)), qPrintable(link));
        // A target attribute would ask for the link to be opened in another view instead of
        // navigating in this one, where the link handler is offered it.
        QVERIFY(!page->PageText().contains(QStringLiteral("target=")));
        Boxes boxes;
        Desktop desktop;
        QList<xh::desktop::OpenRequest> &opened = desktop.opened;
        // A click: the view offers the link resolved against the page's file.
        const QUrl clicked = QUrl::fromLocalFile(page->PagePath()).resolved(QUrl(link));
        auto click = [&] {
            // Without the site a click gives a message, with it an opened page; the sum of both
            // counts grows by one either way, so the same lambda serves both halves. The outcome
            // comes after the handler has returned, hence the wait.
            const qsizetype before = boxes.texts.size() + opened.size();
            QVERIFY(page->CppWebBrowser1BeforeNavigate2(clicked));
            QTRY_VERIFY(boxes.texts.size() + opened.size() > before);
            QCOMPARE(page->LastOutcome(), LinkOutcome::WebPage);
        };
        click();
        QCOMPARE(boxes.texts, QStringList{NoMakerWebsiteText});
        if (!item.isEmpty()) {
            main->MenuItem(item)->trigger();
            QCOMPARE(boxes.texts, (QStringList{NoMakerWebsiteText, NoMakerWebsiteText}));
        }
        QVERIFY(opened.isEmpty());

        xh::localdb::ConfigIni(session.appDir->path()).setValue(QStringLiteral("About/Website"), QStringLiteral("www.xiangheng.example"));
        const QUrl expected(QStringLiteral("http://www.xiangheng.example") + path);
        click();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].url, expected);
        if (!item.isEmpty()) {
            main->MenuItem(item)->trigger();
            QCOMPARE(opened.size(), 2);
            QCOMPARE(opened[1].url, expected);
        }
        // The messages all date from before the site was set: one from the click and, where there
        // is a menu entry, one from the menu. Nothing may have been added since.
        QCOMPARE(boxes.texts.size(), item.isEmpty() ? 1 : 2);
    }

    // 帮助文件 opens the help that comes with the program, in Chinese, in the system's browser;
    // a help file the shop put into the application folder comes first.
    void helpFileIsTheProgramsOwn()
    {
        Boxes boxes;
        Desktop desktop;
        QList<xh::desktop::OpenRequest> &opened = desktop.opened;
        QVERIFY(main->RunCommand(QStringLiteral("N177")));
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].kind, xh::desktop::OpenKind::File);
        const QString path = opened[0].url.toLocalFile();
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("帮助.html"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString help = QString::fromUtf8(f.readAll());
        // A sample of headings and terms the shipped help must contain, read from the file that
        // was opened. The missing one is printed when the check fails.
        for (const char *topic : {"导航窗口", "业务开单", "报价开单", "客户目录", "更改登陆密码", "打印", "导出"})
            QVERIFY2(help.contains(QString::fromUtf8(topic)), topic);

        // Same file name, but in the application folder. The second run must open this very path,
        // which shows that the search is made anew each time and the shop's file wins.
        QFile own(QDir(session.appDir->path()).filePath(QStringLiteral("帮助.html")));
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("<html><body>本店操作手册</body></html>");
        own.close();
        QVERIFY(main->RunCommand(QStringLiteral("N177")));
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[1].url.toLocalFile(), QFileInfo(own).absoluteFilePath());
    }

    // 自述文件 opens the read-me that comes with the program, written for this system, from
    // the application folder where the program puts it; a read-me of an older version there is
    // replaced by this version's.
    void readMeFileComesWithTheProgram()
    {
        Boxes boxes;
        Desktop desktop;
        QList<xh::desktop::OpenRequest> &opened = desktop.opened;
        QAction *item = main->MenuItem(QStringLiteral("N2"));
        QVERIFY(item);
        item->trigger();
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].kind, xh::desktop::OpenKind::File);
        const QString path = opened[0].url.toLocalFile();
        QCOMPARE(QFileInfo(path).absoluteFilePath(), QFileInfo(QDir(session.appDir->path()).filePath(QStringLiteral("自述文件.txt"))).absoluteFilePath());
        // Reads the file afresh on each call, since the program rewrites it between the checks. An
        // unreadable file gives an empty text, so a check that something is absent means little
        // unless one for a present text stands before it, as at the end of this test.
        auto readMe = [&path] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        for (const char *topic : {"翔衡客户端", "xhserver", "服务器配置", "导航窗口", "权限组", "备份数据", "系统管理员", "帮助文件"})
            QVERIFY2(readMe().contains(QString::fromUtf8(topic)), topic);

        // Opening for writing only truncates the file, so the program's text is wholly replaced by
        // the old one before the menu entry is used again.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("旧版本的自述文件");
        old.close();
        item->trigger();
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[1].url.toLocalFile(), path);
        QVERIFY(readMe().contains(QStringLiteral("翔衡客户端")));
        QVERIFY(!readMe().contains(QStringLiteral("旧版本")));
        QCOMPARE(boxes.texts, QStringList());
    }

    // Every window of the workspace carries the system's own icon, never the toolkit's.
    void windowsCarryTheSystemsIcon()
    {
        main->RunCommand(QStringLiteral("N135"));
        // Icons are compared as images of the same nominal size, as two icon objects cannot be
        // compared directly. The toolkit's own icon is drawn too and must differ, or a match
        // further down could not tell the two apart.
        const QImage own = main->windowIcon().pixmap(32).toImage();
        QVERIFY(!own.isNull());
        const QImage toolkits = QApplication::style()->standardIcon(QStyle::SP_TitleBarMenuButton).pixmap(32).toImage();
        QVERIFY(own != toolkits);
        const QList<QMdiSubWindow *> subs = main->findChildren<QMdiSubWindow *>();
        QVERIFY(subs.size() >= 2);
        for (QMdiSubWindow *sub : subs)
            QVERIFY2(sub->windowIcon().pixmap(32).toImage() == own, qPrintable(sub->windowTitle()));
    }

    // After 平铺 and 全部关闭 the navigation page fills the area again.
    void closeAllAfterTileRestoresTheNavigationPage()
    {
        main->RunCommand(QStringLiteral("N135"));
        main->RunCommand(QStringLiteral("N75"));
        // Tiling takes the navigation page out of its maximised state, which is checked first.
        // Otherwise the page could be maximised at the end simply because it had never been
        // anything else.
        QVERIFY(main->RunCommand(QStringLiteral("N125")));
        QVERIFY(!child(QStringLiteral("导航窗口"))->isMaximized());
        Boxes boxes;
        QVERIFY(main->RunCommand(QStringLiteral("N127")));
        QApplication::processEvents();
        QCOMPARE(main->Children().size(), 1);
        QVERIFY(child(QStringLiteral("导航窗口"))->isMaximized());
        QCOMPARE(currentTab(), QStringLiteral("导航窗口"));
    }

    // The page's links follow their commands: a box whose window is not in the build is grey.
    void navigationLinksFollowTheirCommands()
    {
        auto *page = qobject_cast<TForm_Welcome *>(main->NavigationForm.data());
        QVERIFY(page);
        const QString text = page->PageText();
        QVERIFY(text.contains(QStringLiteral("<a href=\"ShowForm_YWQR\" class=\"unavailable\" title=\"业务确认（暂未开放）\"")));
        QVERIFY(text.contains(QStringLiteral("<a href=\"ShowForm_YWKD\"><img"))); // 业务开单 is registered here
        QVERIFY(text.contains(QStringLiteral("<a href=\"ShowForm_ZXSJ\" title=\"在线升级\">")));
        // The grey look is only markup, so a link can still be dispatched. The dispatcher has to
        // refuse it on its own account.
        QCOMPARE(page->DispatchLink(QStringLiteral("ShowForm_YWQR")), LinkOutcome::Unavailable);
    }

    // A page window that opens itself (a modal list) is registered as an operation: the link runs it.
    void navigationLinkRunsItsOperation()
    {
        auto *page = qobject_cast<TForm_Welcome *>(main->NavigationForm.data());
        QVERIFY(page);
        int ran = 0;
        QWidget *owner = nullptr;
        // Registered under the link's own name rather than a menu command. The operation receives
        // the host, whose window must be the main window, so that a modal list gets the right
        // owner.
        Forms().addAction(QStringLiteral("ShowForm_KHSR"), [&](FormHost &host) {
            ++ran;
            owner = host.HostWindow();
        });
        const LinkOutcome outcome = page->DispatchLink(QStringLiteral("ShowForm_KHSR"));
        // Removed before the first comparison. A failing QCOMPARE leaves the test at once, and the
        // registry would then keep a lambda referring to local variables that no longer exist.
        Forms().remove(QStringLiteral("ShowForm_KHSR"));
        QCOMPARE(outcome, LinkOutcome::Opened);
        QCOMPARE(ran, 1);
        QCOMPARE(owner, static_cast<QWidget *>(main.data()));
    }

    void menuRightsShapeTheRealMenu()
    {
        // A clerk whose group hides 基础数据 and may open 业务开单.
        auto &db = session.srv->db();
        // The operator, the group, its rights and the membership are written to the database
        // before restartAs, because the menu is shaped for the operator who logs in and the window
        // is built after that.
        const int clerk = session.srv->addOperator(QStringLiteral("柜台"), QStringLiteral("pw2"));
        db.exec(QStringLiteral("insert into xt_authority (authorityid, name, namecode) values (2, '业务员', 'YWY')"));
        db.exec(QStringLiteral("insert into xt_authoritydetail (authorityid, tablecode) values (2, '1900202'), (2, '0400103'), (2, '0200102')"));
        db.exec(QStringLiteral("insert into aa_staffauthority (staffid, authorityid) values (?1, 2)"), {clerk});
        restartAs(clerk, QStringLiteral("pw2"));
        QVERIFY(!main->MenuItem(QStringLiteral("N6"))->isVisible());
        QVERIFY(main->MenuItem(QStringLiteral("N7"))->isVisible()); // its own visibility, for the tool bar
        QVERIFY(!main->MenuItem(QStringLiteral("N213"))->isVisible());
        QVERIFY(!main->MenuItem(QStringLiteral("N3"))->isVisible());
        QVERIFY(main->MenuItem(QStringLiteral("N44"))->isVisible());
        QCOMPARE(main->StatusBar1->panelText(4), QStringLiteral("柜台(业务员)"));

        Boxes boxes;
        QVERIFY(main->RunCommand(QStringLiteral("N53")));
        // Both refusals return false and show a message, but no window opens: the navigation page
        // and the one from N53 make the two children counted below.
        QVERIFY(!main->RunCommand(QStringLiteral("N135")));
        QVERIFY(!main->RunCommand(QStringLiteral("N3")));
        QCOMPARE(boxes.texts, (QStringList{kDenied(QStringLiteral("请联系管理员在权限组->基础数据->客户目录中添加【浏览】权限！")),
                                            kDenied(QStringLiteral("增加系统管理员权限！"))}));
        QCOMPARE(main->Children().size(), 2);
        // 系统字典's window is not built yet: the command is disabled, and still refused first.
        QVERIFY(main->MenuItem(QStringLiteral("N53"))->isEnabled());
        QVERIFY(!main->MenuItem(QStringLiteral("N7"))->isEnabled());
        // The operands run left to right: the command is refused first, and only then is the
        // number of messages compared. The third message shows that the right was checked although
        // the command is disabled.
        QVERIFY(!main->RunCommand(QStringLiteral("N7")) && boxes.texts.size() == 3);
    }

    void idleLock_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<quint32>("lastInput");
        QTest::addColumn<quint32>("idleMs");
        QTest::addColumn<bool>("locks");
        QTest::newRow("1 minute, 59.999 s idle") << 1 << 1000u << 59999u << false;
        // The limit is inclusive: 1 minute is 60000 ms, so 59999 ms does not lock and 60000 ms
        // does.
        QTest::newRow("1 minute, 60 s idle") << 1 << 1000u << 60000u << true;
        QTest::newRow("2 minutes, 119.999 s idle") << 2 << 5000u << 119999u << false;
        QTest::newRow("2 minutes, 125 s idle") << 2 << 5000u << 125000u << true;
        QTest::newRow("0 never locks") << 0 << 1000u << 36000000u << false;
        // Last input at 0xFFFFF000 plus 60000 overflows 32 bits and gives a present tick of 55904.
        // Subtracted as unsigned numbers the difference is again 60000, so the lock falls due; a
        // plain comparison of the two ticks would see the present before the last input.
        QTest::newRow("across the tick counter's wrap") << 1 << 0xFFFFF000u << 60000u << true;
    }
    void idleLock()
    {
        QFETCH(int, minutes);
        QFETCH(quint32, lastInput);
        QFETCH(quint32, idleMs);
        QFETCH(bool, locks);
        signIn().AutoLockMinutes = minutes;
        // Gives the present tick first and the last input second. The values are copied into the
        // lambda, which the window keeps, so they remain valid for as long as it may ask.
        main->setIdleTickSource([=] { return IdleTicks{lastInput + idleMs, lastInput}; });
        int mode = 0;
        // Starts as true, so the check for stopped timers can only pass if the dialog really
        // opened and the watch wrote false. The window must not start a second lock or poll while
        // the dialog is up.
        bool timersDuring = true;
        ModalWatch<TForm_XT_UserLogin> unlock([&](TForm_XT_UserLogin *d) {
            mode = d->LoginMode;
            timersDuring = main->MailTM->isActive() || main->LockTM->isActive();
            d->MaskEdit1->setText(xh::test::AdminPassword);
            d->BitBtn1->click();
        });
        // The timer's slot is called directly, so no real minute has to pass. If the lock is due,
        // the modal dialog opens and is answered within this call; afterwards both timers must be
        // running again.
        main->LockTMTimer();
        QCOMPARE(unlock.seen, locks ? 1 : 0);
        if (locks) {
            QCOMPARE(mode, 3);
            QVERIFY(!timersDuring);
        }
        QVERIFY(main->TimersRunning());
    }

    void aLostConnectionOpensTheReconnectDialogWithBothTimersStopped()
    {
        session.srv->server().stop();
        bool timersDuring = true;
        ModalWatch<TForm_XT_RepeatLinkSrv> reconnect([&](TForm_XT_RepeatLinkSrv *d) {
            timersDuring = main->MailTM->isActive() || main->LockTM->isActive();
            // The server comes back while the dialog is open, before the countdown is set to 0.
            // The attempt at the next tick then succeeds and closes the dialog, which ends the
            // poll below.
            session.srv->server().start();
            d->ReconnectCountdown = 0; // try at the next tick
        });
        main->MailTMTimer();
        QCOMPARE(reconnect.seen, 1);
        QVERIFY(!timersDuring);
        QVERIFY(main->TimersRunning());
        // The session kept its login across the reconnection.
        QVERIFY(FetchDataSet(0, QStringLiteral("aa_staff"), QStringLiteral("staffid"), QString(), 1, QString()).has_value());
    }

    void aRestartedServerThatKeptTheSessionAsksNothing()
    {
        Boxes boxes;
        // Rejects whatever dialog might appear, so that an unexpected one is counted and fails the
        // test instead of blocking it for good.
        ModalWatch<QDialog> anyDialog([](QDialog *d) { d->reject(); });
        session.srv->restart();
        main->MailTMTimer();
        QVERIFY(xh::test::runQueuedWork()); // a lost login would be taken up here
        QCOMPARE(anyDialog.seen, 0);
        QVERIFY(boxes.texts.isEmpty());
        QVERIFY(main->TimersRunning());
        QVERIFY(FetchDataSet(0, QStringLiteral("aa_department"), QStringLiteral("name"), QString(), 1, QString()).has_value());
    }

    void aLostLoginAsksForThePasswordAgain_data()
    {
        QTest::addColumn<bool>("byThePoll");
        QTest::newRow("the poll") << true;
        QTest::newRow("a list of a window") << false;
    }
    void aLostLoginAsksForThePasswordAgain()
    {
        QFETCH(bool, byThePoll);
        // The server forgot the session: its idle time ran out while the server was down.
        session.srv->restart({}, [](const QString &dataDir) {
            xh::server::Database catalog(QDir(dataDir).filePath(QStringLiteral("catalog.db")));
            catalog.exec(QStringLiteral("update xt_session set lastused = lastused - 10 * 24 * 3600"));
        });
        Boxes boxes;
        int mode = 0;
        bool timersDuring = true;
        ModalWatch<TForm_XT_UserLogin> login([&](TForm_XT_UserLogin *d) {
            mode = d->LoginMode;
            timersDuring = main->MailTM->isActive() || main->LockTM->isActive();
            d->MaskEdit1->setText(xh::test::AdminPassword);
            d->BitBtn1->click();
        });
        if (byThePoll)
            main->MailTMTimer();
        else
            QVERIFY(!FetchDataSet(0, QStringLiteral("aa_department"), QStringLiteral("name"), QString(), 1, QString()).has_value());
        QTRY_COMPARE(login.seen, 1);
        QCOMPARE(mode, 3);
        QVERIFY(!timersDuring);
        QVERIFY(boxes.texts.contains(QStringLiteral("未登录或登录已失效，请重新登录！")));
        QVERIFY(main->TimersRunning());
        QCOMPARE(signIn().CurrentOperatorId, 1);
        QVERIFY(FetchDataSet(0, QStringLiteral("aa_department"), QStringLiteral("name"), QString(), 1, QString()).has_value());
        // Asked once, however many calls were refused meanwhile.
        QVERIFY(xh::test::runQueuedWork());
        QCOMPARE(login.seen, 1);
    }

    void theFirstPollAnnouncesAWaitingMessageAtOnce()
    {
        // The window from init() is removed first, so that the message is already in the database
        // when the next window makes its first poll.
        delete main.data();
        auto &db = session.srv->db();
        // The message is addressed to operator 1, who is logged in, and comes from 2. The poll
        // returns the sender's name beside the number, and the expected record below contains
        // both.
        db.exec(QStringLiteral("insert into oa_notice (senderid, senddate, recerid, state, title, content, flag) "
                               "values (2, '2024-05-06 08:09:10', 1, 0, '开会', '下午三点', 1)"));
        const int id = int(db.lastInsertId());
        QList<PolledNotice> shown;
        QPointer<QLabel> popup;
        // Stands in for the popup the operator would see. It must return the window it shows,
        // since the sign-in data keep a handle to it, and that handle is compared with this
        // pointer below.
        SetNoticePrompt([&](const PolledNotice &n) {
            shown << n;
            popup = new QLabel(n.title);
            popup->setAttribute(Qt::WA_DeleteOnClose);
            popup->show();
            return popup.data();
        });
        showMain();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0], (PolledNotice{QStringLiteral("开会"), QStringLiteral("下午三点"), 2, QStringLiteral("张业务"),
                                        QStringLiteral("2024-05-06 08:09:10"), id}));
        QCOMPARE(signIn().NoticePopupHandle.data(), popup.data());
        // A second poll while the popup is still open must not show the message again, so the
        // number stays at 1.
        main->MailTMTimer();
        QCOMPARE(shown.size(), 1);
        delete popup.data();
    }

    void changesAreRefusedWhileAWindowIsOpen_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("服务器配置") << "N182";
        QTest::newRow("更换操作员") << "N14";
        QTest::newRow("更换帐套") << "N227";
    }
    void changesAreRefusedWhileAWindowIsOpen()
    {
        QFETCH(QString, item);
        main->RunCommand(QStringLiteral("N135"));
        Boxes boxes;
        ModalWatch<QDialog> anyDialog([](QDialog *d) { d->reject(); });
        // The command counts as run, since the operator has the right to it; the refusal is given
        // in the message. No dialog may have opened, and the timers must not have been left
        // stopped.
        QVERIFY(main->RunCommand(item));
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("请先关闭除【导航窗口】外的所有子窗口！")});
        QCOMPARE(anyDialog.seen, 0);
        QVERIFY(main->TimersRunning());
    }

    void aCancelledChangeOfOperatorKeepsTheTimersRunning()
    {
        int mode = 0;
        ModalWatch<TForm_XT_UserLogin> login([&](TForm_XT_UserLogin *d) {
            mode = d->LoginMode;
            // The second button cancels. The timers, the login, the operator and the server's log
            // must all be as before, so the old login may not be given up until the new one has
            // succeeded.
            d->BitBtn2->click();
        });
        main->RunCommand(QStringLiteral("N14"));
        QCOMPARE(mode, 2);
        QVERIFY(main->TimersRunning());
        QVERIFY(signIn().LoggedIn);
        QCOMPARE(signIn().CurrentOperatorId, 1);
        QCOMPARE(session.logLines(QStringLiteral("更换操作员")), 0);
    }

    void aChangeOfOperatorSignsTheNewOneInInstead()
    {
        const int clerk = session.srv->addOperator(QStringLiteral("柜台"), QStringLiteral("pw2"));
        ModalWatch<TForm_XT_UserLogin> login([&](TForm_XT_UserLogin *d) { signInWith(d, clerk, QStringLiteral("pw2")); });
        Boxes boxes;
        main->RunCommand(QStringLiteral("N14"));
        QCOMPARE(signIn().CurrentOperatorId, clerk);
        QCOMPARE(session.logLines(QStringLiteral("更换操作员")), 1);
        QVERIFY(main->TimersRunning());
        QCOMPARE(tabTexts(main->PageControlEx), QStringList{QStringLiteral("导航窗口")});
        // The new operator belongs to no group, so the brackets that otherwise hold the group's
        // name are empty.
        QCOMPARE(main->StatusBar1->panelText(4), QStringLiteral("柜台()"));
        // The session belongs to the new operator alone: the previous one can no longer act on it.
        xh::test::TestClient same(session.srv->port(), signIn().SessionId);
        const auto r = same.call(QStringLiteral("XT_LoginUser"),
                                 QJsonArray{xh::test::TestClient::texts({QStringLiteral("-1"), QStringLiteral("1"), QStringLiteral("1"),
                                                                         QString(), QStringLiteral("1"), signIn().SessionId})});
        QCOMPARE(r.status, 403);
    }

    void aCancelledChangeOfServerKeepsTheSession()
    {
        // Listening lets the system pick a free port; closing it again leaves a port on which
        // nothing answers. This is more reliable than a fixed number that some other program might
        // be using.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const int deadPort = probe.serverPort();
        probe.close();
        const int port = signIn().ServerPort;
        Boxes boxes;
        ModalWatch<TForm_XT_SrvConfig> config([&](TForm_XT_SrvConfig *d) {
            d->Edit1->setText(QStringLiteral("127.0.0.1"));
            d->Edit2->setText(QString::number(deadPort));
            // The attempt fails and leaves the dialog open, so it still has to be rejected. The
            // failure may add message boxes of its own, which is why only the first text, the
            // question, is compared below.
            d->BitBtn1->click(); // no server there
            d->reject();
        });
        main->RunCommand(QStringLiteral("N182"));
        QCOMPARE(config.seen, 1);
        QCOMPARE(boxes.texts.first(), QStringLiteral("是否确定更改服务器配置？更换前将自动关闭当前帐套！"));
        QVERIFY(main->TimersRunning());
        QCOMPARE(signIn().ServerPort, port);
        QCOMPARE(session.logLines(QStringLiteral("退出系统")), 0);
        QVERIFY(FetchDataSet(0, QStringLiteral("aa_staff"), QStringLiteral("staffid"), QString(), 1, QString()).has_value());
    }

    void aChangeOfServerLogsOutAndSignsInAgain()
    {
        Boxes boxes;
        ModalWatch<TForm_XT_SrvConfig> config([&](TForm_XT_SrvConfig *d) {
            d->Edit1->setText(QStringLiteral("127.0.0.1"));
            // The address is the same server's, yet accepting it counts as a change: the operator
            // is logged out and has to sign in again.
            d->Edit2->setText(QString::number(session.srv->port()));
            d->BitBtn1->click();
        });
        int mode = 0;
        // Both watches must be set before the command, as the two dialogs follow each other inside
        // that one call.
        ModalWatch<TForm_XT_UserLogin> login([&](TForm_XT_UserLogin *d) {
            mode = d->LoginMode;
            signInWith(d, 1, xh::test::AdminPassword);
        });
        main->RunCommand(QStringLiteral("N182"));
        QCOMPARE(mode, 4);
        QCOMPARE(session.logLines(QStringLiteral("退出系统")), 1);
        // Two lines: one from the login in init(), one from the login after the change.
        QCOMPARE(session.logLines(QStringLiteral("登录系统")), 2);
        QVERIFY(main->TimersRunning());
        QCOMPARE(tabTexts(main->PageControlEx), QStringList{QStringLiteral("导航窗口")});
    }

    void aChangeOfAccountSetReadsItsSettings()
    {
        // The name is changed behind the running client, which still shows the old one. Only
        // reading the account set's settings again at the new login can bring it into the window
        // title.
        session.srv->db().exec(QStringLiteral("update xt_accountset set cfgvalues='新店' where cfgkey='softname'"));
        Boxes boxes;
        ModalWatch<TForm_XT_UserLogin> login([&](TForm_XT_UserLogin *d) { signInWith(d, 1, xh::test::AdminPassword); });
        main->RunCommand(QStringLiteral("N227"));
        QCOMPARE(boxes.texts.first(), QStringLiteral("是否确定更换帐套？更换前将自动关闭当前帐套！"));
        QCOMPARE(session.logLines(QStringLiteral("退出系统")), 1);
        QCOMPARE(main->windowTitle(), QStringLiteral("新店"));
        QVERIFY(main->TimersRunning());
    }

    void closingLogsOutAndRemovesTmp()
    {
        // A folder within a folder with a file at the bottom: removing the temporary folder must
        // work through the whole tree, since a folder that is not empty cannot simply be removed.
        QVERIFY(QDir().mkpath(QDir(TmpFolder()).filePath(QStringLiteral("a/b"))));
        QFile f(QDir(TmpFolder()).filePath(QStringLiteral("a/b/x.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("x") == 1);
        f.close();
        main->RunCommand(QStringLiteral("N135"));
        QPointer<QWidget> form = child(QStringLiteral("客户目录"))->widget();
        Boxes boxes;
        main->RunCommand(QStringLiteral("N5"));
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("是否确定退出？")});
        // Closing the window only schedules its deletion, so the pointers are waited for. The
        // child window has to go with the main window, without a question of its own.
        QTRY_VERIFY(main.isNull());
        QTRY_VERIFY(form.isNull());
        QCOMPARE(session.logLines(QStringLiteral("退出系统")), 1);
        QVERIFY(!QDir(TmpFolder()).exists());
    }

    void answeringNoKeepsTheWindowAndItsTimers()
    {
        // The folder is created so that its survival means something: had it never existed, the
        // check at the end could not tell a cancelled exit from a completed one.
        QVERIFY(QDir().mkpath(TmpFolder()));
        Boxes boxes;
        boxes.yes = false;
        main->close();
        QApplication::processEvents();
        QVERIFY(main && main->isVisible());
        QVERIFY(main->TimersRunning());
        QVERIFY(QDir(TmpFolder()).exists());
        QCOMPARE(session.logLines(QStringLiteral("退出系统")), 0);
    }

    void closingAfterAnUpgradeCheckWithoutUpdateStillLogsOut()
    {
        Boxes boxes;
        // No update address is configured, so the command ends with a message. It must not leave
        // the window in the state in which an upgrade closes it unasked; the question at closing
        // shows that it has not.
        main->RunCommand(QStringLiteral("N181"));
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY(boxes.texts[0].contains(QStringLiteral("没有设置升级地址")));
        main->close();
        QCOMPARE(boxes.texts.last(), QStringLiteral("是否确定退出？"));
        QTRY_VERIFY(main.isNull());
        QCOMPARE(session.logLines(QStringLiteral("退出系统")), 1);
    }

    void anUpgradeThatRunsClosesWithoutAskingAndKeepsItsSetup()
    {
        // The library must be initialised before its other functions are used. It returns 0, or 1
        // when this was done before, and a negative number on failure, hence the comparison.
        QVERIFY(sodium_init() >= 0);
        unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
        crypto_sign_keypair(pk, sk);
        const QByteArray setup("#!/bin/sh\necho new client\n");
        unsigned char sig[crypto_sign_BYTES];
        // The signature covers exactly the bytes served below as the setup file. Changing the
        // content after this line would make the signature false for what the client downloads.
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char *>(setup.constData()), quint64(setup.size()), sk);
        const QByteArray sigB64 = QByteArray(reinterpret_cast<const char *>(sig), crypto_sign_BYTES).toBase64();
        httplib::Server web;
        web.Get("/c/clt.inf", [&](const httplib::Request &, httplib::Response &res) {
            res.set_content("[Update]\nBuild=2017090101\nVersion=6.1.1\nSetup=cltupdate.exe\nSignature=" + sigB64.toStdString()
                                + "\nMessage=修正其他细节问题\n",
                            "text/plain");
        });
        web.Get("/c/cltupdate.exe", [&](const httplib::Request &, httplib::Response &res) {
            res.set_content(setup.toStdString(), "application/octet-stream");
        });
        // The port is bound before the thread starts, so its number is known when the address is
        // written to the settings.
        const int webPort = web.bind_to_any_port("127.0.0.1");
        std::thread t([&] { web.listen_after_bind(); });
        xh::localdb::ConfigIni ini(signIn().AppDir);
        ini.setValue(QStringLiteral("Update/InfoUrl"), QStringLiteral("http://127.0.0.1:%1/c/clt.inf").arg(webPort));
        ini.setValue(QStringLiteral("Update/PublicKey"), QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(pk), sizeof pk).toBase64()));
        QString ran;
        // The function is a static member shared by the whole program. The replacement captures a
        // local variable, so the previous one has to be put back before the test ends.
        const auto previousRun = TForm_XT_Exit::runSetup;
        TForm_XT_Exit::runSetup = [&](const QString &path) {
            ran = path;
            return true;
        };
        Boxes boxes;
        main->RunCommand(QStringLiteral("N181"));
        // Everything is put back, and the web server's thread joined, ahead of the first
        // comparison. A failed comparison returns at once, and destroying a thread that has not
        // been joined would end the whole test program.
        TForm_XT_Exit::runSetup = previousRun;
        web.stop();
        t.join();
        QCOMPARE(boxes.texts.size(), 1); // the offer, and no exit question
        QVERIFY(boxes.texts[0].contains(QStringLiteral("修正其他细节问题")));
        QTRY_VERIFY(main.isNull());
        // Closing clears the temporary folder, as closingLogsOutAndRemovesTmp shows, but the setup
        // handed over to run must still be there afterwards.
        QVERIFY(QFile::exists(ran));
        QCOMPARE(session.logLines(QStringLiteral("退出系统")), 1);
    }

    void sizeRules()
    {
        // Left maximised, the window would not take the sizes set below.
        main->showNormal();
        main->resize(1000, 600);
        QApplication::processEvents();
        // The widths add up to 1000, the width of the window just set: the panels together fill
        // the status bar from edge to edge.
        const int widths[] = {100, 300, 300, 150, 150};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(main->StatusBar1->panel(i)->width(), widths[i]);
        QCOMPARE(signIn().MainClientWidth, 1000);
        // Asks for less than the window allows in both directions; it must stop at 835 by 500 or
        // above.
        main->resize(600, 300);
        QApplication::processEvents();
        QVERIFY(main->width() >= 835 && main->height() >= 500);
    }
};

// Makes the application object and runs the slots in the order of their declaration. The moc file
// has to be included after the class, since a class with Q_OBJECT declared in a source file gets
// its meta-object code from there.
QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
