// The staff editor against the real server, offscreen, opened over the staff list: a new
// staff member (numbered by the server, a staff number of blanks too), the department
// preset, records opened and closed without a question (dates, unlisted codes, a stopped
// department), updates of dates and flags, base pay checked on save, permission groups and
// departments (administrators only, staff member 1 locked, one question per removed row),
// the commission formula, and a change of groups that only the server can refuse.
#include "guiinput.h"
#include "listticks.h"
#include "stafffixture.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/frames/records/BlankableDateEdit.h"
#include "client/masterdata/dictionaries/DictionaryPickers.h"
#include "client/masterdata/staff/Aa_staff.h"
#include "client/masterdata/staff/Aa_staff_edit1.h"
#include "client/masterdata/staff/Aa_staff_formula.h"
#include "client/shell/Xt_authority_select1.h"
#include "platform/dataset/ClientDataSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

using namespace xh::client;
using xh::test::Boxes;
using xh::test::checkBoxOfRow;
using xh::test::StaffFixture;
using xh::test::keysOf;
using xh::test::whenModalOpens;

namespace {

QString editorQuestion(const QString &text)
{
    return QStringLiteral("询问|") + text;
}

} // namespace

class TstStaffEditor : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<StaffFixture> f;
    std::unique_ptr<TForm_AA_Staff> list;

    QString staffValue(qint64 id, const QString &column)
    {
        return f->scalar(QStringLiteral("select ifnull(%1, '<null>') from aa_staff where staffid=?1").arg(column), {id}).toString();
    }

    // The editor over the list, shown (not modal): mode 1 on the staff member, or 0 for a new one.
    std::unique_ptr<TForm_AA_Staff_Edit1> openEditor(int mode, qint64 id = 0, int department = 0)
    {
        if (mode != 0)
            list->selectRow(int(keysOf(*list).indexOf(id)));
        auto editor = std::make_unique<TForm_AA_Staff_Edit1>(list.get());
        editor->setOpening({mode, id, list.get(), department, {}});
        editor->show();
        return editor;
    }

    // 选择部门 with the departments ticked in the picker (every one when names is empty) taken;
    // false when no picker opened.
    static bool pickDepartments(TForm_AA_Staff_Edit1 &editor, const QStringList &names = {})
    {
        bool seen = false;
        whenModalOpens<TForm_AA_Department_Select1>(
            [&names](TForm_AA_Department_Select1 *p) {
                for (int r = 0; r < p->listRowCount(); ++r)
                    if (names.isEmpty() || names.contains(p->fieldText(r, QStringLiteral("name"))))
                        p->setTicked(r, true);
                p->ToolButton1->click();
            },
            &seen);
        QTest::mouseClick(editor.SpeedButton13, Qt::LeftButton);
        return seen;
    }

    // The row of the picker's list showing the group, -1 when none does.
    static int pickerRow(TForm_XT_Authority_Select1 *p, const QString &group)
    {
        const QAbstractItemModel *m = p->ListView1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == group)
                return r;
        return -1;
    }
    // 选择权限 with the groups ticked in the picker as a user ticks them: those of byMouse with a
    // click on their check box, those of byKey with a click on the row and Space; then a click on
    // 确定. False when no picker opened.
    static bool pickGroups(TForm_AA_Staff_Edit1 &editor, const QStringList &byMouse, const QStringList &byKey = {})
    {
        bool seen = false;
        whenModalOpens<TForm_XT_Authority_Select1>(
            [&byMouse, &byKey](TForm_XT_Authority_Select1 *p) {
                QAbstractItemView *list = p->ListView1;
                for (const QString &group : byMouse) {
                    const int row = pickerRow(p, group);
                    QVERIFY2(row >= 0, qPrintable(group));
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, checkBoxOfRow(list, row));
                }
                for (const QString &group : byKey) {
                    const int row = pickerRow(p, group);
                    QVERIFY2(row >= 0, qPrintable(group));
                    const QRect cell = list->visualRect(list->model()->index(row, 1));
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
                    QTest::keyClick(list, Qt::Key_Space);
                }
                QTest::mouseClick(p->BitBtn1, Qt::LeftButton);
            },
            &seen);
        QTest::mouseClick(editor.SpeedButton34, Qt::LeftButton);
        return seen;
    }
    static QStringList groupsOf(TForm_AA_Staff_Edit1 &editor)
    {
        QStringList out;
        const auto &rows = *editor.ClientDataSet1;
        const int name = rows.fieldIndex(QStringLiteral("by_authority"));
        for (int r = 0; r < rows.recordCount(); ++r)
            out << rows.valueAt(r, name).toString();
        return out;
    }

