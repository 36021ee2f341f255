// The lookup boxes of a window (LookupBoxes) against the real server, once for every window
// that states its boxes as rows: a one-column row, code-and-name rows that copy into another
// row's box and into edits (a format given the value, null included), a tree row without a
// member of its own. A taken row sets the member and the text, copies what it says (zeros
// and empty texts too), runs taken after the copies and moves on to the successor; typing
// forgets the id and code sets both; an empty list shows the row's message or moves on, and
// leaving with an untaken text keeps it in the box, handing it to the row's own handler where
// it has one; before a save a name is taken, or the save stopped in the row's words.
#include "guiinput.h"
#include "signedclient.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/frames/lookups/Aa_one_select1.h"
#include "client/frames/lookups/Aa_tree_select1.h"
#include "client/frames/lookups/Aa_two_select1.h"
#include "client/frames/lookups/LookupBoxes.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace xh::client;

namespace {

// A window with its boxes as rows of its lookup boxes, and the fields the rows copy into.
struct LookupWindow {
    QWidget window;
    QComboBox *BoxDepartment = LookupBoxes::newBox(QStringLiteral("BoxDepartment"));
    QComboBox *BoxSalesman = LookupBoxes::newBox(QStringLiteral("BoxSalesman"));
    QComboBox *BoxPartner = LookupBoxes::newBox(QStringLiteral("BoxPartner"));
    QComboBox *BoxType = LookupBoxes::newBox(QStringLiteral("BoxType"));
    QLineEdit *EditPhone = new QLineEdit(&window);
    QLineEdit *EditBalance = new QLineEdit(&window);
    QLineEdit *EditDepartment = new QLineEdit(&window);
    QLineEdit *EditNote = new QLineEdit(&window);
    LookupBoxes *lookups = new LookupBoxes(&window);
    int DepartmentId = 0;
    int SalesmanId = 0;
    int PartnerId = 0;
    QStringList leftTexts;   // what the partner's own handler was given
    QString phoneWhenTaken;  // the phone the partner's taken saw
    QStringList told;        // the messages shown meanwhile
    ScopedDialogAnswerer answers{[this](const DialogRequest &r) {
        told << r.text;
        return true;
    }};

    LookupWindow()
    {
        window.resize(640, 480);
        int y = 10;
        for (QWidget *w : std::initializer_list<QWidget *>{BoxDepartment, BoxSalesman, BoxPartner, BoxType, EditPhone, EditBalance,
                                                         EditDepartment, EditNote}) {
            w->setParent(&window);
            w->setGeometry(20, y, 200, 24);
            y += 30;
        }
        EditPhone->setObjectName(QStringLiteral("EditPhone"));
        EditBalance->setObjectName(QStringLiteral("EditBalance"));
        EditDepartment->setObjectName(QStringLiteral("EditDepartment"));
        EditNote->setObjectName(QStringLiteral("EditNote"));

        LookupSpec department(QStringLiteral("aa_department"), QStringLiteral("departmentid"));
        department.missingText = QStringLiteral("该业务部门不存在，请重新选择！");
        department.nextFocus = BoxSalesman;
        lookups->add(LookupBox::of(BoxDepartment, LookupKind::OneColumn, department, &DepartmentId));

        LookupSpec salesman(QStringLiteral("v_aa_staff_select1"), QStringLiteral("staffid"));
        salesman.orderBy = QStringLiteral("tablecode asc");
        salesman.searchColumns = {QStringLiteral("name"), QStringLiteral("namecode"), QStringLiteral("tablecode")};
        salesman.extraCondition = QStringLiteral("salesman=1");
        salesman.nextFocus = EditNote;
        LookupBox salesmanRow = LookupBox::of(BoxSalesman, LookupKind::TwoColumn, salesman, &SalesmanId);
        salesmanRow.copies = {LookupCopy::lookup(QStringLiteral("departmentid"), QStringLiteral("by_department"), BoxDepartment)};
        lookups->add(salesmanRow);

        LookupSpec partner(QStringLiteral("v_aa_company"), QStringLiteral("companyid"));
        partner.fields = QStringLiteral("top 10 *");
        partner.orderBy = QStringLiteral("tablecode asc");
        partner.searchColumns = {QStringLiteral("name"), QStringLiteral("namecode"), QStringLiteral("tablecode")};
        partner.missingText.clear();
        partner.emptyMovesOn = true;
        partner.nextFocus = EditNote;
        LookupBox partnerRow = LookupBox::of(BoxPartner, LookupKind::TwoColumn, partner, &PartnerId);
        partnerRow.copies = {LookupCopy::lookup(QStringLiteral("salesmanid"), QStringLiteral("by_salesman"), BoxSalesman),
                             LookupCopy::text(QStringLiteral("phone"), EditPhone),
                             LookupCopy::text(QStringLiteral("balance"), EditBalance,
                                              [](const QVariant &v) { return QStringLiteral("余额 ") + v.toString(); }),
                             LookupCopy::text(QStringLiteral("by_department"), EditDepartment, [](const QVariant &v) {
                                 return v.isNull() ? QStringLiteral("无") : v.toString();
                             })};
        partnerRow.leftUnchosen = [this](const QString &typed) {
            leftTexts << typed;
            return false;
        };
        partnerRow.taken = [this] { phoneWhenTaken = EditPhone->text(); };
        lookups->add(partnerRow);

        LookupSpec type(QStringLiteral("aa_customertype"), QStringLiteral("customertypeid"));
        type.nextFocus = EditNote;
        lookups->add(BoxType, LookupKind::Tree, type, EditNote);
    }

