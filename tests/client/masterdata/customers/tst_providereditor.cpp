// The supplier editor (厂商/外协资料) against the real server, offscreen: a new supplier with
// contact persons typed into the grid of 联系人组, the checks before a save, a contact
// person without a name, a contact-person-only change, the change test at closing, the
// delete question, the Enter chain, and a category refused from 联系人组 taking the operator
// back to 类别.
#include "supplierfixture.h"
#include "../../foundation/guiinput.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/frames/lookups/LookupBoxes.h"
#include "client/masterdata/customers/Aa_provider.h"
#include "client/masterdata/customers/Aa_provider_edit1.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/ClientDataSetModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <memory>

using namespace xh::client;
using xh::test::IdListCaller;
using xh::test::SupplierFixture;
using xh::test::whenModalOpens;

namespace {

// Lets the tests compare focus by object name, so a mismatch prints readable text. With no focused
// widget it gives "(none)" instead of reading through a null pointer.
QString focusedName()
{
    QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("(none)");
}

// Keys as the window system delivers them, each to the widget that has the focus then.
void typeKeys(const QString &text)
{
    // The focused widget is asked for again at each character: the first key typed on a grid cell
    // opens its editor, which takes the focus. A pointer fetched once before the loop would send
    // the rest of the word to the grid.
    for (const QChar c : text) {
        QWidget *w = QApplication::focusWidget();
        // keyClick derives the key from a plain char, which works for ASCII. A character such as 李
        // has no key of its own, so it goes as an unknown key that carries the text.
        if (c.unicode() < 0x80)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The target is looked up at the moment of the press, so a Return after typeKeys reaches the cell
// editor that the typing opened, not the grid behind it.
void pressKey(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
}

// Adds a contact person as the operator does: 新增, then his name and phone typed, Enter after each.
void addLinkman(TForm_AA_Provider_Edit1 *ed, const QString &name, const QString &phone)
{
    // The button and grid belong to the contact page, which has to be in front before the mouse
    // click can land there.
    ed->PageControl1->setCurrentWidget(ed->TabSheet2);
    QTest::mouseClick(ed->SpeedButton3, Qt::LeftButton);
    // The add button is expected to leave the cursor in the name cell of the new row, because
    // typeKeys below only follows the focus. A failed compare returns from this helper alone; the
    // test is marked failed but its caller goes on.
    QCOMPARE(ed->DBGridEh4->currentField(), QStringLiteral("name"));
    if (!name.isEmpty()) {
        typeKeys(name);
        pressKey(Qt::Key_Return);
    }
    // The new row is the last one, so with two persons already there it is row 2. Selecting the
    // phone cell by field keeps this step independent of where Return moved the cursor, and it
    // also works when the name was left empty.
    ed->DBGridEh4->selectCell(ed->ClientDataSet4->recordCount() - 1, QStringLiteral("phone"));
    if (!phone.isEmpty()) {
        typeKeys(phone);
        pressKey(Qt::Key_Return);
    }
}

// Names in dataset row order, with a null name as an empty string. Rows are addressed by number,
// so blank rows show up in the result too.
QStringList linkmanNames(const xh::data::ClientDataSet *ds)
{
    QStringList out;
    for (int r = 0; r < ds->recordCount(); ++r)
        out << ds->valueAt(r, ds->fieldIndex(QStringLiteral("name"))).toString();
    return out;
}

} // namespace

// Each test runs on its own fixture and database state. The answerer records each dialog request
// in shown and replies with answer, so a test sets answer first, then acts, then compares the
// recorded texts and reads the tables through fx. Editors and their callers are locals of the
// tests and are therefore destroyed before cleanup drops the fixture.
class TstProviderEditor : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SupplierFixture> fx;
    // Grows over the whole test. A test that acts twice clears it in between, so that the second
    // check sees only the later dialogs.
    QList<DialogRequest> shown;
    // Read when a dialog asks, not when the answerer is made, so a test may change it between two
    // actions.
    DialogAnswer answer = DialogAnswer::No;
    // Its callback uses shown and answer through this. Declared after them, it is also destroyed
    // before them.
    std::unique_ptr<ScopedDialogAnswerer> answerer;

    // The suppliers of the demo: GY0001 GY0002 GY0003 GY0004 GY0005 GY0006 GY0007.
    IdListCaller suppliers(int current)
    {
        // The argument is a position in keys, not a company id: suppliers(1) stands on key 8,
        // which is GY0002. The ids skip 9, so position and id cannot be converted by adding 7
        // beyond the second entry.
        IdListCaller c;
        c.keys = {7, 8, 10, 11, 12, 13, 14};
        c.current = current;
        return c;
    }

    // Mode 0 opens an empty new record with key 0, any other mode the supplier on the caller's
    // current row. The editor keeps a pointer to the caller, so the caller has to outlive it; the
    // tests declare the caller first for that reason.
    std::unique_ptr<TForm_AA_Provider_Edit1> openOn(IdListCaller &caller, int editMode = 1, int typeId = 0,
                                                    const QString &typeName = {})
    {
        auto ed = std::make_unique<TForm_AA_Provider_Edit1>();
        ed->setOpening({editMode, editMode ? caller.listKeyAt(caller.current) : 0, &caller, typeId, typeName});
        ed->show();
        ed->activateWindow();
        // Without an active window QApplication::focusWidget() has nothing to give, and the key
        // helpers would have no target. This only warns because QVERIFY returns without a value
        // and so cannot be used in a function that returns the editor.
        if (!QTest::qWaitForWindowActive(ed.get()))
            qWarning("editor not active");
        return ed;
    }

    // Only the plain messages, in the order shown. Questions are kept apart so that a confirmation
    // cannot pass for a refusal.
    QStringList infos() const
    {
        QStringList t;
        for (const DialogRequest &r : shown)
            if (r.kind == DialogKind::Information)
                t << r.text;
        return t;
    }
    // Takes both question kinds, so the tests do not depend on whether a question also offers
    // Cancel.
    QStringList questions() const
    {
        QStringList t;
        for (const DialogRequest &r : shown)
            if (r.kind == DialogKind::Question || r.kind == DialogKind::QuestionWithCancel)
                t << r.text;
        return t;
    }
    int companies() { return fx->scalar(QStringLiteral("select count(*) from aa_company")).toInt(); }
    int linkmenOf(int id) { return fx->scalar(QStringLiteral("select count(*) from aa_linkman where companyid=?1"), {id}).toInt(); }
    // The demo suppliers used here start with a null updatetime and a save fills it. A null
    // afterwards therefore shows that no save of this supplier reached the server.
    bool stamped(int id) { return !fx->scalar(QStringLiteral("select updatetime from aa_company where companyid=?1"), {id}).isNull(); }

private slots:
    // Qt Test runs this before each data row as well as each plain test. Setting answer back to No
    // keeps a Yes or Cancel of one row from reaching the next.
    void init()
    {
        fx = std::make_unique<SupplierFixture>();
        shown.clear();
        answer = DialogAnswer::No;
        answerer = std::make_unique<ScopedDialogAnswerer>([this](const DialogRequest &r) {
            shown << r;
            return answer;
        });
    }
    void cleanup()
    {
        // Reverse order of init: the answerer goes first, then the fixture under it.
        answerer.reset();
        fx.reset();
    }

    void newSupplierUnchangedAsksNothing_data();
    void newSupplierUnchangedAsksNothing();
    void newSupplierWithTwoContactPersonsFromTheList();
    void checksBeforeSaving_data();
    void checksBeforeSaving();
    void contactPersonWithoutName();
    void onlyAContactPersonEdited();
    void contactPersonChangesAtClosing_data();
    void contactPersonChangesAtClosing();
    void noChangeNoCallAndDownAddsNoRow();
    void deleteContactPerson_data();
    void deleteContactPerson();
    void enterChain();
    void aCategoryRefusedFromTheContactsTab_data();
    void aCategoryRefusedFromTheContactsTab();
};

void TstProviderEditor::newSupplierUnchangedAsksNothing_data()
{
    // Type 0 with an empty name means the list had no category selected; 2 is the id that belongs
    // to 外协加工厂.
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QString>("typeName");
    QTest::newRow("no category") << 0 << QString();
    QTest::newRow("the list's category") << 2 << QStringLiteral("外协加工厂");
}

void TstProviderEditor::newSupplierUnchangedAsksNothing()
{
    QFETCH(int, typeId);
    QFETCH(QString, typeName);
    IdListCaller caller = suppliers(0);
    auto ed = openOn(caller, 0, typeId, typeName);
    // The ticked supplier flag, the zeros and the category handed over are starting values. They
    // must not count as edits, or the close at the end would ask about changes.
    QVERIFY(ed->CheckBox11->isChecked());
    QVERIFY(!ed->CheckBox5->isChecked() && !ed->CheckBox1->isChecked() && !ed->CheckBox3->isChecked());
    QCOMPARE(ed->BoxType->currentText(), typeName);
    // The id is checked beside the text because a box can show the right name without having an id
    // behind it.
    QCOMPARE(ed->findChild<LookupBoxes *>()->id(ed->BoxType), typeId);
    QCOMPARE(ed->Edit21->text(), QStringLiteral("0"));
    QCOMPARE(ed->Edit6->text(), QStringLiteral("0"));
    // A new record's grid has the contact persons' columns and no rows.
    QCOMPARE(ed->ClientDataSet4->recordCount(), 0);
    QVERIFY(ed->ClientDataSet4->fieldIndex(QStringLiteral("sex")) >= 0);
    QCOMPARE(ed->DBGridEh4->lineModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("性别"));
    ed->close();
    QVERIFY(!ed->isVisible());
    // answer is No here, which may let a window close as well, so the closed window alone proves
    // little. The empty record of dialogs is what shows that no question came.
    QVERIFY(shown.isEmpty());
}

void TstProviderEditor::newSupplierWithTwoContactPersonsFromTheList()
{
    TForm_AA_Provider list;
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const int rowsBefore = list.listRowCount();
    // As 新增 of the list opens it (the list is the caller), shown and typed into.
    auto ed = std::make_unique<TForm_AA_Provider_Edit1>();
    // The list itself is the caller here instead of an IdListCaller, so the save also has to bring
    // the new row into a real list.
    ed->setOpening({0, 0, &list, 0, QString()});
    ed->show();
    ed->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(ed.get()));
    ed->Edit1->setText(QStringLiteral("福州新星广告材料"));
    // setText moves no focus. Edit1 must hold the focus first, or the move to Edit24 would not
    // count as leaving it and the code would stay empty.
    ed->Edit1->setFocus();
    ed->Edit24->setFocus(); // leaving the name fills the pinyin code
    addLinkman(ed.get(), QStringLiteral("Zhang"), QStringLiteral("13900000001"));
    addLinkman(ed.get(), QStringLiteral("李四"), QString());
    // 性别 from its pick list.
    ed->DBGridEh4->selectCell(1, QStringLiteral("sex"));
    // F2 opens the cell editor of 李四, who is row 1. For this column it is a combo box that takes
    // the focus, which is how the next line gets hold of it.
    pressKey(Qt::Key_F2);
    auto *box = qobject_cast<QComboBox *>(QApplication::focusWidget());
    QVERIFY(box);
    box->setCurrentIndex(box->findText(QStringLiteral("女")));
    pressKey(Qt::Key_Return);
    QCOMPARE(linkmanNames(ed->ClientDataSet4), (QStringList{"Zhang", "李四"}));
    QTest::mouseClick(ed->BitBtn2, Qt::LeftButton); // 保存退出
    // The message texts are joined into the failure output, so a refused save tells its reason in
    // the test log.
    QVERIFY2(infos().isEmpty(), qPrintable(infos().join('\n')));
    QVERIFY(!ed->isVisible());

