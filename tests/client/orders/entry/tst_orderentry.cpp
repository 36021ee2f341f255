// 业务开单 offscreen against the real server: a new bill from the sign-in (code, operator,
// settlement type, salesman preset, print tick), the layout rule, the header lookups as an
// operator drives them (opening, typing with quotes, an empty list, the salesman following
// the department, a typed text never taken), the customer field (search by phone, initials
// and name-then-phone, ten by code, the quick add, the balance restriction, the address
// copy, the picker), the dates, and the failed reads that must leave the bill usable.
#include "orderentryfixture.h"
#include "posteddebt.h"

#include "client/foundation/forms/Xt_datetime_select1.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/frames/lists/SortedListView.h"
#include "client/frames/lookups/Aa_adr_select2.h"
#include "client/frames/lookups/Aa_two_select1.h"
#include "client/frames/records/BlankableDateEdit.h"
#include "client/pickers/Aa_company_edit1.h"
#include "client/pickers/Aa_customer_select1.h"
#include "platform/dataset/ClientDataSet.h"

#include "core/database.h"
#include "core/schema.h"
#include "testday.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QTimeEdit>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace xh::client;
using xh::test::typeIntoBox;

namespace {

// The column of every row a lookup list holds.
QStringList entryListed(const TForm_AA_One_Select1 *frame, const QString &column)
{
    // An unknown column gives a negative index, the loop is skipped and the result is an empty
    // list, exactly as for a list without rows. A test that expects an empty list should therefore
    // also read the same column with rows in it.
    QStringList out;
    const xh::data::ClientDataSet *ds = frame->ClientDataSet1;
    const int c = ds->fieldIndex(column);
    for (int r = 0; c >= 0 && r < ds->recordCount(); ++r)
        out << ds->valueAt(r, c).toString();
    return out;
}

// The day as it stands inside a bill code. For 5 January 2026 it gives 20260105, so the code is
// YW202601050007 when the number of the day is 0007.
QString entryToday()
{
    return xh::test::testDay().toString(QStringLiteral("yyyyMMdd"));
}

// Runs the restoring statement (or, given none, builds the views again) when the test ends,
// whether it passed or not.
struct EntryRestore {
    // Held by reference, so the database must outlive the guard. The tests declare the guard
    // before the form, and locals are destroyed in reverse order, so the window is gone before the
    // database is put back.
    xh::server::Database &db;
    QString sql;
    // Three cases hang on the text: empty applies the whole schema again, "-" does nothing, and
    // any other text is run as one statement. "-" is there for data rows that change nothing,
    // since an empty text already means the rebuild.
    ~EntryRestore()
    {
        if (sql.isEmpty())
            xh::server::applySchema(db, xh::server::accountSetSchemaFiles());
        else if (sql != QLatin1String("-"))
            db.exec(sql);
    }
};

} // namespace

// Each test opens its own window through the fixture, drives it with real key and mouse events,
// and then compares both the visible text and the key members behind it. The two can differ: a box
// may show a text while its key is 0, which is how the form says that nothing was chosen.
class TstOrderEntry : public QObject {
    Q_OBJECT

private:
    // Made once and shared, so rows a test inserts are still there for the tests after it. A new
    // test should not count on table sizes or on a bill number unless it sets them up itself.
    std::unique_ptr<xh::test::OrderEntryFixture> f;

private slots:
    // One server for all: each test starts from the demo administrator, and a test that
    // breaks a view or a row puts it back when it ends (EntryRestore).
    void initTestCase() { f = std::make_unique<xh::test::OrderEntryFixture>(); }
    void cleanupTestCase() { f.reset(); }
    // Qt Test calls this before every test function and also before every data row, so a row may
    // change the sign-in freely without putting it back.
    void init() { xh::test::OrderEntryFixture::resetSignIn(); }

    // --- A new bill --------------------------------------------------------------------------

