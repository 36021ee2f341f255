// The lookup frames under editable combo boxes, driven like an operator drives them,
// against the real server: typing pinyin initials filters, Up/Down/Enter and clicks take
// rows, clicks elsewhere, Escape and leaving the combo hide the frame; the tree frame
// shows a category table, selects a node on a click and takes it on a double click.
#include "guiinput.h"
#include "signedclient.h"

#include "client/frames/lookups/Aa_one_select1.h"
#include "client/frames/lookups/Aa_tree_select1.h"
#include "client/frames/lookups/Aa_two_select1.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/forms/SharedForms.h"

#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/ClientDataSetModel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTreeView>

using namespace xh::client;

namespace {

// An editor with two combo boxes for lists, one for a category tree, and a plain field.
struct Editor {
    // The window comes first because the initialisers below take its address as parent. Qt's
    // parent link makes it the owner of the combos, the field and the frames, so nothing here
    // deletes them.
    QWidget window;
    QComboBox *ComboBox1 = new QComboBox(&window); // materials, one-column frame
    QLineEdit *Edit2 = new QLineEdit(&window);     // the next field
    QComboBox *ComboBox2 = new QComboBox(&window); // salesmen, two-column frame
    QComboBox *ComboBox3 = new QComboBox(&window); // product categories, tree frame
    TForm_AA_One_Select1 *one = new TForm_AA_One_Select1(&window);
    TForm_AA_Two_Select1 *two = new TForm_AA_Two_Select1(&window);
    TForm_AA_Tree_Select1 *tree = new TForm_AA_Tree_Select1(&window);

    Editor()
    {
        // The height leaves room under ComboBox2 for its frame: a frame 100 high placed at 200 +
        // 24 - 1 = 223 ends at 323. frameGoesAboveWhenNoRoomBelow shrinks the window to 250 to
        // take that room away.
        window.resize(600, 420);
        for (QComboBox *c : {ComboBox1, ComboBox2, ComboBox3})
            c->setEditable(true);
        ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
        ComboBox1->setGeometry(20, 20, 200, 24);
        Edit2->setGeometry(320, 20, 150, 24);
        ComboBox2->setGeometry(20, 200, 210, 24);
        ComboBox3->setGeometry(320, 200, 180, 24);
        // Taking a row or pressing Enter with the frame hidden moves the focus to the next field,
        // and the tests look for it in Edit2, so the order is set here and not left to the order
        // of creation.
        setTabOrder(ComboBox1, Edit2);
        setTabOrder(Edit2, ComboBox2);
        // A spec names the table and its id column. This one sets no order and no search columns,
        // so the tests on ComboBox1 show the frame's defaults; the text set next is what Enter on
        // an empty list reports.
        LookupSpec texture(QStringLiteral("aa_texture"), QStringLiteral("textureid"));
        texture.missingText = QStringLiteral("该材料不存在，请重新选择！");
        one->attach(ComboBox1, texture);
        LookupSpec salesman(QStringLiteral("v_aa_staff_select1"), QStringLiteral("staffid"));
        salesman.orderBy = QStringLiteral("tablecode asc");
        // With the code among the searched columns, typing "00" finds salesmen whose names and
        // initials hold no digits.
        salesman.searchColumns = {QStringLiteral("name"), QStringLiteral("namecode"), QStringLiteral("tablecode")};
        salesman.extraCondition = QStringLiteral("salesman=1");
        two->attach(ComboBox2, salesman);
        tree->attach(ComboBox3, LookupSpec(QStringLiteral("aa_goodstype"), QStringLiteral("goodstypeid")));
    }

    static void setTabOrder(QWidget *a, QWidget *b) { QWidget::setTabOrder(a, b); }