    // The server assigns the id, so the new row is found by its name, and the id is then used for
    // the remaining checks.
    const QVariant id = fx->scalar(QStringLiteral("select companyid from aa_company where name='福州新星广告材料'"));
    QVERIFY(!id.isNull());
    // In SQL a null part makes the whole || chain null, so a field left unset fails this compare
    // too. GY0008 follows the last demo code GY0007, FZXXGGCL has one letter for each of the eight
    // characters of the name, and 1/0 are the two flags.
    QCOMPARE(fx->scalar(QStringLiteral("select tablecode || '/' || namecode || '/' || provider || '/' || outflag from aa_company "
                                       "where companyid=?1"),
                        {id})
                 .toString(),
             QStringLiteral("GY0008/FZXXGGCL/1/0"));
    // ifnull is needed because one null would turn the person's text to null, and group_concat
    // skips nulls. 李四 has no phone and would vanish; with it he reads "李四:女:". The inner order by
    // puts the persons in the order they were entered.
    QCOMPARE(fx->scalar(QStringLiteral("select group_concat(name || ':' || ifnull(sex, '') || ':' || ifnull(phone, ''), '|') from "
                                       "(select * from aa_linkman where companyid=?1 order by linkmanid)"),
                        {id})
                 .toString(),
             QStringLiteral("Zhang::13900000001|李四:女:"));
    // The list shows the new supplier, selected, without a reload.
    QCOMPARE(list.listRowCount(), rowsBefore + 1);
    QCOMPARE(list.listKeyAt(list.listCurrentRow()), id.toInt());
}

