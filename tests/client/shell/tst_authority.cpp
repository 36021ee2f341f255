// The permission catalogue, the tick matrix behind the rights grid and what its save
// sends, the picker's group filter, and the editor staying on a group whose save failed.
#include "shellsession.h"

#include "client/foundation/helpers/Program.h"
#include "client/shell/PermissionCatalogue.h"
#include "client/shell/AuthorityCalls.h"
#include "client/shell/Xt_authority.h"
#include "client/shell/Xt_authority_select1.h"
#include "platform/localdb/SecretStore.h"

#include <QBrush>
#include <QSet>
#include <QTreeWidget>

using namespace xh::client;
using namespace shelltest;

// The first tests need no server: they check the catalogue, the texts built from it, the
// RightsMatrix and the request arrays as plain values. The last two each start a Session of their
// own, prepare groups directly in its database, sign in and then drive the real forms by calling
// their click handlers. A right travels as a seven-digit code of two digits for the group, three
// for the function and two for the action, so 0101402 is group 1, function 14, action 2. The
// matrix loads such codes, takes ticks, and reports the difference from what was loaded as granted
// and revoked codes until commit makes the ticks the new base.
class TestAuthority : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Settings for the whole process only; the tests that need a server start and stop it
        // themselves.
        xh::localdb::setSecretStore(std::make_unique<xh::localdb::MemorySecretStore>());
        SetProgramEndHandler([] {});
    }

    // Pins the size and the ends of the catalogue, so adding or removing a function or an action
    // means adjusting these numbers. The first code is group 1, function 1, action 2, the last one
    // group 20, function 22, action 2.
    void catalogueCounts()
    {
        const auto &c = PermissionCatalogue();
        QCOMPARE(int(c.size()), 20);
        int functions = 0;
        for (const auto &g : c)
            functions += int(g.functions.size());
        QCOMPARE(functions, 122);
        const QStringList codes = AllRightCodes();
        QCOMPARE(codes.size(), 607);
        // A set drops duplicates, so an equal count proves that no code occurs twice.
        QCOMPARE(QSet<QString>(codes.begin(), codes.end()).size(), 607);
        QCOMPARE(codes.first(), QStringLiteral("0100102"));
        QCOMPARE(codes.last(), QStringLiteral("2002202"));
        // The list of codes and the membership check must agree, as the matrix ignores codes
        // outside the catalogue.
        for (const QString &code : codes)
            QVERIFY2(IsCatalogueCode(code), qPrintable(code));
    }

    // The text is found by taking the code apart: 0100305 is group 1, function 3, action 5, which
    // gives 基础数据, 技术等级 and 修改. A group with a single function is named by one step of the path,
    // without the 中 that follows a function name. The action takes two digits, as 10 for 收货 shows.
    void refusalTexts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        const QString p = QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：");
        QTest::newRow("one function") << "0300108" << p + "请联系管理员在权限组->报价查询中添加【打印】权限！";
        QTest::newRow("several functions") << "0100305" << p + "请联系管理员在权限组->基础数据->技术等级中添加【修改】权限！";
        QTest::newRow("report export") << "1800104" << p + "请联系管理员在权限组->统计报表->日营业额汇总表中添加【导出】权限！";
        QTest::newRow("receipt of outsourcing") << "1300110" << p + "请联系管理员在权限组->外协查询中添加【收货】权限！";
        // Well formed, but function 1 of group 18 has no action 5; like a string that is no code
        // at all, it gives an empty text.
        QTest::newRow("outside the catalogue") << "1800105" << QString();
        QTest::newRow("not a code") << "01001" << QString();
    }
    void refusalTexts()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QCOMPARE(MissingRightText(code), text);
    }

    // This right restricts whoever holds it, so the advice is to remove it (取消) where the other
    // texts say to add one (添加).
    void restrictionText()
    {
        QCOMPARE(RestrictionInForceText(QStringLiteral("2002002")),
                 QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->其它->表格列配置中取消【限制】权限！"));
    }

    // Each step: "cell g f a" toggles, "row g f on|off", "col g a on|off", "all g on|off".
    void savePayload_data()
    {
        // The loaded codes stand for what the server holds; granted and revoked are the
        // differences a save has to send, not a log of the steps.
        QTest::addColumn<QStringList>("loaded");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("granted");
        QTest::addColumn<QStringList>("revoked");
        // The tick on action 4 is new and is granted; action 3 was loaded, so unticking it revokes
        // it.
        QTest::newRow("tick and untick one cell") << QStringList{"0100103"} << QStringList{"cell 1 1 4", "cell 1 1 3"}
                                                  << QStringList{"0100104"} << QStringList{"0100103"};
        // The second toggle restores the loaded state, which leaves nothing to send.
        QTest::newRow("tick twice is nothing") << QStringList{} << QStringList{"cell 1 1 4", "cell 1 1 4"} << QStringList{}
                                               << QStringList{};
        // Switching a whole row sets actions 3 to 8 and leaves action 2, hide, alone, so that
        // granting everything in a row does not hide it as well.
        QTest::newRow("row skips hide") << QStringList{} << QStringList{"row 3 1 on"}
                                        << QStringList{"0300103", "0300104", "0300105", "0300106", "0300107", "0300108"}
                                        << QStringList{};
        // Action 2 stays ticked, and action 4 was never ticked, so neither appears among the
        // revoked codes.
        QTest::newRow("row off only changes ticked") << QStringList{"0200102", "0200103", "0200105"} << QStringList{"row 2 1 off"}
                                                     << QStringList{} << QStringList{"0200103", "0200105"};
        // A column is switched as asked, hide included. Function 3 already had the right, so just
        // functions 1, 2 and 4 are granted.
        QTest::newRow("column includes hide") << QStringList{"1400302"} << QStringList{"col 14 2 on"}
                                              << QStringList{"1400102", "1400202", "1400402"} << QStringList{};
        QTest::newRow("column off") << QStringList{"1400107", "1400407"} << QStringList{"col 14 7 off"} << QStringList{}
                                    << QStringList{"1400107", "1400407"};
        QTest::newRow("all on menu group changes nothing") << QStringList{} << QStringList{"all 19 on", "all 20 on"}
                                                           << QStringList{} << QStringList{};
        // Four functions with actions 3 to 9 make 28 codes, built function by function because
        // grantedCodes returns them in that order.
        QStringList allOn;
        for (int f = 1; f <= 4; ++f)
            for (int a = 3; a <= 9; ++a)
                allOn << MakeRightCode(14, f, a);
        // The loaded hide right is neither granted again nor revoked; the next row shows the same
        // for switching off.
        QTest::newRow("all on, hide untouched") << QStringList{"1400102"} << QStringList{"all 14 on"} << allOn << QStringList{};
        QTest::newRow("all off") << QStringList{"1600110", "1601603", "1600102"} << QStringList{"all 16 off"} << QStringList{}
                                 << QStringList{"1600110", "1601603"};
        // Ticked out of order on purpose: the codes come back sorted by group, then function, then
        // action.
        QTest::newRow("order group function action")
            << QStringList{} << QStringList{"cell 18 2 4", "cell 1 14 2", "cell 18 1 3"}
            << QStringList{"0101402", "1800103", "1800204"} << QStringList{};
        // Unknown codes are dropped on load and not reported as revoked, and a toggle on a cell
        // the catalogue lacks has no effect: group 1 ends at function 14.
        QTest::newRow("outside the catalogue ignored") << QStringList{"1800105", "2100102"} << QStringList{"cell 18 1 5", "cell 1 15 3"}
                                                       << QStringList{} << QStringList{};
    }
    void savePayload()
    {
        QFETCH(QStringList, loaded);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, granted);
        QFETCH(QStringList, revoked);
        RightsMatrix m;
        m.load(loaded);
        for (const QString &step : steps) {
            const QStringList w = step.split(QLatin1Char(' '));
            // A cell step ends in its action number, so this is false there and is not used.
            const bool on = w.last() == QLatin1String("on");
            if (w[0] == QLatin1String("cell"))
                m.toggle(w[1].toInt(), w[2].toInt(), w[3].toInt());
            else if (w[0] == QLatin1String("row"))
                m.setRow(w[1].toInt(), w[2].toInt(), on);
            else if (w[0] == QLatin1String("col"))
                m.setColumn(w[1].toInt(), w[2].toInt(), on);
            else
                m.setAll(w[1].toInt(), on);
        }
        QCOMPARE(m.grantedCodes(), granted);
        QCOMPARE(m.revokedCodes(), revoked);
        QCOMPARE(m.hasPending(), !granted.isEmpty() || !revoked.isEmpty());
        // The header carries the two arguments at its ends and the code counts between them; the
        // first data row gives 7, 1, 1, 3.
        QCOMPARE(m.saveHeader(7, 3), xh::transport::textArray({"7", QString::number(granted.size()),
                                                                QString::number(revoked.size()), "3"}));
        // Commit empties the difference but keeps the ticks: what was just granted must still read
        // as ticked afterwards.
        m.commit();
        QVERIFY(!m.hasPending());
        for (const QString &c : granted) {
            const auto p = ReadRightCode(c);
            QVERIFY(m.ticked(p->group, p->function, p->action));
        }
    }

    // Fixes the order and the spelling of the elements, since the requests are positional arrays
    // with no names to go by.
    void groupRequests_data()
    {
        QTest::addColumn<QJsonArray>("request");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("rights of a group") << GroupRightsRequest(5)
                                           << QStringList{"0", "xt_authoritydetail", "*", "authoritydetailid asc", "1", "authorityid=5"};
        QTest::newRow("delete") << GroupDeleteRequest(5) << QStringList{"xt_authority", "authorityid=5"};
        // A quote inside a name is doubled wherever the name becomes part of the SQL text, in the
        // inserted values as well as in the condition on the name.
        QTest::newRow("new group with a quote") << GroupInsertRequest(QStringLiteral("O'Neil组"), QStringLiteral("O'NeilZ"))
                                                << QStringList{"xt_authority", "name,namecode", "'O''Neil组','O''NeilZ'",
                                                               "name='O''Neil组'", "名称", "authorityid"};
        QTest::newRow("rename") << GroupRenameRequest(5, QStringLiteral("销售组"), QStringLiteral("XSZ"))
                                << QStringList{"xt_authority", "name='销售组',namecode='XSZ'", "authorityid=5", "name='销售组'",
                                               "authorityid=5"};
        QTest::newRow("copy") << GroupCopyRequest(5, 6, 1) << QStringList{"5", "6", "1"};
    }
    void groupRequests()
    {
        QFETCH(QJsonArray, request);
        QFETCH(QStringList, expected);
        QStringList got;
        // toString gives an empty string for a JSON number, so this also checks that ids are sent
        // as text.
        for (const QJsonValue &v : request)
            got << v.toString();
        QCOMPARE(got, expected);
    }

    // Group 1 is listed for the administrator alone. Any other operator gets the filter
    // authorityid>1, checked both as text and by the rows the picker shows.
    void pickerHidesGroupOne_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::newRow("administrator") << true;
        QTest::newRow("operator") << false;
    }
    void pickerHidesGroupOne()
    {
        QFETCH(bool, admin);
        Session s;
        s.start();
        s.srv->db().exec(QStringLiteral("insert into xt_authority (authorityid, name, namecode, sysflag) values (5, '业务员', 'YWY', 0)"));
        if (admin) {
            s.login(s.srv->demo().adminStaffId, xh::test::AdminPassword);
        } else {
            // An operator of the staff editor, whose permission groups tab opens the picker.
            const int op = s.srv->addOperator(QStringLiteral("小王"), QStringLiteral("pw-1234"));
            // The right 0100403 is group 1, function 4, action 3. Group 7 exists in this run
            // alone, which is why the operator's expected list has a 7 and the administrator's
            // does not.
            s.srv->db().execScript(QStringLiteral("insert into xt_authority (authorityid, name) values (7, '员工资料');"
                                                  "insert into xt_authoritydetail (authorityid, tablecode) values (7, '0100403');"
                                                  "insert into aa_staffauthority (staffid, authorityid) values (%1, 7);")
                                       .arg(op));
            s.login(op, QStringLiteral("pw-1234"));
        }
        // Created after the sign-in, because the filter depends on who is signed in.
        TForm_XT_Authority_Select1 picker;
        picker.show();
        QCOMPARE(TForm_XT_Authority_Select1::GroupFilter(), (admin ? QString() : QStringLiteral("authorityid>1")));
        QStringList ids;
        for (int r = 0; r < picker.listRowCount(); ++r)
            ids << QString::number(picker.keyAt(r));
        QCOMPARE(ids, (admin ? QStringList{"1", "5"} : QStringList{"5", "7"}));
        const QAbstractItemModel *shown = picker.shownModel();
        // Row 0 is group 1 for the administrator but group 5 for the operator, hence the two
        // different descriptions.
        QCOMPARE(shown->index(0, 1).data().toString(), (admin ? QStringLiteral("拥有所有权限") : QStringLiteral("自定义权限")));
        // The group of every right in red.
        QCOMPARE(shown->index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color() == QColor(Qt::red), admin);
        s.stop();
    }

    // The save on switching groups fails: the tree goes back to the group whose ticks are held.
    void failedSaveStaysOnGroup()
    {
        Session s;
        s.start();
        auto &db = s.srv->db();
        db.exec(QStringLiteral("insert into xt_authority (authorityid, name, namecode, sysflag) values (5, '甲组', 'JZ', 0)"));
        db.exec(QStringLiteral("insert into xt_authority (authorityid, name, namecode, sysflag) values (6, '乙组', 'YZ', 0)"));
        // Group 6 holds one right and group 5 none, so the tick at 1, 1, 3 tells which group's
        // rights the form holds.
        db.exec(QStringLiteral("insert into xt_authoritydetail (authorityid, tablecode) values (6, '0100103')"));
        s.login(s.srv->demo().adminStaffId, xh::test::AdminPassword);
        // Answers yes until told otherwise, so the first switch between groups below tries to
        // save.
        Boxes boxes;
        TForm_XT_Authority f;
        f.show();
        QVERIFY(f.isMaximized()); // the 删除 and 导出 columns in view
        // Groups 5 and 6 only; group 1, which the picker lists for the administrator, does not
        // appear in this editor.
        QCOMPARE(f.TreeView1->topLevelItemCount(), 2);
        QTreeWidgetItem *a = f.TreeView1->topLevelItem(0);
        QTreeWidgetItem *b = f.TreeView1->topLevelItem(1);
        // Keeps the test independent of the order in which the tree lists the groups.
        if (a->data(0, Qt::UserRole).toInt() != 5)
            std::swap(a, b);
        QCOMPARE(b->data(0, Qt::UserRole).toInt(), 6);
        f.TreeView1->setCurrentItem(b);
        // Setting the current item in code is not a click, so the handler is called directly, here
        // and below.
        f.TreeView1Click();
        QCOMPARE(f.EditedGroupId, 6);
        QVERIFY(f.Rights.ticked(1, 1, 3));
        f.TreeView2->setCurrentItem(f.TreeView2->topLevelItem(0));
        f.TreeView2Click();
        // Rows count from 0 while the column equals the action number: row 0, column 4 is function
        // 1, action 4, the tick checked after the failed save.
        f.StringGrid1SelectCell(0, 4); // 系统字典, 新增
        f.ToggleCurrentCell();
        QVERIFY(f.Rights.hasPending());

        // The group vanishes on the server, so the save is refused.
        db.exec(QStringLiteral("delete from xt_authority where authorityid=6"));
        f.TreeView1->setCurrentItem(a);
        f.TreeView1Click();
        QCOMPARE(boxes.texts.first(), QStringLiteral("您对权限已做了修改，是否保存？"));
        QCOMPARE(boxes.texts.size(), 2); // the question and the failure
        // The edited group and the selection in the tree must agree again, with the ticks still
        // pending; otherwise a later save could write group 6's ticks to group 5.
        QCOMPARE(f.EditedGroupId, 6);
        QCOMPARE(f.selectedGroupId(), 6);
        QVERIFY(f.Rights.ticked(1, 1, 4));
        QVERIFY(f.Rights.hasPending());

        // Answering No drops the changes and loads the other group.
        boxes.yes = false;
        f.TreeView1->setCurrentItem(a);
        f.TreeView1Click();
        QCOMPARE(f.EditedGroupId, 5);
        QVERIFY(!f.Rights.hasPending());
        // This right belonged to group 6; it must not show once group 5 is loaded.
        QVERIFY(!f.Rights.ticked(1, 1, 3));

        // A successful save lands in the group's detail rows.
        f.TreeView2Click();
        // N8Click works on the column of the current cell, so the hide column is selected first;
        // the row does not matter.
        f.StringGrid1SelectCell(0, 2);
        f.N8Click(); // 添加本列所有权限: 隐藏 for all 14 functions
        // Drops the earlier questions and the failure, so that the list holds just what this save
        // shows.
        boxes.texts.clear();
        f.N12Click();
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("保存成功！")});
        // The three underscores stand for the function number, so the pattern counts 0100102 to
        // 0101402, one row for each of the 14 functions.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from xt_authoritydetail where authorityid=5 and tablecode like '01___02'")).toInt(), 14);
        f.hide();
        s.stop();
    }
};

QTEST_MAIN(TestAuthority)

#include "tst_authority.moc"
