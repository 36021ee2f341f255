// The commission formula dialog offscreen: what the buttons put at the caret, the check on
// 确定 (the same CheckFormula the server runs), an unchanged formula taken unchecked, the
// 500 characters, 取消, and the text the staff editor takes.
#include "client/foundation/helpers/Dialogs.h"
#include "client/masterdata/staff/Aa_staff_formula.h"
#include "common/formula.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace xh::client;

namespace {
struct InfoBoxes {
    InfoBoxes()
        : scope([this](const DialogRequest &r) {
              shown << r.text;
              return true;
          })
    {
    }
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
        QCOMPARE(d.OperandButtons.size(), 18);
        QCOMPARE(d.OperatorButtons.size(), 10);
        QStringList operands;
        for (QPushButton *b : d.OperandButtons)
            operands << b->text();
        QCOMPARE(QSet<QString>(operands.begin(), operands.end()), QSet<QString>(xh::FormulaOperands().begin(), xh::FormulaOperands().end()));
        // Red for the six roles.
        QCOMPARE(d.OperandButtons[5]->palette().color(QPalette::ButtonText), QColor(Qt::red));
        QCOMPARE(d.OperandButtons[6]->palette().color(QPalette::ButtonText), QColor(Qt::black));
        // A button's text replaces the selection.
        d.RichEdit1->setPlainText(QStringLiteral("1+2"));
        QTextCursor c = d.RichEdit1->textCursor();
        c.setPosition(2);
        c.setPosition(3, QTextCursor::KeepAnchor);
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
        QTest::newRow("an operand no button offers") << "" << "<提成>*2"
                                                     << QStringList{"您输入的提成公式含有非法运算符【<】，请重新输入！"} << false;
        QTest::newRow("a letter") << "" << "2x3" << QStringList{"您输入的提成公式含有非法运算符【x】，请重新输入！"} << false;
        QTest::newRow("unchanged: taken unchecked") << "<提成>*2" << "<提成>*2" << QStringList{} << true;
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
        d.RichEdit1->setPlainText(atShow);
        d.show();
        QCOMPARE(d.FormulaAtShow, atShow);
        d.RichEdit1->setPlainText(typed);
        InfoBoxes b;
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        QCOMPARE(b.shown, boxes);
        QCOMPARE(d.Accepted, accepted);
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
        d.show();
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(!d.Accepted);
        QVERIFY(!d.isVisible());
    }

    void atMostFiveHundredCharacters()
    {
        TForm_AA_Staff_Formula d;
        d.show();
        d.RichEdit1->setPlainText(QString(499, QLatin1Char('1')));
        d.RichEdit1->moveCursor(QTextCursor::End);
        QTest::keyClicks(d.RichEdit1, QStringLiteral("23"));
        QCOMPARE(d.RichEdit1->toPlainText(), QString(499, QLatin1Char('1')) + QLatin1Char('2'));
        d.OperandButtons[6]->click();
        QCOMPARE(d.RichEdit1->toPlainText().size(), 500);
    }

    void trimmedOfControlCharacters()
    {
        QCOMPARE(TrimFormula(QStringLiteral("\t \r\n<业务总额>*2\x01 ")), QStringLiteral("<业务总额>*2"));
        QCOMPARE(TrimFormula(QStringLiteral(" a b ")), QStringLiteral("a b"));
    }
};

QTEST_MAIN(TstStaffFormula)
#include "tst_staffformula.moc"
