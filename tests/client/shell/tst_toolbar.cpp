// The main window's tool bar against a real server on loopback: the operator's stored
// buttons in order with their separators and pictures, the defaults when he has none, the
// commands his rights hide left out, and a button running its menu command.
#include "shellsession.h"

#include "client/foundation/helpers/Program.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/shell/ShellForms.h"
#include "client/shell/Main.h"
#include "client/shell/MenuRights.h"
#include "client/shell/Toolbar.h"
#include "platform/localdb/SecretStore.h"

#include <QAction>
#include <QImage>
#include <QToolBar>

// Lets the QList<StoredToolbarRow> column of storedRowsGiveTheirButtonsInOrder_data pass through
// QVariant, which is how QTest hands data rows to a test.
Q_DECLARE_METATYPE(xh::client::StoredToolbarRow)

using namespace xh::client;
using namespace shelltest;

namespace {

// The tool bar as "N53", "|" (separator), ... in order.
QStringList toolbarItems(const TForm_main &main)
{
    // A separator becomes "|" because only real buttons are asked for their menu item. One list
    // comparison then checks the order, the number of buttons and the separators together.
    QStringList items;
    for (const QAction *a : main.ToolBar1->actions())
        items << (a->isSeparator() ? QStringLiteral("|") : ToolbarButtonItem(a));
    return items;
}

// Keeps the order of DefaultToolbarEntries and drops the items in without. A separator among the
// defaults would come out here as its menu item but as "|" from toolbarItems, so the comparisons
// hold only while the defaults contain none.
QStringList defaultItems(const QSet<QString> &without = {})
{
    QStringList items;
    for (const ToolbarEntry &e : DefaultToolbarEntries())
        if (!without.contains(e.menuitem))
            items << e.menuitem;
    return items;
}

} // namespace

// Every test gets its own server, signed in as operator 1. Stored rows and any other sign-in must
// be in place before showMain, because the window builds its tool bar from them. A test that
// changes the menu afterwards calls BuildToolbar itself to see the effect.
class TstToolbar : public QObject {
    Q_OBJECT

private:
    Session session;
    // Turns null when the window is destroyed. The delete in cleanup is therefore harmless after a
    // test that never opened a window, and aButtonRunsItsMenuCommand can tell whether the window
    // survived.
    QPointer<TForm_main> main;

    void showMain()
    {
        main = new TForm_main;
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
    }
    // Writes straight into the server's table, in the order of the list and with btnno as given,
    // so a test can store rows whose insertion order differs from their button order.
    void storeRows(int opid, const QList<StoredToolbarRow> &rows)
    {
        for (const StoredToolbarRow &r : rows)
            session.srv->db().exec(QStringLiteral("insert into aa_stafftoolsbarbtn (opid, menuitem, btnno, imageno, btnflag) "
                                                  "values (?1, ?2, ?3, ?4, ?5)"),
                                   {opid, r.menuitem, r.btnno, r.imageno, r.btnflag});
    }

private slots:
    void initTestCase()
    {
        // These settings are process-wide and made once. The empty handler keeps an end of the
        // program from ending the test run, and the registered forms are what the commands'
        // enabled state depends on.
        xh::localdb::setSecretStore(std::make_unique<xh::localdb::MemorySecretStore>());
        SetProgramEndHandler([] {});
        RegisterShellForms(Forms());
    }
    // Runs before each data row too, so rows stored for one case are gone in the next.
    void init()
    {
        ResetProgramEnd();
        session.start();
        session.login(1, xh::test::AdminPassword);
    }
    void cleanup()
    {
        // The window goes first, while the server it talks to is still running.
        delete main.data();
        session.stop();
    }

    void picturesAreDrawnForEveryIndex()
    {
        QCOMPARE(ToolbarImages().size(), ToolbarImageCount);
        // A set of the raw pixels: two indexes drawn alike would collapse into one element and
        // leave the set smaller than ToolbarImageCount.
        QSet<QByteArray> distinct;
        for (int i = 0; i < ToolbarImageCount; ++i) {
            const QPixmap pm = ToolbarPicture(i);
            QCOMPARE(pm.size(), QSize(16, 16));
            const QImage img = pm.toImage();
            distinct.insert(QByteArray(reinterpret_cast<const char *>(img.constBits()), int(img.sizeInBytes())));
        }
        QCOMPARE(distinct.size(), ToolbarImageCount);
        // -1 is the stored value for "no picture" and ToolbarImageCount is the first index past
        // the end; both give a null pixmap instead of some other picture.
        QVERIFY(ToolbarPicture(-1).isNull());
        QVERIFY(ToolbarPicture(ToolbarImageCount).isNull());
    }