void TstProviderEditor::checksBeforeSaving_data()
{
    QTest::addColumn<int>("editMode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("provider");
    QTest::addColumn<bool>("outflag");
    QTest::addColumn<QString>("message");
    // A value that begins with TabSheet names the page expected in front; any other value names
    // the widget expected to have the focus.
    QTest::addColumn<QString>("focusOrPage");

    // Each row breaks one rule and keeps the others, so the message can only come from the check
    // it names. The rows for an existing supplier repeat the stored name for that reason.
    QTest::newRow("new without a name") << 0 << "" << "" << true << false << "单位名称不能为空！" << "Edit1";
    QTest::newRow("new, both flags cleared") << 0 << "新厂" << "" << false << false << "厂商/供应商或外协厂商至少选择一项！" << "TabSheet1";
    QTest::newRow("existing, both flags cleared") << 1 << "福州鑫彩喷绘材料商行" << "GY0001" << false << false
                                                  << "厂商/供应商或外协厂商至少选择一项！" << "TabSheet1";
    QTest::newRow("existing code emptied") << 1 << "福州鑫彩喷绘材料商行" << "" << true << false << "单位编号不能为空！" << "Edit2";
    // A code of blanks has to be refused like an empty one, so a check for zero length would not
    // be enough.
    QTest::newRow("existing code of blanks") << 1 << "福州鑫彩喷绘材料商行" << "   " << true << false << "单位编号不能为空！" << "Edit2";
}

void TstProviderEditor::checksBeforeSaving()
{
    QFETCH(int, editMode);
    QFETCH(QString, name);
    QFETCH(QString, code);
    QFETCH(bool, provider);
    QFETCH(bool, outflag);
    QFETCH(QString, message);
    QFETCH(QString, focusOrPage);

    IdListCaller caller = suppliers(0);
    auto ed = openOn(caller, editMode);
    const int before = companies();
    ed->Edit1->setText(name);
    ed->Edit2->setText(code);
    ed->CheckBox11->setChecked(provider);
    ed->CheckBox5->setChecked(outflag);
    // Starting from the contact page makes the later check mean something: TabSheet1 can only be
    // in front if the refusal brought it there.
    ed->PageControl1->setCurrentWidget(ed->TabSheet2);
    ed->BitBtn2->click();
    // Compared as a whole list, so a second message after the first refusal would fail here.
    QCOMPARE(infos(), QStringList{message});
    QVERIFY(ed->isVisible());
    if (focusOrPage.startsWith(QLatin1String("TabSheet")))
        QCOMPARE(ed->PageControl1->currentWidget()->objectName(), focusOrPage);
    else
        QCOMPARE(focusedName(), focusOrPage);
    // Nothing was sent.
    QCOMPARE(companies(), before);
    // The count above covers a new supplier being inserted; the stamp and the stored code cover an
    // update of supplier 7.
    QVERIFY(!stamped(7));
    QCOMPARE(fx->scalar(QStringLiteral("select tablecode from aa_company where companyid=7")).toString(), QStringLiteral("GY0001"));
}

void TstProviderEditor::contactPersonWithoutName()
{
    IdListCaller caller = suppliers(0); // GY0001 with 何老板 and 陈会计
    auto ed = openOn(caller);
    QCOMPARE(linkmanNames(ed->ClientDataSet4), (QStringList{"何老板", "陈会计"}));
    // The grid now gets rows 2 and 3 below the two stored persons: one with just a phone, one
    // blank. The save has to treat them differently, dropping the blank row and refusing the
    // other.
    addLinkman(ed.get(), QString(), QStringLiteral("13911112222")); // a phone, no name
    addLinkman(ed.get(), QString(), QString());                     // nothing at all
    ed->PageControl1->setCurrentWidget(ed->TabSheet1);
    // The focus goes to another page on purpose, so the refusal has to bring back both the page
    // and the cell.
    ed->Edit4->setFocus();
    ed->BitBtn2->click();
    QCOMPARE(infos(), QStringList{QStringLiteral("联系人姓名不能为空！")});
    QVERIFY(ed->isVisible());
    QCOMPARE(ed->PageControl1->currentWidget(), ed->TabSheet2);
    // Rows 0 and 1 are the stored persons, so 2 is the one with the phone and no name.
    QCOMPARE(ed->DBGridEh4->currentIndex().row(), 2);
    QCOMPARE(ed->DBGridEh4->currentField(), QStringLiteral("name"));
    QCOMPARE(linkmenOf(7), 2);
    QVERIFY(!stamped(7));
    // The blank row is gone; the one with the phone stays for its name.
    QCOMPARE(ed->ClientDataSet4->recordCount(), 3);

    // Named, it is saved with the others; nothing blank reaches the server.
    typeKeys(QStringLiteral("Wang"));
    // Return closes the cell editor and puts the name into the row. The typing needed no
    // selectCell, because the refusal had already left the cursor in that name cell.
    pressKey(Qt::Key_Return);
    // The refusal of the first attempt is still recorded; without this the check below would
    // report it again.
    shown.clear();
    ed->BitBtn2->click();
    QVERIFY2(infos().isEmpty(), qPrintable(infos().join('\n')));
    QVERIFY(!ed->isVisible());
    // Wang comes last because linkmanid follows the order of insertion. Three entries also show
    // that the blank row was not stored.
    QCOMPARE(fx->scalar(QStringLiteral("select group_concat(name || ':' || ifnull(phone, ''), '|') from "
                                       "(select * from aa_linkman where companyid=7 order by linkmanid)"))
                 .toString(),
             QStringLiteral("何老板:13805910701|陈会计:13805910702|Wang:13911112222"));
}

void TstProviderEditor::onlyAContactPersonEdited()
{
    // A copy of the supplier row as it was before the edit, for comparing column by column after
    // the save.
    fx->db().exec(QStringLiteral("create table tst_company_before as select * from aa_company where companyid=7"));
    IdListCaller caller = suppliers(0);
    auto ed = openOn(caller);
    ed->PageControl1->setCurrentWidget(ed->TabSheet2);
    ed->DBGridEh4->setFocus();
    ed->DBGridEh4->selectCell(1, QStringLiteral("phone"));
    // F2 opens the editor on the cell of 陈会计, row 1, with the old number in it.
    pressKey(Qt::Key_F2);
    auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(edit);
    // The stored number 13805910702 is still in the cell editor; selecting it makes the typed
    // digits replace it instead of adding to it.
    edit->selectAll();
    typeKeys(QStringLiteral("13800000002"));
    // 保存退出 by a click while the cell is still being edited.
    QTest::mouseClick(ed->BitBtn2, Qt::LeftButton);
    QVERIFY2(infos().isEmpty(), qPrintable(infos().join('\n')));
    QVERIFY(!ed->isVisible());
    // Nothing pressed Return in the cell, so finding the new number here shows that the open edit
    // was taken into the row before the save collected the changes.
    QCOMPARE(fx->scalar(QStringLiteral("select phone from aa_linkman where companyid=7 and name='陈会计'")).toString(),
             QStringLiteral("13800000002"));
    // The supplier row got its stamp and nothing else.
    QCOMPARE(fx->scalar(QStringLiteral("select updateopid from aa_company where companyid=7")).toInt(), fx->srv.demo().adminStaffId);
    QVERIFY(stamped(7));
    // SQLite's "is" treats two nulls as equal, where "=" would yield null and drop the row for a
    // field that is empty on both sides. The join can match one row at most, so 1 means that none
    // of the listed columns changed. The two stamp columns are left out because they do change.
    QCOMPARE(fx->scalar(QStringLiteral("select count(*) from aa_company a join tst_company_before b on a.companyid=b.companyid "
                                       "where a.name is b.name and a.namecode is b.namecode and a.tablecode is b.tablecode and "
                                       "a.phone is b.phone and a.linkman is b.linkman and a.adr is b.adr and a.providertypeid is "
                                       "b.providertypeid and a.provider is b.provider and a.outflag is b.outflag and a.creditamt is "
                                       "b.creditamt and a.remark is b.remark"))
                 .toInt(),
             1);
    // The caller is told once, with the id of the supplier saved, although only a contact person
    // had changed.
    QCOMPARE(caller.refreshed, QList<int>{7});
}

void TstProviderEditor::contactPersonChangesAtClosing_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("asks");
    QTest::newRow("a cell edited and left") << "left" << true;
    // The typed text is still in the cell editor and not in the dataset, so the change test has to
    // take the open edit into account.
    QTest::newRow("a cell still being edited") << "open" << true;
    // A row with nothing in it is no change: closing neither asks nor stores it.
    QTest::newRow("a blank row added") << "blank" << false;
}