private slots:
    void init()
    {
        f = std::make_unique<StaffFixture>();
        f->db().execScript(QStringLiteral("insert into xt_authority (authorityid, name, namecode) values (2, '业务组', 'YWZ');"));
        Forms().addPicker(Pickable::PermissionGroups, PickPermissionGroups);
        list = std::make_unique<TForm_AA_Staff>();
        list->show();
    }
    void cleanup()
    {
        list.reset();
        f.reset();
    }

    void newWithOnlyAName_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("no staff number") << "";
        QTest::newRow("a staff number of blanks") << "   ";
    }
    void newWithOnlyAName()
    {
        QFETCH(QString, code);
        auto editor = openEditor(0);
        QCOMPARE(editor->ComboBox2->currentText(), QStringLiteral("男"));
        QCOMPARE(editor->ComboBox1->currentText(), QStringLiteral("本科"));
        QCOMPARE(editor->Edit6->text(), QStringLiteral("0"));
        QVERIFY(editor->MaskEdit1->isBlank());
        QApplication::setActiveWindow(editor.get());
        editor->Edit3->setFocus();
        editor->Edit3->setText(QStringLiteral("王小兰"));
        editor->Edit1->setFocus(); // leaving the name fills the initials
        QCOMPARE(editor->Edit24->text(), QStringLiteral("WXL"));
        editor->Edit1->setText(code);
        Boxes b;
        QTest::mouseClick(editor->BitBtn2, Qt::LeftButton);
        QCOMPARE(b.shown, QStringList{});
        QVERIFY(!editor->isVisible());
        const qint64 id = f->scalar(QStringLiteral("select staffid from aa_staff where name='王小兰'")).toLongLong();
        QVERIFY(id > 8);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{3}$")).match(staffValue(id, QStringLiteral("tablecode"))).hasMatch(),
                 qPrintable(staffValue(id, QStringLiteral("tablecode"))));
        QCOMPARE(staffValue(id, QStringLiteral("namecode")), QStringLiteral("WXL"));
        QCOMPARE(staffValue(id, QStringLiteral("sex")), QStringLiteral("0"));
        QCOMPARE(staffValue(id, QStringLiteral("education")), QStringLiteral("本科"));
        QCOMPARE(staffValue(id, QStringLiteral("departmentid")), QStringLiteral("<null>"));
        QCOMPARE(staffValue(id, QStringLiteral("birthday")), QStringLiteral("<null>"));
        // The list shows the new row, selected, without a reload.
        QCOMPARE(list->keyAt(list->selectedRow()), id);
        QCOMPARE(list->fieldText(list->selectedRow(), QStringLiteral("name")), QStringLiteral("王小兰"));
    }

    // 保存新增 leaves a blank new record; the department preset serves the first one only,
    // and it counts as a change.
    void saveAndAddAgainWithAPresetDepartment()
    {
        auto editor = openEditor(0, 0, 2);
        QCOMPARE(editor->ComboBox3->currentText(), QStringLiteral("设计部"));
        editor->Edit3->setText(QStringLiteral("周设计"));
        Boxes b;
        QTest::mouseClick(editor->BitBtn1, Qt::LeftButton);
        QCOMPARE(b.shown, QStringList{});
        QVERIFY(editor->isVisible());
        QCOMPARE(f->scalar(QStringLiteral("select departmentid from aa_staff where name='周设计'")).toInt(), 2);
        QCOMPARE(editor->Edit3->text(), QString());
        QCOMPARE(editor->ComboBox3->currentText(), QString());
        editor->close(); // nothing changed since: no question
        QCOMPARE(b.shown, QStringList{});

        auto fresh = openEditor(0, 0, 3);
        Boxes no(DialogAnswer::No);
        fresh->close();
        QCOMPARE(no.shown, QStringList{editorQuestion(MasterDialogBase::ChangedQuestion)});
        QVERIFY(!fresh->isVisible());
    }

    // 前一记录 and 后一记录 always end on a staff member of the list, in edit mode: a new record at
    // either end shows the end's row, one with no row selected the nearest end; an existing
    // record at the end stays. What is then typed and saved updates the row shown.
    void stepsEndInEditMode_data() { xh::test::addEdgeStepRows(); }
    void stepsEndInEditMode()
    {
        QFETCH(int, mode);
        QFETCH(QString, selected);
        QFETCH(bool, next);
        QFETCH(QString, shown);
        const QList<qint64> keys = keysOf(*list);
        QVERIFY(keys.size() > 2);
        const int selectedRow = xh::test::edgeStepRow(selected, int(keys.size()));
        const qint64 expected = keys.at(xh::test::edgeStepRow(shown, int(keys.size())));
        list->selectRow(selectedRow);
        auto editor = openEditor(mode, selectedRow >= 0 ? keys.at(selectedRow) : 0);
        if (mode == 0)
            list->selectRow(selectedRow);
        Boxes b;
        (next ? editor->SpeedButton2 : editor->SpeedButton1)->click();
        QCOMPARE(b.shown, QStringList{});
        QCOMPARE(editor->EditMode, 1);
        QCOMPARE(editor->CurrentId, expected);
        QCOMPARE(list->keyAt(list->selectedRow()), expected);
        QCOMPARE(editor->Edit3->text(), staffValue(expected, QStringLiteral("name")));
        editor->Edit19->setText(QStringLiteral("走到头"));
        QTest::mouseClick(editor->BitBtn2, Qt::LeftButton);
        QCOMPARE(b.shown, QStringList{});
        QVERIFY(!editor->isVisible());
        QCOMPARE(staffValue(expected, QStringLiteral("remark")), QStringLiteral("走到头"));
        QCOMPARE(f->count(QStringLiteral("aa_staff"), QStringLiteral("remark='走到头'")), 1);
    }

    void openedAndClosedAsksNothing_data()
    {
        QTest::addColumn<qint64>("staffid");
        QTest::addColumn<QString>("prepare");
        QTest::newRow("dates, pay, a formula") << qint64(2) << "";
        QTest::newRow("a stopped department") << qint64(5) << "update aa_department set useflag=1 where departmentid=4";
        QTest::newRow("a sex code no item has") << qint64(3) << "update aa_staff set sex=7 where staffid=3";
        QTest::newRow("an education not in the list") << qint64(4) << "update aa_staff set education='函授' where staffid=4";
        QTest::newRow("a stopped grade and no dates") << qint64(7) << "update aa_dispatchgrade set useflag=1";
    }
    void openedAndClosedAsksNothing()
    {
        QFETCH(qint64, staffid);
        QFETCH(QString, prepare);
        if (!prepare.isEmpty())
            f->db().exec(prepare);
        auto editor = openEditor(1, staffid);
        QCOMPARE(editor->Edit1->text(), staffValue(staffid, QStringLiteral("tablecode")));
        Boxes b;
        editor->close();
        QCOMPARE(b.shown, QStringList{});
        QVERIFY(!editor->isVisible());
    }

    // A stored id no item carries shows the empty item and stays as stored on an update.
    void aStoppedDepartmentStaysOnUpdate()
    {
        f->db().exec(QStringLiteral("update aa_department set useflag=1 where departmentid=4"));
        auto editor = openEditor(1, 5);
        QCOMPARE(editor->ComboBox3->currentText(), QString());
        editor->Edit9->setText(QStringLiteral("13900000000"));
        Boxes b;
        QTest::mouseClick(editor->BitBtn2, Qt::LeftButton);
        QCOMPARE(b.shown, QStringList{});
        QCOMPARE(staffValue(5, QStringLiteral("phone")), QStringLiteral("13900000000"));
        QCOMPARE(staffValue(5, QStringLiteral("departmentid")), QStringLiteral("4"));
    }

    void datesAndFlags()
    {
        auto editor = openEditor(1, 2);
        QVERIFY(!editor->MaskEdit1->isBlank());
        editor->MaskEdit1->setFocus();
        QTest::keyClick(editor->MaskEdit1, Qt::Key_Backspace);
        QVERIFY(editor->MaskEdit1->isBlank());
        editor->CheckBox1->setChecked(true); // 设计员标志
        editor->CheckBox3->setChecked(false); // 业务员标志
        Boxes b;
        QTest::mouseClick(editor->BitBtn2, Qt::LeftButton);
        QCOMPARE(b.shown, QStringList{});
        QCOMPARE(staffValue(2, QStringLiteral("birthday")), QStringLiteral("<null>"));
        QCOMPARE(staffValue(2, QStringLiteral("design")), QStringLiteral("1"));
        QCOMPARE(staffValue(2, QStringLiteral("salesman")), QStringLiteral("0"));
        QCOMPARE(staffValue(2, QStringLiteral("entrydate")), QStringLiteral("2016-03-01"));
        // The list's row shows the saved values.
        const int row = int(keysOf(*list).indexOf(2));
        QCOMPARE(list->fieldText(row, QStringLiteral("birthday")), QString());
    }

    // Base pay and allowance are checked when saved, also when their box was never left; left
    // for another box, the text is kept and refused again there.
    void payCheckedOnSave_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("negative base pay") << "Edit6" << "-5" << "底薪必须是不小于0的数字！";
        QTest::newRow("allowance with a comma of no thousands") << "Edit7" << "1,00" << "津贴必须是不小于0的数字！";
        QTest::newRow("allowance of five places") << "Edit7" << "0.00001" << "津贴最多保留4位小数，请重新输入！";
        QTest::newRow("a fragment") << "Edit6" << "0;delete from aa_staff" << "底薪必须是不小于0的数字！";
    }
    void payCheckedOnSave()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        auto editor = openEditor(0);
        editor->Edit3->setText(QStringLiteral("吴底薪"));
        auto *edit = editor->findChild<QLineEdit *>(box);
        QApplication::setActiveWindow(editor.get());
        edit->setFocus();
        edit->setText(typed);
        Boxes b;
        editor->BitBtn1Click(); // 保存新增 by its accelerator: the box keeps the focus
        QCOMPARE(b.shown, QStringList{message});
        QCOMPARE(f->count(QStringLiteral("aa_staff"), QStringLiteral("name='吴底薪'")), 0);
        QCOMPARE(f->count(QStringLiteral("aa_staff")), 8);
        // Leaving the box for another keeps what was typed and refuses it there again.
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(b.shown, (QStringList{message, message}));
        QCOMPARE(edit->text(), typed);
        QTRY_COMPARE(QApplication::focusWidget(), edit);
    }

    // 津贴 typed grouped in thousands is read as meant: "1,000" is shown as 1000 once the box is
    // left, and the new staff member is saved with it (not with 0).
    void allowanceGroupedInThousandsIsSaved()
    {
        auto editor = openEditor(0);
        QApplication::setActiveWindow(editor.get());
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
        editor->Edit3->setFocus();
        xh::test::typeText(editor->Edit3, QStringLiteral("千津贴"));
        Boxes b;
        xh::test::typeOver(editor->Edit7, QStringLiteral("1,000"));
        QCOMPARE(editor->Edit7->text(), QStringLiteral("1000"));
        QCOMPARE(b.shown, QStringList());
        QTest::mouseClick(editor->BitBtn2, Qt::LeftButton);
        QCOMPARE(b.shown, QStringList());
        QVERIFY(!editor->isVisible());
        QCOMPARE(f->scalar(QStringLiteral("select subsidy from aa_staff where name='千津贴'")).toString(), QStringLiteral("1000"));
    }

    void updateRequiresAStaffNumber()
    {
        auto editor = openEditor(1, 6);
        editor->Edit1->setText(QStringLiteral("  "));
        Boxes b;
        QTest::mouseClick(editor->BitBtn2, Qt::LeftButton);
        QCOMPARE(b.shown, QStringList{QStringLiteral("员工编号不能为空！")});
        QCOMPARE(staffValue(6, QStringLiteral("tablecode")), QStringLiteral("006"));
        QVERIFY(editor->isVisible());
    }

    // 选择权限 takes every group ticked in the picker, by the mouse or by Space, that the
    // operator's list does not hold yet; a group already there is not added twice; with nothing
    // ticked 确定 adds nothing (the selected row is no choice). The save stores them.
    void groupsTickedInThePicker()
    {
        f->db().execScript(QStringLiteral("insert into xt_authority (authorityid, name, namecode) values (3, '设计组', 'SJZ');"));
        auto editor = openEditor(1, 6);
        QVERIFY(editor->SpeedButton34->isEnabled());
        QCOMPARE(groupsOf(*editor), QStringList{});
        QVERIFY(pickGroups(*editor, {}));
        QCOMPARE(groupsOf(*editor), QStringList{});
        QVERIFY(pickGroups(*editor, {QStringLiteral("业务组")}, {QStringLiteral("设计组")}));
        QCOMPARE(groupsOf(*editor), (QStringList{QStringLiteral("业务组"), QStringLiteral("设计组")}));
        QVERIFY(pickGroups(*editor, {QStringLiteral("设计组"), QStringLiteral("系统管理员")}));
        QCOMPARE(groupsOf(*editor), (QStringList{QStringLiteral("业务组"), QStringLiteral("设计组"), QStringLiteral("系统管理员")}));
        Boxes b;
        QTest::mouseClick(editor->BitBtn2, Qt::LeftButton);
        QCOMPARE(b.shown, QStringList{});
        QCOMPARE(f->scalar(QStringLiteral("select group_concat(authorityid) from (select authorityid from aa_staffauthority where staffid=6 "
                                          "order by authorityid)"))
                     .toString(),
                 QStringLiteral("1,2,3"));
    }

    void groupsAndDepartments()
    {
        auto editor = openEditor(1, 6);
        QCOMPARE(editor->ClientDataSet4->recordCount(), 1); // 设计部 from the demo
        QVERIFY(editor->SpeedButton34->isEnabled());
        // A group ticked in the picker; ticked again, no second row.
        for (int pass = 0; pass < 2; ++pass) {
            QVERIFY(pickGroups(*editor, {QStringLiteral("业务组")}));
            QCOMPARE(groupsOf(*editor), QStringList{QStringLiteral("业务组")});
        }
        // A department ticked in the picker; the one already there is not added again.
        QVERIFY(pickDepartments(*editor));
        QCOMPARE(editor->ClientDataSet4->recordCount(), 4);
        // One row removed per question.
        editor->DBGridEh4->selectCell(0, QStringLiteral("by_department"));
        {
            Boxes b;
            QTest::mouseClick(editor->SpeedButton14, Qt::LeftButton);
            QCOMPARE(b.shown, QStringList{editorQuestion(QStringLiteral("是否确定删除数据？"))});
        }
        QCOMPARE(editor->ClientDataSet4->recordCount(), 3);
        Boxes b;
        QTest::mouseClick(editor->BitBtn2, Qt::LeftButton);
        QCOMPARE(b.shown, QStringList{});
        QCOMPARE(f->scalar(QStringLiteral("select group_concat(authorityid) from aa_staffauthority where staffid=6")).toString(),
                 QStringLiteral("2"));
        QCOMPARE(f->count(QStringLiteral("aa_staffdepartment"), QStringLiteral("staffid=6")), 3);
    }

    // Only a group added: an update with an empty SET list goes through and changes nothing else.
    void onlyAGroupAdded()
    {
        const QString before = f->scalar(QStringLiteral("select name||tablecode||phone||ifnull(birthday,'') from aa_staff where staffid=6")).toString();
        auto editor = openEditor(1, 6);
        QVERIFY(pickGroups(*editor, {QStringLiteral("业务组")}));
        Boxes b;
        QTest::mouseClick(editor->BitBtn2, Qt::LeftButton);
        QCOMPARE(b.shown, QStringList{});
        QCOMPARE(f->count(QStringLiteral("aa_staffauthority"), QStringLiteral("staffid=6")), 1);
        QCOMPARE(f->scalar(QStringLiteral("select name||tablecode||phone||ifnull(birthday,'') from aa_staff where staffid=6")).toString(), before);
    }

    void detailButtonsFollowTheServersRules()
    {
        auto editor = openEditor(1, 1);
        QVERIFY(!editor->SpeedButton34->isEnabled());
        QVERIFY(!editor->SpeedButton36->isEnabled());
        QVERIFY(editor->SpeedButton13->isEnabled());
        Boxes b;
        QTest::mouseClick(editor->SpeedButton2, Qt::LeftButton); // 后一记录
        QCOMPARE(editor->CurrentId, qint64(2));
        QVERIFY(editor->SpeedButton34->isEnabled());
        editor->close();

        // The holder of the editor's rights: the groups are the administrators', the departments
        // his to set.
        StaffFixture::operatorWithRights(QStringLiteral("0100403,0100404,0100405"));
        auto clerks = openEditor(1, 6);
        for (QToolButton *button : {clerks->SpeedButton34, clerks->SpeedButton36})
            QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
        for (QToolButton *button : {clerks->SpeedButton13, clerks->SpeedButton14})
            QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
        clerks->close();
        // His own record: his departments are an administrator's to set.
        auto &signedIn = xh::client::signIn();
        const int operatorId = signedIn.CurrentOperatorId;
        const auto restore = qScopeGuard([&signedIn, operatorId] { signedIn.CurrentOperatorId = operatorId; });
        signedIn.CurrentOperatorId = 6;
        auto own = openEditor(1, 6);
        for (QToolButton *button : {own->SpeedButton13, own->SpeedButton14})
            QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
    }

    // An operator who is no administrator, with the staff editor's 修改: he adds a department
    // in the picker and takes one away, and the server stores what he saved.
    void departmentsSetByTheHolderOfTheEditorsRight()
    {
        const int clerk = f->srv.addOperator(QStringLiteral("人事"), QStringLiteral("pw-hr"));
        f->srv.db().execScript(QStringLiteral("insert into xt_authority (authorityid, name) values (96, '人事');"
                                              "insert into xt_authoritydetail (authorityid, tablecode) values (96, '0100403'), (96, '0100405');"
                                              "insert into aa_staffauthority (staffid, authorityid) values (%1, 96);")
                                   .arg(clerk));
        f->signInAs(clerk, QStringLiteral("pw-hr"), QStringLiteral("人事"), QStringLiteral("0100403,0100405"));
        const QString before = f->scalar(QStringLiteral("select group_concat(departmentid) from aa_staffdepartment where staffid=6")).toString();
        auto editor = openEditor(1, 6);
        QVERIFY(editor->SpeedButton13->isEnabled());
        QVERIFY(editor->SpeedButton14->isEnabled());
        QCOMPARE(editor->ClientDataSet4->recordCount(), 1);
        QVERIFY(pickDepartments(*editor, {QStringLiteral("制作部")}));
        QCOMPARE(editor->ClientDataSet4->recordCount(), 2);
        editor->DBGridEh4->selectCell(0, QStringLiteral("by_department"));
        {
            Boxes b;
            QTest::mouseClick(editor->SpeedButton14, Qt::LeftButton);
        }
        QCOMPARE(editor->ClientDataSet4->recordCount(), 1);
        Boxes b;
        QTest::mouseClick(editor->BitBtn2, Qt::LeftButton);
        QCOMPARE(b.shown, QStringList{});
        QCOMPARE(f->scalar(QStringLiteral("select group_concat(d.name) from aa_staffdepartment s join aa_department d on d.departmentid=s.departmentid "
                                          "where s.staffid=6"))
                     .toString(),
                 QStringLiteral("制作部"));
        QCOMPARE(before, QStringLiteral("2")); // 设计部, taken away
    }

    // A client that believes its operator an administrator: the server still refuses him
    // the groups, and nothing of the save lands.
    void groupsRefusedByTheServer()
    {
        // He may open the staff list and change a staff member (what the editor reads is his to
        // read), not hand out permission groups.
        const int clerk = f->srv.addOperator(QStringLiteral("柜台"), QStringLiteral("pw-clerk"));
        f->srv.db().execScript(QStringLiteral("insert into xt_authority (authorityid, name) values (95, '员工资料');"
                                              "insert into xt_authoritydetail (authorityid, tablecode) values (95, '0100403'), (95, '0100405');"
                                              "insert into aa_staffauthority (staffid, authorityid) values (%1, 95);")
                                   .arg(clerk));
        f->signInAs(clerk, QStringLiteral("pw-clerk"), QStringLiteral("系统管理员"));
        auto editor = openEditor(1, 6);
        QVERIFY(pickGroups(*editor, {QStringLiteral("系统管理员")}));
        editor->Edit9->setText(QStringLiteral("13911112222"));
        Boxes b;
        QTest::mouseClick(editor->BitBtn2, Qt::LeftButton);
        QCOMPARE(b.shown.size(), 1);
        QVERIFY2(b.shown[0].startsWith(QStringLiteral("操作被阻止！")), qPrintable(b.shown[0]));
        QVERIFY(editor->isVisible());
        QCOMPARE(f->count(QStringLiteral("aa_staffauthority"), QStringLiteral("staffid=6")), 0);
        QCOMPARE(staffValue(6, QStringLiteral("phone")), QStringLiteral("13905910006"));
    }

    // 赵会计, whom the demo gives no formula: the formula composed in the dialog is saved.
    void commissionFormula()
    {
        auto editor = openEditor(1, 5);
        bool seen = false;
        whenModalOpens<TForm_AA_Staff_Formula>(
            [](TForm_AA_Staff_Formula *d) {
                QCOMPARE(d->RichEdit1->toPlainText(), QString());
                d->OperandButtons[0]->click(); // <开单员>
                d->OperatorButtons[2]->click(); // *
                d->OperandButtons[6]->click(); // <业务总额>
                d->RichEdit1->insertPlainText(QStringLiteral("*0.05  \n"));
                d->BitBtn1->click();
            },
            &seen);
        editor->PageControl1->setCurrentWidget(editor->TabSheet2);
        QTest::mouseClick(editor->SpeedButton8, Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(editor->Memo3->toPlainText(), QStringLiteral("<开单员>*<业务总额>*0.05"));
        Boxes b;
        QTest::mouseClick(editor->BitBtn2, Qt::LeftButton);
        QCOMPARE(b.shown, QStringList{});
        QCOMPARE(staffValue(5, QStringLiteral("ssformula")), QStringLiteral("<开单员>*<业务总额>*0.05"));
    }
};

QTEST_MAIN(TstStaffEditor)
#include "tst_staffeditor.moc"