    void storedRowsGiveTheirButtonsInOrder_data()
    {
        QTest::addColumn<QList<StoredToolbarRow>>("rows");
        QTest::addColumn<QStringList>("expected");
        // flag is btnflag: 0 for a button, 1 for a separator, which is stored as item N0 with
        // picture -1.
        const auto row = [](const char *item, int no, int image, int flag = 0) {
            return StoredToolbarRow{QString::fromLatin1(item), no, image, flag};
        };
        QTest::newRow("separator between") << QList<StoredToolbarRow>{row("N53", 0, 9), row("N0", 1, -1, 1), row("N92", 2, 46)}
                                           << QStringList{"N53", "|", "N92"};
        // Inserted with btnno 2, 0, 1 and expected as 0, 1, 2, so neither the insertion order nor
        // the item's number can produce the right answer by chance.
        QTest::newRow("read by btnno") << QList<StoredToolbarRow>{row("N5", 2, 38), row("N24", 0, 30), row("N0", 1, -1, 1)}
                                       << QStringList{"N24", "|", "N5"};
        // N9999 names no command of the menu. Its row is passed over and the buttons after it are
        // still built.
        QTest::newRow("unknown item skipped") << QList<StoredToolbarRow>{row("N9999", 0, 3), row("N142", 1, 21)}
                                              << QStringList{"N142"};
        // Separators are neither merged nor trimmed at the start of the bar. N61 has picture -1
        // and so covers a button without an icon.
        QTest::newRow("two separators") << QList<StoredToolbarRow>{row("N0", 0, -1, 1), row("N0", 1, -1, 1), row("N61", 2, -1)}
                                        << QStringList{"|", "|", "N61"};
    }
    void storedRowsGiveTheirButtonsInOrder()
    {
        QFETCH(QList<StoredToolbarRow>, rows);
        QFETCH(QStringList, expected);
        storeRows(1, rows);
        showMain();
        QCOMPARE(toolbarItems(*main), expected);
        QVERIFY(main->ToolBar1->isVisible());
        for (const QAction *a : main->ToolBar1->actions()) {
            if (a->isSeparator())
                continue;
            // The button carries its stored picture number as a property. A negative number must
            // leave the icon null and any other must set one: N53 with 9 has an icon, N61 with -1
            // has none.
            const int image = a->property("imageno").toInt();
            QCOMPARE(a->icon().isNull(), image < 0);
            // The caption is taken from the menu command, with one blank on either side, and not
            // from the stored row.
            QCOMPARE(a->text(), QLatin1Char(' ') + main->MenuItem(ToolbarButtonItem(a))->text() + QLatin1Char(' '));
        }
    }

    void noRowsGiveTheDefaults()
    {
        showMain();
        QCOMPARE(toolbarItems(*main), defaultItems());
        // The defaults bring their own picture numbers; the first button, N92, has 46.
        QCOMPARE(main->ToolBar1->actions().at(0)->property("imageno").toInt(), 46);
    }

    // A button follows its command: disabled, with the command's name in its tip, while the
    // command's window is not part of the build; enabled once it is.
    void buttonsFollowTheirCommandsState()
    {
        showMain();
        QStringList enabled, tips;
        for (const QAction *a : main->ToolBar1->actions()) {
            if (a->isEnabled())
                enabled << ToolbarButtonItem(a);
            tips << a->toolTip();
        }
        // N5 needs no registered window, so it is enabled from the start, while the other defaults
        // wait for theirs.
        QCOMPARE(enabled, QStringList{QStringLiteral("N5")}); // only 退出系统 among the defaults
        QCOMPARE(tips.first(), QStringLiteral("价格查询（暂未开放）"));
        QCOMPARE(tips.last(), QStringLiteral("退出系统"));
        // A plain QDialog is enough, since only the presence of a form under N92 counts.
        // ApplyMenuRights has to come before BuildToolbar: it updates the menu command's state,
        // which the rebuilt button then takes over.
        Forms().add<QDialog>(QStringLiteral("N92"));
        main->ApplyMenuRights();
        main->BuildToolbar();
        // The registry outlives this test, so the entry is removed before the first check that
        // could leave the function early. The button and the menu command keep the state they were
        // given.
        Forms().remove(QStringLiteral("N92"));
        const QAction *price = main->ToolBar1->actions().at(0);
        QCOMPARE(ToolbarButtonItem(price), QStringLiteral("N92"));
        QVERIFY(price->isEnabled());
        QCOMPARE(price->toolTip(), QStringLiteral("价格查询"));
        QVERIFY(main->MenuItem(QStringLiteral("N92"))->isEnabled());
    }