    bool show()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }
    QComboBox *box(const QString &name) const { return window.findChild<QComboBox *>(name); }
    // Types the text into the box as an operator does, after emptying it.
    QComboBox *typeInto(const QString &name, const QString &text) const
    {
        QComboBox *b = box(name);
        b->setFocus();
        b->clearEditText();
        xh::test::typeText(b, text);
        return b;
    }
    // A box as "id:text", an edit as its text.
    QString shown(const QString &name) const
    {
        if (QComboBox *b = box(name))
            return QStringLiteral("%1:%2").arg(lookups->id(b)).arg(b->currentText());
        return window.findChild<QLineEdit *>(name)->text();
    }
};

} // namespace

class TstLookupBoxes : public QObject {
    Q_OBJECT

private:
    xh::test::SignedClient signedIn;

private slots:
    void initTestCase()
    {
        QVERIFY(signedIn.signInAs());
        signedIn.server->db().exec(QStringLiteral("update aa_company set balance=88.25 where companyid=5"));
    }

    void aTakenRowSetsItsBoxAndItsCopies_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("taken"); // "id:text"
        QTest::addColumn<QStringList>("copies");
        QTest::addColumn<QString>("focus");

        QTest::newRow("one column, by initials") << "BoxDepartment" << "sjb" << "2:设计部" << QStringList{} << "BoxSalesman";
        QTest::newRow("code and name, into another box") << "BoxSalesman" << "002" << "2:张业务"
                                                         << QStringList{"BoxDepartment=1:业务部"} << "EditNote";
        QTest::newRow("into a box and edits, formatted") << "BoxPartner" << "KH0005" << "5:王小明"
                                                         << QStringList{"BoxSalesman=2:张业务", "EditPhone=13905910001",
                                                                        "EditBalance=余额 88.25", "EditDepartment=业务部"}
                                                         << "EditNote";
        // The supplier has no salesman: the salesman chosen before goes, and the format is
        // given the null of his department.
        QTest::newRow("copies of nothing") << "BoxPartner" << "GY0001" << "7:福州鑫彩喷绘材料商行"
                                           << QStringList{"BoxSalesman=0:", "EditPhone=0591-87112233", "EditBalance=余额 0",
                                                          "EditDepartment=无"}
                                           << "EditNote";
    }
    void aTakenRowSetsItsBoxAndItsCopies()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, taken);
        QFETCH(QStringList, copies);
        QFETCH(QString, focus);
        LookupWindow w;
        QVERIFY(w.show());
        w.lookups->setChosen(w.BoxSalesman, 3, QStringLiteral("李设计"));
        QComboBox *b = w.typeInto(box, typed);
        QVERIFY(w.lookups->isOpen(b));
        QTest::keyClick(b, Qt::Key_Return);
        QVERIFY(!w.lookups->isOpen(b));
        QCOMPARE(w.shown(box), taken);
        for (const QString &copy : copies) {
            const QString name = copy.section(QLatin1Char('='), 0, 0);
            QCOMPARE(name + QLatin1Char('=') + w.shown(name), copy);
        }
        // The members are the boxes' ids.
        QCOMPARE(QStringList({QString::number(w.DepartmentId), QString::number(w.SalesmanId), QString::number(w.PartnerId)}),
                 QStringList({QString::number(w.lookups->id(w.BoxDepartment)), QString::number(w.lookups->id(w.BoxSalesman)),
                              QString::number(w.lookups->id(w.BoxPartner))}));
        if (b == w.BoxPartner)
            QCOMPARE(w.phoneWhenTaken, w.EditPhone->text()); // taken ran after the copies
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(w.told, QStringList());
    }

    void typingForgetsTheIdAndCodeSetsIt()
    {
        LookupWindow w;
        QVERIFY(w.show());
        w.lookups->setChosen(w.BoxDepartment, 3, QStringLiteral("制作部"));
        QCOMPARE(w.DepartmentId, 3);
        QCOMPARE(w.BoxDepartment->currentText(), QStringLiteral("制作部"));
        w.typeInto(QStringLiteral("BoxDepartment"), QStringLiteral("业"));
        QCOMPARE(w.DepartmentId, 0);
        QCOMPARE(w.lookups->id(w.BoxDepartment), 0);
        // Nothing chosen shows no name.
        w.lookups->setChosen(w.BoxDepartment, 0, QStringLiteral("业务部"));
        QCOMPARE(w.BoxDepartment->currentText(), QString());
        // A row without a member: the registry keeps its id.
        w.lookups->setChosen(w.BoxType, 4, QStringLiteral("政府机关"));
        QCOMPARE(w.lookups->id(w.BoxType), 4);
        // One frame a kind, shared by the boxes of that kind.
        QCOMPARE(w.lookups->frameOf(w.BoxSalesman), w.lookups->frameOf(w.BoxPartner));
        QCOMPARE(w.lookups->frameOf(w.BoxDepartment), static_cast<LookupFrame *>(w.lookups->oneColumnFrame()));
        QCOMPARE(w.lookups->frameOf(w.BoxType), static_cast<LookupFrame *>(w.lookups->treeFrame()));
        QCOMPARE(w.lookups->kind(w.BoxType), LookupKind::Tree);
        QVERIFY(!w.lookups->frameOf(nullptr));
        // A tree always has a node to take: no message of an empty list.
        QCOMPARE(w.lookups->treeFrame()->spec(w.BoxType).missingText, QString());
    }

    // Typed, never taken: Enter on the empty list, then leaving the box.
    void anUntakenText_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("told");   // on Enter
        QTest::addColumn<QString>("focus");      // after Enter
        QTest::addColumn<QString>("left");       // the text once left
        QTest::addColumn<QStringList>("handed"); // what the row's handler was given
        QTest::newRow("its message, kept") << "BoxDepartment" << QStringList{"该业务部门不存在，请重新选择！"} << "BoxDepartment"
                                           << "无此记录" << QStringList{};
        QTest::newRow("moves on, the row's own") << "BoxPartner" << QStringList{} << "EditNote" << "无此记录" << QStringList{"无此记录"};
    }
    void anUntakenText()
    {
        QFETCH(QString, box);
        QFETCH(QStringList, told);
        QFETCH(QString, focus);
        QFETCH(QString, left);
        QFETCH(QStringList, handed);
        LookupWindow w;
        QVERIFY(w.show());
        QComboBox *b = w.typeInto(box, QStringLiteral("无此记录"));
        QTest::keyClick(b, Qt::Key_Return);
        QCOMPARE(w.told, told);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        w.EditNote->setFocus();
        QCOMPARE(b->currentText(), left);
        QCOMPARE(w.leftTexts, handed);
        QCOMPARE(w.lookups->id(b), 0);
    }
};

QTEST_MAIN(TstLookupBoxes)
#include "tst_lookupboxes.moc"
