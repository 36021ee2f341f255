// 每日一贴 over knows.mdb and config.ini of an application folder, and the update log as
// an MDI child with its tab; in both, web addresses are live links opened by the desktop.
#include "client/foundation/helpers/LinkedText.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/foundation/forms/Xt_knows.h"
#include "client/foundation/forms/Xt_updatelog.h"

#include "platform/desktop/DesktopOpen.h"
#include "platform/localdb/ConfigIni.h"
#include "platform/localdb/LocalFolder.h"

#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QHash>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTest>

using namespace xh::client;

namespace {

const QString TipWithLink = QStringLiteral("导出的表格可在 http://example.com/tips 查看说明。");

// Replaces the tips of the folder's knows.mdb.
void setTips(const QString &appDir, const QList<std::pair<int, QString>> &tips)
{
    const QString name = QStringLiteral("tst_knows_seed");
    {
        // The connection and query live in this inner block because removeDatabase below needs
        // every object using the named connection to be destroyed first.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QDir(appDir).filePath(QStringLiteral("knows.mdb")));
        QVERIFY(db.open());
        QSqlQuery q(db);
        // The table itself has to exist already, as rows are only deleted and inserted here. An
        // empty list leaves it with no tips.
        QVERIFY(q.exec(QStringLiteral("delete from knows")));
        for (const auto &[recid, content] : tips) {
            q.prepare(QStringLiteral("insert into knows (recid, content) values (?, ?)"));
            q.addBindValue(recid);
            q.addBindValue(content);
            QVERIFY(q.exec());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Each text block becomes one line, so in the tips dialog index 0 is the heading, 1 the dashes and
// 2 the tip. An empty last block still counts, as an empty string.
QStringList lines(const LinkedTextView *view)
{
    return view->toPlainText().split(QLatin1Char('\n'));
}

// Clicks the middle of the first occurrence of the text in the view.
void clickText(LinkedTextView *view, const QString &text)
{
    const int at = int(view->toPlainText().indexOf(text));
    QVERIFY(at >= 0);
    QTextCursor c(view->document());
    // Aiming at the middle keeps the click away from the edges of a link: "example.com/tips" has
    // 16 characters, so the cursor goes 8 past its start. cursorRect is in viewport coordinates,
    // hence the click on the viewport and not on the view.
    c.setPosition(at + int(text.size()) / 2);
    const QPoint p = view->cursorRect(c).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, p);
}

// The area creates its tab bar as a child once it is in tabbed view; before that the result is
// null.
QTabBar *tabsOf(QMdiArea *area)
{
    return area->findChild<QTabBar *>();
}

} // namespace

class TstKnows : public QObject {
    Q_OBJECT

private:
    // Owns the folder during a test; the next init replaces it, which removes the old one.
    std::unique_ptr<QTemporaryDir> dir;
    QList<QUrl> opened;
    // Its callback writes to opened through this, so it is installed after the list is cleared and
    // dropped in cleanup.
    std::unique_ptr<xh::desktop::ScopedOpenHandler> watch;

    QString iniKnowsFlag() const
    {
        // The marker tells an absent key from a stored "0" or "1".
        return xh::localdb::ConfigIni(dir->path()).value(QStringLiteral("Cfg/KnowsFlag"), QStringLiteral("<missing>"));
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        // An empty string means success. This comes before setTips, which needs the knows table in
        // place.
        QCOMPARE(xh::localdb::prepareApplicationFolder(dir->path()), QString());
        setTips(dir->path(), {{1, QStringLiteral("第一条")}, {2, TipWithLink}, {3, QStringLiteral("第三条")}});
        // signIn() is shared by all tests, so the path of each new folder has to be set again.
        signIn().AppDir = dir->path();
        opened.clear();
        watch = std::make_unique<xh::desktop::ScopedOpenHandler>([this](const xh::desktop::OpenRequest &r) {
            opened << r.url;
            return true;
        });
    }

    void cleanup()
    {
        // ShowKnows hands back a dialog that is still open, so one left over from a failed test
        // would bring its old place and folder into the next. The list is a copy, which allows
        // deleting while walking it.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TForm_XT_Knows *>(w))
                delete w;
        watch.reset();
    }

    void walksTheTipsHighestFirst()
    {
        TForm_XT_Knows *knows = ShowKnows();
        QCOMPARE(knows->windowTitle(), QStringLiteral("每日一贴"));
        QVERIFY(knows->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(lines(knows->RichEdit1), (QStringList{"  您知道吗？", QString(85, QLatin1Char('-')), "第三条"}));
        // hasFocus needs an active window, which a test run may not get; focusWidget names the
        // button that would receive the focus.
        QVERIFY(knows->BitBtn2->hasFocus() || knows->focusWidget() == knows->BitBtn2);
        QStringList seen;
        // The dialog opens on tip 3, so three clicks show 2, then 1, then wrap round to 3.
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(knows->BitBtn2, Qt::LeftButton);
            seen << lines(knows->RichEdit1).value(2);
        }
        QCOMPARE(seen, (QStringList{TipWithLink, "第一条", "第三条"}));
    }

    void tipLooks()
    {
        TForm_XT_Knows *knows = ShowKnows();
        const QTextBlock heading = knows->RichEdit1->document()->firstBlock();
        const QTextCharFormat h = heading.begin().fragment().charFormat();
        QCOMPARE(h.fontPointSize(), 14.0);
        QCOMPARE(h.fontWeight(), int(QFont::Bold));
        QCOMPARE(h.foreground().color(), QColor(Qt::gray));
        // Two blocks after the heading, past the dashes, comes the tip itself.
        const QTextCharFormat content = heading.next().next().begin().fragment().charFormat();
        QCOMPARE(content.fontPointSize(), 9.0);
        QCOMPARE(content.fontWeight(), int(QFont::Normal));
        QCOMPARE(content.foreground().color(), QColor(0x00, 0x80, 0x00));
        // Filling and colouring the text must leave the cursor at the start with nothing selected.
        QCOMPARE(knows->RichEdit1->textCursor().position(), 0);
        QVERIFY(!knows->RichEdit1->textCursor().hasSelection());
    }

    void clickingTheAddressOpensIt()
    {
        TForm_XT_Knows *knows = ShowKnows();
        // clickText works from on-screen positions, so the window has to be shown first.
        QVERIFY(QTest::qWaitForWindowExposed(knows));
        // One step down from tip 3 reaches tip 2, the one with the address.
        QTest::mouseClick(knows->BitBtn2, Qt::LeftButton);
        clickText(knows->RichEdit1, QStringLiteral("example.com/tips"));
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("http://example.com/tips"))});
        // Plain text opens nothing.
        clickText(knows->RichEdit1, QStringLiteral("导出的表格"));
        QCOMPARE(opened.size(), 1);
    }

    void remembersKnowsFlag()
    {
        QCOMPARE(iniKnowsFlag(), QStringLiteral("<missing>"));
        // A missing flag counts as on.
        QVERIFY(KnowsAtStart());
        TForm_XT_Knows *knows = ShowKnows();
        QVERIFY(knows->CheckBox1->isChecked());
        QTest::mouseClick(knows->CheckBox1, Qt::LeftButton);
        // The flag is written on the click itself, before the dialog is closed.
        QCOMPARE(iniKnowsFlag(), QStringLiteral("0"));
        QVERIFY(!KnowsAtStart());
        QTest::mouseClick(knows->BitBtn1, Qt::LeftButton);
        // Closing may take effect only in the event loop, so this polls; the pointer is compared
        // and never followed.
        QTRY_VERIFY(!QApplication::topLevelWidgets().contains(knows));

        TForm_XT_Knows *again = ShowKnows();
        QVERIFY(!again->CheckBox1->isChecked());
        QTest::mouseClick(again->CheckBox1, Qt::LeftButton);
        QCOMPARE(iniKnowsFlag(), QStringLiteral("1"));
        QVERIFY(KnowsAtStart());
    }

    void oneDialogAtATime()
    {
        TForm_XT_Knows *first = ShowKnows();
        QTest::mouseClick(first->BitBtn2, Qt::LeftButton);
        QCOMPARE(ShowKnows(), first);
        // The open one keeps its place; a new one starts at the highest tip.
        QCOMPARE(lines(first->RichEdit1).value(2), TipWithLink);
        QTest::keyClick(first, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::topLevelWidgets().contains(first));
        QCOMPARE(lines(ShowKnows()->RichEdit1).value(2), QStringLiteral("第三条"));
    }

    void emptyTable()
    {
        setTips(dir->path(), {});
        TForm_XT_Knows *knows = ShowKnows();
        // The third line stays, though empty, when there is no tip.
        QCOMPARE(lines(knows->RichEdit1), (QStringList{"  您知道吗？", QString(85, QLatin1Char('-')), QString()}));
        QTest::mouseClick(knows->BitBtn2, Qt::LeftButton);
        QCOMPARE(lines(knows->RichEdit1).value(2), QString());
    }

    // The release history: 25 releases newest first, each a heading, the 增加： items when it
    // added something, the 修正： items and a rule; items numbered within their group.
    void updateLogHistory()
    {
        const QStringList text = TForm_XT_UpdateLog::ReleaseHistory().split(QLatin1Char('\n'));
        const QString rule(170, QLatin1Char('-'));
        QCOMPARE(text.first(), rule);
        QCOMPARE(text[4], rule);
        QCOMPARE(text.last(), QStringLiteral("2015年7月正式版发布！"));
        const QRegularExpression heading(QStringLiteral("^(\\d{8})升级内容：$"));
        QStringList dates;
        QHash<QString, QStringList> added, fixed;
        // Points at a list inside one of the hashes. An insert may move those lists, but each
        // insert below also sets this pointer anew, so it is never used stale.
        QStringList *group = nullptr;
        for (int i = 5; i < text.size() - 1; ++i) {
            if (const auto m = heading.match(text[i]); m.hasMatch()) {
                dates << m.captured(1);
                // A heading closes the group before it, so an item without its own 增加： or 修正： line
                // fails the check below.
                group = nullptr;
            } else if (text[i] == QStringLiteral("增加：")) {
                group = &added[dates.last()];
            } else if (text[i] == QStringLiteral("修正：")) {
                group = &fixed[dates.last()];
            } else if (text[i] == rule) {
                group = nullptr;
            } else {
                // Anything else, an empty line included, is kept as an item of the current group.
                QVERIFY2(group, qPrintable(text[i]));
                *group << text[i];
            }
        }
        QCOMPARE(dates, (QStringList{"20170804", "20170715", "20170613", "20170605", "20170408", "20170321", "20170313",
                                     "20170309", "20170307", "20170210", "20161220", "20161117", "20160816", "20160815",
                                     "20160414", "20160331", "20160320", "20160318", "20160221", "20151029", "20150921",
                                     "20150823", "20150812", "20150805", "20150804"}));
        // Additions are optional, but each release must have at least one correction.
        for (const QString &d : dates)
            QVERIFY2(!fixed.value(d).isEmpty(), qPrintable(d));
        QVERIFY(!added.contains(QStringLiteral("20170804")));
        QCOMPARE(fixed.value(QStringLiteral("20170804")), QStringList{QStringLiteral("1、修正其他细节问题")});
        QCOMPARE(added.value(QStringLiteral("20170605")),
                 (QStringList{"1、增加业务开单时项目中添加送货员功能", "2、增加业务开单时项目中添加安装员功能",
                              "3、增加业务开单时项目成本价等于外协单价功能"}));
        QCOMPARE(fixed.value(QStringLiteral("20170307")),
                 (QStringList{"1、修正业务查询中实际金额和未收款金额显示不正确问题", "2、修正其他细节问题"}));
        // 20150805 keeps its empty line between the third and the fourth addition.
        QCOMPARE(added.value(QStringLiteral("20150805")),
                 (QStringList{"1、增加报价开单中图文自动匹配项目功能", "2、增加业务开单中图文自动匹配项目功能",
                              "3、增加业务确认中批量新增图文功能", "", "4、增加设计样图中批量新增图文功能"}));
        QCOMPARE(added.value(QStringLiteral("20150804")),
                 (QStringList{"1、增加工具栏默认配置功能", "2、增加选择产品中新增、修改功能", "3、增加结算收款中勾选打印单据功能"}));
        QCOMPARE(fixed.value(QStringLiteral("20150804")), (QStringList{"1、修正自动生成外协单提示错误问题", "2、修正其他细节问题"}));
    }

    void updateLogSize()
    {
        signIn().MainClientWidth = 1000;
        signIn().MainClientHeight = 640;
        {
            TForm_XT_UpdateLog log;
            QCOMPARE(log.size(), QSize(1000, 640));
        }
        // With no main window size known, the log falls back to 835 x 500. The zeros also stay for
        // the tests that follow.
        signIn().MainClientWidth = 0;
        signIn().MainClientHeight = 0;
        TForm_XT_UpdateLog log;
        QCOMPARE(log.size(), QSize(835, 500));
        log.show();
        log.resize(400, 300);
        // The request for 400 x 300 does not shrink it.
        QCOMPARE(log.size(), QSize(835, 500));
    }

    void updateLogInItsTab()
    {
        QWidget main;
        main.resize(1200, 800);
        auto *area = new QMdiArea(&main);
        area->setViewMode(QMdiArea::TabbedView);
        area->resize(1200, 800);
        main.show();

        TForm_XT_UpdateLog *log = OpenUpdateLog(area);
        QCOMPARE(tabsOf(area)->count(), 1);
        // The trailing spaces are part of the tab's text.
        QCOMPARE(tabsOf(area)->tabText(0), QStringLiteral("升级日志      "));
        // A second call returns the open window and adds no tab.
        QCOMPARE(OpenUpdateLog(area), log);
        QCOMPARE(tabsOf(area)->count(), 1);

        // Looks: header lines green, release headings red and bold.
        const QTextDocument *doc = log->RichEdit1->document();
        // Block 0 is the rule, so block 1 is the first header line.
        const QTextCharFormat header = doc->findBlockByNumber(1).begin().fragment().charFormat();
        QCOMPARE(header.foreground().color(), QColor(0x00, 0x80, 0x00));
        const QTextBlock release = doc->find(QStringLiteral("20170804升级内容：")).block();
        const QTextCharFormat red = release.begin().fragment().charFormat();
        QCOMPARE(red.foreground().color(), QColor(Qt::red));
        QCOMPARE(red.fontWeight(), int(QFont::Bold));
        // 20170804 has no additions, so the block after its heading is 修正： and the next one is the
        // first item.
        const QTextCharFormat item = release.next().next().begin().fragment().charFormat();
        QVERIFY(item.foreground().color() != QColor(Qt::red));
        const QTextCharFormat issued = doc->lastBlock().begin().fragment().charFormat();
        QCOMPARE(doc->lastBlock().text(), QStringLiteral("2015年7月正式版发布！"));
        QCOMPARE(issued.foreground().color(), QColor(0x80, 0x00, 0x00));
        QCOMPARE(issued.fontWeight(), int(QFont::Bold));

        // Escape closes the window and its tab.
        QTest::keyClick(log->RichEdit1, Qt::Key_Escape);
        // The key goes to the text view, not the window, so Escape must work from there; the
        // closing is polled for.
        QTRY_COMPARE(area->subWindowList().size(), 0);
        QCOMPARE(tabsOf(area)->count(), 0);
    }
};

QTEST_MAIN(TstKnows)
#include "tst_knows.moc"