    void aNewBillStartsFromTheSignIn_data()
    {
        // The first four columns go into the sign-in, the last four are what the new bill must
        // show. The names must match the QFETCH names in the test below, because they are looked
        // up by text at run time.
        QTest::addColumn<QString>("roles");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("defaultSalesman");
        QTest::addColumn<bool>("defaultPrint");
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("salesman");
        QTest::addColumn<bool>("printEnabled");
        QTest::addColumn<bool>("printTicked");
        // The administrator has an empty list of rights here and still gets the print tick
        // enabled: the role is enough by itself. Any other role needs 0400106 in the list.
        QTest::newRow("administrator, salesman preset, print by default")
            << "系统管理员" << "" << true << true << "业务部" << "系统管理员" << true << true;
        QTest::newRow("salesman not preset") << "系统管理员" << "" << false << false << "" << "" << true << false;
        QTest::newRow("without 0400106: print off whatever the default")
            << "业务组" << "0400103,0400104" << true << true << "业务部" << "系统管理员" << false << false;
        // Being allowed to print does not tick the box. The tick needs both the permission and the
        // default, as the four rows show: true/true, true/false, false/false and true/false.
        QTest::newRow("with 0400106, no default print") << "业务组" << "0400103,0400106" << false << false << "" << "" << true << false;
    }
    void aNewBillStartsFromTheSignIn()
    {
        QFETCH(QString, roles);
        QFETCH(QString, rights);
        QFETCH(bool, defaultSalesman);
        QFETCH(bool, defaultPrint);
        QFETCH(QString, department);
        QFETCH(QString, salesman);
        QFETCH(bool, printEnabled);
        QFETCH(bool, printTicked);
        // A reference to the shared sign-in, so these writes are seen by the form. They have to
        // come before openForm(), because the new bill takes its defaults while it opens.
        auto &s = signIn();
        s.CurrentOperatorRoles = roles;
        s.CurrentOperatorRights = rights;
        s.DefaultSalesman = defaultSalesman;
        s.DefaultPrint = defaultPrint;
        // Today's orders go on from the highest code of the day.
        f->db().exec(QStringLiteral("insert into ss_service (billcode, billdate, customerid) values (?1, ?2, 1)"),
                     {QStringLiteral("YW") + entryToday() + QStringLiteral("0007"), xh::test::testDay().toString(Qt::ISODate)});
        // Styles of 业务单 (5/0), the default first, and one of 报价单 (5/6).
        {
            xh::server::Database print(QDir(f->appDir.path()).filePath(QStringLiteral("print.mdb")));
            // The delete comes first because this runs again for every data row on the same file.
            // Without it the second row would find four styles of flag2 0 instead of two. The
            // default style is inserted second on purpose, so that finding it first in the box
            // proves the ordering.
            print.execScript(QStringLiteral(
                "delete from PrintConfig where flag1=5;"
                "insert into PrintConfig (stylename, defaultstyle, PrintFile, curno, flag1, flag2, qty) values "
                "('业务单（简）', 0, 'ss_service1.fr3', 1, 5, 0, 1), ('业务单', -1, 'ss_service3.fr3', 2, 5, 0, 1),"
                "('报价单', -1, 'ss_quote1.fr3', 3, 5, 6, 1);"));
        }
        // Created before the window so that a message shown during opening is caught as well; the
        // check further down that nothing was shown covers the whole opening.
        xh::test::Boxes boxes;
        // Taken before the window opens, as the lower bound for the date the bill stamps on
        // itself.
        const QDateTime opened = xh::test::testNow();
        auto form = f->openForm();
        QCOMPARE(form->windowTitle(), QStringLiteral("业务开单"));
        QCOMPARE(form->LB_Title1->text(), QStringLiteral("业务开单"));
        // Highest number of the day plus one: 0007 gives 0008. The insert above is repeated for
        // each data row, but the highest number stays 7 and no test row saves a bill, so 0008
        // holds for all of them.
        QCOMPARE(form->Edit1->text(), QStringLiteral("YW") + entryToday() + QStringLiteral("0008"));
        QCOMPARE(form->EditOP->text(), QStringLiteral("系统管理员"));
        QCOMPARE(form->BoxChargetype->currentText(), QStringLiteral("转账"));
        QCOMPARE(form->ChargeTypeId, 2);
        QCOMPARE(form->BoxDepartment->currentText(), department);
        // Text and key go together: without a preset salesman both boxes are blank and both keys
        // are 0, otherwise department and salesman each have key 1.
        QCOMPARE(form->DepartmentId, department.isEmpty() ? 0 : 1);
        QCOMPARE(form->BoxSalesman->currentText(), salesman);
        QCOMPARE(form->SalesmanId, salesman.isEmpty() ? 0 : 1);
        QCOMPARE(form->CheckBoxPrint->isEnabled(), printEnabled);
        QCOMPARE(form->CheckBoxPrint->isChecked(), printTicked);
        QCOMPARE(form->CustomerId, 0);
        QCOMPARE(form->Edit6->text(), QStringLiteral("0"));
        for (QLineEdit *e : {form->Edit12, form->Edit13, form->Edit10, form->Edit14, form->Edit15, form->Edit18, form->Edit16, form->Edit17})
            QCOMPARE(e->text(), QStringLiteral("0"));
        QCOMPARE(form->TotalQty, 0.0);
        // The line set is open with the view's columns, key first, and no lines.
        QVERIFY(form->ClientDataSet2->isActive());
        QCOMPARE(form->ClientDataSet2->recordCount(), 0);
        QCOMPARE(form->ClientDataSet2->fieldDef(0).name, QStringLiteral("servicedetailid"));
        QVERIFY(form->ClientDataSet2->fieldIndex(QStringLiteral("by_goodsname")) >= 0);
        // Dates: the bill's now, the expected ones blank on today.
        const auto at = ReadBillDateTimeForTest(form->BillDateTime->currentText());
        QVERIFY(xh::test::stampedSince(at, opened));
        // Blank is a state of its own beside the date: the box shows no date while heldDate()
        // still returns today.
        QVERIFY(form->MaskEdit1->isBlank() && form->MaskEdit2->isBlank());
        QCOMPARE(form->MaskEdit1->heldDate(), xh::test::testDay());
        // The customer box has the focus; the print styles of 业务单 are offered.
        QCOMPARE(QApplication::focusWidget(), form->BoxCustomer);
        // Three styles were inserted but only the two with flag2 0 may be offered; the one with
        // flag2 6 belongs to another kind of bill.
        QCOMPARE(form->BoxPrintStyle->count(), 2);
        QCOMPARE(form->BoxPrintStyle->currentText(), QStringLiteral("业务单"));
        QCOMPARE(form->BoxPrintStyle->itemText(1), QStringLiteral("业务单（简）"));
        QVERIFY(form->BitBtn1->isEnabled() && form->BitBtn2->isEnabled());
        QCOMPARE(boxes.shown, QStringList());
        // The code is a preview: the window closed and opened again shows the same code.
        const QString code = form->Edit1->text();
        // The first window is destroyed before the second one opens. As nothing was saved in
        // between, the number must not have moved on from 0008.
        form.reset();
        form = f->openForm();
        QCOMPARE(form->Edit1->text(), code);
    }

    // 新单 drops what was entered, keeps the three ticks and starts over.
    void newBillDropsTheInputAndKeepsTheTicks()
    {
        auto form = f->openForm();
        form->CheckBox2->setChecked(true);
        typeIntoBox(form->Edit7, QStringLiteral("abc"));
        // Sets the text and the key of a lookup in one step, without the list. That is why both
        // PriorityId and the text of the box are checked after the new bill.
        form->setLookupValue(form->BoxPriority, 2, QStringLiteral("加急"));
        form->Edit13->setText(QStringLiteral("30"));
        form->BitBtn4->click();
        QCOMPARE(form->Edit7->text(), QString());
        QCOMPARE(form->PriorityId, 0);
        QCOMPARE(form->BoxPriority->currentText(), QString());
        QCOMPARE(form->Edit13->text(), QStringLiteral("0"));
        QVERIFY(form->CheckBox2->isChecked());
        // The tick that was never set must stay off too, so keeping the ticks cannot be mistaken
        // for setting them all.
        QVERIFY(!form->CheckBox1->isChecked());
        // Closing only hides the window as far as this test is concerned: the object is still
        // owned by form, so isVisible() can be asked afterwards.
        form->BitBtn3->click();
        QVERIFY(!form->isVisible());
    }

