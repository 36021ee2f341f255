// 选择计算方式: the four calculation types in code order, what a double click, 确定 without a
// selection, 取消 and Escape give back, and the row colours.
#include "client/pickers/Aa_calctype_select1.h"

#include "client/frames/lists/SortedListView.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace xh::client;

namespace {

// Runs check once the dialog is open and shown, then leaves it to the check.
void whenCalctypeShown(TForm_AA_Calctype_Select1 &d, const std::function<void()> &check)
{
    // Call this before exec(): the zero timer fires only when an event loop runs, which is the
    // dialog's own. The check is copied into the timer's lambda because the caller's temporary is
    // gone by then, while the locals it refers to live on in the test function waiting in exec().
    QTimer::singleShot(0, &d, [&d, check] {
        QTRY_VERIFY(d.isVisible());
        check();
        // A check that leaves the dialog open would keep exec() from returning, so a reject is
        // queued for the next turn of the loop. A dialog already accepted or cancelled is hidden
        // and skips this.
        if (d.isVisible())
            QTimer::singleShot(0, &d, [&d] { d.reject(); });
    });
}

// The centre is in viewport coordinates, so clicks at this point must be sent to view->viewport()
// and not to the view.
QPoint calctypeCell(SortedListView *view, int row)
{
    return view->visualRect(view->model()->index(row, 0)).center();
}

} // namespace

class TstCalctype : public QObject {
    Q_OBJECT

private slots:
    void theFourTypesInCodeOrder()
    {
        const QList<CalcTypeRow> &rows = CalcTypeRows();
        QCOMPARE(rows.size(), 4);
        QStringList captions;
        for (int i = 0; i < rows.size(); ++i) {
            // Code and position must agree: the tests below click row 2 and expect code 2.
            QCOMPARE(rows[i].code, i);
            captions << rows[i].caption;
        }
        QCOMPARE(captions, (QStringList{"数量x单价", "份数x单价", "面积x数量x单价", "长边x数量x单价"}));
        QCOMPARE(rows[2].explanation, QStringLiteral("宽和高单位为毫米(mm)，面积换算为平方米(㎡)"));
        QCOMPARE(rows[3].explanation, QStringLiteral("长边以实际单位为准"));
        // The first two types have no explanation, which is why their rows read "数量x单价|" and
        // "份数x单价|" with nothing after the bar in the next test.
        QVERIFY(rows[0].explanation.isEmpty() && rows[1].explanation.isEmpty());
        // One table for the process.
        QCOMPARE(&CalcTypeRows(), &rows);
    }

    void doubleClickingTheThirdRowGivesTwo()
    {
        TForm_AA_Calctype_Select1 d;
        QCOMPARE(d.windowTitle(), QStringLiteral("选择计算方式"));
        QStringList shown;
        // Starts at 0, a valid row, so the -1 expected below can only come from the check having
        // run.
        int selectedAtShow = 0;
        whenCalctypeShown(d, [&] {
            for (int r = 0; r < d.ListView1->rowCountShown(); ++r)
                shown << d.ListView1->rowTexts(r).join(QLatin1Char('|'));
            // Read before the clicks, which select row 2.
            selectedAtShow = d.ListView1->selectedRow();
            QTest::mouseClick(d.ListView1->viewport(), Qt::LeftButton, {}, calctypeCell(d.ListView1, 2));
            QTest::mouseDClick(d.ListView1->viewport(), Qt::LeftButton, {}, calctypeCell(d.ListView1, 2));
        });
        d.exec();
        QCOMPARE(shown, (QStringList{"数量x单价|", "份数x单价|", "面积x数量x单价|宽和高单位为毫米(mm)，面积换算为平方米(㎡)",
                                     "长边x数量x单价|长边以实际单位为准"}));
        QCOMPARE(selectedAtShow, -1); // nothing chosen for the operator
        QVERIFY(d.Accepted);
        QCOMPARE(d.SelectedCalcType(), 2);
    }

    void okWithoutASelectionStaysOpen()
    {
        TForm_AA_Calctype_Select1 d;
        bool stayed = false;
        // -2 is neither a type code (0 to 3) nor the -1 of no selection, so a check that did not
        // run cannot pass for a choice.
        int chosen = -2;
        whenCalctypeShown(d, [&] {
            QTest::mouseClick(d.BitBtn4, Qt::LeftButton);
            // Must be recorded inside the check, since the dialog is closed by the time exec()
            // returns.
            stayed = d.isVisible() && !d.Accepted;
            // Then a row and 确定.
            QTest::mouseClick(d.ListView1->viewport(), Qt::LeftButton, {}, calctypeCell(d.ListView1, 1));
            // The choice can be read as soon as the row is selected, before 确定; the same value is
            // compared again after the dialog has closed.
            chosen = d.SelectedCalcType();
            QTest::mouseClick(d.BitBtn4, Qt::LeftButton);
        });
        d.exec();
        QVERIFY(stayed);
        QCOMPARE(chosen, 1);
        QVERIFY(d.Accepted);
        QCOMPARE(d.SelectedCalcType(), 1);
    }

    void cancelAndEscapeChooseNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("取消") << false;
        QTest::newRow("Escape") << true;
    }
    void cancelAndEscapeChooseNothing()
    {
        QFETCH(bool, escape);
        TForm_AA_Calctype_Select1 d;
        whenCalctypeShown(d, [&] {
            // A row is selected first, so the test shows that leaving this way does not accept the
            // dialog even when a choice stands.
            QTest::mouseClick(d.ListView1->viewport(), Qt::LeftButton, {}, calctypeCell(d.ListView1, 3));
            if (escape)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        });
        d.exec();
        QVERIFY(!d.isVisible());
        QVERIFY(!d.Accepted);
    }

    void everySecondRowOnTheTooltipColour()
    {
        TForm_AA_Calctype_Select1 d;
        d.show();
        // Both checks are needed: the palette's AlternateBase colour is painted only while
        // alternating rows are switched on.
        QVERIFY(d.ListView1->alternatingRowColors());
        QCOMPARE(d.ListView1->palette().color(QPalette::AlternateBase), QApplication::palette().color(QPalette::ToolTipBase));
        QCOMPARE(d.ListView1->rowCountShown(), 4);
    }
};

// Supplies main() with a QApplication. The moc include after it is needed because the Q_OBJECT
// class is defined in this .cpp file.
QTEST_MAIN(TstCalctype)
#include "tst_calctype.moc"
