// The commission formula dialog offscreen: what the buttons put at the caret, the check on
// 确定 (the same CheckFormula the server runs), an unchanged formula taken unchecked, the
// 500 characters, 取消, and the text the staff editor takes.
#include "modal.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/masterdata/staff/Aa_staff_formula.h"
#include "common/formula.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace xh::client;

namespace {
// Records the text of the requests handed to it while it lives and answers them with true, so a
// test can compare what the user would have read without a real box waiting for a click.
struct InfoBoxes {
    InfoBoxes()
        : scope([this](const DialogRequest &r) {
              shown << r.text;
              return true;
          })
    {
    }
    // Declared before scope, so it is built first and destroyed last; the lambda held by scope
    // writes into it.
    QStringList shown;
    ScopedDialogAnswerer scope;
};
} // namespace

class TstStaffFormula : public QObject {
    Q_OBJECT

private slots:
    void buttons()
    {
        TForm_AA_Staff_Formula d;
        d.show();
        // The set comparison further down ignores order and would merge two buttons with the same
        // caption, so only this line fixes the number of operand buttons.
        QCOMPARE(d.OperandButtons.size(), 18);
        QCOMPARE(d.OperatorButtons.size(), 10);
        QStringList operands;
        for (QPushButton *b : d.OperandButtons)
            operands << b->text();
        QCOMPARE(QSet<QString>(operands.begin(), operands.end()), QSet<QString>(xh::FormulaOperands().begin(), xh::FormulaOperands().end()));
        // Red for the six roles.
        QCOMPARE(d.OperandButtons[5]->palette().color(QPalette::ButtonText), QColor(Qt::red));
        // The roles take the indexes 0 to 5, so index 6, <业务总额>, is the first operand in the
        // normal colour.
        QCOMPARE(d.OperandButtons[6]->palette().color(QPalette::ButtonText), QColor(Qt::black));
        // A button's text replaces the selection.
        d.RichEdit1->setPlainText(QStringLiteral("1+2"));
        QTextCursor c = d.RichEdit1->textCursor();
        // The anchor goes to 2 and the caret to 3, which selects the "2" of "1+2"; the click then
        // leaves "1+<业务毛利>".
        c.setPosition(2);
        c.setPosition(3, QTextCursor::KeepAnchor);
        // textCursor() gave a copy, so the selection reaches the edit only through this call.
        d.RichEdit1->setTextCursor(c);
        d.OperandButtons[7]->click(); // 业务毛利
        QCOMPARE(d.RichEdit1->toPlainText(), QStringLiteral("1+<业务毛利>"));
    }

    void confirm_data()
    {
        QTest::addColumn<QString>("atShow");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("roles, brackets and numbers") << "" << "<开单员>*<业务总额>*0.05+[<安装提成>-1]" << QStringList{} << true;
        QTest::newRow("blanks around *") << "" << "<业务总额> * 0.05"
                                         << QStringList{"您输入的提成公式含有非法运算符【 】，请重新输入！"} << false;
        // The unknown operand is not reported as a whole: the check stops at its opening "<" and
        // names that character.
        QTest::newRow("an operand no button offers") << "" << "<提成>*2"
                                                     << QStringList{"您输入的提成公式含有非法运算符【<】，请重新输入！"} << false;
        QTest::newRow("a letter") << "" << "2x3" << QStringList{"您输入的提成公式含有非法运算符【x】，请重新输入！"} << false;
        // The same text as in the refused row above; it passes only because it equals what the box
        // held when the dialog was shown.
        QTest::newRow("unchanged: taken unchecked") << "<提成>*2" << "<提成>*2" << QStringList{} << true;
        // The comparison with the text at show disregards blanks and line ends around the formula,
        // so this one still counts as unchanged.
        QTest::newRow("blanks added to an unchanged one") << "<提成>*2" << "  <提成>*2\n" << QStringList{} << true;
        QTest::newRow("empty") << "<业务总额>" << "" << QStringList{} << true;
    }
    void confirm()
    {
        QFETCH(QString, atShow);
        QFETCH(QString, typed);
        QFETCH(QStringList, boxes);
        QFETCH(bool, accepted);
        TForm_AA_Staff_Formula d;
        // Has to come before show(), which is when FormulaAtShow takes the text that a later 确定
        // compares with.
        d.RichEdit1->setPlainText(atShow);
        d.show();
        QCOMPARE(d.FormulaAtShow, atShow);
        d.RichEdit1->setPlainText(typed);
        InfoBoxes b;
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        QCOMPARE(b.shown, boxes);
        QCOMPARE(d.Accepted, accepted);
        // A refused formula leaves the dialog open, so the user can correct it.
        QCOMPARE(d.isVisible(), !accepted);
        if (accepted)
            QCOMPARE(d.TakenFormula(), typed.trimmed());
    }