    void theHeaderFollowsTheLayoutRule()
    {
        auto form = f->openForm();
        form->resize(845, 520);
        // Lets the pending resize and layout events run. Measuring straight after resize() could
        // read positions from before the new size.
        QApplication::processEvents();
        QCOMPARE(form->Panel6->width(), 829);
        // The fields stand in four columns at 72, 284, 496 and 708. The step is 212, which is the
        // column width of 110 plus 102 up to the next field, so a change of the column width moves
        // every position checked below.
        QCOMPARE(form->columnWidth(), 110);
        QCOMPARE(form->BoxCustomer->x(), 284);
        QCOMPARE(form->BoxCustomer->width(), 110);
        // The address spans two columns: two widths of 110 and the 102 between them make 322, so
        // it ends where the third column's field ends if it starts in the second.
        QCOMPARE(form->Edit11->width(), 2 * 110 + 102);
        QCOMPARE(form->Edit2->x(), 496);
        QCOMPARE(form->BoxChargetype->x(), 708);
        QCOMPARE(form->SpBCustomer1->x(), 284 + 110 + 1);
        QCOMPARE(form->CheckBox2->x(), 72 + 75);
        QCOMPARE(form->CheckBox3->x(), 72 + 150);
        // Asks for less than the minimum. The window must hold at 845 by 520, the size for which
        // the positions above are worked out.
        form->resize(500, 300);
        QApplication::processEvents();
        QCOMPARE(form->size(), QSize(845, 520));
    }

    // --- Header lookups ----------------------------------------------------------------------

    void aChosenLookupOpensOnItsRowAndTypingSearches()
    {
        auto form = f->openForm();
        // One list frame serves several boxes in turn, so TableName and LastCondition tell which
        // lookup it is showing and must be checked after the box has opened it. The salesman and
        // the customer use the two-column frame instead.
        TForm_AA_One_Select1 *list = form->Form_AA_One_Select11;
        form->BoxChargetype->setFocus();
        QTest::keyClick(form->BoxChargetype, Qt::Key_F4);
        QVERIFY(list->isVisible());
        QCOMPARE(list->TableName, QStringLiteral("aa_chargetype"));
        // With a value chosen, the list opens on that key alone, here 2, and not on the whole
        // table. Typing replaces the key in the condition by a search on name and namecode.
        QCOMPARE(list->LastCondition, QStringLiteral("useflag=0 and chargetypeid=2"));
        QCOMPARE(entryListed(list, "name"), QStringList{QStringLiteral("转账")});
        // Opening again closes it.
        QTest::keyClick(form->BoxChargetype, Qt::Key_F4);
        QVERIFY(!list->isVisible());

        typeIntoBox(form->BoxChargetype, QStringLiteral("a'b"));
        // The quote typed by the operator is doubled inside the SQL text, so a'b becomes a''b in
        // both patterns and stays part of the value. The useflag part is kept, and the brackets
        // keep the "or" from escaping it.
        QCOMPARE(list->LastCondition, QStringLiteral("useflag=0 and (name like '%a''b%' or namecode like '%a''b%')"));
        QVERIFY(list->isVisible());
        // Without a match the list stays open and empty rather than closing, and the first typed
        // character has already dropped the earlier key 2, so the box no longer stands for 转账.
        QCOMPARE(entryListed(list, "name"), QStringList());
        QCOMPARE(form->ChargeTypeId, 0);
        typeIntoBox(form->BoxChargetype, QStringLiteral("YJ"));
        // The name 月结 does not contain YJ, so this row can only have been found through namecode.
        QCOMPARE(entryListed(list, "name"), QStringList{QStringLiteral("月结")});
        QTest::keyClick(form->BoxChargetype, Qt::Key_Return);
        QCOMPARE(form->ChargeTypeId, 3);
        QCOMPARE(form->BoxChargetype->currentText(), QStringLiteral("月结"));
        QVERIFY(!list->isVisible());
        QCOMPARE(QApplication::focusWidget(), form->Edit3);
    }

    void enterOnAnEmptyListSaysSoAndStays_data()
    {
        // The box is named by its object name, which findChild() resolves in the test. Each box
        // has its own message, so a new lookup needs a row with its own wording.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("message");
        QTest::newRow("优先级") << "BoxPriority" << "aa_priority" << "该优先级不存在，请重新选择！";
        QTest::newRow("业务类别") << "BoxServicetype" << "aa_servicetype" << "该业务类别不存在，请重新选择！";
        QTest::newRow("单据来源") << "BoxSource" << "aa_source" << "该来源不存在，请重新选择！";
        QTest::newRow("业务部门") << "BoxDepartment" << "aa_department" << "该业务部门不存在，请重新选择！";
        QTest::newRow("结算方式") << "BoxChargetype" << "aa_chargetype" << "该结算方式不存在，请重新选择！";
        QTest::newRow("业务员") << "BoxSalesman" << "v_aa_staff_select1" << "该业务员不存在，请重新选择！";
    }
    void enterOnAnEmptyListSaysSoAndStays()
    {
        QFETCH(QString, box);
        QFETCH(QString, table);
        QFETCH(QString, message);
        auto form = f->openForm();
        auto *combo = form->findChild<QComboBox *>(box);
        QVERIFY(combo);
        xh::test::Boxes boxes;
        typeIntoBox(combo, QStringLiteral("zzzz"));
        // Both frames are cast to their common base because the two branches of the conditional
        // expression need one type. The salesman is the only box of this table that uses the
        // two-column frame.
        LookupFrame *list = combo == form->BoxSalesman ? static_cast<LookupFrame *>(form->Form_AA_Two_Select11)
                                                       : static_cast<LookupFrame *>(form->Form_AA_One_Select11);
        QCOMPARE(list->TableName, table);
        QTest::keyClick(combo, Qt::Key_Return);
        // Exactly one message, then the list, the focus and the typed text are all left as they
        // were, so the operator can correct the text at once. The customer box behaves
        // differently: there an empty list lets Enter move on.
        QCOMPARE(boxes.shown, QStringList{message});
        QVERIFY(list->isVisible());
        QCOMPARE(QApplication::focusWidget(), combo);
        QCOMPARE(combo->currentText(), QStringLiteral("zzzz"));
    }

