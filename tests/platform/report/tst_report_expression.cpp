// Template expressions: parsing (also what must be refused), evaluation of operators,
// fields, built-in and user functions, and the printed form of values with formats.
#include "platform/report/Expression.h"

#include <QDateTime>
#include <QTest>

using namespace xh::report;

namespace {

// Two data sets with one current row each, Page# 2 of 5, and one user function.
class FixtureContext : public EvalContext {
public:
    // Names of the user functions that ran, in call order and in the spelling userFunction()
    // received. A name is added only after it was recognised, so an empty list proves that no
    // known function was called.
    QStringList userCalls;

    // The data set name is lowered before the lookup but the field name is not, so FRXDBDATASET1
    // with 实际金额 finds "frxdbdataset1.实际金额" and the table's keys must start in lower case. A key
    // that is not in the table gives an invalid QVariant, so a mistyped field reads as null and
    // does not fail.
    QVariant fieldValue(const QString &ds, const QString &field) override
    {
        const QString key = ds.toLower() + QLatin1Char('.') + field;
        static const QHash<QString, QVariant> values = {
            {QStringLiteral("frxdbdataset1.开单人"), QStringLiteral("张三")},
            {QStringLiteral("frxdbdataset1.实际金额"), 1234.5},
            {QStringLiteral("frxdbdataset1.数量"), qint64(3)},
            {QStringLiteral("frxdbdataset1.空"), QVariant()},
            {QStringLiteral("frxdbdataset1.日期"), QDateTime(QDate(2017, 8, 4), QTime(14, 5, 0))},
            {QStringLiteral("frxdbdataset2.急件"), true},
        };
        return values.value(key);
    }
    QVariant variable(const QString &name) override
    {
        const QString n = name.toLower();
        if (n == QLatin1String("page#"))
            return qint64(2);
        if (n == QLatin1String("totalpages#"))
            return qint64(5);
        throw EvalError(QStringLiteral("未知的变量：%1").arg(name));
    }
    // The arguments arrive as unevaluated nodes. Returning the name and their number shows that
    // SUM got both, including MasterData1, which would throw in variable() if it were evaluated as
    // a plain name.
    QVariant aggregate(const QString &name, const std::vector<ExprNode> &args) override
    {
        return QStringLiteral("%1/%2").arg(name).arg(args.size());
    }
    // known has to be set on each path: false leaves the name unknown, which evaluation reports as
    // an error. args.value(0) gives a null value when there is no argument, where args[0] would be
    // out of range.
    QVariant userFunction(const QString &name, const QVariantList &args, bool *known) override
    {
        *known = name.compare(QLatin1String("AmtToCN"), Qt::CaseInsensitive) == 0;
        if (!*known)
            return {};
        userCalls << name;
        return QStringLiteral("CN:") + valueText(args.value(0));
    }
};

// Parses a text, evaluates it and joins the parts in order. A parse error comes back as text, so
// the caller's QCOMPARE prints it; an EvalError is not caught here. The format reaches expression
// parts only, never literals.
QString evalText(const QString &text, EvalContext &ctx, const QString &format = QString())
{
    TextTemplate t;
    QString error;
    if (!parseTextTemplate(text, true, &t, &error))
        return QStringLiteral("PARSE ERROR: ") + error;
    QString out;
    for (const TextPart &p : t)
        out += p.isExpression ? valueText(evaluate(p.expr, ctx), format) : p.literal;
    return out;
}

} // namespace

