// 工具栏配置 against a real server on loopback: choosing, removing and moving entries,
// separators, pictures, dragging between and within the lists, the 20-entry limit, and
// the rows XT_Toolbarcfg stores for a save, after which the main window's tool bar
// follows.
#include "shellsession.h"

#include "client/foundation/helpers/Program.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/shell/ShellForms.h"
#include "client/shell/Main.h"
#include "client/shell/Toolbar.h"
#include "client/shell/Xt_toolsbarconfig.h"
#include "client/shell/Xt_toolsbarconfig_edit1.h"
#include "platform/localdb/SecretStore.h"

#include <QAction>
#include <QComboBox>
#include <QToolBar>

using namespace xh::client;
using namespace shelltest;

namespace {

// Separators appear as their item N0, so a list with several of them shows N0 repeatedly.
QStringList names(const QList<ToolbarEntry> &entries)
{
    QStringList out;
    for (const ToolbarEntry &e : entries)
        out << e.menuitem;
    return out;
}

// -1 stands for an entry without a picture, which is what separators have.
QList<int> images(const QList<ToolbarEntry> &entries)
{
    QList<int> out;
    for (const ToolbarEntry &e : entries)
        out << e.imageno;
    return out;
}

// Returns the first match, or -1 if the item is not in the list. For SeparatorItem in the
// available list that is row 0, where the separator is kept.
int rowOf(const QList<ToolbarEntry> &entries, const QString &item)
{
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].menuitem == item)
            return i;
    return -1;
}

} // namespace

// init opens the main window and each test then opens the dialog over it. ListView1 holds the
// entries on offer and ListView2 the chosen ones. SpeedButton1 adds, SpeedButton2 removes,
// SpeedButton3 and SpeedButton4 move up and down, SpeedButton5 changes the picture, and BitBtn1
// saves. All of them act on the selected entry except the save, so a test selects first.
class TstToolsbarConfig : public QObject {
    Q_OBJECT

private:
    Session session;
    QPointer<TForm_main> main;
    // Holds the dialog a test opens itself. It borrows the main window's menu, so cleanup releases
    // it before deleting the window.
    std::unique_ptr<TForm_XT_Toolsbarconfig> dialog;

    void openDialog()
    {
        dialog = std::make_unique<TForm_XT_Toolsbarconfig>(main);
        // The pictures and the menu are handed over before show, so that they are there when the
        // lists are filled. The commands on offer come from this menu.
        dialog->ToolbarImages = ToolbarImages();
        dialog->ToolbarMenu = main->MainMenu1;
        dialog->show();
    }
    // Selects the available entry of this item and adds it.
    void add(const QString &item)
    {
        // Looked up anew on each call, because adding a command takes it out of the available list
        // and shifts the rows below it.
        const int row = rowOf(dialog->Entries(dialog->ListView1), item);
        QVERIFY2(row >= 0, qPrintable(item));
        dialog->SelectEntry(dialog->ListView1, row);
        // Clicking a disabled button does nothing, so without this check a failed selection would
        // only show up later as a missing entry.
        QVERIFY(dialog->SpeedButton1->isEnabled());
        dialog->SpeedButton1->click();
    }
    // Reads the table itself and not the dialog, for operator 1, the one init signs in. Each row
    // reads item, position, picture, separator flag, so a separator in second place is N0,1,-1,1.
    QStringList storedRows()
    {
        const xh::DataSet ds = session.srv->db().query(
            QStringLiteral("select menuitem, btnno, imageno, btnflag from aa_stafftoolsbarbtn where opid=1 order by btnno"));
        QStringList out;
        for (const QVariantList &r : ds.rows)
            out << QStringLiteral("%1,%2,%3,%4").arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString());
        return out;
    }