    void theSalesmanFollowsTheDepartment()
    {
        auto form = f->openForm();
        TForm_AA_Two_Select1 *two = form->Form_AA_Two_Select11;
        typeIntoBox(form->BoxDepartment, QStringLiteral("YWB"));
        QTest::keyClick(form->BoxDepartment, Qt::Key_Return);
        QCOMPARE(form->DepartmentId, 1);
        QCOMPARE(QApplication::focusWidget(), form->BoxSalesman);
        QTest::keyClick(form->BoxSalesman, Qt::Key_F4);
        QCOMPARE(two->TableName, QStringLiteral("v_aa_staff_select1"));
        QCOMPARE(two->LastCondition, QStringLiteral("salesman=1 and departmentid=1"));
        const QStringList departments = entryListed(two, "departmentid");
        // Checked first because the count below would also agree for an empty list, where 0 equals
        // 0.
        QVERIFY(!departments.isEmpty());
        QCOMPARE(departments.count(QStringLiteral("1")), departments.size());
        // The second F4 closes the list again, so the next step starts from a hidden one.
        QTest::keyClick(form->BoxSalesman, Qt::Key_F4);

        // Another department chosen, then a salesman of 业务部 taken: his department wins.
        form->setLookupValue(form->BoxDepartment, 2, QStringLiteral("设计部"));
        typeIntoBox(form->BoxSalesman, QStringLiteral("ZYW"));
        // The typed search is put in brackets in front of the fixed part. Without them "and" would
        // bind tighter than "or", and a match on name alone would get past the department. 张业务
        // belongs to department 1, so with department 2 the list is empty.
        QCOMPARE(two->LastCondition,
                 QStringLiteral("(name like '%ZYW%' or namecode like '%ZYW%' or tablecode like '%ZYW%') and salesman=1 and departmentid=2"));
        QCOMPARE(entryListed(two, "name"), QStringList());
        // Key 0 means no department chosen. The same initials now find him, which shows that the
        // department alone had kept him out.
        form->setLookupValue(form->BoxDepartment, 0, QString());
        typeIntoBox(form->BoxSalesman, QStringLiteral("ZYW"));
        QCOMPARE(entryListed(two, "name"), QStringList{QStringLiteral("张业务")});
        QTest::keyClick(form->BoxSalesman, Qt::Key_Return);
        QCOMPARE(form->SalesmanId, 2);
        // The department comes from the row of the salesman taken: it was 0 and becomes 1, with
        // its name written into the box as well.
        QCOMPARE(form->DepartmentId, 1);
        QCOMPARE(form->BoxDepartment->currentText(), QStringLiteral("业务部"));
        QCOMPARE(QApplication::focusWidget(), form->Edit2);
        // Opening with a salesman chosen lists him alone; editing the department keeps him.
        form->BoxSalesman->setFocus();
        QTest::keyClick(form->BoxSalesman, Qt::Key_F4);
        QCOMPARE(two->LastCondition, QStringLiteral("staffid=2"));
        QTest::keyClick(form->BoxSalesman, Qt::Key_F4);
        // Typing in the department drops only its own key. The dependency runs one way at this
        // point: the salesman already taken is not cleared.
        typeIntoBox(form->BoxDepartment, QStringLiteral("S"));
        QCOMPARE(form->DepartmentId, 0);
        QCOMPARE(form->SalesmanId, 2);
    }

