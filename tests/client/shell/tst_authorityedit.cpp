// The permission groups editor's name dialog (new, rename) and copy dialog, against the
// real server.
#include "shellsession.h"

#include "client/foundation/helpers/Program.h"
#include "client/shell/Xt_authority.h"
#include "client/shell/Xt_authority_edit1.h"
#include "client/shell/Xt_authority_edit2.h"
#include "common/pinyin.h"
#include "platform/localdb/SecretStore.h"

#include <QAction>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

using namespace xh::client;
using namespace shelltest;

namespace {

// Puts a group straight into the server's database, past the editor, with one xt_authoritydetail
// row per code. The id is read back as the highest authorityid, so nothing else may add a group
// between the insert and that query. The namecode stays empty, which lets renameGroup see that a
// rename fills it.
int addGroup(xh::test::TestServer &srv, const QString &name, const QStringList &codes)
{
    auto &db = srv.db();
    db.exec(QStringLiteral("insert into xt_authority (name, namecode, sysflag) values (?1, '', 0)"), {name});
    const int id = db.scalar(QStringLiteral("select max(authorityid) from xt_authority")).toInt();
    for (const QString &code : codes)
        db.exec(QStringLiteral("insert into xt_authoritydetail (authorityid, tablecode) values (?1, ?2)"), {id, code});
    return id;
}

// Reads the stored codes one at a time, since scalar gives a single value: first the count, then
// the row at each offset. The order by keeps the offsets steady and returns the codes ascending,
// so expected lists must be written in ascending order too. A group without rights gives an empty
// list.
QStringList codesOf(xh::test::TestServer &srv, int id)
{
    QStringList out;
    const int n = srv.db().scalar(QStringLiteral("select count(*) from xt_authoritydetail where authorityid=?1"), {id}).toInt();
    for (int i = 0; i < n; ++i)
        out << srv.db()
                   .scalar(QStringLiteral("select tablecode from xt_authoritydetail where authorityid=?1 order by tablecode "
                                          "limit 1 offset ?2"),
                           {id, i})
                   .toString();
    return out;
}

// Looks at top-level nodes only and returns the first whose text matches exactly, or nullptr.
// clickItem does not test for null, so a group must be in the tree before it is clicked.
QTreeWidgetItem *itemNamed(QTreeWidget *tree, const QString &name)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == name)
            return tree->topLevelItem(i);
    return nullptr;
}

// A left click on the item, as the mouse gives it.
void clickItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    // visualItemRect is in viewport coordinates, so an item scrolled out of view would put the
    // click outside the viewport.
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

// A left click on a cell of the rights grid.
void clickCell(QTableWidget *grid, int row, int column)
{
    const QModelIndex cell = grid->model()->index(row, column);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

// The ticks the grid shows, as "row:column" of every cell holding one.
QStringList shownTicks(QTableWidget *grid)
{
    QStringList out;
    // Starts at column 2, so text in the first two columns is not counted as a tick. The result
    // runs row by row, then by column, and expected lists must follow that order: "0:4" comes
    // before "2:3".
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 2; c < grid->columnCount(); ++c)
            if (grid->item(r, c) && !grid->item(r, c)->text().isEmpty())
                out << QStringLiteral("%1:%2").arg(r).arg(c);
    return out;
}

} // namespace