void TstProviderEditor::contactPersonChangesAtClosing()
{
    QFETCH(QString, change);
    QFETCH(bool, asks);
    IdListCaller caller = suppliers(1); // GY0002 with 许师傅
    auto ed = openOn(caller);
    ed->PageControl1->setCurrentWidget(ed->TabSheet2);
    ed->DBGridEh4->setFocus();
    if (change == QLatin1String("blank")) {
        QTest::mouseClick(ed->SpeedButton3, Qt::LeftButton);
        QCOMPARE(ed->ClientDataSet4->recordCount(), 2);
    } else {
        ed->DBGridEh4->selectCell(0, QStringLiteral("job"));
        // The first letter opens the cell editor and the rest follow into it. Only the "left" case
        // then presses Return, which ends the edit.
        typeKeys(QStringLiteral("boss"));
        if (change == QLatin1String("left"))
            pressKey(Qt::Key_Return);
        // Confirms the starting point: if both cases ended in the same editing state, they would
        // test the same thing.
        QCOMPARE(ed->DBGridEh4->isEditing(), change == QLatin1String("open"));
    }
    // Cancel keeps the window open after the question, which allows a second close on the same
    // data below. In the blank case no question comes and the window just closes.
    answer = DialogAnswer::Cancel;
    ed->close();
    QCOMPARE(questions(), asks ? QStringList{QStringLiteral("当前数据已更改，是否保存？")} : QStringList());
    QCOMPARE(ed->isVisible(), asks);
    if (asks) {
        // Yes saves the typed job.
        answer = DialogAnswer::Yes;
        ed->close();
        QVERIFY(!ed->isVisible());
        QCOMPARE(fx->scalar(QStringLiteral("select job from aa_linkman where companyid=8")).toString(), QStringLiteral("boss"));
    } else {
        // Still one contact person and no stamp: the blank row was dropped without a save.
        QCOMPARE(linkmenOf(8), 1);
        QVERIFY(!stamped(8));
    }
}