    // A text typed and never taken (initials, no row's name) stays in the box as typed when it is
    // left by Tab, nothing chosen; the save refuses it (tst_ordersave.cpp).
    void aTypedTextNeverTakenStaysOnLeaving_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::newRow("单据来源") << "BoxSource" << "LKH";
        QTest::newRow("优先级") << "BoxPriority" << "JJ";
        QTest::newRow("业务类别") << "BoxServicetype" << "PHXZ";
        // The only row whose key does not start at 0: a new bill presets 2, so finding 0 at the
        // end proves that typing removed the default.
        QTest::newRow("结算方式, its default gone") << "BoxChargetype" << "XJ";
        QTest::newRow("业务员") << "BoxSalesman" << "ZYW";
    }
    void aTypedTextNeverTakenStaysOnLeaving()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        auto form = f->openForm();
        auto *combo = form->findChild<QComboBox *>(box);
        typeIntoBox(combo, typed);
        QVERIFY(form->Form_AA_One_Select11->isVisible() || form->Form_AA_Two_Select11->isVisible());
        // Tab only hides the list. Enter would take the listed row, so the two keys must not be
        // handled alike.
        QTest::keyClick(combo, Qt::Key_Tab);
        QCOMPARE(combo->currentText(), typed);
        QVERIFY(!form->Form_AA_One_Select11->isVisible() && !form->Form_AA_Two_Select11->isVisible());
        QVERIFY(QApplication::focusWidget() != combo);
        // Maps the object name to the key member behind it. The last branch stands for every name
        // not listed before it, so a new data row with another box needs its own branch here, or
        // it would check the salesman by mistake.
        const int member = box == "BoxSource"        ? form->SourceId
                           : box == "BoxPriority"    ? form->PriorityId
                           : box == "BoxServicetype" ? form->ServiceTypeId
                           : box == "BoxChargetype"  ? form->ChargeTypeId
                                                     : form->SalesmanId;
        QCOMPARE(member, 0);
    }

    // Enter walks the header in its own order; a lookup box with its list hidden moves on too.
    // (One window walks the whole table: each step starts from its own field.)
    void enterWalksTheHeader()
    {
        QList<QPair<QString, QString>> steps;
        // The main route jumps from the customer straight to the settlement type. The contact
        // fields form a second chain that joins it at BoxChargetype. Neighbours are paired: 15
        // names give 14 steps and 5 names give 4, so 18 steps are walked.
        const QStringList route = {"BillDateTime", "Edit1", "EditOP", "BoxServicetype", "BoxCustomer", "BoxChargetype", "Edit3",
                                   "MaskEdit1", "MaskEdit2", "Edit4", "BoxSource", "BoxPriority", "BoxDepartment", "BoxSalesman", "Edit2"};
        const QStringList contact = {"Edit7", "Edit8", "Edit11", "Edit6", "BoxChargetype"};
        for (const QStringList &chain : {route, contact})
            for (int i = 0; i + 1 < chain.size(); ++i)
                steps.append({chain[i], chain[i + 1]});
        auto form = f->openForm();
        for (const auto &[from, to] : steps) {
            auto *source = form->findChild<QWidget *>(from);
            auto *target = form->findChild<QWidget *>(to);
            // A misspelt or renamed object name gives a null pointer here, and the message names
            // the field the step starts from.
            QVERIFY2(source && target, qPrintable(from));
            source->setFocus();
            QVERIFY2(source->hasFocus(), qPrintable(from));
            // The key goes to the widget that really has the focus, which may be an inner editor
            // of a composite field and not the field itself.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QWidget *now = QApplication::focusWidget();
            // For the same reason the focus may land on a child of the target, which counts as
            // having arrived. The message copes with no widget having the focus at all.
            QVERIFY2(now == target || target->isAncestorOf(now),
                     qPrintable(from + QStringLiteral(" -> ") + (now ? now->objectName() : QStringLiteral("nothing"))));
        }
    }

    // 选择时间 writes 开单时间 only when confirmed.
    void theDateTimeDialogFillsTheBillDate()
    {
        auto form = f->openForm();
        form->BillDateTime->setEditText(QStringLiteral("2017-08-04 10:11:12"));
        bool seen = false;
        QString picked;
        // Has to be armed before the key press: the dialog is modal, so the call that opens it
        // does not return until the dialog is closed, and the function given here does the work
        // meanwhile.
        xh::test::whenModalOpens<TForm_XT_DateTime_Select1>(
            [&](TForm_XT_DateTime_Select1 *d) {
                d->DateTimePicker1->setDate(QDate(2018, 3, 9));
                d->DateTimePicker2->setTime(QTime(8, 30, 15));
                d->b->click();
                // Copied out while the dialog still exists; the comparison runs after it has
                // closed.
                picked = d->SelectedDateTime;
            },
            &seen);
        form->BillDateTime->setFocus();
        QTest::keyClick(form->BillDateTime, Qt::Key_F4);
        QVERIFY(seen);
        QCOMPARE(picked, QStringLiteral("2018-03-09 08:30:15"));
        QCOMPARE(form->BillDateTime->currentText(), picked);
        // Closed without 确定: unchanged.
        xh::test::whenModalOpens<TForm_XT_DateTime_Select1>([](TForm_XT_DateTime_Select1 *d) { d->reject(); }, &seen);
        // The second way in, the popup of the box itself, must lead to the same dialog as F4.
        form->BillDateTime->showPopup();
        QVERIFY(seen);
        QCOMPARE(form->BillDateTime->currentText(), picked);
    }

    // A double click on an address box picks one of the customer's addresses.
    void anAddressBoxPicksTheCustomersAddress_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("联系地址") << "Edit11";
        QTest::newRow("送货地址") << "Edit3";
        QTest::newRow("安装地址") << "Edit4";
    }
    void anAddressBoxPicksTheCustomersAddress()
    {
        QFETCH(QString, box);
        auto form = f->openForm();
        // A customer has to be taken first, because his key goes into the condition of the address
        // list: CustomerId 1 gives companyid=1.
        typeIntoBox(form->BoxCustomer, QStringLiteral("KH0001"));
        QTest::keyClick(form->BoxCustomer, Qt::Key_Return);
        QCOMPARE(form->CustomerId, 1);
        auto *edit = form->findChild<QLineEdit *>(box);
        // Overwrites whatever taking the customer put into the box, so the final comparison can
        // only succeed if the dialog wrote its address there.
        edit->setText(QStringLiteral("旧地址"));
        bool seen = false;
        QString condition, chosen;
        xh::test::whenModalOpens<TForm_AA_Adr_Select2>(
            [&](TForm_AA_Adr_Select2 *d) {
                condition = d->ListCondition;
                // The text of the selected row is noted before the choice is confirmed. The check
                // on its beginning afterwards makes sure that it was not simply empty on both
                // sides.
                chosen = d->ListView1->model()->index(d->ListView1->selectedRow(), 0).data().toString();
                d->ToolButton1->click();
            },
            &seen);
        QTest::mouseDClick(edit, Qt::LeftButton, {}, edit->rect().center());
        QVERIFY(seen);
        QCOMPARE(condition, QStringLiteral("useflag=0 and companyid=1"));
        QVERIFY(chosen.startsWith(QStringLiteral("福州市仓山区")));
        QCOMPARE(edit->text(), chosen);
    }

    // --- The customer --------------------------------------------------------------------------

    void theCustomerIsFoundByAnyOfHisKeys_data()
    {
        QTest::addColumn<QString>("typed");
        // All six texts must lead to the same single customer, key 5. Two of them join a name or
        // its initials to a phone number without a space, and the phone may be cut short, as in
        // WXM139059.
        QTest::newRow("phone") << "13905910001";
        QTest::newRow("pinyin initials") << "WXM";
        QTest::newRow("name then phone") << "王小明13905910001";
        QTest::newRow("initials then phone") << "WXM139059";
        QTest::newRow("code") << "KH0005";
        QTest::newRow("part of the address") << "五四路210";
    }
    void theCustomerIsFoundByAnyOfHisKeys()
    {
        QFETCH(QString, typed);
        // 客户总欠款 is what the books say he owes, not the 往来余款 nothing keeps.
        const xh::test::PostedDebt debt(f->db(), 5, 0, "88.25");
        // A value different from the posted 88.25, so the figure shown in Edit6 tells which of the
        // two sources the form read.
        f->db().exec(QStringLiteral("update aa_company set balance=-3 where companyid=5"));
        EntryRestore balance{f->db(), QStringLiteral("update aa_company set balance=0 where companyid=5")};
        auto form = f->openForm();
        TForm_AA_Two_Select1 *two = form->Form_AA_Two_Select11;
        typeIntoBox(form->BoxCustomer, typed);
        QCOMPARE(two->TableName, QStringLiteral("v_aa_company"));
        // One row and no more: Enter below takes a row of the list, so the case would prove little
        // if others matched too.
        QCOMPARE(entryListed(two, "companyid"), QStringList{QStringLiteral("5")});
        QTest::keyClick(form->BoxCustomer, Qt::Key_Return);
        QCOMPARE(form->CustomerId, 5);
        QCOMPARE(form->BoxCustomer->currentText(), QStringLiteral("王小明"));
        QCOMPARE(form->Edit7->text(), QStringLiteral("王小明"));
        QCOMPARE(form->Edit8->text(), QStringLiteral("13905910001"));
        QCOMPARE(form->Edit11->text(), QStringLiteral("福州市鼓楼区五四路210号"));
        QCOMPARE(form->Edit6->text(), QStringLiteral("88.25"));
        // Taking a customer brings his salesman along, and with the salesman the department, each
        // as key and as text.
        QCOMPARE(form->SalesmanId, 2);
        QCOMPARE(form->BoxSalesman->currentText(), QStringLiteral("张业务"));
        QCOMPARE(form->DepartmentId, 1);
        QCOMPARE(form->BoxDepartment->currentText(), QStringLiteral("业务部"));
        // The contact fields were just filled from the customer, so the focus passes over them to
        // the settlement type.
        QCOMPARE(QApplication::focusWidget(), form->BoxChargetype);
        // Opening the list with the customer chosen lists him alone.
        form->BoxCustomer->setFocus();
        QTest::keyClick(form->BoxCustomer, Qt::Key_F4);
        QCOMPARE(two->LastCondition, QStringLiteral("customer=1 and companyid=5"));
    }

    void atMostTenCustomersAreListedByCode()
    {
        f->addCustomers(15);
        // substr counts from 1, so KT002 keeps 002 and becomes KT1002. As text that sorts behind
        // every code beginning with KT0. Of 15 customers 13 keep such a code, more than the ten
        // listed, so neither renamed one may appear although they were added early.
        f->db().exec(QStringLiteral("update aa_company set tablecode='KT1' || substr(tablecode, 3) where tablecode in ('KT002', 'KT004')"));
        auto form = f->openForm();
        typeIntoBox(form->BoxCustomer, QStringLiteral("测试客户"));
        const QStringList codes = entryListed(form->Form_AA_Two_Select11, "tablecode");
        QCOMPARE(codes.size(), 10);
        QCOMPARE(codes.first(), QStringLiteral("KT001"));
        // A sorted copy is compared with the list as read, which checks the order without naming
        // all ten codes.
        QStringList sorted = codes;
        sorted.sort();
        QCOMPARE(codes, sorted);
        QVERIFY(!codes.contains(QStringLiteral("KT1002")));
        // An empty list on Enter moves on without a word.
        xh::test::Boxes boxes;
        typeIntoBox(form->BoxCustomer, QStringLiteral("无此客户"));
        // The answer must be in place before Enter, because moving on leaves the box and that
        // raises the question about the unknown customer.
        boxes.answer = DialogAnswer::No;
        QTest::keyClick(form->BoxCustomer, Qt::Key_Return);
        QVERIFY(!form->Form_AA_Two_Select11->isVisible());
        QCOMPARE(QApplication::focusWidget(), form->BoxChargetype);
        // Leaving with the unknown name asked once (the answer was No).
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("询问|该客户资料不存在，是否新增？")});
    }

    void anUnknownCustomerMayBeAdded_data()
    {
        // Each row has its own name, because a customer added by one row stays in the table and
        // would no longer be unknown to the next.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("save");
        QTest::newRow("Yes and save") << "新客户甲" << true << true;
        QTest::newRow("Yes, then cancel") << "新客户乙" << true << false;
        QTest::newRow("No") << "新客户丙" << false << false;
    }
    void anUnknownCustomerMayBeAdded()
    {
        QFETCH(QString, name);
        QFETCH(bool, yes);
        QFETCH(bool, save);
        auto form = f->openForm();
        // Counted before anything is typed, so that the cases without a save can show that no row
        // was added.
        const int before = f->count(QStringLiteral("aa_company"));
        // A customer was taken first: the new one replaces him; his balance goes.
        typeIntoBox(form->BoxCustomer, QStringLiteral("KH0003"));
        QTest::keyClick(form->BoxCustomer, Qt::Key_Return);
        QCOMPARE(form->CustomerId, 3);
        // A phone typed on the bill before the customer exists; it must arrive in the editor
        // together with the name.
        typeIntoBox(form->Edit8, QStringLiteral("13800000002"));
        xh::test::Boxes boxes(yes ? DialogAnswer::Yes : DialogAnswer::No);
        QStringList filled;
        // Watched for this case only: with No the editor never comes, and a watch outliving
        // the case would write into it after it ended.
        xh::test::ModalWatch<TForm_AA_Company_Edit1> editor([&](TForm_AA_Company_Edit1 *d) {
            // Collected before a button is clicked, since the click ends the editor. The last
            // entry becomes 客户 only if the tick is both set and locked, so the operator cannot
            // turn the new entry into something other than a customer.
            filled = {d->windowTitle(), d->Edit1->text(), d->Edit2->text(), d->Edit4->text(),
                      d->CheckBox1->isChecked() && !d->CheckBox1->isEnabled() ? "客户" : "?"};
            if (save)
                d->BitBtn2->click();
            else
                d->BitBtn3->click();
        });
        typeIntoBox(form->BoxCustomer, name);
        // Typing already releases customer 3, before the question is asked. Whatever the answer,
        // the bill can no longer point at him under another name.
        QCOMPARE(form->CustomerId, 0);
        QTest::keyClick(form->BoxCustomer, Qt::Key_Tab);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("询问|该客户资料不存在，是否新增？")});
        // Checks both directions: the editor comes after Yes and must not come after No.
        QCOMPARE(editor.seen > 0, yes);
        QCOMPARE(form->Edit6->text(), QStringLiteral("0"));
        if (yes)
            QCOMPARE(filled, (QStringList{"新增资料", name, name, "13800000002", "客户"}));
        if (yes && save) {
            // A missing row gives a null value and toInt() turns that into 0, so the check on the
            // next line also catches a customer who was never stored.
            const int key = f->scalar(QStringLiteral("select companyid from aa_company where name=?1"), {name}).toInt();
            QVERIFY(key > 0);
            QCOMPARE(form->CustomerId, key);
            QCOMPARE(form->BoxCustomer->currentText(), name);
            QCOMPARE(form->Edit7->text(), name);
            QVERIFY(f->scalar(QStringLiteral("select tablecode from aa_company where companyid=?1"), {key}).toString().startsWith(QStringLiteral("KH")));
            // This flag is also part of the condition of the customer list, so without it the new
            // entry could not be found from the bill again.
            QCOMPARE(f->scalar(QStringLiteral("select customer from aa_company where companyid=?1"), {key}).toInt(), 1);
            // The quick add keeps the department and salesman of the bill.
            QCOMPARE(form->SalesmanId, 2);
        } else {
            // Not added: the name stays as typed, no customer taken.
            QCOMPARE(form->CustomerId, 0);
            QCOMPARE(form->BoxCustomer->currentText(), name);
            QCOMPARE(f->count(QStringLiteral("aa_company")), before);
        }
    }

    void theBalanceIsHiddenFromARestrictedOperator_data()
    {
        QTest::addColumn<QString>("roles");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("shown");
        // 2001602 takes something away instead of granting it: with it, 业务组 sees no balance. The
        // administrator has it in his list as well and still sees the figure, since the role comes
        // first.
        QTest::newRow("administrator") << "系统管理员" << "2001602" << "1200.5";
        // Hidden: blank, no figure (0 is one).
        QTest::newRow("restricted") << "业务组" << "0400103,2001602" << "";
        QTest::newRow("not restricted") << "业务组" << "0400103" << "1200.5";
    }
    void theBalanceIsHiddenFromARestrictedOperator()
    {
        QFETCH(QString, roles);
        QFETCH(QString, rights);
        QFETCH(QString, shown);
        // Lives until the end of the test, so the debt is there for both ways of taking the
        // customer, the typed one and the picker.
        const xh::test::PostedDebt debt(f->db(), 3, 0, "1200.5");
        signIn().CurrentOperatorRoles = roles;
        signIn().CurrentOperatorRights = rights;
        auto form = f->openForm();
        typeIntoBox(form->BoxCustomer, QStringLiteral("KH0003"));
        QTest::keyClick(form->BoxCustomer, Qt::Key_Return);
        QCOMPARE(form->CustomerId, 3);
        QCOMPARE(form->Edit6->text(), shown);
        // Also when the picker fills it.
        bool seen = false;
        xh::test::whenModalOpens<TForm_AA_Customer_Select1>(
            [](TForm_AA_Customer_Select1 *p) {
                // The row is found by its code and not by its position, so the order of the
                // picker's list does not matter.
                for (int r = 0; r < p->listRowCount(); ++r)
                    if (p->fieldText(r, QStringLiteral("tablecode")) == QLatin1String("KH0003"))
                        p->selectRow(r);
                p->ToolButton1->click();
            },
            &seen);
        // Puts in a value that no data row expects. If the picker did not write the field, the 0
        // would remain and both the shown and the hidden case would fail.
        form->Edit6->setText(QStringLiteral("0"));
        form->SpBCustomer1->click();
        QVERIFY(seen);
        QCOMPARE(form->Edit6->text(), shown);
    }

    void leavingTheContactAddressFillsOnlyEmptyAddresses()
    {
        auto form = f->openForm();
        // Filled beforehand, as the counterpart to Edit4, which is left empty: after leaving the
        // contact address one must be unchanged and the other filled.
        typeIntoBox(form->Edit3, QStringLiteral("已填送货地址"));
        typeIntoBox(form->Edit11, QStringLiteral("福州市新地址1号"));
        QTest::keyClick(form->Edit11, Qt::Key_Tab);
        QCOMPARE(form->Edit3->text(), QStringLiteral("已填送货地址"));
        QCOMPARE(form->Edit4->text(), QStringLiteral("福州市新地址1号"));
        // An empty contact address copies nothing.
        form->Edit4->clear();
        // Typing an empty text clears the contact address. Edit4 was cleared just before, so a
        // copy of the earlier address would show there.
        typeIntoBox(form->Edit11, QString());
        QTest::keyClick(form->Edit11, Qt::Key_Tab);
        QCOMPARE(form->Edit4->text(), QString());
    }

    // The picker's customer is taken only once his row is read.
    void thePickerKeepsThePreviousCustomerWhenTheReadFails_data()
    {
        // The statement runs after the picker has read its list and before the choice is
        // confirmed. That gap is the point: a listed row need not be readable any more when it is
        // taken.
        QTest::addColumn<QString>("meanwhile"); // done while the picker is open
        QTest::addColumn<QString>("restore");   // afterwards ("" builds the views again)
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("reports");
        QTest::newRow("read") << "" << "-" << true << 0;
        QTest::newRow("no longer a customer") << "update aa_company set customer=0 where companyid=1"
                                              << "update aa_company set customer=1 where companyid=1" << false << 0;
        // The empty restore text rebuilds the views after the drop. The row before it expects no
        // message, because a read that finds no row is not a failed one; only this one reports.
        QTest::newRow("the read fails") << "drop view v_aa_customerlist" << "" << false << 1;
    }
    void thePickerKeepsThePreviousCustomerWhenTheReadFails()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, restore);
        QFETCH(bool, taken);
        QFETCH(int, reports);
        // Declared before the form and before any change, so the database is put back even when a
        // comparison below ends the test early.
        EntryRestore restoring{f->db(), restore};
        auto form = f->openForm();
        // Customer 5 is taken first, so a refused choice has something to fall back on: key, name
        // and contact fields must all still be his and not a mixture.
        typeIntoBox(form->BoxCustomer, QStringLiteral("KH0005"));
        QTest::keyClick(form->BoxCustomer, Qt::Key_Return);
        QCOMPARE(form->CustomerId, 5);
        xh::test::Boxes boxes;
        bool seen = false;
        xh::test::whenModalOpens<TForm_AA_Customer_Select1>(
            [&](TForm_AA_Customer_Select1 *p) {
                for (int r = 0; r < p->listRowCount(); ++r)
                    if (p->fieldText(r, QStringLiteral("tablecode")) == QLatin1String("KH0001"))
                        p->selectRow(r);
                // The row is already selected in the picker at this moment, so the change affects
                // only the read that follows the confirmation.
                if (!meanwhile.isEmpty())
                    f->db().exec(meanwhile);
                p->ToolButton1->click();
            },
            &seen);
        form->SpBCustomer1->click();
        QVERIFY(seen);
        QCOMPARE(boxes.shown.size(), reports);
        QCOMPARE(form->CustomerId, taken ? 1 : 5);
        QCOMPARE(form->BoxCustomer->currentText(), taken ? QStringLiteral("福州闽江饮料有限公司") : QStringLiteral("王小明"));
        QCOMPARE(form->Edit7->text(), taken ? QStringLiteral("陈经理") : QStringLiteral("王小明"));
        QCOMPARE(form->Edit8->text(), taken ? QStringLiteral("0591-87654321") : QStringLiteral("13905910001"));
    }

    // --- Dates ----------------------------------------------------------------------------------

    void backspaceBlanksAnExpectedDate()
    {
        auto form = f->openForm();
        // A date other than today, so that heldDate() at the end shows that blanking sets the held
        // date back to today.
        form->MaskEdit1->setDateText(QStringLiteral("2026-01-05"));
        QVERIFY(!form->MaskEdit1->isBlank());
        form->MaskEdit1->setFocus();
        // A single key press empties the whole date, not one digit.
        QTest::keyClick(form->MaskEdit1, Qt::Key_Backspace);
        QVERIFY(form->MaskEdit1->isBlank());
        // What stays visible is the mask with its separators. Code that needs the value must use
        // dateText(), which is empty for a blank box, because text() is not.
        QCOMPARE(form->MaskEdit1->text(), QStringLiteral("    -  -"));
        QCOMPARE(form->MaskEdit1->dateText(), QString());
        QCOMPARE(form->MaskEdit1->heldDate(), xh::test::testDay());
    }

    // The calendar of a blank 预计送货 opens on today with today marked, and leaves the box
    // blank until a day is taken.
    void calendarOfABlankDateOpensOnToday()
    {
        auto form = f->openForm();
        BlankableDateEdit *edit = form->MaskEdit1;
        QVERIFY(edit->isBlank());
        // The click and the popup need a window that is really on show, so the test waits for it
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // Six pixels from the right edge, half way down, hits the arrow that drops the calendar
        // and not the text part.
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 6, edit->height() / 2));
        QCalendarWidget *calendar = edit->calendarWidget();
        // The popup appears through the event loop, so its state is polled instead of read once;
        // the same goes for its closing below.
        QTRY_VERIFY(calendar->isVisible());
        const QDate today = xh::test::testDay();
        QCOMPARE(calendar->yearShown(), today.year());
        QCOMPARE(calendar->monthShown(), today.month());
        QCOMPARE(calendar->selectedDate(), today);
        QVERIFY(edit->isBlank());
        // Escape is sent to the part of the calendar that has the focus, or to the calendar itself
        // if none has. It closes without taking a day, so the box must still be blank although
        // today was marked.
        QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, Qt::Key_Escape);
        QTRY_VERIFY(!calendar->isVisible());
        QVERIFY(edit->isBlank());
        QCOMPARE(edit->text(), QStringLiteral("    -  -"));
    }

    void aBillDateThatIsNoDateBecomesNowOnLeaving_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("kept");
        // Three texts that cannot be read as a date and two that can. A date without a time is
        // enough to be kept.
        QTest::newRow("no such month and day") << "2017-13-45" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("words") << "昨天" << false;
        QTest::newRow("a date and time") << "2017-08-04 10:11:12" << true;
        QTest::newRow("a date") << "2017-08-04" << true;
    }
    void aBillDateThatIsNoDateBecomesNowOnLeaving()
    {
        QFETCH(QString, typed);
        QFETCH(bool, kept);
        auto form = f->openForm();
        typeIntoBox(form->BillDateTime, typed);
        // Noted after typing and before leaving, because the stamp is made on leaving and must not
        // be earlier than this.
        const QDateTime left = xh::test::testNow();
        QTest::keyClick(form->BillDateTime, Qt::Key_Tab);
        if (kept) {
            // A readable text is left letter for letter: 2017-08-04 does not get a time added.
            QCOMPARE(form->BillDateTime->currentText(), typed);
        } else {
            const QDateTime at = ReadBillDateTimeForTest(form->BillDateTime->currentText());
            QVERIFY(xh::test::stampedSince(at, left));
        }
    }

    // --- Failed reads ------------------------------------------------------------------------------

    // The empty line set that cannot be read is reported once; the bill stays usable.
    void aFailedLineReadIsReportedOnceAndLeavesAnEmptySet()
    {
        // The empty text makes the guard apply the schema again. It stands before the drop, so the
        // view returns for the following tests even if a check fails half way.
        EntryRestore restoring{f->db(), QString()};
        f->db().exec(QStringLiteral("drop view v_ss_servicedetail"));
        // Must exist before openForm(), since the failed read happens while the window opens.
        xh::test::Boxes boxes;
        auto form = f->openForm();
        // One message for the whole opening. A second read of the same view reporting again would
        // make the list longer and fail here.
        QCOMPARE(boxes.shown, QStringList{ReadFailedText});
        QVERIFY(form->ClientDataSet2->isActive());
        QCOMPARE(form->ClientDataSet2->recordCount(), 0);
        QCOMPARE(form->Edit12->text(), QStringLiteral("0"));
        QCOMPARE(form->Edit15->text(), QStringLiteral("0"));
        QCOMPARE(QApplication::focusWidget(), form->BoxCustomer);
        // The bill code does not depend on the lines, so it has to be there in spite of the failed
        // read.
        QVERIFY(!form->Edit1->text().isEmpty());
        // 新单 tries again: one more report, the same usable bill.
        form->BitBtn4->click();
        // Counts the message from the opening too: one then and one now make two, so the new bill
        // reads again and also reports only once.
        QCOMPARE(boxes.shown.size(), 2);
        QVERIFY(form->ClientDataSet2->isActive());
        QCOMPARE(form->Edit15->text(), QStringLiteral("0"));
    }

private:
    // Tries the full form first and then the date alone. fromString() wants the whole text to
    // match, so 2017-08-04 10:11:12 fits only the first and 2017-08-04 only the second, which
    // gives midnight. Any other text ends in an invalid QDateTime.
    static QDateTime ReadBillDateTimeForTest(const QString &text)
    {
        for (const char *format : {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd"}) {
            const QDateTime at = QDateTime::fromString(text, QString::fromLatin1(format));
            if (at.isValid())
                return at;
        }
        return {};
    }
};

// Supplies main() with the application object and runs the private slots in the order of their
// declaration. The moc include has to follow because the Q_OBJECT class is defined in this source
// and not in a header.
QTEST_MAIN(TstOrderEntry)
#include "tst_orderentry.moc"
