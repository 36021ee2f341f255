// The navigation page: the filled template against golden files, the title width rule,
// and the link dispatch over every link name with the operator's rights.
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/LocalSettings.h"
#include "client/foundation/helpers/Program.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/shell/Welcome.h"
#include "platform/desktop/DesktopOpen.h"
#include "platform/web/PageView.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace xh::client;

namespace {

// Builds the one row of counts the page is filled from. Each column gets the next number from base
// on, so with base 1 ex_order is 1, PurOrdersDue is 6 and otcnt1 is 20. As no two counts are
// equal, a count put in the wrong place shows up against the golden file.
xh::DataSet countsRow(int base)
{
    xh::DataSet d;
    const char *names[] = {"ex_order", "ex_out", "is_order", "is_out", "ot_order", "PurOrdersDue", "LessStore",
                           "MoreStore", "ReceivDue", "PayDue", "StaffBirthday", "CustomerBirthday", "sscnt1", "sscnt2",
                           "sscnt3", "sscnt5", "sscnt6", "sscnt7", "bjcnt1", "otcnt1"};
    QVariantList row;
    for (const char *n : names) {
        d.columns.append({QString::fromLatin1(n), xh::ColumnType::Int});
        row << QVariant(base++);
    }
    // Index 4 is ot_order. It is emptied after the loop, so the columns behind it keep their
    // numbers.
    row[4] = QVariant(); // a null count shows "()"
    d.rows << row;
    return d;
}

// XH_SOURCE_DIR has to name the source tree. When it is not set the path starts at /tests and the
// file is not found there.
QString goldenPath(const QString &name)
{
    return qEnvironmentVariable("XH_SOURCE_DIR") + QStringLiteral("/tests/fixtures/navigation/") + name;
}

// Stands in for the main window and notes what a link asks of it. Everything is visible and
// available unless a test names it in one of the two sets, and each request is answered with true,
// as if the window had opened.
struct RecordingHost : NavigationHost {
    QSet<QString> hidden;
    QSet<QString> unavailable; // links whose window is not in the build
    QStringList calls;
    bool LinkAvailable(const QString &linkName) const override { return !unavailable.contains(linkName); }
    bool ItemVisible(const QString &item) const override { return !hidden.contains(item); }
    bool RunMenuCommand(const QString &item) override
    {
        calls << QStringLiteral("run ") + item;
        return true;
    }
    bool OpenPageWindow(const QString &linkName, const QString &argument) override
    {
        // The blank is written even when the argument is empty, so the expected texts of links
        // without an argument end in a blank.
        calls << QStringLiteral("open ") + linkName + QLatin1Char(' ') + argument;
        return true;
    }
};

} // namespace

// Lets LinkOutcome be a column of test data and be fetched again. The macro has to stand at global
// scope, outside the unnamed namespace above.
Q_DECLARE_METATYPE(LinkOutcome)