    void anotherOperatorsRowsAreNotRead()
    {
        // The row belongs to the new operator while the session stays signed in as operator 1, who
        // has no rows and therefore gets the defaults.
        const int other = session.srv->addOperator(QStringLiteral("王五"), QStringLiteral("pw"), true);
        storeRows(other, {StoredToolbarRow{QStringLiteral("N53"), 0, 9, 0}});
        showMain();
        QCOMPARE(toolbarItems(*main), defaultItems());
    }

    void aHiddenCommandIsLeftOut()
    {
        showMain();
        // Hiding the menu command directly has the same effect on the bar as a missing right,
        // because BuildToolbar goes by the command's visibility. The remaining defaults must keep
        // their order.
        main->MenuItem(QStringLiteral("N53"))->setVisible(false);
        main->MenuItem(QStringLiteral("N5"))->setVisible(false);
        main->BuildToolbar();
        QCOMPARE(toolbarItems(*main), defaultItems({QStringLiteral("N53"), QStringLiteral("N5")}));
    }

    // 系统设置 and 权限组 are hidden from every operator who is no administrator.
    void anOperatorWithoutRightsGetsNoButtonForHiddenCommands_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("administrator") << true << QStringList{"N3", "|", "N53", "N11"};
        // N3 and N11 drop out but the separator between N3 and N53 stays, so the bar now begins
        // with it.
        QTest::newRow("operator") << false << QStringList{"|", "N53"};
    }
    void anOperatorWithoutRightsGetsNoButtonForHiddenCommands()
    {
        QFETCH(bool, admin);
        QFETCH(QStringList, expected);
        const int op = session.srv->addOperator(QStringLiteral("赵六"), QStringLiteral("pw"), admin);
        storeRows(op, {StoredToolbarRow{QStringLiteral("N3"), 0, 1, 0}, StoredToolbarRow{QStringLiteral("N0"), 1, -1, 1},
                       StoredToolbarRow{QStringLiteral("N53"), 2, 9, 0}, StoredToolbarRow{QStringLiteral("N11"), 3, 2, 0}});
        // Replaces the sign-in made by init. It must precede showMain, since both the rights and
        // the stored rows are those of the operator signed in when the window is built.
        session.login(op, QStringLiteral("pw"));
        showMain();
        QCOMPARE(HiddenMenuItems().contains(QStringLiteral("N3")), !admin);
        QCOMPARE(toolbarItems(*main), expected);
    }

    void rowsNamingOnlyHiddenItemsLeaveTheToolbarHidden()
    {
        storeRows(1, {StoredToolbarRow{QStringLiteral("N53"), 0, 9, 0}});
        showMain();
        QCOMPARE(toolbarItems(*main), QStringList{"N53"});
        main->MenuItem(QStringLiteral("N53"))->setVisible(false);
        main->BuildToolbar();
        // The operator does have a stored row, so the defaults do not step in when nothing of it
        // can be shown. The bar ends up empty and is hidden.
        QVERIFY(toolbarItems(*main).isEmpty());
        QVERIFY(!main->ToolBar1->isVisible());
    }

    void aButtonRunsItsMenuCommand()
    {
        showMain();
        // Looked up by menu item among the default buttons. N5 is enabled there, which matters
        // because triggering a disabled action does nothing.
        QAction *exitButton = nullptr;
        for (QAction *a : main->ToolBar1->actions())
            if (ToolbarButtonItem(a) == QLatin1String("N5"))
                exitButton = a;
        QVERIFY(exitButton);
        Boxes boxes;
        // Answers the question with no, so the command runs up to its confirmation and the window
        // must survive it.
        boxes.yes = false;
        exitButton->trigger();
        QVERIFY2(!boxes.texts.isEmpty(), "退出系统 asks before closing");
        QVERIFY(main);
        QVERIFY(main->isVisible());
    }
};

QTEST_MAIN(TstToolbar)
#include "tst_toolbar.moc"
