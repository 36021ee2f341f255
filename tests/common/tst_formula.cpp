// The check of commission formulas shared by the formula editor and the server.
#include "common/formula.h"

#include <QRandomGenerator>
#include <QTest>
#include <functional>

using namespace xh;

namespace {

// Tests the two steps a commission formula goes through: CheckFormula, which looks only at
// characters and operand names, and EvaluateFormula, which reckons the formula or says why it
// cannot. Fixed cases pin the results and the exact messages. A seeded generator then builds
// formulas as text together with their value, worked out step by step with FormulaNumber, and
// compares that with what the evaluator makes of the text. FormulaNumber's own arithmetic is
// checked separately against Money's rounding, since the generated cases rest on it.
FormulaNumber formulaMoney(const char *text)
{
    // The parse result is used without a check, so the text must be a literal that Money can read.
    return FormulaNumber::of(*Money::parse(QString::fromLatin1(text)));
}

// The operands of the reckoning cases: 业务总额 75, 业务毛利 56.5, 安装提成 0, the roles 1 or 0.
QHash<QString, FormulaNumber> caseOperands()
{
    // Only six operands are given. The case with 外协成本 relies on that one being absent here, so
    // adding it with a value other than 0 would change the expected 84.75.
    return {{QStringLiteral("业务总额"), formulaMoney("75")},    {QStringLiteral("业务毛利"), formulaMoney("56.5")},
            {QStringLiteral("安装提成"), formulaMoney("0")},     {QStringLiteral("技术等级"), formulaMoney("1.5")},
            {QStringLiteral("业务员"), FormulaNumber::whole(1)}, {QStringLiteral("开单员"), FormulaNumber::whole(0)}};
}

// A formula as text with the value it stands for, built from its parts.
struct BuiltFormula {
    QString text;
    // Empty when the tree cannot be reckoned, because of a division by 0 or a step that leaves the
    // number's range. It does not say which of the two it was.
    std::optional<FormulaNumber> value;
};

} // namespace

class TestFormula : public QObject {
    Q_OBJECT

private slots:
    void check_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("message");
        // Stays empty: an empty message is how CheckFormula reports a formula it accepts.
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
        // Grammar is not this check's business. The same "(((" and "1+" are refused in
        // evaluate_data, with 缺少运算数.
        QTest::newRow("unbalanced passes") << "(((" << ok;
        QTest::newRow("dangling operator passes") << "1+" << ok;
        QTest::newRow("blanks around an operator") << "<业务总额> * 0.05" << oper(QStringLiteral(" "));
        // A name that is not in the list does not match as an operand, so the check stops at its
        // opening < and reports that character, not the name.
        QTest::newRow("unknown operand stops at <") << "<提成>*2" << oper(QStringLiteral("<"));
        QTest::newRow("a letter") << "2x3" << oper(QStringLiteral("x"));
        QTest::newRow("operand without brackets") << "业务总额*2" << oper(QStringLiteral("业"));
        QTest::newRow("a semicolon") << "1;drop" << oper(QStringLiteral(";"));
        QTest::newRow("a quote") << "1'" << oper(QStringLiteral("'"));
        // The x comes first and would be refused too, yet the message is about the second
        // character and speaks of 非法字符, not 非法运算符. That character takes two QChars, and both must
        // end up in the message.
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