class TstReportExpression : public QObject {
    Q_OBJECT

private slots:
    void textWithExpressions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bracket field") << "开单人：[frxDBDataset1.\"开单人\"]" << "" << "开单人：张三";
        QTest::newRow("angle field, data set name in any case") << "[<FRXDBDATASET1.\"实际金额\">]" << "" << "1234.5";
        QTest::newRow("page of pages") << "第[Page#]页/共[TotalPages#]页" << "" << "第2页/共5页";
        // The field holds a qint64, so 3 * 2 + 1 must print 7 with no decimals, while / in the
        // next row gives a fraction even for two integers.
        QTest::newRow("integer arithmetic stays integer") << "[<frxDBDataset1.\"数量\"> * 2 + 1]" << "" << "7";
        QTest::newRow("division gives a fraction") << "[7 / 2]" << "" << "3.5";
        QTest::newRow("div and mod") << "[7 div 2],[7 mod 2]" << "" << "3,1";
        QTest::newRow("division by zero prints nothing") << "a[1 / 0]b" << "" << "ab";
        QTest::newRow("precedence") << "[2 + 3 * 4 - (1 + 1)]" << "" << "12";
        QTest::newRow("text joins with numbers") << "['第' + 3 + '行']" << "" << "第3行";
        QTest::newRow("quote in a literal") << "['it''s']" << "" << "it's";
        // The search for the closing bracket has to skip quoted text; otherwise the ] after x
        // would end the expression inside the quotes.
        QTest::newRow("brackets inside quotes") << "[' [x] ']" << "" << " [x] ";
        // The > closes the field name and = then compares 3 with 3. Read together as >= they would
        // leave the field name open.
        QTest::newRow("comparison with > right after a field") << "[IIF(<frxDBDataset1.\"数量\">=3, 'yes', 'no')]" << "" << "yes";
        QTest::newRow("not and or") << "[IIF(not (1 > 2) and (false or true), 'T', 'F')]" << "" << "T";
        QTest::newRow("null reads empty") << "[<frxDBDataset1.\"空\">]|" << "" << "|";
        QTest::newRow("null counts as 0") << "[<frxDBDataset1.\"空\"> + 5]" << "" << "5";
        QTest::newRow("memo format") << "[<frxDBDataset1.\"实际金额\">]" << "#,##0.00" << "1,234.50";
        // The double nearest to 2.675 lies slightly below it, so rounding its exact binary value
        // would give 2.67; the expected 2.68 needs rounding of the figure as written.
        QTest::newRow("format rounds half away from zero") << "[2.675]" << "0.00" << "2.68";
        QTest::newRow("negative format") << "[-1234567.891]" << "#,##0.00" << "-1,234,567.89";
        QTest::newRow("no minus zero") << "[-0.001]" << "0.00" << "0.00";
        // Optional decimals: shown where the figure has them, up to the pattern's places.
        QTest::newRow("a price of four places") << "[1.1111]" << "0.00##" << "1.1111";
        QTest::newRow("a price of three places") << "[2.675]" << "0.00##" << "2.675";
        QTest::newRow("a whole price") << "[7]" << "0.00##" << "7.00";
        QTest::newRow("an amount of three places, grouped") << "[1234.885]" << "#,##0.00##" << "1,234.885";
        QTest::newRow("an amount of two places, grouped") << "[1234.5]" << "#,##0.00##" << "1,234.50";
        QTest::newRow("optional decimals only") << "[2.5]" << "0.##" << "2.5";
        QTest::newRow("optional decimals of a whole number") << "[3]" << "0.##" << "3";
        QTest::newRow("past the optional places") << "[1.23456]" << "0.00##" << "1.2346";
        // 2.25 is exact in binary, so this is a true tie: half to even would give 2.2.
        QTest::newRow("FormatFloat") << "[FormatFloat('0.0', 2.25)]" << "" << "2.3";
        QTest::newRow("date of a datetime field") << "[<frxDBDataset1.\"日期\">]" << "" << "2017-08-04 14:05:00";
        // mm has two meanings in one pattern: month 08 after the year, minute 05 after hh.
        QTest::newRow("FormatDateTime with minutes after hours") << "[FormatDateTime('yyyy年mm月dd日 hh:mm', <frxDBDataset1.\"日期\">)]" << "" << "2017年08月04日 14:05";
        QTest::newRow("date format on a memo") << "[<frxDBDataset1.\"日期\">]" << "yyyy-mm-dd" << "2017-08-04";
        QTest::newRow("bool prints True") << "[<frxDBDataset2.\"急件\">]" << "" << "True";
        QTest::newRow("copy is 1-based") << "[Copy('ABCDE', 2, 3)]" << "" << "BCD";
        // 1.005 is stored slightly below its value and must still become 1.01; 2.5 goes to 3, not
        // to the even 2.
        QTest::newRow("round to places") << "[Round(1.005, 2)] [Round(2.5)]" << "" << "1.01 3";
        QTest::newRow("user function, name in any case") << "[(amttocn(<frxDBDataset1.\"实际金额\">))]" << "" << "CN:1234.5";
        QTest::newRow("aggregate goes to the context") << "[SUM(<frxDBDataset1.\"实际金额\">, MasterData1)]" << "" << "SUM/2";
    }
    void textWithExpressions()
    {
        QFETCH(QString, text);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        FixtureContext ctx;
        QCOMPARE(evalText(text, ctx, format), expected);
    }