    // Returns whether the combo really has the focus, which a widget gets only in the active
    // window. It reports by bool because QVERIFY leaves its function with a plain return and so
    // fits only void functions; callers wrap the call in QVERIFY.
    bool showAndFocus(QComboBox *combo)
    {
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        combo->setFocus();
        return combo->hasFocus();
    }
};

// Reads the rows from the frame's model in the order shown, so comparisons check the sort order as
// well as the filter. The two-column frame can be passed too, as it converts to the one-column
// type.
QStringList listed(const TForm_AA_One_Select1 *frame, const QString &column = QStringLiteral("name"))
{
    const int c = frame->DataSource1->columnOf(column);
    QStringList out;
    for (int r = 0; r < frame->DataSource1->rowCount(); ++r)
        out << frame->DataSource1->index(r, c).data().toString();
    return out;
}

// The name column's text of the grid's selected row.
QString selectedName(const TForm_AA_One_Select1 *frame)
{
    // selectedRows counts a row only when all its cells are selected, and gives one index per row
    // in the column asked for. No selection yields an empty string, which is also what
    // names.value(0) gives for an empty expectation.
    const QModelIndexList rows = frame->DBGridEh1->selectionModel()->selectedRows(frame->DataSource1->columnOf(QStringLiteral("name")));
    return rows.isEmpty() ? QString() : rows.first().data().toString();
}

// The arrow's place depends on the widget style, so it is asked from the style and not computed
// from the combo's size. The point is in the combo's own coordinates, as QTest::mouseClick
// expects.
QPoint arrowOf(QComboBox *combo)
{
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    // initFrom copies only what any widget has, such as rectangle, state and font; that the combo
    // is editable must be set by hand, or the style may lay out the other kind of combo.
    opt.editable = true;
    opt.subControls = QStyle::SC_All;
    return combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, combo).center();
}

// Clears what is typed in the combo and types the text, as an operator does.
void typeInto(QComboBox *combo, const QString &text)
{
    // Without the clearing, a second call on the same combo would append: "yfz" typed twice would
    // filter by "yfzyfz".
    combo->clearEditText();
    xh::test::typeText(combo, text);
}

} // namespace

// One signed-in client and its database serve all the tests, while each test builds its own
// Editor, so chosen ids and open frames do not carry over. A test that changes the tables has to
// put them back.
class TstLookupFrames : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::SignedClient> client;
    // The dialog requests of the running test in the order they came; init empties it, so sizes
    // and positions count from the test's own start.
    QList<xh::client::DialogRequest> shown;
    std::unique_ptr<ScopedDialogAnswerer> answerer;