// Each test starts its own Session, signs in, works a form as an operator would, then compares
// three things: the message texts gathered in Boxes, the state of the form, and the rows in the
// server's database. Refusal tests also check that the stored data stayed as it was.
class TestAuthorityEdit : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this once before the first test, so the secret store and the do-nothing program
    // end handler are in place before any session signs in.
    void initTestCase()
    {
        xh::localdb::setSecretStore(std::make_unique<xh::localdb::MemorySecretStore>());
        SetProgramEndHandler([] {});
    }

    void newGroup_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "设计部";
        // A quote inside the name would end an SQL text literal if the name were pasted into a
        // statement; this row shows that it is stored unchanged.
        QTest::newRow("apostrophe") << "O'Neil组";
    }
    void newGroup()
    {
        QFETCH(QString, name);
        Session s;
        s.start();
        s.login(s.srv->demo().adminStaffId, xh::test::AdminPassword);
        Boxes boxes;
        TForm_XT_Authority editor;
        editor.show();
        // The server may already hold groups, so the test compares with this count rather than
        // with a fixed number.
        const int before = editor.TreeView1->topLevelItemCount();
        // The watch has to exist before N1Click, because the dialog is filled in and confirmed
        // from this callback while N1Click is still running.
        ModalWatch<TForm_XT_Authority_Edit1> watch([&name](TForm_XT_Authority_Edit1 *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("编辑权限"));
            QVERIFY(d->Edit1->text().isEmpty());
            d->Edit1->setText(name);
            d->BitBtn1->click();
        });
        editor.N1Click();
        // Without this check a dialog that never opened would go unnoticed, as the checks inside
        // the callback would simply not run.
        QCOMPARE(watch.seen, 1);
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(editor.TreeView1->topLevelItemCount(), before + 1);
        QTreeWidgetItem *item = editor.TreeView1->currentItem();
        QVERIFY(item);
        QCOMPARE(item->text(0), name);
        // The node carries its group's id in Qt::UserRole. Missing data would read as 0 and fail
        // the next check; the queries below then show that the id belongs to the stored row.
        const int id = item->data(0, Qt::UserRole).toInt();
        QVERIFY(id > 1);
        QCOMPARE(s.srv->db().scalar(QStringLiteral("select name from xt_authority where authorityid=?1"), {id}).toString(), name);
        QCOMPARE(s.srv->db().scalar(QStringLiteral("select namecode from xt_authority where authorityid=?1"), {id}).toString(),
                 xh::PinyinCode(name));
        s.stop();
    }

    // A group made with 新增 is the group edited from then on, whatever was clicked before:
    // selected, its own (empty) ticks in the grid, and 保存权限 writes them to it alone. Ticks
    // still unsaved in the group before are asked about first, as on a click.
    void newGroupIsEdited_data()
    {
        QTest::addColumn<QString>("before"); // "", "clicked" or "pending"
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("firstGroupCodes");
        QTest::newRow("nothing clicked before") << "" << QStringList{} << QStringList{"0100103"};
        QTest::newRow("another group clicked before") << "clicked" << QStringList{} << QStringList{"0100103"};
        // The pending case adds 0100203 to 甲组: the question about unsaved ticks is answered so
        // that they are saved, and they go to the group they were made in, not to the new one.
        QTest::newRow("another group with ticks unsaved")
            << "pending" << QStringList{"您对权限已做了修改，是否保存？"} << QStringList{"0100103", "0100203"};
    }
    void newGroupIsEdited()
    {
        QFETCH(QString, before);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, firstGroupCodes);
        Session s;
        s.start();
        s.login(s.srv->demo().adminStaffId, xh::test::AdminPassword);
        // This one right is the tick expected at "0:3" once the first node of TreeView2 is chosen.
        const int first = addGroup(*s.srv, QStringLiteral("甲组"), {QStringLiteral("0100103")});
        Boxes boxes;
        TForm_XT_Authority editor;
        editor.show();
        // The clicks below are aimed at positions taken from the laid-out widgets, so the window
        // must be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        if (!before.isEmpty()) {
            clickItem(editor.TreeView1, itemNamed(editor.TreeView1, QStringLiteral("甲组")));
            QCOMPARE(editor.EditedGroupId, first);
            clickItem(editor.TreeView2, editor.TreeView2->topLevelItem(0)); // 基础数据
            QCOMPARE(shownTicks(editor.StringGrid1), QStringList{QStringLiteral("0:3")}); // 系统字典, 浏览
            if (before == QLatin1String("pending"))
                clickCell(editor.StringGrid1, 1, 3); // 部门目录, 浏览
        }

        ModalWatch<TForm_XT_Authority_Edit1> watch([](TForm_XT_Authority_Edit1 *d) {
            d->Edit1->setText(QStringLiteral("业务员"));
            d->BitBtn1->click();
        });
        // Goes through the menu's action, so its connection to the handler is tested as well;
        // newGroup calls N1Click directly.
        editor.PopupMenu1->findChild<QAction *>(QStringLiteral("N1"))->trigger(); // 组编辑 → 新增
        QCOMPARE(watch.seen, 1);
        QCOMPARE(boxes.texts, asked);
        const int added = s.srv->db().scalar(QStringLiteral("select authorityid from xt_authority where name='业务员'")).toInt();
        // A missing row would read as 0, so this shows both that the group was stored and that it
        // is not 甲组.
        QVERIFY(added > first);
        // The selected id, the current node and EditedGroupId must all name the new group; if they
        // differed, the ticks made below could be saved to another group than the one shown
        // selected.
        QCOMPARE(editor.selectedGroupId(), added);
        QCOMPARE(editor.TreeView1->currentItem()->text(0), QStringLiteral("业务员"));
        QCOMPARE(editor.EditedGroupId, added);
        QVERIFY(!editor.Rights.hasPending());

        // Its grid shows no tick of the group before; two ticks, then 保存权限.
        boxes.texts.clear();
        clickItem(editor.TreeView2, editor.TreeView2->topLevelItem(0));
        QCOMPARE(shownTicks(editor.StringGrid1), QStringList());
        clickCell(editor.StringGrid1, 0, 4); // 系统字典, 新增
        clickCell(editor.StringGrid1, 2, 3); // 技术等级, 浏览
        // The list is in its own parentheses because the macro would otherwise take the comma
        // between the braces as separating its arguments.
        QCOMPARE(shownTicks(editor.StringGrid1), (QStringList{QStringLiteral("0:4"), QStringLiteral("2:3")}));
        editor.ToolButton4->click();
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("保存成功！")});
        // In these codes 01 goes with the first node, the next three digits are the grid row plus
        // one, and the last two are the column: row 0, column 4 gives 0100104, and row 2, column 3
        // gives 0100303.
        QCOMPARE(codesOf(*s.srv, added), (QStringList{QStringLiteral("0100104"), QStringLiteral("0100303")}));
        QCOMPARE(codesOf(*s.srv, first), firstGroupCodes);

        // Clicking it again asks nothing and shows what was saved.
        boxes.texts.clear();
        clickItem(editor.TreeView1, editor.TreeView1->currentItem());
        QVERIFY(boxes.texts.isEmpty());
        clickItem(editor.TreeView2, editor.TreeView2->topLevelItem(0));
        QCOMPARE(shownTicks(editor.StringGrid1), (QStringList{QStringLiteral("0:4"), QStringLiteral("2:3")}));
        editor.hide();
        s.stop();
    }

    void nameRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << "" << "权限名称不能为空！";
        QTest::newRow("taken") << "业务员" << "名称已存在，请重新输入！";
    }
    void nameRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        Session s;
        s.start();
        s.login(s.srv->demo().adminStaffId, xh::test::AdminPassword);
        addGroup(*s.srv, QStringLiteral("业务员"), {});
        // Counted after 业务员 is added, so an equal count at the end means the refused dialog
        // inserted nothing.
        const int groups = s.srv->db().scalar(QStringLiteral("select count(*) from xt_authority")).toInt();
        Boxes boxes;
        // An empty old name, id 0 and mode 0 open the dialog for a new group; a rename passes the
        // old name, the group's id and mode 1. Opened with show(), it does not block, so the test
        // can press its button directly.
        TForm_XT_Authority_Edit1 d(QString(), 0, 0);
        d.show();
        d.Edit1->setText(name);
        d.BitBtn1->click();
        QCOMPARE(boxes.texts, QStringList{shown});
        // A refusal leaves the dialog open and not accepted, so the name can be corrected and
        // tried again.
        QVERIFY(!d.Accepted);
        QVERIFY(d.isVisible());
        QCOMPARE(s.srv->db().scalar(QStringLiteral("select count(*) from xt_authority")).toInt(), groups);
        s.stop();
    }

    void renameGroup()
    {
        Session s;
        s.start();
        s.login(s.srv->demo().adminStaffId, xh::test::AdminPassword);
        const int id = addGroup(*s.srv, QStringLiteral("业务员"), {});
        Boxes boxes;
        TForm_XT_Authority editor;
        editor.show();
        // Relies on a freshly opened editor having no group selected.
        editor.N2Click(); // nothing selected
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("请选择您要修改的权限组名称！")});
        boxes.texts.clear();
        QTreeWidgetItem *item = itemNamed(editor.TreeView1, QStringLiteral("业务员"));
        QVERIFY(item);
        editor.TreeView1->setCurrentItem(item);
        ModalWatch<TForm_XT_Authority_Edit1> watch([](TForm_XT_Authority_Edit1 *d) {
            QCOMPARE(d->Edit1->text(), QStringLiteral("业务员"));
            QCOMPARE(d->Mode, 1);
            d->Edit1->setText(QStringLiteral("销售员"));
            d->BitBtn1->click();
        });
        editor.N2Click();
        QCOMPARE(watch.seen, 1);
        QVERIFY(boxes.texts.isEmpty());
        // This is the node found before the rename, so the editor has to change its text in place;
        // rebuilding the tree would leave the pointer dangling.
        QCOMPARE(item->text(0), QStringLiteral("销售员"));
        QCOMPARE(s.srv->db().scalar(QStringLiteral("select name from xt_authority where authorityid=?1"), {id}).toString(),
                 QStringLiteral("销售员"));
        // addGroup stored an empty namecode, so a match here means the rename wrote the code along
        // with the name.
        QCOMPARE(s.srv->db().scalar(QStringLiteral("select namecode from xt_authority where authorityid=?1"), {id}).toString(),
                 xh::PinyinCode(QStringLiteral("销售员")));
        s.stop();
    }

    void closingAsks_data()
    {
        // Held as an int, which QtTest can store in a column without DialogAnswer being registered
        // as a metatype; the answerer casts it back.
        QTest::addColumn<int>("answer"); // DialogAnswer
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("stored");
        QTest::newRow("yes saves") << int(DialogAnswer::Yes) << false << "美工";
        QTest::newRow("no drops") << int(DialogAnswer::No) << false << "业务员";
        QTest::newRow("cancel stays") << int(DialogAnswer::Cancel) << true << "业务员";
    }
    void closingAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, open);
        QFETCH(QString, stored);
        Session s;
        s.start();
        s.login(s.srv->demo().adminStaffId, xh::test::AdminPassword);
        const int id = addGroup(*s.srv, QStringLiteral("业务员"), {});
        QStringList asked;
        // Answers the question with the row's choice and records its text, so the comparison below
        // also shows that it was asked exactly once.
        ScopedDialogAnswerer answerer([&](const DialogRequest &r) {
            asked << r.text;
            return DialogAnswer(answer);
        });
        TForm_XT_Authority_Edit1 d(QStringLiteral("业务员"), id, 1);
        d.show();
        // The text now differs from the name the dialog was opened with, which is what makes
        // closing ask.
        d.Edit1->setText(QStringLiteral("美工"));
        d.reject(); // Esc
        QCOMPARE(asked, QStringList{QStringLiteral("当前数据已更改，是否保存？")});
        QCOMPARE(d.isVisible(), open);
        // Answering no also closes the dialog, so Accepted, not visibility, tells a saved name
        // from a dropped one.
        QCOMPARE(d.Accepted, answer == int(DialogAnswer::Yes));
        QCOMPARE(s.srv->db().scalar(QStringLiteral("select name from xt_authority where authorityid=?1"), {id}).toString(), stored);
        s.stop();
    }

    void copyChecks_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no source") << "" << "乙组" << "源权限组不能为空，请重新选择！";
        QTest::newRow("no target") << "甲组" << "" << "目标权限组不能为空，请重新选择！";
        QTest::newRow("same") << "甲组" << "甲组" << "源权限组和目标权限组不能相同，请重新选择！";
        QTest::newRow("copied") << "甲组" << "乙组" << "复制成功！";
    }
    void copyChecks()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QString, shown);
        Session s;
        s.start();
        s.login(s.srv->demo().adminStaffId, xh::test::AdminPassword);
        // Listed in ascending order, because codesOf returns them sorted.
        const QStringList codes{QStringLiteral("0100102"), QStringLiteral("0100103"), QStringLiteral("0200202")};
        addGroup(*s.srv, QStringLiteral("甲组"), codes);
        // The target starts with a right the source lacks. After the copy it must hold exactly the
        // source's codes, so copying replaces the target's rights rather than adding to them.
        const int b = addGroup(*s.srv, QStringLiteral("乙组"), {QStringLiteral("0300102")});
        Boxes boxes;
        TForm_XT_Authority_Edit2 d;
        d.show();
        // The blank first entry is what findText finds for an empty source; the "no source" row
        // depends on it.
        QCOMPARE(d.ComboBox1->itemText(0), QString());
        QVERIFY(d.ComboBox1->findText(QStringLiteral("系统管理员")) < 0);
        d.ComboBox1->setCurrentIndex(d.ComboBox1->findText(source));
        d.ComboBox2->setCurrentIndex(d.ComboBox2->findText(target));
        d.BitBtn1->click();
        QCOMPARE(boxes.texts, QStringList{shown});
        // The expected message decides which outcome is checked: a copy closes the dialog and
        // changes 乙组, while a refusal leaves both as they were.
        const bool copied = shown == QStringLiteral("复制成功！");
        QCOMPARE(d.isVisible(), !copied);
        QCOMPARE(codesOf(*s.srv, b), copied ? codes : QStringList{QStringLiteral("0300102")});
        s.stop();
    }

    void copyRefusedForOperator()
    {
        Session s;
        s.start();
        const int op = s.srv->addOperator(QStringLiteral("小王"), QStringLiteral("pw-1234"));
        addGroup(*s.srv, QStringLiteral("甲组"), {QStringLiteral("0100102")});
        // Starts without rights, so a single copied code would show up in the last check.
        const int b = addGroup(*s.srv, QStringLiteral("乙组"), {});
        // The permission groups are the administrators' to read: the dialog an administrator
        // opened, then the operator signed in.
        s.login(s.srv->demo().adminStaffId, xh::test::AdminPassword);
        TForm_XT_Authority_Edit2 d;
        d.show();
        // The dialog filled its lists under the administrator's sign-in; only the copy itself is
        // now made as the operator.
        s.login(op, QStringLiteral("pw-1234"));
        Boxes boxes;
        d.ComboBox1->setCurrentIndex(d.ComboBox1->findText(QStringLiteral("甲组")));
        d.ComboBox2->setCurrentIndex(d.ComboBox2->findText(QStringLiteral("乙组")));
        d.BitBtn1->click();
        // Exactly one message must appear. Its wording is left open, except that it may not be the
        // one for success.
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY(boxes.texts.first() != QStringLiteral("复制成功！"));
        QVERIFY(d.isVisible());
        QVERIFY(codesOf(*s.srv, b).isEmpty());
        s.stop();
    }
};

// Creates the QApplication that the forms need before running the tests.
QTEST_MAIN(TestAuthorityEdit)
#include "tst_authorityedit.moc"
