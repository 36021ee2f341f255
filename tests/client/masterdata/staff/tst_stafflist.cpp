// The staff list against the real server, offscreen: its columns and rows, the department
// tree and the search line (a remembered field out of range included), deleting (never
// staff member 1 nor the operator himself, one question for one row, the server's
// refusal), the password reset (administrators only, on the server too) and the rights of
// its actions.
#include "stafffixture.h"

#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/ServerHelpers.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/masterdata/pictures/Aa_picconfig.h"
#include "client/masterdata/staff/Aa_staff.h"
#include "client/masterdata/staff/StaffListCalls.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace xh::client;
using xh::test::Boxes;
using xh::test::StaffFixture;
using xh::test::clickTreeNode;
using xh::test::keysOf;

namespace {

using Keys = QList<qint64>;

// Searches as the user does, with Return in the edit. The field is set in code; a test that needs
// the reaction to choosing a field calls ComboBox1Change itself.
void searchStaffList(TForm_AA_Staff &list, int field, const QString &text)
{
    list.ComboBox1->setCurrentIndex(field);
    list.Edit1->setText(text);
    QTest::keyClick(list.Edit1, Qt::Key_Return);
}

// Boxes records a question with this prefix and a plain message without it, so an expected list
// also tells which of the two was shown.
QString staffQuestion(const QString &text)
{
    return QStringLiteral("询问|") + text;
}

} // namespace

class TstStaffList : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<StaffFixture> f;

    // Gives -1 for a staff member who is not listed; the delete tests use that as the sign that
    // the row is gone.
    int rowOf(const TForm_AA_Staff &list, qint64 id) { return int(keysOf(list).indexOf(id)); }

    // A fresh sign-in of the staff member with the password is taken.
    bool passwordWorks(int staffId, const QString &password)
    {
        // A connection of its own, so trying a password does not touch the session the list under
        // test works with.
        xh::test::TestClient other(f->srv.port());
        const xh::test::HttpReply r = other.login(staffId, password, f->srv.demo().accountSetId);
        return r.status == 200 && (r.at(0) == QLatin1String("0") || r.at(0) == QLatin1String("1"));
    }