    // What a formula comes to, exactly, rounded at two places; or why it cannot be reckoned.
    void evaluate_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("value"); // rounded at 2 places; empty: none
        // A formula has either a value or a reason, and the column that does not apply is left
        // empty. A blank formula has neither.
        QTest::addColumn<QString>("error");
        QTest::newRow("the editor's example") << "<业务员>*<业务总额>*0.05" << "3.75" << "";
        QTest::newRow("a role he does not act in") << "<开单员>*<业务总额>*0.05" << "0" << "";
        QTest::newRow("products before sums") << "1+2*3-4/2" << "5" << "";
        // (8/4)/2 is 1, and 1-1-1 is -1. Grouping from the right would give 8/(4/2) = 4 for the
        // quotient alone.
        QTest::newRow("left to right") << "8/4/2-1-1" << "-1" << "";
        QTest::newRow("three kinds of brackets") << "{(1+2)*[3-1]}/4" << "1.5" << "";
        // Signs may follow an operator or another sign: -75 * -2 is 150, and the second + of ++1
        // is only a sign, which makes 151.
        QTest::newRow("signs") << "-<业务总额>*-2++1" << "151" << "";
        QTest::newRow("a third, three times, is whole") << "<业务总额>/3*3" << "75" << "";
        // 75 * 0.009 is exactly 0.675, which goes up to 0.68; the next case mirrors it below zero.
        QTest::newRow("exact halves away from zero (a double is below)") << "<业务总额>*0.009" << "0.68" << "";
        QTest::newRow("negative halves away from zero") << "-<业务总额>*0.009" << "-0.68" << "";
        QTest::newRow("points at either end") << ".5+5." << "5.5" << "";
        QTest::newRow("every operand, those not given as 0") << "<业务毛利>*<技术等级>+<外协成本>" << "84.75" << "";
        QTest::newRow("empty: nothing, no reason") << "" << "" << "";
        QTest::newRow("blanks only") << "  " << "" << "";
        QTest::newRow("division by 0") << "<业务总额>/<安装提成>" << "" << "除数为0";
        // The divisor is 0 only once the bracket has been reckoned (1 - 1), so looking for a
        // literal 0 would not find it.
        QTest::newRow("division by a bracket of 0") << "1/(<业务员>-1)" << "" << "除数为0";
        QTest::newRow("an open bracket") << "[<业务总额>*0.5" << "" << "括号不配对";
        QTest::newRow("a bracket closed by another kind") << "(1+2]" << "" << "括号不配对";
        QTest::newRow("a stray closing bracket") << "1+2)" << "" << "括号不配对";
        // The brackets do not pair up either, but the missing operand is the reason given. The
        // texts of these cases fix which reason wins when two apply.
        QTest::newRow("(((") << "(((" << "" << "缺少运算数";
        QTest::newRow("a dangling operator") << "1+" << "" << "缺少运算数";
        QTest::newRow("two operators") << "1*/2" << "" << "缺少运算数";
        QTest::newRow("empty brackets") << "()" << "" << "缺少运算数";
        QTest::newRow("two operands side by side") << "<业务总额><业务员>" << "" << "缺少运算符";
        QTest::newRow("a number before a bracket") << "2(3)" << "" << "缺少运算符";
        QTest::newRow("a bracket after a bracket") << "(2)(3)" << "" << "缺少运算符";
        QTest::newRow("two points") << "1.2.3" << "" << "数字【1.2.3】不正确";
        QTest::newRow("a point alone") << "." << "" << "数字【.】不正确";
        QTest::newRow("an unknown operand") << "<提成>*2" << "" << "运算数【<提成>】不存在";
        // Without a closing > the operand runs to the end of the text, and that whole piece is
        // quoted in the message.
        QTest::newRow("an operand not closed") << "2*<业务总额" << "" << "运算数【<业务总额】不存在";
        // A blank inside a formula is refused, unlike a formula made of blanks only, which counts
        // as empty.
        QTest::newRow("a blank") << "1 +2" << "" << "含有非法字符【 】";
        QTest::newRow("a letter first") << "x" << "" << "含有非法字符【x】";
        // A formula is stored by whoever edits staff and reckoned by the server at a settlement:
        // nesting deep enough to exhaust the stack is refused, not followed.
        QTest::newRow("brackets nested beyond reason") << QString(100000, u'(') + u'1' + QString(100000, u')') << "" << "括号或正负号嵌套过深";
        // A sign can stand before a sign, so a row of them nests just as brackets do and needs the
        // same limit.
        QTest::newRow("signs nested beyond reason") << QString(100000, u'-') + u'1' << "" << "括号或正负号嵌套过深";
        // The limit must leave room for 50 levels. The expected value is read by Money::parse, so
        // "6.00" means the same as 6.
        QTest::newRow("brackets nested as a person writes them") << QString(50, u'[') + u'2' + QString(50, u']') + "*3" << "6.00" << "";
        QTest::newRow("beyond what it holds") << "999999999999999999999999999999*999999999999999999999999999999" << "" << "计算结果超出范围";
    }
    void evaluate()
    {
        QFETCH(QString, formula);
        QFETCH(QString, value);
        QFETCH(QString, error);
        const FormulaOutcome out = EvaluateFormula(formula, caseOperands());
        QCOMPARE(out.error, error);
        // Checked before the value is used: a value must be there exactly when the row expects
        // one.
        QCOMPARE(out.value.has_value(), !value.isEmpty());
        if (out.value)
            QCOMPARE(out.value->rounded(2), Money::parse(value));
    }

    // Property, over generated formulas (seeded): the text of a tree of sums, products,
    // quotients, signs and brackets of any kind over numbers and operands comes to the value
    // of the tree worked out step by step; a tree with a division by 0 gives that reason.
    void aFormulaComesToTheValueOfItsTree()
    {
        QRandomGenerator random(20261216);
        const QHash<QString, FormulaNumber> operands = caseOperands();
        const QStringList names = operands.keys();
        // A std::function and not auto, because the lambda calls itself and has to capture a
        // variable whose type is already known.
        const std::function<BuiltFormula(int)> build = [&](int depth) -> BuiltFormula {
            // At depth 0 only the two leaves, number and operand, can be picked, which ends the
            // recursion. Above that, 0 to 3 pick one of the cases below and 4 to 6 fall through to
            // the two-sided operators, so these come up three times in seven.
            const int pick = depth == 0 ? int(random.bounded(2)) : int(random.bounded(7));
            if (pick == 0) {
                // The digits after the point are a plain number without leading zeros, such as
                // 417.5 or 3.82. The value is parsed from the same text, so the two cannot drift
                // apart.
                const QString n = QString::number(random.bounded(1000)) + (random.bounded(2) ? QStringLiteral(".") + QString::number(random.bounded(100)) : QString());
                return {n, FormulaNumber::parse(n)};
            }
            if (pick == 1) {
                const QString name = names[int(random.bounded(qsizetype(names.size())))];
                return {QLatin1Char('<') + name + QLatin1Char('>'), operands.value(name)};
            }
            if (pick == 2) {
                const BuiltFormula inner = build(depth - 1);
                const int kind = int(random.bounded(3));
                // One index picks both brackets, so they match in kind; the value of the inner
                // formula passes through unchanged.
                const QString open = QStringList{"(", "[", "{"}[kind], close = QStringList{")", "]", "}"}[kind];
                return {open + inner.text + close, inner.value};
            }
            if (pick == 3) {
                const BuiltFormula inner = build(depth - 1);
                // The bracket makes the sign cover the whole inner formula: -(1+2) is -3, while
                // -1+2 would be 1. The expected value is reckoned as 0 minus the inner one.
                const QString bracketed = QLatin1Char('(') + inner.text + QLatin1Char(')');
                return {QLatin1Char('-') + bracketed, inner.value ? FormulaNumber().minus(*inner.value) : std::nullopt};
            }
            // Both sides bracketed, so that the tree's order is the text's.
            const BuiltFormula a = build(depth - 1), b = build(depth - 1);
            const QString op = QStringList{"+", "-", "*", "/"}[int(random.bounded(4))];
            // Stays empty if either side has no value, so a division by 0 deep in the tree carries
            // up to the root.
            std::optional<FormulaNumber> v;
            if (a.value && b.value) {
                if (op == QLatin1String("+"))
                    v = a.value->plus(*b.value);
                else if (op == QLatin1String("-"))
                    v = a.value->minus(*b.value);
                else if (op == QLatin1String("*"))
                    v = a.value->times(*b.value);
                else
                    v = b.value->isZero() ? std::nullopt : a.value->over(*b.value);
            }
            return {QLatin1Char('(') + a.text + QStringLiteral(")") + op + QLatin1Char('(') + b.text + QLatin1Char(')'), v};
        };
        // Counts the formulas whose value was really compared, for the check after the loop.
        int reckoned = 0;
        for (int i = 0; i < 400; ++i) {
            const BuiltFormula f = build(int(random.bounded(5)));
            const FormulaOutcome out = EvaluateFormula(f.text, operands);
            // The two functions have to agree this far: whatever the generator builds from known
            // operands must also pass the editor's check.
            QVERIFY2(CheckFormula(f.text).isEmpty(), qPrintable(f.text));
            if (f.value) {
                QVERIFY2(out.value.has_value(), qPrintable(f.text + QStringLiteral(": ") + out.error));
                // Compared as exact numbers, not after rounding, so a small error in the evaluator
                // cannot hide behind the second decimal.
                QVERIFY2(*out.value == *f.value, qPrintable(f.text));
                ++reckoned;
            } else {
                // The built formula does not keep the reason for its missing value, so either of
                // the two possible ones is accepted, but no other.
                QVERIFY2(!out.value && (out.error == QStringLiteral("除数为0") || out.error == QStringLiteral("计算结果超出范围")),
                         qPrintable(f.text + QStringLiteral(": ") + out.error));
            }
        }
        // Keeps the test from passing on failures alone: more than 300 of the 400 formulas must
        // have had a value to compare.
        QVERIFY(reckoned > 300);
    }

    // Property, over generated amounts (seeded): the exact numbers' steps undo each other, and
    // rounding at any places is the books' rounding of the same value.
    void exactNumbersUndoTheirStepsAndRoundAsTheBooks()
    {
        QRandomGenerator random(121);
        for (int i = 0; i < 2000; ++i) {
            const Money a = Money::fromUnits(qint64(random.bounded(2'000'000'000)) - 1'000'000'000);
            // The + 1 keeps b between 1 and 2,000,000 units. It must not be 0, because it is used
            // as a divisor below.
            const Money b = Money::fromUnits(qint64(random.bounded(2'000'000)) + 1);
            const FormulaNumber x = FormulaNumber::of(a), y = FormulaNumber::of(b);
            // Dividing first is the hard case: a quotient such as 1/3 has no finite decimal form,
            // so coming back to x exactly needs a number that does not round on the way.
            QCOMPARE(*x.over(y)->times(y), x);
            QCOMPARE(*x.plus(y)->minus(y), x);
            QCOMPARE(*x.times(y)->over(y), x);
            const int places = int(random.bounded(5));
            // With a single factor, Money::product does nothing but round, at 0 to 4 places here.
            QCOMPARE(x.rounded(places), Money::product({a}, places));
            // The product is rounded once, at the end. Rounding the factors first could give
            // another last digit.
            QCOMPARE(x.times(y)->rounded(places), Money::product({a, b}, places));
        }
    }

    void operandsAreTheEighteenButtons()
    {
        QCOMPARE(FormulaOperands().size(), 18);
        // A set drops duplicates, so together with the size above, 18 here means that no operand
        // is listed twice.
        QCOMPARE(QSet<QString>(FormulaOperands().begin(), FormulaOperands().end()).size(), 18);
    }
};

QTEST_GUILESS_MAIN(TestFormula)
#include "tst_formula.moc"
