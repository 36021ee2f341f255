// The check of commission formulas shared by the formula editor and the server.
#include "common/formula.h"

#include <QTest>

using namespace xh;

class TestFormula : public QObject {
    Q_OBJECT

private slots:
    void check_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("message");
        const QString ok;
        auto oper = [](const QString &c) { return QStringLiteral("您输入的提成公式含有非法运算符【%1】，请重新输入！").arg(c); };
        QTest::newRow("one operand") << "<业务总额>*0.05" << ok;
        QTest::newRow("roles, brackets and numbers") << "<开单员>*<业务总额>*0.05+[<安装提成>-1]" << ok;
        QStringList all;
        for (const QString &o : FormulaOperands())
            all << QLatin1Char('<') + o + QLatin1Char('>');
        QTest::newRow("every operand") << all.join(QLatin1Char('+')) << ok;
        QTest::newRow("all brackets") << "{(1+2)*[3/4]}-.5" << ok;
        QTest::newRow("empty") << "" << ok;
        QTest::newRow("unbalanced passes") << "(((" << ok;
        QTest::newRow("dangling operator passes") << "1+" << ok;
        QTest::newRow("blanks around an operator") << "<业务总额> * 0.05" << oper(QStringLiteral(" "));
        QTest::newRow("unknown operand stops at <") << "<提成>*2" << oper(QStringLiteral("<"));
        QTest::newRow("a letter") << "2x3" << oper(QStringLiteral("x"));
        QTest::newRow("operand without brackets") << "业务总额*2" << oper(QStringLiteral("业"));
        QTest::newRow("a semicolon") << "1;drop" << oper(QStringLiteral(";"));
        QTest::newRow("a quote") << "1'" << oper(QStringLiteral("'"));
        QTest::newRow("outside the basic plane first")
            << QStringLiteral("x") + QString::fromUcs4(U"\U0001F600") << QStringLiteral("您输入的提成公式含有非法字符【%1】，请重新输入！").arg(QString::fromUcs4(U"\U0001F600"));
        QTest::newRow("case matters") << "<业务总额>" << ok;
    }
    void check()
    {
        QFETCH(QString, formula);
        QFETCH(QString, message);
        QCOMPARE(CheckFormula(formula), message);
    }

    void operandsAreTheEighteenButtons()
    {
        QCOMPARE(FormulaOperands().size(), 18);
        QCOMPARE(QSet<QString>(FormulaOperands().begin(), FormulaOperands().end()).size(), 18);
    }
};

QTEST_GUILESS_MAIN(TestFormula)
#include "tst_formula.moc"
