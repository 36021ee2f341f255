// The desktop layer: web addresses found in text as a rich edit control finds them, what
// is handed to the desktop when an address, a file or a folder is opened, and the
// desktop's idle time read from an X server.
#include "platform/desktop/DesktopIdle.h"
#include "platform/desktop/DesktopOpen.h"
#include "platform/desktop/WebLinks.h"
#include "testdesktop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QTest>

using namespace xh::desktop;

// Checks the desktop layer from both ends: the text scan and address conversion as pure functions
// over tables of rows, and the open calls through a ScopedOpenHandler that records or answers each
// OpenRequest, so what would be handed over can be compared as a value. Each _data slot fills the
// rows that Qt Test feeds to the slot of the same name without the suffix. The idle time test
// stands apart: it starts its own X server and compares two readings from it.
class TstDesktop : public QObject {
    Q_OBJECT

private slots:
    void linksInText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("links");

        QTest::newRow("none") << "每日一贴：没有网址" << QStringList{};
        QTest::newRow("http at the end") << "详见 http://example.com/help" << QStringList{"http://example.com/help"};
        // No space stands on either side, so both ends come from the characters alone: the link
        // starts at 2, after 打开, and is 22 long, stopping before 查看 while ?, = and & stay inside.
        QTest::newRow("Chinese right after it ends it") << "打开https://a.cn/x?y=1&z=2查看"
                                                       << QStringList{"https://a.cn/x?y=1&z=2"};
        QTest::newRow("CJK full stop ends it") << "访问www.example.cn。谢谢" << QStringList{"www.example.cn"};
        QTest::newRow("CJK comma ends it") << "网址：http://a.cn/p，电话" << QStringList{"http://a.cn/p"};
        QTest::newRow("sentence full stop dropped") << "See http://a.org/page." << QStringList{"http://a.org/page"};
        // This row and the next belong together: a closing bracket is dropped when its opening one
        // lies outside the address and kept when the address holds both.
        QTest::newRow("closing bracket of the sentence dropped")
            << "(see http://a.org/x)" << QStringList{"http://a.org/x"};
        QTest::newRow("bracket inside the address kept")
            << "http://en.wikipedia.org/wiki/Sign_(disambiguation)" << QStringList{"http://en.wikipedia.org/wiki/Sign_(disambiguation)"};
        QTest::newRow("two addresses") << "ftp://f.cn/a and mailto:me@a.cn" << QStringList{"ftp://f.cn/a", "mailto:me@a.cn"};
        QTest::newRow("upper case scheme") << "HTTP://A.CN" << QStringList{"HTTP://A.CN"};
        QTest::newRow("scheme alone is no address") << "http:// 空" << QStringList{};
        QTest::newRow("www. alone is no address") << "www. 空" << QStringList{};
        QTest::newRow("www inside a word is no start") << "awww.example.cn" << QStringList{};
        QTest::newRow("quote ends it") << "\"http://a.cn/q\"" << QStringList{"http://a.cn/q"};
    }

    void linksInText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, links);
        QStringList found;
        for (const WebLink &l : findWebLinks(text)) {
            // Offsets and text are reported separately, so they are checked against each other;
            // both count QString's UTF-16 units, as mid() does.
            QCOMPARE(text.mid(l.start, l.length), l.text);
            found << l.text;
        }
        // Also catches links missed altogether: with nothing found the loop above never runs and
        // checks nothing.
        QCOMPARE(found, links);
    }

    void webAddressUrls_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("url");

        QTest::newRow("www gets http") << "www.example.cn/a" << "http://www.example.cn/a";
        QTest::newRow("https kept") << "https://a.cn/x" << "https://a.cn/x";
        QTest::newRow("mailto kept") << "mailto:me@a.cn" << "mailto:me@a.cn";
        // An empty url column stands for a refusal, because an empty QUrl turns into an empty
        // string.
        QTest::newRow("file scheme refused") << "file:///etc/passwd" << "";
        QTest::newRow("javascript refused") << "javascript:alert(1)" << "";
        QTest::newRow("relative refused") << "help/index.html" << "";
        QTest::newRow("no host refused") << "http://" << "";
        QTest::newRow("empty refused") << "" << "";
    }

    void webAddressUrls()
    {
        QFETCH(QString, text);
        QFETCH(QString, url);
        QCOMPARE(webAddressUrl(text).toString(), url);
    }

    void openingGoesThroughTheHandler()
    {
        // Declared before the handler that captures it by reference, so it is destroyed after it.
        QList<OpenRequest> seen;
        ScopedOpenHandler watch([&seen](const OpenRequest &r) {
            seen << r;
            return true;
        });
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("导出数据.csv"));
        // The file has to exist before openFile will accept it; its content does not matter, so it
        // stays empty.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();

        QVERIFY(openWebAddress(QStringLiteral("www.example.cn")));
        QVERIFY(openFile(file));
        QVERIFY(openFolder(dir.path()));
        // The extra parentheses keep the commas of the braced list from being read as further
        // macro arguments.
        QCOMPARE(seen, (QList<OpenRequest>{{OpenKind::WebAddress, QUrl(QStringLiteral("http://www.example.cn"))},
                                           {OpenKind::File, QUrl::fromLocalFile(file)},
                                           {OpenKind::Folder, QUrl::fromLocalFile(dir.path())}}));

        // A relative path is opened as the absolute file it names.
        seen.clear();
        const QString before = QDir::currentPath();
        QDir::setCurrent(dir.path());
        QVERIFY(openFile(QStringLiteral("导出数据.csv")));
        QDir::setCurrent(before);
        // value(0) yields a default request if the handler was never called, so the comparison
        // fails instead of reading past the end.
        QCOMPARE(seen.value(0).url, QUrl::fromLocalFile(file));

        // Refused before the handler sees them.
        seen.clear();
        QVERIFY(!openFile(dir.filePath(QStringLiteral("missing.csv"))));
        // Existing on disk is not enough: a folder given as a file and a file given as a folder
        // are both turned down, as is an empty path.
        QVERIFY(!openFile(dir.path()));
        QVERIFY(!openFolder(file));
        QVERIFY(!openFolder(QString()));
        QVERIFY(!openWebAddress(QUrl(QStringLiteral("file:///etc/passwd"))));
        QVERIFY(!openWebAddress(QStringLiteral("javascript:alert(1)")));
        // The handler would have answered true, so the empty list confirms that each false above
        // came from the checks ahead of it.
        QVERIFY(seen.isEmpty());
    }

    void handlerResultIsTheResult()
    {
        ScopedOpenHandler refuse([](const OpenRequest &) { return false; });
        QVERIFY(!openWebAddress(QStringLiteral("https://a.cn")));
        {
            // Handlers nest: this one takes over until the block ends, and its destruction brings
            // back the refusing one.
            ScopedOpenHandler accept([](const OpenRequest &) { return true; });
            QVERIFY(openWebAddress(QStringLiteral("https://a.cn")));
        }
        // The outer handler is back.
        QVERIFY(!openWebAddress(QStringLiteral("https://a.cn")));
    }

    // The idle time of a real X server (Xvfb) grows while nobody touches it; a display that
    // does not exist gives nothing.
    void desktopIdleTimeOfAnXServer()
    {
        // Needs no server, so it comes before the skip and runs on machines without Xvfb too.
        QVERIFY(!DesktopIdleMilliseconds(QByteArrayLiteral(":599")));
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            QSKIP("Xvfb is not installed");
        xh::test::TestDesktop desktop(QSize(320, 240));
        // start() reports failure as text; an empty string means the server was started.
        const QString failed = desktop.start(false);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const QByteArray display = desktop.display().toLatin1();
        std::optional<quint64> first;
        // Polls for up to 60 s, since the server may not answer at once; the reading that ends the
        // wait stays in first as the baseline.
        QVERIFY2(QTest::qWaitFor([&] { return (first = DesktopIdleMilliseconds(display)).has_value(); }, 60'000),
                 "the X server did not answer");
        QTest::qWait(400);
        const std::optional<quint64> later = DesktopIdleMilliseconds(display);
        QVERIFY(later);
        // Asks for 300 ms of growth after a 400 ms wait, leaving room for timing differences: a
        // first reading of 1000 needs at least 1300 here.
        QVERIFY2(*later >= *first + 300, qPrintable(QStringLiteral("%1 then %2").arg(*first).arg(*later)));
    }
};

QTEST_GUILESS_MAIN(TstDesktop)
#include "tst_desktop.moc"