void TstProviderEditor::noChangeNoCallAndDownAddsNoRow()
{
    IdListCaller caller = suppliers(0);
    auto ed = openOn(caller);
    ed->PageControl1->setCurrentWidget(ed->TabSheet2);
    ed->DBGridEh4->setFocus();
    // Row 1 is the last one. Down has nowhere to go from here, and neither it nor Insert may
    // append a row.
    ed->DBGridEh4->selectCell(1, QStringLiteral("name"));
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Insert);
    QCOMPARE(ed->ClientDataSet4->recordCount(), 2);
    QCOMPARE(ed->DBGridEh4->currentIndex().row(), 1);
    // With nothing changed, the save button just closes the window.
    ed->BitBtn2->click();
    QVERIFY(!ed->isVisible());
    QVERIFY(shown.isEmpty());
    // Every save stamps updatetime: still none, so nothing was sent.
    QVERIFY(!stamped(7));
    // The caller is not asked to refresh either, since no supplier was saved.
    QVERIFY(caller.refreshed.isEmpty());
    QCOMPARE(linkmenOf(7), 2);
}

void TstProviderEditor::deleteContactPerson_data()
{
    QTest::addColumn<bool>("yes");
    // The names expected to remain, checked first in the grid and then on the server.
    QTest::addColumn<QStringList>("left");
    QTest::newRow("yes") << true << QStringList{"何老板"};
    QTest::newRow("no") << false << QStringList{"何老板", "陈会计"};
}