private slots:
    void initTestCase()
    {
        xh::localdb::setSecretStore(std::make_unique<xh::localdb::MemorySecretStore>());
        // Keeps an end of the program from ending the test run.
        SetProgramEndHandler([] {});
        RegisterShellForms(Forms());
    }
    void init()
    {
        ResetProgramEnd();
        session.start();
        session.login(1, xh::test::AdminPassword);
        // The dialog takes its menu from this window, so every test has it ready, including those
        // that never look at the tool bar.
        main = new TForm_main;
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
    }
    void cleanup()
    {
        // The reverse of the order of creation: dialog, main window, server.
        dialog.reset();
        delete main.data();
        session.stop();
    }

    void theListsStartWithTheSeparatorAndTheMenusCommands()
    {
        openDialog();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("工具栏配置"));
        QCOMPARE(dialog->size(), QSize(569, 397));
        const QList<ToolbarEntry> available = dialog->Entries(dialog->ListView1);
        QCOMPARE(available.value(0).caption, SeparatorCaption);
        QCOMPARE(available.value(0).menuitem, SeparatorItem);
        // Greater than 0 and not merely found: row 0 belongs to the separator, and a missing item
        // gives -1, so both mistakes fail here.
        for (const char *item : {"N53", "N92", "N5", "N98", "N124"})
            QVERIFY2(rowOf(available, QLatin1String(item)) > 0, item);
        QCOMPARE(available[rowOf(available, QStringLiteral("N53"))].caption, QStringLiteral("业务开单"));
        // N50 is the command that opens this very dialog, and it is on offer like the others.
        QVERIFY(rowOf(available, QStringLiteral("N50")) > 0);
        // Without stored rows the chosen list is empty; the defaults shown by the main window's
        // tool bar are not filled in here.
        QVERIFY(dialog->Entries(dialog->ListView2).isEmpty());
        // Nothing is selected yet in either list, so there is nothing to add, remove, move or give
        // a picture.
        for (QPushButton *b : {dialog->SpeedButton1, dialog->SpeedButton2, dialog->SpeedButton3, dialog->SpeedButton4,
                               dialog->SpeedButton5})
            QVERIFY(!b->isEnabled());
    }

    void selectionsEnableTheirButtons()
    {
        openDialog();
        add(QStringLiteral("N53"));
        add(SeparatorItem);
        // Row 1 is the first command below the separator. Selecting in one list must also switch
        // off the buttons that act on the other.
        dialog->SelectEntry(dialog->ListView1, 1);
        QCOMPARE(QList<bool>({dialog->SpeedButton1->isEnabled(), dialog->SpeedButton2->isEnabled(), dialog->SpeedButton5->isEnabled()}),
                 QList<bool>({true, false, false}));
        dialog->SelectEntry(dialog->ListView2, 0);
        QCOMPARE(QList<bool>({dialog->SpeedButton1->isEnabled(), dialog->SpeedButton2->isEnabled(), dialog->SpeedButton5->isEnabled()}),
                 QList<bool>({false, true, true}));
        dialog->SelectEntry(dialog->ListView2, 1); // the separator has no picture to change
        QCOMPARE(QList<bool>({dialog->SpeedButton3->isEnabled(), dialog->SpeedButton5->isEnabled()}), QList<bool>({true, false}));
    }

    void addingAndRemoving()
    {
        openDialog();
        // The reference for the counts below: adding N53 lowers it by one, adding separators does
        // not change it.
        const int availableBefore = dialog->Entries(dialog->ListView1).size();
        add(QStringLiteral("N53"));
        add(SeparatorItem);
        add(SeparatorItem);
        QCOMPARE(names(dialog->Entries(dialog->ListView2)), QStringList({"N53", "N0", "N0"}));
        // A newly added command starts with picture 0, a separator with -1.
        QCOMPARE(images(dialog->Entries(dialog->ListView2)), QList<int>({0, -1, -1}));
        QCOMPARE(dialog->Entries(dialog->ListView1).size(), availableBefore - 1);
        QCOMPARE(rowOf(dialog->Entries(dialog->ListView1), QStringLiteral("N53")), -1);
        // The add button is off again after an add, so the next entry has to be selected first.
        QVERIFY(!dialog->SpeedButton1->isEnabled());

        dialog->SelectEntry(dialog->ListView2, 1);
        // The chosen separator disappears, yet the available list does not grow, because its own
        // separator never left it.
        dialog->SpeedButton2->click(); // a separator does not go back
        QCOMPARE(dialog->Entries(dialog->ListView1).size(), availableBefore - 1);
        dialog->SelectEntry(dialog->ListView2, 0);
        dialog->SpeedButton2->click(); // a command goes back to the end
        QCOMPARE(names(dialog->Entries(dialog->ListView2)), QStringList({"N0"}));
        QCOMPARE(dialog->Entries(dialog->ListView1).last().menuitem, QStringLiteral("N53"));
        QCOMPARE(dialog->Entries(dialog->ListView1).size(), availableBefore);
    }

    void movingUpAndDown_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("selected");
        // All cases start from N53, N0, N92. Moving row 1 up puts N0 first and the selection
        // follows it to row 0, so repeated clicks keep moving the same entry.
        QTest::newRow("up") << 1 << true << QStringList({"N0", "N53", "N92"}) << 0;
        QTest::newRow("down") << 1 << false << QStringList({"N53", "N92", "N0"}) << 2;
        // At either end the click changes neither the order nor the selection; nothing wraps round
        // to the other end.
        QTest::newRow("first up") << 0 << true << QStringList({"N53", "N0", "N92"}) << 0;
        QTest::newRow("last down") << 2 << false << QStringList({"N53", "N0", "N92"}) << 2;
    }
    void movingUpAndDown()
    {
        QFETCH(int, row);
        QFETCH(bool, up);
        QFETCH(QStringList, expected);
        QFETCH(int, selected);
        openDialog();
        add(QStringLiteral("N53"));
        add(SeparatorItem);
        add(QStringLiteral("N92"));
        dialog->SelectEntry(dialog->ListView2, row);
        (up ? dialog->SpeedButton3 : dialog->SpeedButton4)->click();
        QCOMPARE(names(dialog->Entries(dialog->ListView2)), expected);
        QCOMPARE(dialog->ListView2->selectionModel()->selectedRows().value(0).row(), selected);
        // the picture travels with its entry
        const QList<ToolbarEntry> chosen = dialog->Entries(dialog->ListView2);
        QCOMPARE(chosen[rowOf(chosen, QStringLiteral("N53"))].imageno, 0);
    }

    void choosingAPicture_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("image");
        // The first item of the picker means no picture, so an item's index is the picture number
        // plus one: item 10 gives picture 9 and item 0 gives -1. Cancelling keeps the 0 the entry
        // was added with.
        QTest::newRow("picture 9") << 10 << true << 9;
        QTest::newRow("no picture") << 0 << true << -1;
        QTest::newRow("cancelled") << 10 << false << 0;
    }
    void choosingAPicture()
    {
        QFETCH(int, item);
        QFETCH(bool, confirm);
        QFETCH(int, image);
        openDialog();
        add(QStringLiteral("N53"));
        dialog->SelectEntry(dialog->ListView2, 0);
        int opened = -1;
        // Has to exist before the click on SpeedButton5, because that click does not return until
        // the modal picker is closed, and only this callback closes it.
        ModalWatch<TForm_XT_Toolsbarconfig_Edit1> watch([&](TForm_XT_Toolsbarconfig_Edit1 *pick) {
            opened = pick->ComboBoxEx1->currentIndex();
            // One item more than there are pictures, for the choice of none.
            QCOMPARE(pick->ComboBoxEx1->count(), ToolbarImageCount + 1);
            pick->ComboBoxEx1->setCurrentIndex(item);
            (confirm ? pick->BitBtn1 : pick->BitBtn2)->click();
        });
        dialog->SpeedButton5->click();
        QCOMPARE(watch.seen, 1);
        QCOMPARE(opened, 1); // picture 0, the one an added entry gets
        QCOMPARE(dialog->Entries(dialog->ListView2).value(0).imageno, image);
        // The dialog's own record of the selected entry's picture must agree with the list, after
        // a cancel as well.
        QCOMPARE(dialog->SelEntryImage, image);
    }

    void dragging()
    {
        openDialog();
        const int n53 = rowOf(dialog->Entries(dialog->ListView1), QStringLiteral("N53"));
        dialog->SelectEntry(dialog->ListView1, n53);
        // The drop is called directly, without mouse events. It moves the entry selected in the
        // source list to the given row of the target, so the selection has to be set before each
        // call.
        QVERIFY(dialog->ButtonListEndDrag(dialog->ListView1, dialog->ListView2, 0));
        dialog->SelectEntry(dialog->ListView1, 0);
        QVERIFY(dialog->ButtonListEndDrag(dialog->ListView1, dialog->ListView2, 0)); // the separator, before N53
        dialog->SelectEntry(dialog->ListView1, rowOf(dialog->Entries(dialog->ListView1), QStringLiteral("N92")));
        // A row past the end counts as the end, so N92 lands after N0 and N53.
        QVERIFY(dialog->ButtonListEndDrag(dialog->ListView1, dialog->ListView2, 99)); // appended
        QCOMPARE(names(dialog->Entries(dialog->ListView2)), QStringList({"N0", "N53", "N92"}));
        QCOMPARE(images(dialog->Entries(dialog->ListView2)), QList<int>({-1, 0, 0}));
        QCOMPARE(rowOf(dialog->Entries(dialog->ListView1), QStringLiteral("N53")), -1);
        QCOMPARE(dialog->Entries(dialog->ListView1).value(0).menuitem, SeparatorItem); // the separator stays offered

        // a drop over an entry inserts before it, below the last one it appends
        QTreeView *chosenList = dialog->ListView2;
        // The middle of the second entry gives row 1. A point in the empty space below the three
        // entries gives 3, one past the last.
        QCOMPARE(dialog->ListView2->DropRowAt(chosenList->visualRect(chosenList->model()->index(1, 0)).center()), 1);
        QCOMPARE(dialog->ListView2->DropRowAt(QPoint(5, chosenList->viewport()->height() - 2)), 3);

        // within the chosen list: a move that keeps the picture
        dialog->SelectEntry(dialog->ListView2, 2);
        // Moving row 2 to row 0 turns N0, N53, N92 into N92, N0, N53, and each picture number
        // moves along with its entry.
        QVERIFY(dialog->ButtonListEndDrag(dialog->ListView2, dialog->ListView2, 0));
        QCOMPARE(names(dialog->Entries(dialog->ListView2)), QStringList({"N92", "N0", "N53"}));
        QCOMPARE(images(dialog->Entries(dialog->ListView2)), QList<int>({0, -1, 0}));
        dialog->SelectEntry(dialog->ListView2, 0);
        // The target row is counted before the entry is taken out. Dropping row 0 at 3 therefore
        // means after the last of three entries, and N92 ends up in row 2.
        QVERIFY(dialog->ButtonListEndDrag(dialog->ListView2, dialog->ListView2, 3));
        QCOMPARE(names(dialog->Entries(dialog->ListView2)), QStringList({"N0", "N53", "N92"}));

        // back to the available list: a command returns where dropped, a separator vanishes
        const int available = dialog->Entries(dialog->ListView1).size();
        // Row 0 is the separator N0. Dropped on the available list it is only removed, so that
        // list keeps its length.
        dialog->SelectEntry(dialog->ListView2, 0);
        QVERIFY(dialog->ButtonListEndDrag(dialog->ListView2, dialog->ListView1, 1));
        QCOMPARE(dialog->Entries(dialog->ListView1).size(), available);
        // With the separator gone, row 0 is N53. It is inserted at row 1, just below the fixed
        // separator, and not at the end as the remove button would do.
        dialog->SelectEntry(dialog->ListView2, 0);
        QVERIFY(dialog->ButtonListEndDrag(dialog->ListView2, dialog->ListView1, 1));
        QCOMPARE(dialog->Entries(dialog->ListView1).value(1).menuitem, QStringLiteral("N53"));
        QCOMPARE(names(dialog->Entries(dialog->ListView2)), QStringList({"N92"}));

        // within the available list: a move
        dialog->SelectEntry(dialog->ListView1, 1);
        // Again counted before removal: from row 1 to target 3, N53 comes to rest in row 2.
        QVERIFY(dialog->ButtonListEndDrag(dialog->ListView1, dialog->ListView1, 3));
        QCOMPARE(dialog->Entries(dialog->ListView1).value(2).menuitem, QStringLiteral("N53"));
        // One more than before, for the N53 that came back; the move within the list adds nothing.
        QCOMPARE(dialog->Entries(dialog->ListView1).size(), available + 1);
        // Only the lists take a drop; another control of the dialog, here the save button, refuses
        // it.
        QVERIFY(dialog->ButtonListDragOver(dialog->ListView1));
        QVERIFY(!dialog->ButtonListDragOver(dialog->BitBtn1));
    }

    void theTwentyFirstEntryIsRefused()
    {
        openDialog();
        // Nineteen separators plus N53 fill the list to exactly twenty, with N53 in the last row,
        // 19.
        for (int i = 0; i < 19; ++i)
            add(SeparatorItem);
        add(QStringLiteral("N53"));
        QCOMPARE(dialog->Entries(dialog->ListView2).size(), 20);
        // Created once the list is full, so it records the refusals alone: one from the button,
        // one from the start of the drag and one from its end.
        Boxes boxes;
        // by the button
        add(QStringLiteral("N92"));
        // by dragging, refused when it starts and when it ends
        dialog->SelectEntry(dialog->ListView1, 0);
        QVERIFY(!dialog->ButtonListStartDrag(dialog->ListView1));
        QVERIFY(!dialog->ButtonListEndDrag(dialog->ListView1, dialog->ListView2, 0));
        QCOMPARE(boxes.texts, QStringList(3, QStringLiteral("当前工具栏按钮不能超过20个！")));
        QCOMPARE(dialog->Entries(dialog->ListView2).size(), 20);
        // A refused command must not be lost: N92 is still on offer.
        QVERIFY(rowOf(dialog->Entries(dialog->ListView1), QStringLiteral("N92")) > 0);
        // moves within the chosen list are still allowed
        dialog->SelectEntry(dialog->ListView2, 19);
        // The limit concerns only entries coming in from the other list. A move keeps the count at
        // twenty and raises no box.
        QVERIFY(dialog->ButtonListStartDrag(dialog->ListView2));
        QVERIFY(dialog->ButtonListEndDrag(dialog->ListView2, dialog->ListView2, 0));
        QCOMPARE(dialog->Entries(dialog->ListView2).value(0).menuitem, QStringLiteral("N53"));
        // and twenty are saved
        dialog->BitBtn1->click();
        QCOMPARE(dialog->ToolbarSaved, 1);
        QCOMPARE(storedRows().size(), 20);
        // N53 was moved from row 19 to the top, so it is stored at position 0 and the last
        // separator at 19.
        QCOMPARE(storedRows().value(0), QStringLiteral("N53,0,0,0"));
        QCOMPARE(storedRows().value(19), QStringLiteral("N0,19,-1,1"));
    }

    void savingStoresTheRowsAndRebuildsTheToolbar()
    {
        // Set up before RunCommand, which shows the dialog modally and returns only once the
        // callback's click on BitBtn1 has closed it.
        ModalWatch<TForm_XT_Toolsbarconfig> watch([this](TForm_XT_Toolsbarconfig *d) {
            const auto pick = [d](const QString &item) {
                d->SelectEntry(d->ListView1, rowOf(d->Entries(d->ListView1), item));
                d->SpeedButton1->click();
            };
            pick(QStringLiteral("N53"));
            pick(SeparatorItem);
            pick(QStringLiteral("N92"));
            d->BitBtn1->click();
        });
        QVERIFY(main->RunCommand(QStringLiteral("N50")));
        QCOMPARE(watch.seen, 1);
        QCOMPARE(storedRows(), QStringList({"N53,0,0,0", "N0,1,-1,1", "N92,2,0,0"}));
        QStringList bar;
        // BuildToolbar is not called here: running the command has to bring the bar up to date by
        // itself after the save.
        for (const QAction *a : main->ToolBar1->actions())
            bar << (a->isSeparator() ? QStringLiteral("|") : ToolbarButtonItem(a));
        QCOMPARE(bar, QStringList({"N53", "|", "N92"}));

        // the next opening shows the saved entries, which are no longer offered
        openDialog();
        QCOMPARE(names(dialog->Entries(dialog->ListView2)), QStringList({"N53", "N0", "N92"}));
        QCOMPARE(rowOf(dialog->Entries(dialog->ListView1), QStringLiteral("N53")), -1);
        QCOMPARE(rowOf(dialog->Entries(dialog->ListView1), QStringLiteral("N92")), -1);
    }

    void savingAnEmptyListRemovesTheRows()
    {
        // Stored with picture 9, not the 0 a newly added entry gets, which shows that the dialog
        // reads the picture from the row.
        session.srv->db().exec(QStringLiteral("insert into aa_stafftoolsbarbtn (opid, menuitem, btnno, imageno, btnflag) values (1, 'N53', 0, 9, 0)"));
        openDialog();
        QCOMPARE(names(dialog->Entries(dialog->ListView2)), QStringList({"N53"}));
        QCOMPARE(images(dialog->Entries(dialog->ListView2)), QList<int>({9}));
        dialog->SelectEntry(dialog->ListView2, 0);
        dialog->SpeedButton2->click();
        dialog->BitBtn1->click();
        // Saving an empty list counts as a success, and the operator's old row must be gone
        // instead of being left in place.
        QCOMPARE(dialog->ToolbarSaved, 1);
        QVERIFY(storedRows().isEmpty());
    }

    void aFailedSaveKeepsTheDialogOpen()
    {
        openDialog();
        add(QStringLiteral("N53"));
        // Takes the server away while the dialog is open, so the save gets no answer.
        session.srv.reset();
        Boxes boxes;
        dialog->BitBtn1->click();
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("保存失败！")});
        // The result stays 0 and the dialog remains visible, so the chosen entries are not lost
        // with it.
        QCOMPARE(dialog->ToolbarSaved, 0);
        QVERIFY(dialog->isVisible());
    }
};

QTEST_MAIN(TstToolsbarConfig)
#include "tst_toolsbarconfig.moc"