    void cancelAndEscapeTakeNothing()
    {
        TForm_AA_Staff_Formula d;
        d.show();
        d.RichEdit1->setPlainText(QStringLiteral("1"));
        QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
        QVERIFY(!d.Accepted);
        // The same dialog is shown a second time, so Escape is tried on an instance that has
        // already been cancelled once.
        d.show();
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(!d.Accepted);
        QVERIFY(!d.isVisible());
    }

    // The box keeps 500 characters. What would put it past them (a key typed, a button's operand,
    // a paste) is not taken, and the user is told so in words, never left to find a paste gone;
    // the box keeps what it held, the focus in it. What fits is taken whole.
    void atMostFiveHundredCharacters_data()
    {
        QTest::addColumn<int>("held");      // characters in the box before
        QTest::addColumn<QString>("input"); // "paste N", "type T", "button"
        QTest::addColumn<int>("over");      // characters the input would go past 500; 0: taken
        QTest::newRow("507 pasted into an empty box") << 0 << "paste 507" << 7;
        QTest::newRow("10 pasted onto 495") << 495 << "paste 10" << 5;
        QTest::newRow("5 pasted onto 495") << 495 << "paste 5" << 0;
        QTest::newRow("a key onto 500") << 500 << "type 3" << 1;
        QTest::newRow("a key onto 499") << 499 << "type 2" << 0;
        QTest::newRow("<业务总额> onto 495") << 495 << "button" << 1;
    }
    void atMostFiveHundredCharacters()
    {
        QFETCH(int, held);
        QFETCH(QString, input);
        QFETCH(int, over);
        TForm_AA_Staff_Formula d;
        d.RichEdit1->setPlainText(QString(held, QLatin1Char('1')));
        d.show();
        QApplication::setActiveWindow(&d);
        // Qt reports a focus widget only for the active window, so the focus checks here and at
        // the end depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QCOMPARE(QApplication::focusWidget(), d.RichEdit1);
        InfoBoxes b;
        const QString before = d.RichEdit1->toPlainText();
        QString added;
        if (input.startsWith(QStringLiteral("paste"))) {
            // "paste 507" gives 507 plus signs; the box is filled with "1", so the pasted part can
            // be told from what was held.
            added = QString(input.section(QLatin1Char(' '), 1).toInt(), QLatin1Char('+'));
            QGuiApplication::clipboard()->setText(added);
            QTest::keyClick(d.RichEdit1, Qt::Key_V, Qt::ControlModifier);
        } else if (input.startsWith(QStringLiteral("type"))) {
            added = input.section(QLatin1Char(' '), 1);
            QTest::keyClicks(d.RichEdit1, added);
        } else {
            // Six characters with its brackets: 495 + 6 = 501, one past the limit.
            added = QStringLiteral("<业务总额>");
            QTest::mouseClick(d.OperandButtons[6], Qt::LeftButton);
        }
        if (over == 0) {
            // Lets work still queued run first; a box that appeared late would otherwise be missed
            // by the check for none.
            QVERIFY(xh::test::runQueuedWork());
            QCOMPARE(b.shown, QStringList());
            QCOMPARE(d.RichEdit1->toPlainText(), before + added);
            return;
        }
        // The box need not be up when the input call returns, so this retries until it is; 495
        // held and 10 pasted must name 5 characters too many.
        QTRY_COMPARE(b.shown, QStringList{QStringLiteral("您输入的提成公式超过500个字符（多出%1个字符），没有放入，请重新输入！").arg(over)});
        QCOMPARE(d.RichEdit1->toPlainText(), before);
        QCOMPARE(QApplication::focusWidget(), d.RichEdit1);
    }

    void trimmedOfControlCharacters()
    {
        // The \x01 is no white space to QString::trimmed(), so TrimFormula has to cut more than
        // that function does.
        QCOMPARE(TrimFormula(QStringLiteral("\t \r\n<业务总额>*2\x01 ")), QStringLiteral("<业务总额>*2"));
        QCOMPARE(TrimFormula(QStringLiteral(" a b ")), QStringLiteral("a b"));
    }
};

QTEST_MAIN(TstStaffFormula)
#include "tst_staffformula.moc"