void TstProviderEditor::deleteContactPerson()
{
    QFETCH(bool, yes);
    QFETCH(QStringList, left);
    IdListCaller caller = suppliers(0);
    auto ed = openOn(caller);
    ed->PageControl1->setCurrentWidget(ed->TabSheet2);
    // The deletion applies to the current row, here 陈会计 in row 1; the column only serves to place
    // the cursor.
    ed->DBGridEh4->selectCell(1, QStringLiteral("department"));
    answer = yes ? DialogAnswer::Yes : DialogAnswer::No;
    QTest::mouseClick(ed->SpeedButton5, Qt::LeftButton);
    QCOMPARE(questions(), QStringList{QStringLiteral("是否确定删除当前联系人？")});
    // The row has left the grid already, while the server is only checked after the save below.
    QCOMPARE(linkmanNames(ed->ClientDataSet4), left);
    // Clears the delete question, so the last check of this test sees only what comes after it.
    shown.clear();
    ed->BitBtn2->click();
    QVERIFY(!ed->isVisible());
    QCOMPARE(fx->scalar(QStringLiteral("select group_concat(name, '|') from (select name from aa_linkman where companyid=7 "
                                       "order by linkmanid)"))
                 .toString(),
             left.join(QLatin1Char('|')));
    // An empty grid asks nothing.
    auto fresh = openOn(caller, 0);
    // A new supplier has no contact rows, so there is no current person and nothing to ask about.
    fresh->SpeedButton5->click();
    QVERIFY(questions().isEmpty());
}

