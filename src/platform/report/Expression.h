// Expressions of report templates. A memo's text holds them in square brackets:
//   "[frxDBDataset1."开单人"]"  "第[Page#]页/共[TotalPages#]页"  "[(AmtToCN(<frxDBDataset1."实际金额">))]"
// Inside an expression a field is written ds."column" or <ds."column">, a system variable
// Page#, TotalPages#, Line#, Date, Time or Now (also in angle brackets). Literals are
// numbers, 'texts' ('' for a quote), true and false. Operators: + - * / div mod, = <> < >
// <= >=, and or not, parentheses. Functions: the aggregates SUM, COUNT, AVG, MIN, MAX
// (expression[, band name]), IIF, FORMATFLOAT, FORMATDATETIME, ROUND, ABS, TRIM, UPPERCASE,
// LOWERCASE, LENGTH, COPY, and the user functions the engine registers. Names of
// functions and variables are case-insensitive. There is nothing else: no assignment,
// no loops, no access to anything but the report's data.
#pragma once

#include <QString>
#include <QVariant>
#include <stdexcept>
#include <vector>

namespace xh::report {

struct ExprNode {
    enum class Kind { Literal, Field, Variable, Unary, Binary, Call };
    Kind kind = Kind::Literal;
    QVariant value;  // Literal
    QString name;    // Field: data set; Variable, Call: name; Unary, Binary: operator (lower case)
    QString field;   // Field: column
    std::vector<ExprNode> args;
};

// Parses one expression (the text between the brackets). On a syntax error returns false
// and says what is wrong in error.
bool parseExpression(const QString &text, ExprNode *out, QString *error);

// A text with bracketed expressions, split into literal parts and expressions.
struct TextPart {
    QString literal;
    bool isExpression = false;
    ExprNode expr;
};
using TextTemplate = std::vector<TextPart>;

// allowExpressions false keeps the whole text as one literal part.
bool parseTextTemplate(const QString &text, bool allowExpressions, TextTemplate *out, QString *error);

// Every expression of the text template and every node under them, depth first.
template <typename F>
void forEachNode(const ExprNode &n, F &&f)
{
    f(n);
    for (const ExprNode &a : n.args)
        forEachNode(a, f);
}

// A failure while evaluating: unknown function or variable, wrong arguments.
class EvalError : public std::runtime_error {
public:
    explicit EvalError(const QString &text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

// What an expression can see. The renderer implements it.
class EvalContext {
public:
    virtual ~EvalContext() = default;
    virtual QVariant fieldValue(const QString &dataSet, const QString &field) = 0;
    // Page#, TotalPages#, Line#, Date, Time, Now; raises EvalError for any other name.
    virtual QVariant variable(const QString &name) = 0;
    // SUM, COUNT, AVG, MIN, MAX with their argument nodes (name upper case).
    virtual QVariant aggregate(const QString &name, const std::vector<ExprNode> &args) = 0;
    // A registered user function; known false when no function of that name is registered.
    virtual QVariant userFunction(const QString &name, const QVariantList &args, bool *known) = 0;
};

// Raises EvalError.
QVariant evaluate(const ExprNode &node, EvalContext &ctx);

// The value as printed: numbers shortest (integers without decimals), dates
// "yyyy-mm-dd" (with " hh:mm:ss" unless midnight), true/false as "True"/"False", null
// and blobs empty. A format ("0.00", "#,##0.00", "yyyy-mm-dd hh:nn:ss") applies to
// numbers and dates it fits.
QString valueText(const QVariant &v, const QString &format = QString());
bool valueIsTrue(const QVariant &v);
double valueNumber(const QVariant &v);
bool valueIsNumber(const QVariant &v);

// "yyyy-mm-dd hh:nn:ss" style (mm after hours means minutes) into a QDateTime format.
QString dateFormatToQt(const QString &format);
// A number with a pattern "0", "0.00", "#,##0.00", its decimals "0" always shown and "#" where the
// figure has them ("0.00##": 1.1111 as 1.1111, 7 as 7.00); an empty text for a pattern that is none.
QString formatNumber(double v, const QString &pattern);

} // namespace xh::report
