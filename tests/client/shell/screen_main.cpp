// Renders the main window after a login offscreen to a PNG for the docs, against a real
// server on loopback:
//   build/tests/client/shell/xh_screen_main [file]                   main window with a child tab
//   build/tests/client/shell/xh_screen_main --navigation [file]      the navigation page alone
//   build/tests/client/shell/xh_screen_main --toolbarconfig [file]   工具栏配置 over the default entries
//   build/tests/client/shell/xh_screen_main --navigation --counts [file]   the page of a shop with orders, quotes,
//                                                                    stock below its minimum and birthdays waiting
//   ... --text                                                       the page through the rich-text view
// The navigation page is grabbed once its view has reported the load and has had a
// moment to paint. Root needs QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu".
#include "shellsession.h"

#include "core/database.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/shell/ShellForms.h"
#include "client/shell/Main.h"
#include "client/shell/Toolbar.h"
#include "client/shell/Xt_toolsbarconfig.h"
#include "client/shell/Welcome.h"
#include "platform/localdb/SecretStore.h"
#include "platform/web/PageView.h"
#include "testday.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMenuBar>

using namespace xh::client;

namespace {

// Lets the page settle: events for ms milliseconds.
void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Refills the navigation page and waits for its view to report the load (at most 20 s).
bool waitForNavigationPage(TForm_main *window)
{
    auto *page = qobject_cast<TForm_Welcome *>(window->NavigationForm.data());
    if (!page)
        return false;
    bool done = false;
    bool ok = false;
    QEventLoop loop;
    QObject::connect(page->CppWebBrowser1, &xh::platform::PageView::loaded, &loop, [&](bool result) {
        done = true;
        ok = result;
        loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    page->FillNavigationPage();
    if (!done)
        loop.exec();
    return done && ok;
}

// A shop's day in progress, saved as the order and quote forms save: quotes waiting, orders
// in the first stages, stock below its minimum, birthdays in the next days.
void addWaitingWork(shelltest::Session &session)
{
    xh::test::TestClient desk(session.srv->port());
    desk.login(1, xh::test::AdminPassword);
    const auto texts = xh::test::TestClient::texts;
    auto save = [&](const QString &kind, const QString &ticks, const QString &action) {
        const QString key = kind == QLatin1String("0") ? QStringLiteral("servicedetailid") : QStringLiteral("quotedetailid");
        desk.call(QStringLiteral("SO_EditBill"),
                  {texts({kind, "1", "billdate,customerid,opid" + ticks.section(QLatin1Char('|'), 0, 0),
                          "'" + xh::test::testNow().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + "',1,1" + ticks.section(QLatin1Char('|'), 1, 1),
                          action, "0", "1", "1"}),
                   texts({"1"}), texts({"content,qty,price,amt", "'门头招牌',1,1200,1200", key + "=0", "", key}), texts({"0"}), QJsonValue(),
                   texts({"0"}), QJsonValue()});
    };
    for (int i = 0; i < 2; ++i)
        save(QStringLiteral("2"), QStringLiteral("|"), QStringLiteral("0"));
    for (int i = 0; i < 3; ++i)
        save(QStringLiteral("0"), QStringLiteral("|"), QStringLiteral("0"));
    save(QStringLiteral("0"), QStringLiteral("|"), QStringLiteral("1"));                     // 设计样图
    save(QStringLiteral("0"), QStringLiteral(",b_design|,0"), QStringLiteral("1"));           // 加工制作
    save(QStringLiteral("0"), QStringLiteral(",b_design|,0"), QStringLiteral("1"));
    save(QStringLiteral("0"), QStringLiteral(",b_design,b_work|,0,0"), QStringLiteral("1")); // 送货安装
    const QString soon = QStringLiteral("1990-%1").arg(xh::test::testDay().addDays(1).toString(QStringLiteral("MM-dd")));
    session.srv->db().exec(QStringLiteral("update aa_company set birthday=?1 where companyid in (select companyid from aa_company where customer=1 limit 2)"),
                           {soon});
    session.srv->db().exec(QStringLiteral("update aa_staff set birthday=?1 where staffid=2"), {soon});
    session.srv->db().exec(QStringLiteral("insert into aa_partstore (goodsid, storeid, stock, minstock, maxstock) values (1, 1, 3, 10, 100)"));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    QApplication app(argc, argv);
    bool navigation = false;
    bool text = false;
    bool toolbarConfig = false;
    bool counts = false;
    QString out;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--navigation"))
            navigation = true;
        else if (arg == QLatin1String("--toolbarconfig"))
            toolbarConfig = true;
        else if (arg == QLatin1String("--text"))
            text = true;
        else if (arg == QLatin1String("--counts"))
            counts = true;
        else
            out = arg;
    }
    if (out.isEmpty() && toolbarConfig)
        out = QStringLiteral("docs/screenshots/toolbarconfig.png");
    if (out.isEmpty() && counts)
        out = QStringLiteral("docs/screenshots/navigation_counts.png");
    if (out.isEmpty())
        out = navigation ? QStringLiteral("docs/screenshots/navigation.png") : QStringLiteral("docs/screenshots/main.png");
    if (text)
        xh::platform::PageView::setDefaultKind(xh::platform::PageView::Kind::Text);
    QDir().mkpath(QFileInfo(out).path());
    xh::localdb::setSecretStore(std::make_unique<xh::localdb::MemorySecretStore>());
    RegisterShellForms(Forms());
    shelltest::Session session;
    session.start();
    session.login(1, xh::test::AdminPassword);
    if (!signIn().LoggedIn)
        return 1;
    if (toolbarConfig) {
        // The default entries with a separator after the third, as an operator would save them.
        QList<ToolbarEntry> chosen = DefaultToolbarEntries();
        chosen.insert(3, ToolbarEntry{SeparatorCaption, SeparatorItem, -1});
        for (int i = 0; i < chosen.size(); ++i)
            session.srv->db().exec(QStringLiteral("insert into aa_stafftoolsbarbtn (opid, menuitem, btnno, imageno, btnflag) "
                                                  "values (1, ?1, ?2, ?3, ?4)"),
                                   {chosen[i].menuitem, i, chosen[i].imageno, chosen[i].separator() ? 1 : 0});
    }
    if (counts)
        addWaitingWork(session);
    auto *window = new TForm_main;
    window->setWindowState(Qt::WindowNoState);
    window->resize(1280, 800);
    window->show();
    if (toolbarConfig) {
        auto *dialog = new TForm_XT_Toolsbarconfig(window);
        dialog->ToolbarImages = ToolbarImages();
        dialog->ToolbarMenu = window->MainMenu1;
        dialog->show();
        dialog->SelectEntry(dialog->ListView2, 1);
        settle(300);
        const bool saved = dialog->grab().save(out);
        delete dialog;
        QTextStream(stdout) << out << "\n";
        delete window;
        session.stop();
        return saved ? 0 : 1;
    }
    if (!navigation)
        window->RunCommand(QStringLiteral("N93")); // the update log, so that a child tab shows beside the navigation page
    window->ActivateChild(QStringLiteral("导航窗口"));
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    if (!waitForNavigationPage(window))
        QTextStream(stderr) << "the navigation page did not report its load\n";
    settle(1500);
    if (!window->grab().save(out))
        return 1;
    QTextStream(stdout) << out << "\n";
    delete window;
    session.stop();
    return 0;
}