void TstProviderEditor::enterChain()
{
    IdListCaller caller = suppliers(0);
    auto ed = openOn(caller, 0);
    // Starts with another page in front, so the later check for TabSheet1 shows that walking the
    // fields brought that page forward.
    ed->PageControl1->setCurrentWidget(ed->TabSheet3);
    ed->Edit1->setFocus();
    const QStringList expected{"Edit24", "Edit2",  "BoxType", "BoxSalesman", "BoxArea", "Edit4",  "Edit17",
                               "Edit8",  "Edit9",  "Edit12",  "Edit11",      "Edit13",  "Edit21", "Edit6",
                               "Edit23", "Edit25", "Edit26",  "BitBtn1"};
    QStringList walked;
    for (int i = 0; i < expected.size(); ++i) {
        // The first Return goes to Edit1 and records Edit24, and each later one goes to the field
        // just reached. The loop ends on arrival at BitBtn1, so that button gets no Return and
        // nothing is saved.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        walked << focusedName();
    }
    QCOMPARE(walked, expected);
    QCOMPARE(ed->PageControl1->currentWidget(), ed->TabSheet1);
    // The memo keeps Enter for its line breaks.
    ed->Edit14->setFocus();
    QTest::keyClicks(ed->Edit14, QStringLiteral("a"));
    // Unlike the fields of the chain, Edit14 must not pass the focus on; the text and the focus
    // checked below show both halves of that.
    QTest::keyClick(ed->Edit14, Qt::Key_Return);
    QTest::keyClicks(ed->Edit14, QStringLiteral("b"));
    QCOMPARE(ed->Edit14->toPlainText(), QStringLiteral("a\nb"));
    QCOMPARE(focusedName(), QStringLiteral("Edit14"));

    // A picked area goes on to the phone box; a picked salesman to the area.
    LookupBoxes *lookups = ed->findChild<LookupBoxes *>();
    QVERIFY(lookups);
    ed->BoxArea->setFocus();
    // One letter typed into the box's line edit opens the pick list. Return then takes the offered
    // entry and moves on, so one key does both.
    QTest::keyClicks(ed->BoxArea->lineEdit(), QStringLiteral("g"));
    QVERIFY(lookups->isOpen(ed->BoxArea));
    QTest::keyClick(ed->BoxArea, Qt::Key_Return);
    QCOMPARE(lookups->id(ed->BoxArea), 1);
    QCOMPARE(focusedName(), QStringLiteral("Edit4"));
    ed->BoxSalesman->setFocus();
    QTest::keyClicks(ed->BoxSalesman->lineEdit(), QStringLiteral("x"));
    QVERIFY(lookups->isOpen(ed->BoxSalesman));
    QTest::keyClick(ed->BoxSalesman, Qt::Key_Return);
    // Only that some salesman was picked matters here, not which one.
    QVERIFY(lookups->id(ed->BoxSalesman) > 0);
    QCOMPARE(focusedName(), QStringLiteral("BoxArea"));
    QVERIFY(shown.isEmpty());
}