private slots:
    // Qt Test calls init() and cleanup() around each data row as well as each test, so a deletion
    // or a changed password never reaches the next case.
    void init() { f = std::make_unique<StaffFixture>(); }
    void cleanup() { f.reset(); }

    void everyStaffMemberInTheShippedColumns()
    {
        TForm_AA_Staff list;
        list.show();
        QCOMPARE(list.windowTitle(), QStringLiteral("员工目录"));
        // The one who left, 8, is listed here too; only the colour checked below sets him apart.
        QCOMPARE(keysOf(list), (Keys{1, 2, 3, 4, 5, 6, 7, 8}));
        QStringList captions;
        for (int c = 0; c < list.ListView1->model()->columnCount(); ++c)
            captions << list.ListView1->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(captions.mid(0, 4), (QStringList{"工号", "姓名", "性别", "部门"}));
        QCOMPARE(list.fieldText(rowOf(list, 6), QStringLiteral("by_sex")), QStringLiteral("女"));
        QCOMPARE(list.fieldText(rowOf(list, 6), QStringLiteral("by_department")), QStringLiteral("设计部"));
        // The member who left is written in magenta, the others in the normal colour.
        const QModelIndex stopped = list.ListView1->model()->index(rowOf(list, 8), 1);
        const QModelIndex working = list.ListView1->model()->index(rowOf(list, 7), 1);
        QCOMPARE(stopped.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::magenta));
        // No colour at all is given for a working member, rather than black, so the view falls
        // back on its own palette.
        QVERIFY(!working.data(Qt::ForegroundRole).isValid());
        // The tree: 全部 and the departments in use, by name.
        QAbstractItemModel *tree = list.TreeView1->model();
        QCOMPARE(tree->index(0, 0).data().toString(), QStringLiteral("全部"));
        QStringList departments;
        for (int r = 0; r < tree->rowCount(tree->index(0, 0)); ++r)
            departments << tree->index(r, 0, tree->index(0, 0)).data().toString();
        QCOMPARE(departments.size(), 4);
        QVERIFY(departments.contains(QStringLiteral("设计部")));
        QVERIFY(list.TreeView1->isExpanded(tree->index(0, 0)));
    }

    void treeAndSearch()
    {
        TForm_AA_Staff list;
        list.show();
        QVERIFY(clickTreeNode(list.TreeView1, QStringLiteral("设计部")));
        // A tree click writes the bare column name, whereas a search writes the columns with the
        // prefix "a."; the exact texts compared here and below depend on which of the two came
        // last.
        QCOMPARE(list.ListCondition, QStringLiteral("departmentid=2"));
        QCOMPARE(keysOf(list), (Keys{3, 6}));
        // The search keeps to the department.
        searchStaffList(list, 1, QStringLiteral("王"));
        // The keyword is looked for in name and namecode. The brackets keep the "or" together, so
        // the department narrows both halves; of 3 and 6 only 6 remains.
        QCOMPARE(list.ListCondition, QStringLiteral(" (a.name like '%王%' or a.namecode like '%王%')  and a.departmentid=2"));
        QCOMPARE(keysOf(list), (Keys{6}));
        searchStaffList(list, 1, QStringLiteral("O'Neil"));
        // The quote is doubled, so it stays part of the SQL text instead of ending it; the search
        // simply finds nobody.
        QCOMPARE(list.ListCondition, QStringLiteral(" (a.name like '%O''Neil%' or a.namecode like '%O''Neil%')  and a.departmentid=2"));
        QCOMPARE(keysOf(list), Keys{});
        // An empty text: the department's every row, whatever the field.
        searchStaffList(list, 2, QString());
        QCOMPARE(keysOf(list), (Keys{3, 6}));
        // 显示全部 with a text does nothing; choosing it loads the department without the text.
        searchStaffList(list, 1, QStringLiteral("王"));
        searchStaffList(list, 5, QStringLiteral("李"));
        // Still the result of the search for 王: Return on field 5 neither searched for 李 nor
        // reloaded the list.
        QCOMPARE(keysOf(list), (Keys{6}));
        list.ComboBox1->setCurrentIndex(5);
        // The handler is called directly with the index just set; it keeps the department and
        // drops the text, giving "a.departmentid=2".
        list.ComboBox1Change(5);
        QCOMPARE(list.ListCondition, QStringLiteral("a.departmentid=2"));
        QCOMPARE(keysOf(list), (Keys{3, 6}));
        // A tree click drops the text; the root lists everybody.
        QVERIFY(clickTreeNode(list.TreeView1, QStringLiteral("全部")));
        QCOMPARE(list.ListCondition, QString());
        QCOMPARE(keysOf(list).size(), 8);
        searchStaffList(list, 2, QStringLiteral("1390591000"));
        // Searched after the click on the root, so the whole list is covered; everybody but staff
        // member 1 contains these digits.
        QCOMPARE(keysOf(list), (Keys{2, 3, 4, 5, 6, 7, 8}));
    }

    void aRememberedFieldOutOfRangeBecomesTheFirst_data()
    {
        QTest::addColumn<int>("remembered");
        QTest::addColumn<int>("shown");
        QTest::newRow("按住址查询") << 3 << 3;
        // Field 5 is the last one these tests use, so 9 lies past the end; it and the negative
        // value both fall back to 0.
        QTest::newRow("past the fields") << 9 << 0;
        QTest::newRow("negative") << -1 << 0;
    }
    void aRememberedFieldOutOfRangeBecomesTheFirst()
    {
        QFETCH(int, remembered);
        QFETCH(int, shown);
        // Written before the list is created, so that the list finds it on opening; "or replace"
        // also covers a row that is already there.
        f->db().exec(QStringLiteral("insert or replace into xt_rememberquery (staffid, caption, queryidx) values (1, '员工目录', ?1)"),
                     {remembered});
        TForm_AA_Staff list;
        list.show();
        QCOMPARE(list.ComboBox1->currentIndex(), shown);
        // The search works with the field shown, and closing keeps it.
        searchStaffList(list, list.ComboBox1->currentIndex(), QStringLiteral("007"));
        // "007" is a staff number, so a hit is expected only where the first field is shown; with
        // field 3 the search merely has to run.
        if (shown == 0)
            QCOMPARE(keysOf(list), Keys{7});
        list.close();
        // Read back after close(): where 9 or -1 was stored, the field actually shown has taken
        // its place.
        QCOMPARE(RememberQueryField(0, QStringLiteral("员工目录"), 0), shown);
    }

    void deleting_data()
    {
        QTest::addColumn<qint64>("staffid");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("gone");
        const QString ask = staffQuestion(QStringLiteral("是否确定删除数据？"));
        // The answer would be yes, but the expected list is empty: the deletion stops before any
        // question is asked.
        QTest::newRow("staff member 1: nothing asked") << qint64(1) << true << QStringList{} << false;
        QTest::newRow("one row, yes") << qint64(7) << true << QStringList{ask} << true;
        QTest::newRow("one row, no") << qint64(7) << false << QStringList{ask} << false;
        // Two boxes in this order: the question answered yes, then the server's reason. The row
        // and the picture must both survive.
        QTest::newRow("refused by the server") << qint64(2) << true << QStringList{ask, "该员工已有业务往来，不能删除！"} << false;
    }
    void deleting()
    {
        QFETCH(qint64, staffid);
        QFETCH(bool, yes);
        QFETCH(QStringList, boxes);
        // Put in for each case, so the picture count below shows both that a deletion takes the
        // picture along and that a refused or declined one leaves it.
        QFETCH(bool, gone);
        // A picture of his, which goes with him.
        f->db().exec(QStringLiteral("insert into aa_staffpic (staffid, filename, filetype, filesize, username) "
                                    "values (?1, '{00000000-0000-0000-0000-000000000000}.zipx', '.jpg', '1K', 'x.jpg')"),
                     {staffid});
        TForm_AA_Staff list;
        list.show();
        list.selectRow(rowOf(list, staffid));
        // Gives the same answer to every question and has to exist before the click, which asks
        // within the call.
        Boxes b(yes ? DialogAnswer::Yes : DialogAnswer::No);
        QTest::mouseClick(list.SpBtDelete, Qt::LeftButton);
        QCOMPARE(f->count(QStringLiteral("aa_staffpic"), QStringLiteral("staffid=%1").arg(staffid)), gone ? 0 : 1);
        QCOMPARE(b.shown, boxes);
        QCOMPARE(rowOf(list, staffid) < 0, gone);
        QCOMPARE(f->count(QStringLiteral("aa_staff"), QStringLiteral("staffid=%1").arg(staffid)), gone ? 0 : 1);
        // The total follows the deletion: 7 after a successful one, otherwise still 8.
        QCOMPARE(list.StatusBar1->panelText(0), QStringLiteral("总记录：%1").arg(gone ? 7 : 8));
    }

    void theOperatorHimselfIsNeverDeleted()
    {
        const int me = f->srv.addOperator(QStringLiteral("王店长"), QStringLiteral("pw-me"), true);
        // Signed in before the list is created, and as an administrator, so that a lack of rights
        // is not what keeps the row.
        f->signInAs(me, QStringLiteral("pw-me"), QStringLiteral("系统管理员"));
        TForm_AA_Staff list;
        list.show();
        list.selectRow(rowOf(list, me));
        Boxes b;
        QTest::mouseClick(list.SpBtDelete, Qt::LeftButton);
        // Neither a question nor a refusal: the click on his own row passes silently.
        QCOMPARE(b.shown, QStringList{});
        QVERIFY(rowOf(list, me) >= 0);
        QCOMPARE(f->count(QStringLiteral("aa_staff"), QStringLiteral("staffid=%1").arg(me)), 1);
    }

    void passwordReset()
    {
        const int clerk = f->srv.addOperator(QStringLiteral("柜台"), QStringLiteral("pw-clerk"));
        TForm_AA_Staff list;
        list.show();
        list.selectRow(rowOf(list, clerk));
        {
            // The inner block ends this answerer before the next one starts, so the two recorded
            // lists stay apart and the second run is answered by b.
            Boxes no(DialogAnswer::No);
            list.N11->trigger();
            QCOMPARE(no.shown, QStringList{staffQuestion(QStringLiteral("是否确定重置登陆密码为空？"))});
            QVERIFY(passwordWorks(clerk, QStringLiteral("pw-clerk")));
        }
        Boxes b;
        list.N11->trigger();
        QCOMPARE(b.shown, (QStringList{staffQuestion(QStringLiteral("是否确定重置登陆密码为空？")), QStringLiteral("重置密码成功！")}));
        // The reset leaves an empty password, not a locked account: signing in without one works
        // and the old one no longer does.
        QVERIFY(passwordWorks(clerk, QString()));
        QVERIFY(!passwordWorks(clerk, QStringLiteral("pw-clerk")));
    }

    // The client offers the reset to administrators only; a client that believes itself an
    // administrator is still refused by the server, and nothing changes.
    void passwordResetRefused_data()
    {
        QTest::addColumn<QString>("roles");
        QTest::addColumn<QStringList>("boxes");
        // The refusal comes alone, without the question, so the client decides before it asks
        // anything.
        QTest::newRow("the client refuses") << "业务组" << QStringList{PasswordResetRefusal};
        // Here the client lets the call through, so the question comes first; the server then
        // refuses in the same words as the client.
        QTest::newRow("a forged call: the server refuses")
            << "系统管理员" << QStringList{staffQuestion(QStringLiteral("是否确定重置登陆密码为空？")), PasswordResetRefusal};
    }
    void passwordResetRefused()
    {
        QFETCH(QString, roles);
        QFETCH(QStringList, boxes);
        const int clerk = f->srv.addOperator(QStringLiteral("柜台"), QStringLiteral("pw-clerk"));
        const int other = f->srv.addOperator(QStringLiteral("钱操作"), QStringLiteral("pw-other"));
        // The roles given here are what the client believes of the operator; the clerk's account
        // on the server was created without them, which is what the second row relies on.
        f->signInAs(clerk, QStringLiteral("pw-clerk"), roles, QStringLiteral("0100403,0100404,0100405,0100406,0100407"));
        TForm_AA_Staff list;
        list.show();
        list.selectRow(rowOf(list, other));
        Boxes b;
        list.N11->trigger();
        QCOMPARE(b.shown, boxes);
        // The boxes alone would not prove it: the other operator's old password must still sign
        // him in.
        QVERIFY(passwordWorks(other, QStringLiteral("pw-other")));
    }

    void rightsOfTheActions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("新增") << "SpBtAdd" << "新增";
        QTest::newRow("修改") << "SpBtEdit" << "修改";
        QTest::newRow("删除") << "SpBtDelete" << "删除";
        // Managing pictures has no word of its own here: it is refused as 新增.
        QTest::newRow("图片管理") << "N15" << "新增";
        QTest::newRow("导出Excel") << "N8" << "导出";
    }
    void rightsOfTheActions()
    {
        QFETCH(QString, action);
        QFETCH(QString, refusal);
        // Leaves the operator this one right, with which the list opens but each of the five
        // actions is refused.
        StaffFixture::operatorWithRights(QStringLiteral("0100403"));
        TForm_AA_Staff list;
        list.show();
        list.selectRow(rowOf(list, 7));
        Boxes b;
        // The data names buttons and menu actions alike. findChild gives null when no QToolButton
        // has the name, and the name is then looked up as a QAction.
        if (auto *button = list.findChild<QToolButton *>(action))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            list.findChild<QAction *>(action)->trigger();
        QCOMPARE(b.shown, QStringList{StaffRightRefusal(refusal)});
        QCOMPARE(f->count(QStringLiteral("aa_staff")), 8);
    }

    void picturesOfTheSelectedStaffMember()
    {
        TForm_AA_Staff list;
        list.show();
        list.selectRow(rowOf(list, 6));
        bool seen = false;
        // Starts at a value no check expects, because the kind looked for is 0 and an unset
        // variable must not pass for it.
        int kind = -1;
        qint64 owner = 0;
        QString count;
        // Set up before the trigger, which does not return while the picture window is open. The
        // callback copies out what the checks need and closes the window, letting the trigger
        // finish.
        xh::test::whenModalOpens<TForm_AA_Picconfig>(
            [&](TForm_AA_Picconfig *w) {
                kind = w->OwnerKind;
                owner = w->OwnerId;
                count = w->StatusBar1->panelText(0);
                w->close();
            },
            &seen);
        list.N15->trigger();
        QVERIFY(seen);
        QCOMPARE(kind, 0);
        QCOMPARE(owner, qint64(6));
        QCOMPARE(count, QStringLiteral("总张数：1"));
    }

    void smsWaitsForTheOfficeWindows()
    {
        TForm_AA_Staff list;
        list.show();
        // The action is there but cannot be triggered.
        QVERIFY(!list.N13->isEnabled());
    }
};

QTEST_MAIN(TstStaffList)
#include "tst_stafflist.moc"
