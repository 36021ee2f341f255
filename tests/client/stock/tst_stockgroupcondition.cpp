// 高级查询 over products and stock: the condition text of every kind of condition in its
// fixed order, the range boxes read as figures (tst_conditionfigures: what they refuse), the
// lists read from the real server on their first drop-down, and what cancelling leaves.
#include "../masterdata/customers/customerfixture.h"
#include "../foundation/guiinput.h"

#include "client/stock/St_stockgroupcondition.h"
#include "testday.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace xh::client;
using xh::test::CustomerFixture;

namespace {

// Checks the SQL condition text that a ConditionPanelDialog built from StockGroupConditions()
// leaves in ConditionText. Each test makes its own dialog, so ticks and texts never carry over,
// then ticks boxes, fills the fields beside them and confirms or cancels. Confirming goes through
// the click on BitBtn2 here, or through its accelerator in the range test, and the text is read
// only after that. The text starts at 1=1 and gains one bracketed fragment for each ticked
// condition that has a value. The database fixture is shared by the whole run, so rows one test
// inserts are still there for those after it.
QString stockConditionConfirmed(ConditionPanelDialog &d)
{
    QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
    return d.ConditionText;
}

} // namespace

class TstStockGroupCondition : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CustomerFixture> f;

private slots:
    // Nothing here changes the rows the lists read but the one test that adds its own.
    void initTestCase() { f = std::make_unique<CustomerFixture>(); }
    void cleanupTestCase() { f.reset(); }

    // The range boxes already hold 0 here, yet add nothing while their conditions are unticked.
    // The bare 1=1 is true for every row and lets further fragments be appended with "and".
    void nothingTickedIsEveryRow()
    {
        ConditionPanelDialog d(StockGroupConditions());
        d.show();
        QCOMPARE(d.windowTitle(), QStringLiteral("高级查询"));
        for (QLineEdit *e : {d.edit("Edit5"), d.edit("Edit4"), d.edit("Edit11"), d.edit("Edit12")})
            QCOMPARE(e->text(), QStringLiteral("0"));
        // Index -1 means nothing is chosen. It must stay distinct from index 0, which is a real
        // entry of this list.
        QCOMPARE(d.list("BoxGoodsFlag")->currentIndex(), -1);
        QCOMPARE(stockConditionConfirmed(d), QStringLiteral("1=1"));
        QVERIFY(!d.isVisible());
    }

    // The apostrophe is doubled so that it stays inside the SQL literal: A'B becomes '%A''B%'.
    // Percent sign and underscore pass through as typed, so 69%_ gives the pattern '%69%_%'. A
    // ticked condition without a value leaves no fragment, not even an empty like.
    void textsAreQuotedAndEmptyOnesLeftOut()
    {
        ConditionPanelDialog d(StockGroupConditions());
        d.show();
        d.box("CheckBox7")->setChecked(true);
        d.edit("Edit1")->setText(QStringLiteral("A'B"));
        d.box("CheckBox3")->setChecked(true); // empty: nothing
        d.box("CheckBox13")->setChecked(true); // nothing chosen: nothing
        d.box("CheckBox14")->setChecked(true);
        d.edit("Edit15")->setText(QStringLiteral("69%_"));
        QCOMPARE(stockConditionConfirmed(d), QStringLiteral("1=1 and (a.name like '%A''B%') and (a.barcode like '%69%_%')"));
    }

    void fragmentsInTheirFixedOrder()
    {
        ConditionPanelDialog d(StockGroupConditions());
        d.show();
        // Ticked from the last to the first: the order is the table's.
        d.box("CheckBox24")->setChecked(true);
        d.box("CheckBox22")->setChecked(true);
        d.box("CheckBox9")->setChecked(true);
        d.edit("Edit13")->setText(QStringLiteral("备"));
        d.box("CheckBox1")->setChecked(true);
        d.edit("Edit3")->setText(QStringLiteral("3mm"));
        d.box("CheckBox11")->setChecked(true);
        d.edit("Edit14")->setText(QStringLiteral("广州"));
        d.box("CheckBox4")->setChecked(true);
        // An id of 0 still counts as a choice and must give goodsflag=0. Treating zero as "nothing
        // chosen" would drop the fragment.
        d.list("BoxGoodsFlag")->setCurrentIndex(0); // 配件 has the id 0
        d.box("CheckBox3")->setChecked(true);
        d.edit("Edit2")->setText(QStringLiteral("A1"));
        QCOMPARE(stockConditionConfirmed(d), QStringLiteral("1=1 and (a.tablecode like '%A1%') and (a.goodsflag=0) and (a.producingarea like '%广州%')"
                                              " and (a.goodsmodal like '%3mm%') and (a.remark like '%备%') and (a.losestock=1) and (a.useflag=1)"));
    }

    // The date boxes are left untouched, so this pins their defaults: on 17 May the range runs
    // from the 1st to the 17th, both included. Style 23 turns updatetime into yyyy-MM-dd text,
    // which sorts like the dates and drops the time of day, so rows changed during the last day
    // still match.
    void theUpdateDatesRunFromTheFirstOfTheMonth()
    {
        ConditionPanelDialog d(StockGroupConditions());
        d.show();
        d.box("CheckBox10")->setChecked(true);
        const QDate today = xh::test::testDay();
        const QString first = QDate(today.year(), today.month(), 1).toString(Qt::ISODate);
        QCOMPARE(stockConditionConfirmed(d), QStringLiteral("1=1 and (convert(nvarchar,a.updatetime,23)>='%1' and convert(nvarchar,a.updatetime,23)<='%2')")
                                   .arg(first, today.toString(Qt::ISODate)));
    }

    void rangeBoundsAreTheFiguresRead_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("condition");
        // A ticked range left at its zeros still restricts the rows, to a figure of exactly 0.
        QTest::newRow("as shown") << "0" << "0" << "1=1 and (a.stock>=0 and a.stock<=0) and (a.by_orderstock>=0 and a.by_orderstock<=0)";
        // What is typed around the figure never reaches the server.
        QTest::newRow("blanks around") << " 5 " << "7 " << "1=1 and (a.stock>=5 and a.stock<=7) and (a.by_orderstock>=5 and a.by_orderstock<=7)";
        // The figure is rewritten, not copied: "5." becomes 5 and "0.50" becomes 0.5. The lower
        // bound is above the upper one here, and the two are neither swapped nor refused.
        QTest::newRow("trailing zeros") << "5." << "0.50" << "1=1 and (a.stock>=5 and a.stock<=0.5) and (a.by_orderstock>=5 and a.by_orderstock<=0.5)";
        QTest::newRow("grouped in thousands") << "1,000" << "2,000.5"
                                              << "1=1 and (a.stock>=1000 and a.stock<=2000.5) and (a.by_orderstock>=1000 and a.by_orderstock<=2000.5)";
    }
    // One pair of texts goes into both ranges, stock and by_orderstock, so each row checks two
    // sets of boxes at once.
    void rangeBoundsAreTheFiguresRead()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, condition);
        ConditionPanelDialog d(StockGroupConditions());
        d.show();
        QApplication::setActiveWindow(&d);
        // Typing and leaving a box depend on keyboard focus, which needs an active window.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        xh::test::clickTickBox(d.box("CheckBox19"));
        xh::test::clickTickBox(d.box("CheckBox6"));
        // If a tick had missed, the condition would merely lack a range; stopping here shows that
        // the input failed and not the reading of the figures.
        QVERIFY(d.box("CheckBox19")->isChecked() && d.box("CheckBox6")->isChecked());
        // Each box clicked into and typed over, left by the click into the next one.
        xh::test::typeOver(d.edit("Edit5"), from, false);
        xh::test::typeOver(d.edit("Edit4"), to, false);
        xh::test::typeOver(d.edit("Edit11"), from, false);
        xh::test::typeOver(d.edit("Edit12"), to, false);
        // 确定 straight from the box, by its accelerator.
        xh::test::press(d.BitBtn2, xh::test::PressedBy::Key);
        // Qt may carry out an accelerator's click a moment after the key press, so the closing is
        // waited for before ConditionText is read.
        QTRY_VERIFY(!d.isVisible());
        QCOMPARE(d.ConditionText, condition);
    }

    // A range box emptied shows "0" once left; a figure grouped in thousands shows as read.
    void anEmptiedRangeBoxShowsZeroWhenLeft()
    {
        ConditionPanelDialog d(StockGroupConditions());
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QTest::mouseClick(d.edit("Edit5"), Qt::LeftButton);
        QTest::keyClick(d.edit("Edit5"), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(d.edit("Edit5"), Qt::Key_Delete);
        // Tab takes the focus away, and leaving the box is what rewrites its text.
        QTest::keyClick(d.edit("Edit5"), Qt::Key_Tab);
        QCOMPARE(d.edit("Edit5")->text(), QStringLiteral("0"));
        QTest::mouseClick(d.edit("Edit4"), Qt::LeftButton);
        QTest::keyClick(d.edit("Edit4"), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d.edit("Edit4"), QStringLiteral("1,500"));
        QTest::keyClick(d.edit("Edit4"), Qt::Key_Tab);
        QCOMPARE(d.edit("Edit4")->text(), QStringLiteral("1500"));
    }

    // setChecked works on a disabled box too, so the tick alone cannot decide: CheckBox19 and
    // CheckBox24 end up ticked but disabled, and only the fragment of CheckBox22 appears.
    void disabledConditionsAreNeverAdded()
    {
        ConditionPanelDialog d(StockGroupConditions());
        d.box("CheckBox19")->setEnabled(false);
        d.box("CheckBox24")->setEnabled(false);
        d.show();
        d.box("CheckBox19")->setChecked(true);
        d.box("CheckBox24")->setChecked(true);
        d.box("CheckBox22")->setChecked(true);
        QCOMPARE(stockConditionConfirmed(d), QStringLiteral("1=1 and (a.losestock=1)"));
    }

    void listsAreReadOnTheirFirstDropDown()
    {
        f->db().execScript(QStringLiteral(
            "insert into aa_unit (unitid, name, namecode) values (1, '张', 'Z'), (2, '平方米', 'PFM');"
            "insert into aa_unit (unitid, name, namecode, useflag) values (3, '旧单位', 'JDW', 1);"
            "insert into aa_brand (brandid, name, namecode) values (4, '3M', '3M');"
            "insert into aa_color (colorid, name, namecode) values (5, '红色', 'HS');"));
        ConditionPanelDialog d(StockGroupConditions());
        d.show();
        // The list is empty until fill() is called, which stands in here for the drop-down.
        QCOMPARE(d.records("BoxUnit")->count(), 0);
        d.records("BoxUnit")->fill();
        QStringList units;
        for (int i = 0; i < d.records("BoxUnit")->count(); ++i)
            units << d.records("BoxUnit")->itemText(i);
        // A blank entry comes first, and 旧单位, stored with useflag 1, is left out.
        QCOMPARE(units, (QStringList{"", "平方米", "张"}));
        // A second drop-down reads nothing again.
        f->db().exec(QStringLiteral("insert into aa_unit (unitid, name, namecode) values (6, '个', 'G')"));
        d.records("BoxUnit")->fill();
        // A second read would have found 个 and made the count 4.
        QCOMPARE(d.records("BoxUnit")->count(), 3);
        d.records("BoxBand")->fill();
        d.records("BoxColor")->fill();
        d.records("BoxOP")->fill();
        QVERIFY(d.records("BoxOP")->count() >= 2);
        d.box("CheckBox13")->setChecked(true);
        // Entry 2 is 张, whose unitid is 1, so the expected a.unitid=1 proves that the record's id
        // is used and not its position. Likewise entry 1 of the brands gives brandid 4.
        d.records("BoxUnit")->setCurrentIndex(2);
        d.box("CheckBox15")->setChecked(true);
        d.records("BoxBand")->setCurrentIndex(1);
        d.box("CheckBox12")->setChecked(true);
        d.records("BoxColor")->setCurrentIndex(0); // the blank entry: nothing
        d.box("CheckBox16")->setChecked(true);
        d.records("BoxOP")->setCurrentIndex(d.records("BoxOP")->findText(QStringLiteral("系统管理员")));
        QCOMPARE(stockConditionConfirmed(d), QStringLiteral("1=1 and (a.unitid=1) and (a.brandid=4) and (a.updateopid=%1)").arg(f->srv.demo().adminStaffId));
    }

    void cancellingLeavesNoCondition_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("取消") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("close box") << 2;
    }
    // CheckBox24 is ticked first, so confirming would have given a fragment. After each way of
    // cancelling the text is empty, not 1=1, which keeps a cancelled dialog apart from one
    // confirmed with nothing ticked.
    void cancellingLeavesNoCondition()
    {
        QFETCH(int, how);
        ConditionPanelDialog d(StockGroupConditions());
        d.show();
        d.box("CheckBox24")->setChecked(true);
        if (how == 0)
            QTest::mouseClick(d.BitBtn3, Qt::LeftButton);
        else if (how == 1)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            d.close();
        QVERIFY(!d.isVisible());
        QVERIFY(d.ConditionText.isEmpty());
    }
};

QTEST_MAIN(TstStockGroupCondition)
#include "tst_stockgroupcondition.moc"