// 类别 typed with a name no category has, then the 联系人组 tab clicked and 保存新增 or 保存退出
// clicked there: the refusal brings 基本信息 forward with the focus in 类别, the text kept, and
// the next key typed goes into it; nothing is stored.
void TstProviderEditor::aCategoryRefusedFromTheContactsTab_data()
{
    QTest::addColumn<int>("editMode");
    // The button's object name, through which the test finds it in the editor.
    QTest::addColumn<QString>("button");
    QTest::newRow("new, 保存新增") << 0 << "BitBtn1";
    QTest::newRow("existing, 保存退出") << 1 << "BitBtn2";
}

void TstProviderEditor::aCategoryRefusedFromTheContactsTab()
{
    QFETCH(int, editMode);
    QFETCH(QString, button);
    IdListCaller caller = suppliers(0);
    auto ed = openOn(caller, editMode);
    const int before = companies();
    // A new supplier needs a name, or the empty name could be refused instead of the category.
    if (editMode == 0)
        xh::test::typeOver(ed->Edit1, QStringLiteral("福州新星广告材料"));
    // 材料 is only the beginning of the category 材料供应商, so as it stands it names no category.
    xh::test::clickInto(ed->BoxType);
    xh::test::enterText(ed->BoxType, QStringLiteral("材料"), false);
    QTabBar *tabs = ed->PageControl1->tabBar();
    // A tab is not a widget of its own, so the click is aimed at the middle of its rectangle in
    // the tab bar.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(ed->PageControl1->indexOf(ed->TabSheet2)).center());
    QTRY_COMPARE(ed->PageControl1->currentWidget(), ed->TabSheet2);
    QTest::mouseClick(ed->findChild<QPushButton *>(button), Qt::LeftButton);
    // QTRY_COMPARE keeps the event loop running and tries again until its timeout, so the message
    // may also arrive a little after the click.
    QTRY_COMPARE(infos(), QStringList{QStringLiteral("该单位类别不存在，请重新选择！")});
    QVERIFY(ed->isVisible());
    QCOMPARE(ed->PageControl1->currentWidget(), ed->TabSheet1);
    QCOMPARE(focusedName(), QStringLiteral("BoxType"));
    // End sets the cursor behind the kept text and drops any selection, so 供应商 is added to 材料 and
    // gives 材料供应商 instead of replacing it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    xh::test::typeText(QApplication::focusWidget(), QStringLiteral("供应商"));
    QCOMPARE(ed->BoxType->currentText(), QStringLiteral("材料供应商"));
    // The count guards the new case, the stamp the existing one.
    QCOMPARE(companies(), before);
    QVERIFY(!stamped(7));
}

// Supplies main with the QApplication. The class with Q_OBJECT lives in this .cpp, so its
// generated moc file has to be included after it.
QTEST_MAIN(TstProviderEditor)
#include "tst_providereditor.moc"