    void expressionsCanBeSwitchedOff()
    {
        TextTemplate t;
        QString error;
        QVERIFY(parseTextTemplate(QStringLiteral("规格[mm]"), false, &t, &error));
        QCOMPARE(int(t.size()), 1);
        QCOMPARE(t[0].literal, QStringLiteral("规格[mm]"));
        QVERIFY(!t[0].isExpression);
    }

    void syntaxErrors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("errorPart");
        QTest::newRow("open bracket") << "合计[1 + 2" << "没有对应";
        QTest::newRow("empty brackets") << "[]" << "为空";
        QTest::newRow("dangling operator") << "[1 +]" << "不完整";
        // The open quote takes in the closing bracket too, so this row and the next expect the
        // same message part as a bracket that is never closed.
        QTest::newRow("unclosed quote") << "['abc]" << "没有对应";
        QTest::newRow("unclosed field name") << "[frxDBDataset1.\"开单人]" << "没有对应";
        QTest::newRow("angle bracket not closed") << "[<frxDBDataset1.\"a\"]" << "缺少“>”";
        // x is a complete expression by itself, so the error is about what is left over, as with
        // the second number in the next row.
        QTest::newRow("assignment is no expression") << "[x := 1]" << "多余";
        QTest::newRow("two expressions") << "[1 2]" << "多余";
        QTest::newRow("missing parenthesis") << "[(1 + 2]" << "缺少“)”";
    }
    void syntaxErrors()
    {
        QFETCH(QString, text);
        QFETCH(QString, errorPart);
        TextTemplate t;
        QString error;
        QVERIFY(!parseTextTemplate(text, true, &t, &error));
        QVERIFY2(error.contains(errorPart), qPrintable(error));
    }

    void unknownNamesFailWhenEvaluated_data()
    {
        QTest::addColumn<QString>("expr");
        QTest::addColumn<QString>("errorPart");
        QTest::newRow("unknown function") << "Shell('rm')" << "未知的函数：Shell";
        QTest::newRow("unknown variable") << "Foo" << "未知的变量：Foo";
        QTest::newRow("wrong argument count") << "IIF(1, 2)" << "参数个数";
    }
    void unknownNamesFailWhenEvaluated()
    {
        QFETCH(QString, expr);
        QFETCH(QString, errorPart);
        ExprNode n;
        QString error;
        // These rows must parse: names and argument counts are checked at evaluation, so a parse
        // error here is a failure of its own.
        QVERIFY2(parseExpression(expr, &n, &error), qPrintable(error));
        FixtureContext ctx;
        try {
            evaluate(n, ctx);
            // Reached only if evaluate() returned without throwing; QFAIL records the failure and
            // leaves the function.
            QFAIL("evaluation should have failed");
        } catch (const EvalError &e) {
            QVERIFY2(e.text().contains(errorPart), qPrintable(e.text()));
        }
    }

    void iifEvaluatesOnlyTheChosenBranch()
    {
        ExprNode n;
        QString error;
        // The condition is true, so the AmtToCN call stands in the branch not taken. The fixture
        // knows that function and would have noted the call in userCalls.
        QVERIFY(parseExpression(QStringLiteral("IIF(1 = 1, 'a', AmtToCN(1))"), &n, &error));
        FixtureContext ctx;
        QCOMPARE(evaluate(n, ctx).toString(), QStringLiteral("a"));
        QVERIFY(ctx.userCalls.isEmpty());
    }

    // Numbers are true when not zero, whatever their sign; a text is true for True, but not merely
    // for being non-empty, as x shows.
    void truthOfValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("truth");
        QTest::newRow("null") << QVariant() << false;
        QTest::newRow("zero") << QVariant(qint64(0)) << false;
        QTest::newRow("non-zero") << QVariant(-1.0) << true;
        QTest::newRow("yes/no stored as -1") << QVariant(qint64(-1)) << true;
        QTest::newRow("text true") << QVariant(QStringLiteral("True")) << true;
        QTest::newRow("text 0") << QVariant(QStringLiteral("0")) << false;
        QTest::newRow("other text") << QVariant(QStringLiteral("x")) << false;
    }
    void truthOfValues()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, truth);
        QCOMPARE(valueIsTrue(value), truth);
    }
};

QTEST_GUILESS_MAIN(TstReportExpression)
#include "tst_report_expression.moc"