private slots:
    void initTestCase()
    {
        client = std::make_unique<xh::test::SignedClient>();
        QVERIFY(client->signInAs());
        auto &db = client->server->db();
        // The lists are compared whole, so rows already in the table would break the expectations.
        db.exec(QStringLiteral("delete from aa_texture"));
        // Row 5 has useflag 1 and must stay out of the lists, although both its name and its
        // initials match the searches for 纸 and Z. In row 6 the doubled apostrophes are SQL
        // quoting: the stored name is 门头 6'x3'.
        db.exec(QStringLiteral("insert into aa_texture (textureid, tablecode, name, namecode, useflag) values "
                               "(1, '01', '铜版纸', 'TBZ', 0), (2, '02', '哑粉纸', 'YFZ', 0), (3, '03', '写真纸', 'XZZ', 0), "
                               "(4, '04', '灯布', 'DB', 0), (5, '05', '停用纸', 'TYZ', 1), (6, '06', '门头 6''x3''', 'MT', 0)"));
        // A parentid of -1 marks a top category; 户外喷绘 hangs under 喷绘 by parentid 1, and its
        // levelcode extends the parent's 0001 by four digits. The tree test counts exactly two top
        // categories.
        db.exec(QStringLiteral("insert into aa_goodstype (goodstypeid, parentid, tablecode, name, namecode, levelcode) values "
                               "(1, -1, '01', '喷绘', 'PH', '0001'), (2, 1, '0101', '户外喷绘', 'HWPH', '00010002'), "
                               "(3, -1, '02', '写真', 'XZ', '0003')"));
        CreateSharedForms();
    }

    void cleanupTestCase()
    {
        // The reverse of initTestCase: the shared forms were made after the client and go before
        // it.
        DestroySharedForms();
        client.reset();
    }

    void init()
    {
        shown.clear();
        // Stands in for the operator: the request is kept for the checks and answered with true,
        // so a test can go on after a message.
        answerer = std::make_unique<ScopedDialogAnswerer>([this](const DialogRequest &r) {
            shown << r;
            return true;
        });
    }

    // make_unique builds a new answerer before the assignment in init would drop the old one; the
    // reset here ends the old one first, so two scopes never overlap.
    void cleanup() { answerer.reset(); }

    void typingFiltersByNameAndInitials_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");

        QTest::newRow("initials, lower case") << "yfz" << QStringList{"哑粉纸"};
        // The letter may stand anywhere in the initials: TBZ, YFZ and XZZ all match. TYZ would
        // match too, but that record is not in use.
        QTest::newRow("one initial") << "Z" << QStringList{"写真纸", "哑粉纸", "铜版纸"};
        QTest::newRow("part of the name") << "纸" << QStringList{"写真纸", "哑粉纸", "铜版纸"};
        // The apostrophe has to reach the search as plain text; taken as the end of an SQL string
        // it would spoil the condition.
        QTest::newRow("apostrophe in the text") << "6'x" << QStringList{"门头 6'x3'"};
        QTest::newRow("nothing matches") << "QQQ" << QStringList{};
    }

    // Runs once for each data row. The frame is expected open even when nothing matches, with an
    // empty list and no selected row, since Enter on an empty list has its own message.
    void typingFiltersByNameAndInitials()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        Editor e;
        QVERIFY(e.showAndFocus(e.ComboBox1));
        typeInto(e.ComboBox1, typed);
        QVERIFY(e.one->isOpenFor(e.ComboBox1));
        QCOMPARE(e.one->TableName, QStringLiteral("aa_texture"));
        QCOMPARE(listed(e.one), names);
        // Right under the combo, overlapping its bottom edge, one pixel wider.
        QCOMPARE(e.one->geometry().topLeft(), QPoint(20, 20 + 24 - 1));
        QCOMPARE(e.one->width(), 201);
        // The first row is current; the keyboard stays in the combo.
        QCOMPARE(selectedName(e.one), names.value(0));
        QVERIFY(e.ComboBox1->hasFocus());
        QCOMPARE(e.ComboBox1->currentText(), typed);
    }

    void emptyTextListsEveryRecordInUse()
    {
        Editor e;
        QVERIFY(e.showAndFocus(e.ComboBox1));
        // A letter typed and removed again leaves an empty text through real edits. That is what
        // opens the frame here, as an untouched empty combo gives no edit to react to.
        QTest::keyClicks(e.ComboBox1, QStringLiteral("x"));
        QTest::keyClick(e.ComboBox1, Qt::Key_Backspace);
        QVERIFY(e.one->isVisible());
        // The order expected is that of the names' character codes, not of the inserts or of the
        // pinyin: 写 U+5199, 哑 U+54D1, 灯 U+706F, 铜 U+94DC, 门 U+95E8.
        QCOMPARE(listed(e.one), (QStringList{"写真纸", "哑粉纸", "灯布", "铜版纸", "门头 6'x3'"}));
    }

    void keysMoveTheRowAndEnterTakesIt()
    {
        Editor e;
        QSignalSpy taken(e.one, &LookupFrame::rowTaken);
        QVERIFY(e.showAndFocus(e.ComboBox1));
        // The list is 写真纸, 哑粉纸, 铜版纸 with row 0 current. Two Downs reach row 2, the third stays
        // there, and Up gives row 1. If Down wrapped round to row 0, the Up after it could not end
        // on 哑粉纸.
        typeInto(e.ComboBox1, QStringLiteral("z"));
        QTest::keyClick(e.ComboBox1, Qt::Key_Down);
        QTest::keyClick(e.ComboBox1, Qt::Key_Down);
        QCOMPARE(selectedName(e.one), QStringLiteral("铜版纸"));
        QTest::keyClick(e.ComboBox1, Qt::Key_Down); // stays on the last row
        QTest::keyClick(e.ComboBox1, Qt::Key_Up);
        QCOMPARE(selectedName(e.one), QStringLiteral("哑粉纸"));
        QTest::keyClick(e.ComboBox1, Qt::Key_Return);

        QCOMPARE(e.ComboBox1->currentText(), QStringLiteral("哑粉纸"));
        QCOMPARE(e.one->chosenId(e.ComboBox1), 2);
        QVERIFY(!e.one->isVisible());
        QVERIFY(e.Edit2->hasFocus());
        QCOMPARE(taken.count(), 1);
        // The signal carries the combo, the id and the name, so a host with one frame under
        // several combos can tell which of them was filled.
        QCOMPARE(taken[0][0].value<QComboBox *>(), e.ComboBox1);
        QCOMPARE(taken[0][1].toLongLong(), 2);
        QCOMPARE(taken[0][2].toString(), QStringLiteral("哑粉纸"));
        // The host can read any column of the taken row.
        QCOMPARE(e.one->ClientDataSet1->asString(QStringLiteral("tablecode")), QStringLiteral("02"));
        // Leaving the combo with a chosen record keeps its text.
        QCOMPARE(e.ComboBox1->currentText(), QStringLiteral("哑粉纸"));
        QVERIFY(shown.isEmpty());
    }

    void doubleClickTakesTheRow()
    {
        Editor e;
        QVERIFY(e.showAndFocus(e.ComboBox1));
        typeInto(e.ComboBox1, QStringLiteral("z"));
        // The rectangle is in the viewport's coordinates, so the click goes to the viewport and
        // not to the grid. An index outside the list would give an invalid rectangle, which the
        // next check catches before the click.
        const QRect third = e.one->DBGridEh1->visualRect(e.one->DataSource1->index(2, 0));
        QVERIFY(third.isValid());
        xh::test::doubleClick(e.one->DBGridEh1->viewport(), third.center());
        QCOMPARE(e.ComboBox1->currentText(), QStringLiteral("铜版纸"));
        QCOMPARE(e.one->chosenId(e.ComboBox1), 1);
        QVERIFY(!e.one->isVisible());
    }

    void takingByClickInsideAnMdiChild()
    {
        // Clicks on a widget that takes no focus give it to the nearest container that
        // takes it by click (here the form itself): the combo must keep it.
        QWidget main;
        main.resize(700, 500);
        auto *area = new QMdiArea(&main);
        area->resize(700, 500);
        // The form is made without a parent; addSubWindow wraps it in a subwindow of the area, and
        // from then on it is owned through main.
        auto *form = new QWidget;
        form->setFocusPolicy(Qt::ClickFocus);
        auto *combo = new QComboBox(form);
        combo->setEditable(true);
        combo->setGeometry(10, 10, 200, 24);
        auto *next = new QLineEdit(form);
        next->setGeometry(300, 10, 100, 24);
        auto *frame = new TForm_AA_One_Select1(form);
        frame->attach(combo, LookupSpec(QStringLiteral("aa_texture"), QStringLiteral("textureid")));
        QMdiSubWindow *sub = area->addSubWindow(form);
        sub->resize(600, 400);
        sub->show();
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        combo->setFocus();
        typeInto(combo, QStringLiteral("z"));
        QVERIFY(frame->isVisible());
        const QRect second = frame->DBGridEh1->visualRect(frame->DataSource1->index(1, 0));
        // In the grid a single click on a row takes it, unlike in the tree frame. Focus then goes
        // on to the next field, which here follows from the order of creation, as no tab order is
        // set.
        QTest::mouseClick(frame->DBGridEh1->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(combo->currentText(), QStringLiteral("哑粉纸"));
        QCOMPARE(frame->chosenId(combo), 2);
        QVERIFY(next->hasFocus());
    }

    void clickInsideKeepsItClickElsewhereHidesIt()
    {
        Editor e;
        QVERIFY(e.showAndFocus(e.ComboBox1));
        // These initials match a single row, which leaves blank grid below it for the first click.
        typeInto(e.ComboBox1, QStringLiteral("yfz"));
        QVERIFY(e.one->isVisible());
        // Below the last row of the grid, and into the combo's own text: the frame stays.
        QTest::mouseClick(e.one->DBGridEh1->viewport(), Qt::LeftButton, {}, QPoint(10, e.one->DBGridEh1->viewport()->height() - 3));
        QVERIFY(e.one->isVisible());
        QTest::mouseClick(e.ComboBox1->lineEdit(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(e.one->isVisible());
        QCOMPARE(e.ComboBox1->currentText(), QStringLiteral("yfz"));
        // The window's bare background takes no focus: only the click hides the frame.
        QTest::mouseClick(&e.window, Qt::LeftButton, {}, QPoint(560, 400));
        QVERIFY(!e.one->isVisible());
        QVERIFY(e.ComboBox1->hasFocus());
        QCOMPARE(e.ComboBox1->currentText(), QStringLiteral("yfz"));
        typeInto(e.ComboBox1, QStringLiteral("yfz"));
        QVERIFY(e.one->isVisible());
        // Another control: hidden; the text no row is named by stays as typed, nothing chosen,
        // and the host is told.
        QSignalSpy left(e.one, &LookupFrame::leftUnchosen);
        // The spy was created just above, after the earlier hiding by a click on the background,
        // so the count of 1 belongs to this click alone.
        QTest::mouseClick(e.Edit2, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!e.one->isVisible());
        QVERIFY(e.Edit2->hasFocus());
        QCOMPARE(e.ComboBox1->currentText(), QStringLiteral("yfz"));
        // The typed initials find 哑粉纸 but are not its name, so leaving does not choose it; 0
        // stands for no record.
        QCOMPARE(e.one->chosenId(e.ComboBox1), 0);
        QCOMPARE(left.count(), 1);
        QCOMPARE(left[0][1].toString(), QStringLiteral("yfz"));
    }

    void escapeHidesAndKeepsTheText()
    {
        Editor e;
        QVERIFY(e.showAndFocus(e.ComboBox1));
        // The initials match 灯布, so a row is current when Escape comes. The later check for id 0
        // therefore shows that Enter passed over a row it could have taken.
        typeInto(e.ComboBox1, QStringLiteral("db"));
        QVERIFY(e.one->isVisible());
        QTest::keyClick(e.ComboBox1, Qt::Key_Escape);
        QVERIFY(!e.one->isVisible());
        QVERIFY(e.ComboBox1->hasFocus());
        QCOMPARE(e.ComboBox1->currentText(), QStringLiteral("db"));
        // Hidden, Enter moves on to the next field instead of taking a row.
        QTest::keyClick(e.ComboBox1, Qt::Key_Return);
        QVERIFY(e.Edit2->hasFocus());
        QCOMPARE(e.one->chosenId(e.ComboBox1), 0);
    }

    void dropDownTogglesAndShowsTheChosenRecord()
    {
        Editor e;
        QVERIFY(e.showAndFocus(e.ComboBox1));
        // The arrow opens the frame with every record in use; the combo's own list never opens.
        QTest::mouseClick(e.ComboBox1, Qt::LeftButton, {}, arrowOf(e.ComboBox1));
        QVERIFY(e.one->isVisible());
        // Six records were inserted and one of them is out of use.
        QCOMPARE(listed(e.one).size(), 5);
        QVERIFY(!e.ComboBox1->view()->isVisible());
        // The second click must end with the frame hidden. If the press hid it as a click outside
        // the frame and the arrow then opened it again, it would still be visible here.
        QTest::mouseClick(e.ComboBox1, Qt::LeftButton, {}, arrowOf(e.ComboBox1));
        QVERIFY(!e.one->isVisible());

        // Sets id and text as a host does when it loads a saved record. Opened by F4 the frame
        // then lists that record alone, where the empty combo above listed all five.
        e.one->setChosen(e.ComboBox1, 4, QStringLiteral("灯布"));
        QTest::keyClick(e.ComboBox1, Qt::Key_F4);
        QVERIFY(e.one->isVisible());
        QCOMPARE(listed(e.one), QStringList{"灯布"});
        QTest::keyClick(e.ComboBox1, Qt::Key_F4);
        QVERIFY(!e.one->isVisible());
    }

    void enterOnAnEmptyListReportsTheMissingRecord()
    {
        Editor e;
        QVERIFY(e.showAndFocus(e.ComboBox1));
        typeInto(e.ComboBox1, QStringLiteral("QQQ"));
        // The frame is open but has no row to take, so Enter reports the spec's missingText and
        // keeps the focus in the combo for another try. With the frame hidden, as in the Escape
        // test, Enter moves on.
        QTest::keyClick(e.ComboBox1, Qt::Key_Return);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("该材料不存在，请重新选择！"));
        QVERIFY(e.ComboBox1->hasFocus());
        QCOMPARE(e.one->chosenId(e.ComboBox1), 0);
    }

    void downWithTheFrameHiddenMovesTheCombo()
    {
        Editor e;
        // These are the combo's own items, not rows of the frame. While the frame is hidden, Down
        // is left to the combo, which steps from index 0 to 1.
        e.ComboBox1->addItems({QStringLiteral("甲"), QStringLiteral("乙")});
        e.ComboBox1->setCurrentIndex(0);
        QVERIFY(e.showAndFocus(e.ComboBox1));
        QTest::keyClick(e.ComboBox1, Qt::Key_Down);
        QCOMPARE(e.ComboBox1->currentIndex(), 1);
        QVERIFY(!e.one->isVisible());
    }

    void gridColumnsFollowTheFrameWidth_data()
    {
        QTest::addColumn<bool>("twoColumns");
        QTest::addColumn<int>("frameWidth");
        QTest::addColumn<QList<int>>("widths");

        // The columns leave 19 or 20 pixels of the frame free: 83 - 63 = 20, 100 - 81 = 19, 211 -
        // (63 + 128) = 20 and 181 - (54 + 108) = 19. With two columns the second gets about twice
        // the first.
        QTest::newRow("one column, 83") << false << 83 << QList<int>{63};
        QTest::newRow("one column, 100") << false << 100 << QList<int>{81};
        QTest::newRow("two columns, 211") << true << 211 << QList<int>{63, 128};
        QTest::newRow("two columns, 181") << true << 181 << QList<int>{54, 108};
    }

    void gridColumnsFollowTheFrameWidth()
    {
        QFETCH(bool, twoColumns);
        QFETCH(int, frameWidth);
        QFETCH(QList<int>, widths);
        Editor e;
        QComboBox *combo = twoColumns ? e.ComboBox2 : e.ComboBox1;
        TForm_AA_One_Select1 *frame = twoColumns ? e.two : e.one;
        // The frame is one pixel wider than its combo, so a frame of 83 needs a combo of 82.
        combo->setFixedWidth(frameWidth - 1);
        QVERIFY(e.showAndFocus(combo));
        QTest::keyClick(combo, Qt::Key_F4);
        QVERIFY(frame->isVisible());
        // A failed load also leaves an open frame with no rows; this check keeps the widths from
        // being measured on one.
        QVERIFY(frame->DataSource1->rowCount() > 0);
        QCOMPARE(frame->width(), frameWidth);
        QList<int> got;
        for (int c = 0; c < frame->DataSource1->columnCount(); ++c)
            got << frame->DBGridEh1->columnWidth(c);
        QCOMPARE(got, widths);
    }

    void frameGoesAboveWhenNoRoomBelow()
    {
        Editor e;
        e.window.resize(600, 250);
        QVERIFY(e.showAndFocus(e.ComboBox2));
        QTest::keyClick(e.ComboBox2, Qt::Key_F4);
        QVERIFY(e.two->isVisible());
        // Below, the frame would reach from 223 to 323, past the window's 250. Above, it overlaps
        // the combo's top edge by one pixel, so its top is 200 + 1 - 100 = 101.
        QCOMPARE(e.two->geometry(), QRect(20, 200 + 1 - 100, 211, 100));
        // Closed before the resize, so that the next F4 works out the place anew.
        QTest::keyClick(e.ComboBox2, Qt::Key_F4);
        e.window.resize(600, 420);
        QTest::keyClick(e.ComboBox2, Qt::Key_F4);
        QCOMPARE(e.two->geometry().topLeft(), QPoint(20, 200 + 24 - 1));
    }

    void twoColumnLookupSearchesCodesWithTheHostsCondition()
    {
        Editor e;
        QVERIFY(e.showAndFocus(e.ComboBox2));
        typeInto(e.ComboBox2, QStringLiteral("00"));
        // Salesmen only, by code: 王制作 (004) and 赵会计 (005) are no salesmen.
        QCOMPARE(listed(e.two, QStringLiteral("tablecode")), (QStringList{"001", "002"}));
        QCOMPARE(listed(e.two), (QStringList{"系统管理员", "张业务"}));
        // The first row is current from the start, so one Down reaches 张业务. The key after it is
        // the keypad's Enter, which must take a row just as Return does.
        QTest::keyClick(e.ComboBox2, Qt::Key_Down);
        QTest::keyClick(e.ComboBox2, Qt::Key_Enter);
        QCOMPARE(e.ComboBox2->currentText(), QStringLiteral("张业务"));
        QCOMPARE(e.two->chosenId(e.ComboBox2), 2);
        QCOMPARE(e.two->TableName, QStringLiteral("v_aa_staff_select1"));
    }

    // The tree frame shows the category table under 全部 and tells its hint; a click selects a
    // node and takes nothing (the frame stays, the combo keeps its text), a double click takes
    // the node selected; the keys walk the tree and Enter takes; 全部 means no category.
    void treeFrameShowsTheCategoriesAndTakesANode()
    {
        Editor e;
        QSignalSpy taken(e.tree, &LookupFrame::rowTaken);
        QVERIFY(e.showAndFocus(e.ComboBox3));
        QTest::keyClick(e.ComboBox3, Qt::Key_F4);
        QVERIFY(e.tree->isOpenFor(e.ComboBox3));
        QCOMPARE(e.tree->TableName, QStringLiteral("aa_goodstype"));
        QTreeView *view = e.tree->TreeView1;
        QCOMPARE(view->toolTip(), QStringLiteral("提示：双击选择。选择全部则类别为空。"));
        const QAbstractItemModel *m = view->model();
        // Plain model indexes are kept here and used again after the frame has been hidden and
        // reopened. The test thus relies on the model keeping its nodes over a reopening; a
        // rebuilt tree would make them stale.
        const QModelIndex root = m->index(0, 0);
        QCOMPARE(root.data().toString(), QStringLiteral("全部"));
        QVERIFY(view->isExpanded(root));
        QCOMPARE(m->rowCount(root), 2);
        const QModelIndex printing = m->index(0, 0, root);
        QCOMPARE(printing.data().toString(), QStringLiteral("喷绘"));
        QCOMPARE(m->index(1, 0, root).data().toString(), QStringLiteral("写真"));
        const QModelIndex outdoor = m->index(0, 0, printing);
        QCOMPARE(outdoor.data().toString(), QStringLiteral("户外喷绘"));
        QVERIFY(!printing.data(Qt::DecorationRole).isNull());

        // A node under a collapsed parent has an empty rectangle, so without this there would be
        // no place to click for 户外喷绘.
        view->expand(printing);
        // One click selects the node and takes nothing.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(outdoor).center());
        QCOMPARE(view->currentIndex(), outdoor);
        QVERIFY(e.tree->isVisible());
        QCOMPARE(e.ComboBox3->currentText(), QString());
        QCOMPARE(e.tree->chosenId(e.ComboBox3), 0);
        QCOMPARE(taken.count(), 0);
        // A click on another node moves the selection, still taking nothing.
        const QModelIndex photo = m->index(1, 0, root);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(photo).center());
        QCOMPARE(view->currentIndex(), photo);
        QVERIFY(e.tree->isVisible());
        QCOMPARE(taken.count(), 0);
        // A double click takes the node it is on.
        xh::test::doubleClick(view->viewport(), view->visualRect(outdoor).center());
        QCOMPARE(e.ComboBox3->currentText(), QStringLiteral("户外喷绘"));
        QCOMPARE(e.tree->chosenId(e.ComboBox3), 2);
        QVERIFY(!e.tree->isVisible());
        QCOMPARE(taken.count(), 1);

        // Typing shows the tree again and forgets the node; the keyboard walks the tree.
        e.ComboBox3->setFocus();
        typeInto(e.ComboBox3, QStringLiteral("x"));
        QVERIFY(e.tree->isVisible());
        QCOMPARE(e.tree->chosenId(e.ComboBox3), 0);
        // Gives the keyboard walk a known start, since the last choice was a deeper node. From 全部,
        // Down goes to its first child.
        view->setCurrentIndex(root);
        QTest::keyClick(e.ComboBox3, Qt::Key_Down);
        QCOMPARE(view->currentIndex(), printing);
        QTest::keyClick(e.ComboBox3, Qt::Key_Return);
        QCOMPARE(e.ComboBox3->currentText(), QStringLiteral("喷绘"));
        QCOMPARE(e.tree->chosenId(e.ComboBox3), 1);
        QCOMPARE(taken.count(), 2);

        // 全部 means no category: a click selects it, a double click takes it.
        e.ComboBox3->setFocus();
        QTest::keyClick(e.ComboBox3, Qt::Key_F4);
        QVERIFY(e.tree->isVisible());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(root).center());
        QVERIFY(e.tree->isVisible());
        QCOMPARE(e.ComboBox3->currentText(), QStringLiteral("喷绘"));
        QCOMPARE(e.tree->chosenId(e.ComboBox3), 1);
        xh::test::doubleClick(view->viewport(), view->visualRect(root).center());
        // Taking 全部 clears both text and id, yet rowTaken is still emitted, as the count of 3
        // below shows, so the host learns that the category was emptied.
        QCOMPARE(e.ComboBox3->currentText(), QString());
        QCOMPARE(e.tree->chosenId(e.ComboBox3), 0);
        QVERIFY(!e.tree->isVisible());
        QCOMPARE(taken.count(), 3);
    }

    // A narrow combo's tree is as wide as its longest name needs, lower levels included.
    void treeFrameShowsWholeNames()
    {
        // A third level under 户外喷绘 with the longest name of all: indentation and text together
        // decide the width needed.
        client->server->db().exec(QStringLiteral("insert into aa_goodstype (goodstypeid, parentid, tablecode, name, namecode, levelcode) values "
                                 "(4, 2, '010101', '户外高精度喷绘写真海报', 'HWGJD', '000100020004')"));
        Editor e;
        e.ComboBox3->setGeometry(320, 200, 60, 24);
        QVERIFY(e.showAndFocus(e.ComboBox3));
        QTest::keyClick(e.ComboBox3, Qt::Key_F4);
        QTreeView *view = e.tree->TreeView1;
        view->expandAll();
        // The search starts at 全部, goes down through all levels and stops at the first hit.
        // value(0) gives an invalid index when nothing is found, which the next check reports.
        const QModelIndex deepest = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole,
                                                         QStringLiteral("户外高精度喷绘写真海报"), 1, Qt::MatchRecursive).value(0);
        QVERIFY(deepest.isValid());
        // The usual width would be 60 + 1 = 61, so anything above it was added for the names.
        QVERIFY(e.tree->width() > e.ComboBox3->width() + 1);
        // The node's rectangle begins after its indentation, so the depth of the level counts in
        // the position where the text ends.
        const int textEnd = view->visualRect(deepest).left() + view->fontMetrics().horizontalAdvance(deepest.data().toString());
        QVERIFY2(textEnd < view->viewport()->width(), qPrintable(QStringLiteral("%1 / %2").arg(textEnd).arg(view->viewport()->width())));
        // The other tests share this table, so the extra category goes again.
        client->server->db().exec(QStringLiteral("delete from aa_goodstype where goodstypeid=4"));
    }

    void failedLoadIsToldAndLeavesTheListEmpty()
    {
        Editor e;
        LookupSpec missing(QStringLiteral("aa_nosuchtable"), QStringLiteral("id"));
        missing.missingText = QStringLiteral("该区域不存在，请重新选择！");
        // Attaching the combo again replaces the spec given in Editor's constructor: the request
        // goes to the new table, and Enter reports the new missingText.
        e.one->attach(e.ComboBox1, missing);
        QVERIFY(e.showAndFocus(e.ComboBox1));
        QTest::keyClick(e.ComboBox1, Qt::Key_F4);
        QVERIFY(e.one->isVisible());
        QCOMPARE(e.one->DataSource1->rowCount(), 0);
        // The failure is told, with the server's text, not passed off as an empty list.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("读取数据失败！"));
        QVERIFY2(shown[0].details.contains(QStringLiteral("aa_nosuchtable")), qPrintable(shown[0].details));
        // The frame stayed open after the failed load, so Enter treats it like any empty list. The
        // missing-record message comes second, after the load error.
        QTest::keyClick(e.ComboBox1, Qt::Key_Return);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].text, QStringLiteral("该区域不存在，请重新选择！"));
    }
};

// Makes the QApplication the widgets need, then runs the slots in the order declared on a single
// object, which is why the client can live from initTestCase to cleanupTestCase.
QTEST_MAIN(TstLookupFrames)
#include "tst_lookupframes.moc"