class TstNavigation : public QObject {
    Q_OBJECT
    QTemporaryDir appDir;

private slots:
    // Mesa's software renderers are known by their names, also under another driver's;
    // a graphics card's renderer, whatever its driver is built with, is not one of them.
    void softwareRenderersAreKnownByName_data()
    {
        QTest::addColumn<QString>("renderer");
        QTest::addColumn<bool>("software");
        QTest::newRow("llvmpipe") << QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)") << true;
        QTest::newRow("softpipe") << QStringLiteral("softpipe") << true;
        QTest::newRow("swrast") << QStringLiteral("Software Rasterizer") << true;
        // The name counts anywhere in the text, here inside the brackets of another driver's name.
        QTest::newRow("zink over llvmpipe") << QStringLiteral("zink (llvmpipe (LLVM 15.0.6, 256 bits))") << true;
        QTest::newRow("Intel") << QStringLiteral("Mesa Intel(R) UHD Graphics 620 (KBL GT2)") << false;
        // Holds "LLVM 15.0.6" just as the llvmpipe row does, so a search for LLVM alone would take
        // this card for a software renderer.
        QTest::newRow("AMD, built with LLVM") << QStringLiteral("AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)")
                                               << false;
        QTest::newRow("NVIDIA") << QStringLiteral("NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2") << false;
        QTest::newRow("virtual machine's host GPU") << QStringLiteral("virgl (NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2)") << false;
    }
    void softwareRenderersAreKnownByName()
    {
        QFETCH(QString, renderer);
        QFETCH(bool, software);
        QCOMPARE(xh::platform::PageView::isSoftwareRenderer(renderer), software);
    }

    void initTestCase()
    {
        SetProgramEndHandler([] {});
        // Set before the first page is made, so the tests run on the text view and need no web
        // engine.
        xh::platform::PageView::setDefaultKind(xh::platform::PageView::Kind::Text);
        // The page and its Navigator folder are written below AppDir. The temporary directory
        // keeps them away from an installed program and is removed with the test object.
        signIn().AppDir = appDir.path();
    }

    // Up to four characters the title is 129 wide, and each further one adds 30: five give 159,
    // six give 189. An empty or blank name falls back to 翔衡软件, which has four.
    void titleWidth_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("width");
        QTest::newRow("empty") << QString() << QStringLiteral("翔衡软件") << 129;
        QTest::newRow("blank") << QStringLiteral("   ") << QStringLiteral("翔衡软件") << 129;
        QTest::newRow("the maker's name") << QStringLiteral("翔衡软件") << QStringLiteral("翔衡软件") << 129;
        QTest::newRow("two characters raised") << QStringLiteral("广告") << QStringLiteral("广告") << 129;
        QTest::newRow("four characters") << QStringLiteral("金牌广告") << QStringLiteral("金牌广告") << 129;
        QTest::newRow("five characters") << QStringLiteral("金牌广告店") << QStringLiteral("金牌广告店") << 159;
        QTest::newRow("six characters") << QStringLiteral("金牌广告标识") << QStringLiteral("金牌广告标识") << 189;
        // Six characters and two blanks make eight, so the width is 129 + 4 * 30 = 249. Blanks are
        // dropped only when the name holds nothing else.
        QTest::newRow("blanks count, untrimmed") << QStringLiteral(" 金牌广告标识 ") << QStringLiteral(" 金牌广告标识 ") << 249;
    }
    void titleWidth()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(int, width);
        QCOMPARE(NavigationTitle(name), title);
        QCOMPARE(NavigationTitleWidth(name), width);
    }

    // Set XH_UPDATE_GOLDEN=1 to write the golden files after a deliberate change.
    void filledPage_data()
    {
        QTest::addColumn<QString>("golden");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<CallboardItem>>("items");
        QTest::addColumn<bool>("countsAnswered");
        // A fixed time, because the announcements' times go into the page and the golden file must
        // match on any day.
        const QDateTime t(QDate(2026, 12, 13), QTime(9, 30, 45));
        QTest::newRow("maker's name, no announcement, counts failed")
            << QStringLiteral("default.html") << QStringLiteral("翔衡软件") << QList<CallboardItem>() << false;
        // The second announcement carries tags, an ampersand and quotes in its title and tags in
        // its author's name, so the golden file also pins how such texts are escaped.
        QTest::newRow("six-character name, two announcements, counts")
            << QStringLiteral("announcements.html") << QStringLiteral("金牌广告标识")
            << QList<CallboardItem>{{12, QStringLiteral("年终盘点通知"), QStringLiteral("张三"), t},
                                    {7, QStringLiteral("<script>alert(1)</script> & \"放假\""), QStringLiteral("李<b>四</b>"), t.addDays(-3)}}
            << true;
        // The name itself holds a text in the form of a placeholder, so the golden file pins what
        // becomes of it when the template is filled.
        QTest::newRow("name with markup and a placeholder")
            << QStringLiteral("markup-name.html") << QStringLiteral("<i>$nbgg$</i>") << QList<CallboardItem>() << true;
    }
    void filledPage()
    {
        QFETCH(QString, golden);
        QFETCH(QString, name);
        QFETCH(QList<CallboardItem>, items);
        QFETCH(bool, countsAnswered);
        // Stays empty when the counts were not answered, which is a different case from a row that
        // holds a null count.
        std::optional<xh::DataSet> counts;
        if (countsAnswered)
            counts = countsRow(1);
        const QString page = FillNavigationTemplate(NavigationTemplate(), name, items, counts);
        QVERIFY(!page.isEmpty());
        // Checked before the golden branch below, so a page with a live script tag cannot be
        // written as the new golden file either.
        QVERIFY2(!page.contains(QStringLiteral("<script>alert")), "a server text must not become markup");
        QFile f(goldenPath(golden));
        // In this mode the row writes its file and ends without comparing, so the run must be
        // repeated without the variable to test anything.
        if (qEnvironmentVariableIsSet("XH_UPDATE_GOLDEN")) {
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(page.toUtf8());
            return;
        }
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
        QCOMPARE(page, QString::fromUtf8(f.readAll()));
    }

    // Making the form is enough to write the page to disk, even with no host set and no
    // announcements read. The file must hold the same text that PageText returns.
    void pageWrittenAndNavigationKept()
    {
        TForm_Welcome page;
        QFile f(page.PagePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), page.PageText());
        QVERIFY(page.PageText().contains(QStringLiteral("暂无内部公告！")));
        for (const char *asset : {"navigator.css", "navigator.js", "images/ywkd.png", "images/b_arrow_left.png", "images/menu_title3.gif"})
            QVERIFY2(QFile::exists(appDir.filePath(QStringLiteral("Navigator/") + QString::fromLatin1(asset))), asset);
        // The page itself navigates; our links are cancelled; a web page is cancelled too and
        // opens in the system's browser, never inside the navigation page.
        QVERIFY(!page.CppWebBrowser1BeforeNavigate2(QUrl::fromLocalFile(page.PagePath())));
        // The links in the page are bare names, so the view resolves them against the page's
        // folder and hands them over as file addresses below Navigator.
        QVERIFY(page.CppWebBrowser1BeforeNavigate2(QUrl::fromLocalFile(appDir.filePath(QStringLiteral("Navigator/ShowForm_BJKD")))));
        QList<xh::desktop::OpenRequest> opened;
        // Takes the place of the system's browser for the rest of this test. It writes into
        // opened, which is therefore declared first and outlives it.
        xh::desktop::ScopedOpenHandler handler([&opened](const xh::desktop::OpenRequest &r) {
            opened << r;
            return true;
        });
        const QUrl web(QStringLiteral("https://example.org/news/list-59-cn.html"));
        QVERIFY(page.CppWebBrowser1BeforeNavigate2(web));
        QCOMPARE(page.LastOutcome(), LinkOutcome::WebPage);
        // The address may be opened only after the hook has returned, so the test waits for it
        // while events run.
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(opened[0].kind, xh::desktop::OpenKind::WebAddress);
        QCOMPARE(opened[0].url, web);
    }

    // An empty hiddenItem, call or box means none. Roles and rights are the texts the operator
    // signs in with; a code listed in rights takes a reminder away instead of granting it.
    void dispatch_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("roles");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("hiddenItem");
        QTest::addColumn<LinkOutcome>("outcome");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("box");
        const QString op = QStringLiteral("业务员"), admin = QStringLiteral("系统管理员");
        const QString none;
        // Each link stands for a menu item and follows that item's visibility, so every pair gives
        // two rows. With BJKD the visible item gives "run N213", and the hidden one gives neither
        // a command nor a box.
        const std::pair<const char *, const char *> boxes[] = {
            {"BJKD", "N213"}, {"BJCX", "N214"}, {"WXKD", "N61"}, {"WXCX", "N62"}, {"YWKD", "N53"}, {"YWQR", "N143"},
            {"SJYT", "N54"},  {"JGZZ", "N55"},  {"SHAZ", "N57"}, {"YWJS", "N142"}, {"YWSH", "N25"}, {"YWCX", "N59"}};
        for (const auto &[link, item] : boxes) {
            const QString name = QStringLiteral("ShowForm_") + QString::fromLatin1(link);
            QTest::addRow("%s visible", link) << name << op << none << none << LinkOutcome::Command
                                              << QStringLiteral("run ") + QString::fromLatin1(item) << none;
            QTest::addRow("%s hidden", link) << name << op << none << QString::fromLatin1(item) << LinkOutcome::Nothing << none << none;
        }
        QTest::newRow("ZXSJ") << QStringLiteral("ShowForm_ZXSJ") << op << none << none << LinkOutcome::Command << QStringLiteral("run N181") << none;
        QTest::newRow("SX") << QStringLiteral("ShowForm_SX") << op << none << none << LinkOutcome::Refilled << none << none;
        // The maker's pages, as the 帮助 menu opens them: without the maker's site, why not.
        for (const char *link : {"GFWZ", "CJWT", "ZXFK", "LXWM"})
            QTest::addRow("%s", link) << QStringLiteral("ShowForm_") + QString::fromLatin1(link) << op << none << none << LinkOutcome::WebPage
                                      << none << NoMakerWebsiteText;
        // Several links share one code: the four order reminders all hang on 2000502, the two
        // stock reminders on 2000702. The third text is the place in the rights tree that the
        // refusal names.
        const std::tuple<const char *, const char *, const char *> reminders[] = {
            {"DQSH", "2000502", "查看业务单提醒"},   {"CQSH", "2000502", "查看业务单提醒"},   {"DQAZ", "2000502", "查看业务单提醒"},
            {"CQAZ", "2000502", "查看业务单提醒"},   {"DQWX", "2001502", "查看外协单提醒"},   {"DQCGDD", "2000602", "查看采购订单提醒"},
            {"DYZXKC", "2000702", "查看库存提醒"},   {"GYZDKC", "2000702", "查看库存提醒"},   {"DQYSK", "2000802", "查看应收款提醒"},
            {"DQYFK", "2000902", "查看应付款提醒"}};
        for (const auto &[link, code, where] : reminders) {
            const QString name = QStringLiteral("ShowForm_") + QString::fromLatin1(link);
            const QString refusal = QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->其它->")
                                    + QString::fromUtf8(where) + QStringLiteral("中取消【限制】权限！");
            // The rights text is not empty but holds another code, so the reminder opens because
            // its own code is missing and not because there is no list at all.
            QTest::addRow("%s free", link) << name << op << QStringLiteral("0100101") << none << LinkOutcome::Opened
                                           << QStringLiteral("open ") + name + QLatin1Char(' ') << none;
            QTest::addRow("%s restricted", link) << name << op << QString::fromLatin1(code) << none << LinkOutcome::Refused << none << refusal;
            // The administrator has the very code that refuses the operator in the row above, and
            // the window opens all the same.
            QTest::addRow("%s administrator", link) << name << admin << QString::fromLatin1(code) << none << LinkOutcome::Opened
                                                    << QStringLiteral("open ") + name + QLatin1Char(' ') << none;
        }
        // The birthday reminders open although two reminder codes are set, so these restrictions
        // do not reach them.
        for (const char *link : {"YGSR", "KHSR"}) {
            const QString name = QStringLiteral("ShowForm_") + QString::fromLatin1(link);
            QTest::addRow("%s", link) << name << op << QStringLiteral("2000502,2000702") << none << LinkOutcome::Opened
                                      << QStringLiteral("open ") + name + QLatin1Char(' ') << none;
        }
        // The digits behind NBGG are split off and passed as the argument: ShowForm_NBGG42 opens
        // ShowForm_NBGG with 42.
        QTest::newRow("announcement") << QStringLiteral("ShowForm_NBGG42") << op << none << none << LinkOutcome::Opened
                                      << QStringLiteral("open ShowForm_NBGG 42") << none;
        // This row and the next three fix what counts as an id: digits only, and above 0. Anything
        // else does nothing and shows no box.
        QTest::newRow("announcement id 0") << QStringLiteral("ShowForm_NBGG0") << op << none << none << LinkOutcome::Nothing << none << none;
        QTest::newRow("announcement id not digits") << QStringLiteral("ShowForm_NBGG1;drop") << op << none << none << LinkOutcome::Nothing << none << none;
        QTest::newRow("announcement id signed") << QStringLiteral("ShowForm_NBGG-5") << op << none << none << LinkOutcome::Nothing << none << none;
        QTest::newRow("announcement without id") << QStringLiteral("ShowForm_NBGG") << op << none << none << LinkOutcome::Nothing << none << none;
        QTest::newRow("unknown name") << QStringLiteral("ShowForm_XYZ") << op << none << none << LinkOutcome::Nothing << none << none;
        // Only announcement links take something behind their name; the others must match in full.
        QTest::newRow("box name with suffix") << QStringLiteral("ShowForm_BJKD1") << op << none << none << LinkOutcome::Nothing << none << none;
    }
    void dispatch()
    {
        QFETCH(QString, link);
        QFETCH(QString, roles);
        QFETCH(QString, rights);
        QFETCH(QString, hiddenItem);
        QFETCH(LinkOutcome, outcome);
        QFETCH(QString, call);
        QFETCH(QString, box);
        // The sign-in state is shared by the whole program, so each row sets both texts and takes
        // nothing over from the row before.
        signIn().CurrentOperatorRoles = roles;
        signIn().CurrentOperatorRights = rights;
        TForm_Welcome page;
        RecordingHost host;
        if (!hiddenItem.isEmpty())
            host.hidden << hiddenItem;
        page.Host = &host;
        QStringList boxes;
        // Answers each box at once and keeps its text, so no row stops at a window that waits for
        // a click.
        ScopedDialogAnswerer answer([&](const DialogRequest &r) {
            boxes << r.text;
            return true;
        });
        QCOMPARE(page.DispatchLink(link), outcome);
        // The whole list is compared, so a second call, or a call beside a refusal, fails too.
        QCOMPARE(host.calls, call.isEmpty() ? QStringList() : QStringList{call});
        QCOMPARE(boxes, box.isEmpty() ? QStringList() : QStringList{box});
    }

    void countsRequest()
    {
        // All eight values are strings, the figures too; a JSON number 100 would not equal "100".
        QCOMPARE(NavigationCountsRequest(), (QJsonArray{"100", "0", "", "", "", "", "0", "0"}));
    }

    // A link whose window is not part of the build shows grey with its command's name and
    // does nothing when clicked; the others stay as they are.
    void unavailableLinksShowGreyAndDoNothing()
    {
        RecordingHost host;
        // The announcement window is listed without an id, yet the link ShowForm_NBGG12 below must
        // turn grey: the id is taken off before the host is asked.
        host.unavailable = {QStringLiteral("ShowForm_YWKD"), QStringLiteral("ShowForm_DQSH"), QStringLiteral("ShowForm_NBGG")};
        // The marking runs on the filled page, because the announcements' links are not there
        // before the template is filled.
        const QString page = MarkUnavailableLinks(
            FillNavigationTemplate(NavigationTemplate(), QString(),
                                   {{12, QStringLiteral("年终盘点"), QStringLiteral("张三"), QDateTime(QDate(2026, 12, 1), QTime(9, 0))}},
                                   std::nullopt),
            [&host](const QString &link) { return host.LinkAvailable(link); });
        // %1 takes the command's name. The link keeps its address; the style makes it pale and
        // keeps the mouse from reaching it.
        const QString grey = QStringLiteral(" class=\"unavailable\" title=\"%1（暂未开放）\" style=\"opacity:0.4;cursor:default;pointer-events:none\"");
        QVERIFY(page.contains(QStringLiteral("<a href=\"ShowForm_YWKD\"") + grey.arg(QStringLiteral("业务开单")) + QLatin1Char('>')));
        QVERIFY(page.contains(QStringLiteral("<a href=\"ShowForm_DQSH\"") + grey.arg(QStringLiteral("到期预约送货")) + QLatin1Char('>')));
        // The announcement keeps its id; its own title gives way.
        QVERIFY(page.contains(QStringLiteral("<a href=\"ShowForm_NBGG12\"") + grey.arg(QStringLiteral("内部公告")) + QLatin1Char('>')));
        // Exactly the three links named above, so no other link was marked along with them.
        QCOMPARE(page.count(QStringLiteral("class=\"unavailable\"")), 3);
        QVERIFY(page.contains(QStringLiteral("<a href=\"ShowForm_BJKD\"><img")));
        QVERIFY(page.contains(QStringLiteral("<a href=\"ShowForm_ZXSJ\" title=\"在线升级\">")));

        TForm_Welcome welcome;
        welcome.Host = &host;
        QStringList boxes;
        ScopedDialogAnswerer answer([&](const DialogRequest &r) {
            boxes << r.text;
            return true;
        });
        signIn().CurrentOperatorRoles = QStringLiteral("业务员");
        signIn().CurrentOperatorRights = QStringLiteral("2000502"); // even a restriction is not asked
        // 2000502 would refuse ShowForm_DQSH with a box. The outcome Unavailable and the empty
        // list of boxes show that availability is asked before the rights.
        for (const char *link : {"ShowForm_YWKD", "ShowForm_DQSH", "ShowForm_NBGG12"})
            QCOMPARE(welcome.DispatchLink(QString::fromLatin1(link)), LinkOutcome::Unavailable);
        QVERIFY(host.calls.isEmpty());
        QVERIFY(boxes.isEmpty());
        // The counter-check: with the same host and operator an available link still runs its
        // command, and that is the only call noted.
        QCOMPARE(welcome.DispatchLink(QStringLiteral("ShowForm_BJKD")), LinkOutcome::Command);
        QCOMPARE(host.calls, QStringList{QStringLiteral("run N213")});
    }
};

QTEST_MAIN(TstNavigation)
#include "tst_navigation.moc"
