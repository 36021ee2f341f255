/*
 * Turns report expressions, and text with expressions in brackets, into trees, then works the
 * trees out to values and printable text. parseTextTemplate cuts a text into literal and bracketed
 * parts and hands each bracket's content to parseExpression, whose Parser builds an ExprNode tree.
 * evaluate walks such a tree and gets fields, variables, aggregates and user functions from the
 * EvalContext. Values travel as QVariant; valueNumber, valueIsTrue and valueText decide how a type
 * converts, and the operators and built-in functions rest on them. Bad syntax comes back as false
 * with a message, while an unknown function or a wrong argument count throws EvalError out of
 * evaluate.
 */
#include "Expression.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace xh::report {

namespace {

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Recursive descent over the characters; the grammar is in the header.
class Parser {
public:
    explicit Parser(const QString &text) : s_(text) {}

    // The descent reports errors by throwing EvalError through fail(), and this is where they
    // become a return value. On false, out may already hold a tree: "1 2" stores the 1 before the
    // leftover "2" is noticed.
    bool parse(ExprNode *out, QString *error)
    {
        try {
            *out = orExpr();
            // Whatever is left after a complete expression is an error; without this check "a b"
            // would pass as plain "a".
            skip();
            if (i_ < s_.size())
                fail(QStringLiteral("多余的内容“%1”").arg(s_.mid(i_)));
            return true;
        } catch (const EvalError &e) {
            if (error)
                *error = e.text();
            return false;
        }
    }

private:
    [[noreturn]] void fail(const QString &what) { throw EvalError(what); }

    void skip()
    {
        while (i_ < s_.size() && s_[i_].isSpace())
            ++i_;
    }
    // Gives the next character after blanks without consuming it. At the end it gives a null
    // QChar, which primary() reports as an incomplete expression.
    QChar peek()
    {
        skip();
        return i_ < s_.size() ? s_[i_] : QChar();
    }
    // Consumes op only on a match, so callers can try one operator after another from the same
    // place. Skipped blanks stay skipped either way.
    bool eat(QLatin1String op)
    {
        skip();
        if (s_.mid(i_, op.size()) == op) {
            i_ += op.size();
            return true;
        }
        return false;
    }
    // A keyword such as "and", not followed by an identifier character.
    bool eatWord(QLatin1String w)
    {
        skip();
        if (s_.mid(i_, w.size()).compare(w, Qt::CaseInsensitive) != 0)
            return false;
        const qsizetype end = i_ + w.size();
        // Keeps a keyword from matching the front of a longer name: in "a order" the "or" is
        // refused because "d" follows it.
        if (end < s_.size() && isIdentChar(s_[end]))
            return false;
        i_ = end;
        return true;
    }
    void expect(QLatin1String op)
    {
        if (!eat(op))
            fail(QStringLiteral("缺少“%1”").arg(op));
    }

    static ExprNode binary(const QString &op, ExprNode a, ExprNode b)
    {
        ExprNode n;
        n.kind = ExprNode::Kind::Binary;
        n.name = op;
        n.args.push_back(std::move(a));
        n.args.push_back(std::move(b));
        return n;
    }

    // Each grammar level calls the next tighter one for its operands, so the call chain is the
    // precedence: or, and, not, comparison, + and -, * / div mod, sign, primary. The loops fold to
    // the left: 10 - 4 - 3 becomes (10 - 4) - 3, which is 3.
    ExprNode orExpr()
    {
        ExprNode n = andExpr();
        while (eatWord(QLatin1String("or")))
            n = binary(QStringLiteral("or"), std::move(n), andExpr());
        return n;
    }
    ExprNode andExpr()
    {
        ExprNode n = notExpr();
        while (eatWord(QLatin1String("and")))
            n = binary(QStringLiteral("and"), std::move(n), notExpr());
        return n;
    }
    // Sits above comparison, so "not a = b" means not (a = b). The recursion allows "not not a".
    ExprNode notExpr()
    {
        if (eatWord(QLatin1String("not"))) {
            ExprNode n;
            n.kind = ExprNode::Kind::Unary;
            n.name = QStringLiteral("not");
            n.args.push_back(notExpr());
            return n;
        }
        return comparison();
    }
    // Takes at most one comparison: in "a = b = c" the second "=" is left over and makes the parse
    // fail. Parentheses are needed to compare the result of a comparison.
    ExprNode comparison()
    {
        ExprNode n = additive();
        // The two-character operators must come first. With "<" tried earlier, "a <= b" would lose
        // its "<" and leave "=" where an operand is expected.
        static const char *const ops[] = {"<>", "<=", ">=", "=", "<", ">"};
        for (const char *op : ops)
            if (eat(QLatin1String(op)))
                return binary(QString::fromLatin1(op), std::move(n), additive());
        return n;
    }
    ExprNode additive()
    {
        ExprNode n = multiplicative();
        for (;;) {
            if (eat(QLatin1String("+")))
                n = binary(QStringLiteral("+"), std::move(n), multiplicative());
            else if (eat(QLatin1String("-")))
                n = binary(QStringLiteral("-"), std::move(n), multiplicative());
            else
                return n;
        }
    }
    ExprNode multiplicative()
    {
        ExprNode n = unary();
        for (;;) {
            if (eat(QLatin1String("*")))
                n = binary(QStringLiteral("*"), std::move(n), unary());
            else if (eat(QLatin1String("/")))
                n = binary(QStringLiteral("/"), std::move(n), unary());
            else if (eatWord(QLatin1String("div")))
                n = binary(QStringLiteral("div"), std::move(n), unary());
            else if (eatWord(QLatin1String("mod")))
                n = binary(QStringLiteral("mod"), std::move(n), unary());
            else
                return n;
        }
    }
    // Binds tighter than the multiplying operators, so "-a * b" is (-a) * b. A leading plus leaves
    // no node in the tree.
    ExprNode unary()
    {
        if (eat(QLatin1String("-"))) {
            ExprNode n;
            n.kind = ExprNode::Kind::Unary;
            n.name = QStringLiteral("-");
            n.args.push_back(unary());
            return n;
        }
        if (eat(QLatin1String("+")))
            return unary();
        return primary();
    }

    QString identifier()
    {
        skip();
        if (i_ >= s_.size() || !isIdentStart(s_[i_]))
            fail(QStringLiteral("缺少名称"));
        const qsizetype start = i_;
        while (i_ < s_.size() && isIdentChar(s_[i_]))
            ++i_;
        // One "#" may close a name and becomes part of it; it cannot stand inside, so "a#b" reads
        // as "a#" with "b" left over.
        if (i_ < s_.size() && s_[i_] == QLatin1Char('#'))
            ++i_;
        return s_.mid(start, i_ - start);
    }
    QString quoted(QChar q)
    {
        // at the opening quote; a doubled quote stands for one
        ++i_;
        QString out;
        for (;;) {
            if (i_ >= s_.size())
                fail(QStringLiteral("引号没有结束"));
            if (s_[i_] == q) {
                // Looks one character ahead to tell a doubled quote from the closing one: 'it''s'
                // gives it's, and '' gives an empty string.
                if (i_ + 1 < s_.size() && s_[i_ + 1] == q) {
                    out += q;
                    i_ += 2;
                    continue;
                }
                ++i_;
                return out;
            }
            out += s_[i_++];
        }
    }
    // After a data set name: ."column" or .column
    ExprNode fieldAfter(const QString &dataSet)
    {
        ExprNode n;
        n.kind = ExprNode::Kind::Field;
        n.name = dataSet;
        if (peek() == QLatin1Char('"'))
            n.field = quoted(QLatin1Char('"'));
        else
            n.field = identifier();
        return n;
    }
    // The dot decides what a name is: "ds.col" is a field of data set ds, while "total" alone is a
    // variable. Names are not checked here, since the parser has no access to the data.
    ExprNode reference(const QString &name)
    {
        if (eat(QLatin1String(".")))
            return fieldAfter(name);
        ExprNode n;
        n.kind = ExprNode::Kind::Variable;
        n.name = name;
        return n;
    }

    ExprNode primary()
    {
        const QChar c = peek();
        if (c.isNull())
            fail(QStringLiteral("表达式不完整"));
        if (c.isDigit()) {
            const qsizetype start = i_;
            while (i_ < s_.size() && s_[i_].isDigit())
                ++i_;
            // A dot belongs to the number only when a digit follows, so "1.5" is read whole and
            // "1." stops before its dot.
            if (i_ + 1 < s_.size() && s_[i_] == QLatin1Char('.') && s_[i_ + 1].isDigit()) {
                ++i_;
                while (i_ < s_.size() && s_[i_].isDigit())
                    ++i_;
            }
            ExprNode n;
            const QString digits = s_.mid(start, i_ - start);
            bool ok = false;
            // Whole numbers stay qint64, so that arithmetic() can work on them without rounding.
            // "1.5", or digits too long for 64 bits, fail this conversion and become double.
            const qint64 whole = digits.toLongLong(&ok);
            n.value = ok ? QVariant(whole) : QVariant(digits.toDouble());
            return n;
        }
        if (c == QLatin1Char('\'')) {
            ExprNode n;
            n.value = quoted(QLatin1Char('\''));
            return n;
        }
        if (c == QLatin1Char('(')) {
            ++i_;
            ExprNode n = orExpr();
            expect(QLatin1String(")"));
            return n;
        }
        // At the start of an operand "<" opens a bracketed reference; as an operator it is
        // consumed by comparison() first. So "a < <ds.b>" is read without confusion.
        if (c == QLatin1Char('<')) {
            ++i_;
            ExprNode n = reference(identifier());
            // Only the '>' itself: "<ds."a">=5" compares the field with 5.
            skip();
            if (i_ >= s_.size() || s_[i_] != QLatin1Char('>'))
                fail(QStringLiteral("缺少“>”"));
            ++i_;
            return n;
        }
        if (isIdentStart(c)) {
            const QString name = identifier();
            // true and false are tested before calls and references, so neither word can name a
            // variable, data set or function.
            if (name.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
                ExprNode n;
                n.value = true;
                return n;
            }
            if (name.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
                ExprNode n;
                n.value = false;
                return n;
            }
            // Any name and any number of arguments are accepted here. They are checked only when
            // the call is evaluated, so a misspelt function still parses.
            if (eat(QLatin1String("("))) {
                ExprNode n;
                n.kind = ExprNode::Kind::Call;
                n.name = name;
                if (!eat(QLatin1String(")"))) {
                    do
                        n.args.push_back(orExpr());
                    while (eat(QLatin1String(",")));
                    expect(QLatin1String(")"));
                }
                return n;
            }
            return reference(name);
        }
        fail(QStringLiteral("无法识别“%1”").arg(s_.mid(i_)));
    }

    // A reference, not a copy: the text must outlive the parser. parseExpression keeps to this by
    // using a temporary Parser within one statement.
    const QString &s_;
    // Next unread character. It only moves forward; the grammar never has to back up over consumed
    // text.
    qsizetype i_ = 0;
};

// Goes by the stored type, not the content: the string "12" and a bool are not numeric here,
// though valueNumber can convert both.
bool isNumeric(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isInteger(const QVariant &v)
{
    return isNumeric(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

bool isDate(const QVariant &v)
{
    return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate;
}

QDateTime toDateTime(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    return v.toDateTime();
}

// An invalid value counts as 0 beside a number or another invalid value. Two dates compare by
// time, a plain date standing for the start of its day. Other pairs compare as text with case
// respected, so the string "10" against the number 9 is a text comparison and sorts first.
int compareValues(const QVariant &a, const QVariant &b)
{
    if ((isNumeric(a) || !a.isValid()) && (isNumeric(b) || !b.isValid())) {
        const double x = valueNumber(a), y = valueNumber(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isDate(a) && isDate(b)) {
        const QDateTime x = toDateTime(a), y = toDateTime(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(valueText(a), valueText(b));
}

QVariant arithmetic(const QString &op, const QVariant &a, const QVariant &b)
{
    const bool numA = isNumeric(a) || !a.isValid(), numB = isNumeric(b) || !b.isValid();
    if (op == QLatin1String("+") && (!numA || !numB)) {
        // A number added to a date counts in days, rounded to whole seconds: 1.5 adds 129600
        // seconds. The date has to be on the left; in other mixes "+" joins the texts, so 'No ' +
        // 5 gives "No 5".
        if (isDate(a) && isNumeric(b))
            return toDateTime(a).addSecs(qint64(std::llround(valueNumber(b) * 86400)));
        return valueText(a) + valueText(b);
    }
    if (op == QLatin1String("-") && isDate(a) && isNumeric(b))
        return toDateTime(a).addSecs(-qint64(std::llround(valueNumber(b) * 86400)));
    const bool ints = (isInteger(a) || !a.isValid()) && (isInteger(b) || !b.isValid());
    if (op == QLatin1String("div") || op == QLatin1String("mod")) {
        // Both sides lose their decimals before the division, towards zero: 7.9 div 2 is 3 and -7
        // mod 2 is -1. The zero test comes after this cut, so a divisor of 0.5 also gives an empty
        // value.
        const qint64 x = qint64(valueNumber(a)), y = qint64(valueNumber(b));
        if (y == 0)
            return {};
        return op == QLatin1String("div") ? x / y : x % y;
    }
    // Whole numbers stay whole for +, - and *, with an invalid operand as 0. "/" is left out
    // because 7 / 2 has to give 3.5.
    if (ints && op != QLatin1String("/")) {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        if (op == QLatin1String("+"))
            return x + y;
        if (op == QLatin1String("-"))
            return x - y;
        return x * y;
    }
    const double x = valueNumber(a), y = valueNumber(b);
    if (op == QLatin1String("+"))
        return x + y;
    if (op == QLatin1String("-"))
        return x - y;
    if (op == QLatin1String("*"))
        return x * y;
    if (y == 0)
        return {}; // a division by zero prints nothing rather than stopping the print
    return x / y;
}

void requireArgs(const ExprNode &n, int min, int max)
{
    const int count = int(n.args.size());
    if (count < min || count > max)
        throw EvalError(QStringLiteral("函数 %1 的参数个数不对").arg(n.name));
}

// Half away from zero, on the decimal digits the number shows.
double roundTo(double v, int places)
{
    const double f = std::pow(10.0, places);
    const double scaled = v * f;
    // The small nudge away from zero makes up for binary fractions. 1.005 * 100 is stored just
    // below 100.5 and would round to 100; with the nudge it rounds to 101, giving 1.01.
    const double r = std::round(scaled + (scaled >= 0 ? 1e-9 : -1e-9));
    return r / f;
}

// Takes the name in upper case, which makes built-in names case-insensitive. known becomes false
// only when no name matches, and then evaluate() tries the user functions; a built-in therefore
// wins over a user function of the same name.
QVariant builtin(const QString &upper, const ExprNode &n, EvalContext &ctx, bool *known)
{
    *known = true;
    // Arguments are evaluated on request, not up front. IIF relies on this: only the chosen branch
    // runs, so an error in the other one does not surface.
    auto arg = [&](int i) { return evaluate(n.args[size_t(i)], ctx); };
    if (upper == QLatin1String("IIF")) {
        requireArgs(n, 3, 3);
        return valueIsTrue(arg(0)) ? arg(1) : arg(2);
    }
    if (upper == QLatin1String("FORMATFLOAT")) {
        requireArgs(n, 2, 2);
        // The pattern is the first argument and the number the second. A pattern that formatNumber
        // does not support gives empty text.
        return formatNumber(valueNumber(arg(1)), valueText(arg(0)));
    }
    if (upper == QLatin1String("FORMATDATETIME")) {
        requireArgs(n, 2, 2);
        const QVariant d = arg(1);
        return isDate(d) ? toDateTime(d).toString(dateFormatToQt(valueText(arg(0)))) : QString();
    }
    if (upper == QLatin1String("ROUND")) {
        requireArgs(n, 1, 2);
        const int places = n.args.size() > 1 ? int(valueNumber(arg(1))) : 0;
        const double r = roundTo(valueNumber(arg(0)), places);
        // With no decimals wanted the result is a whole number, so further arithmetic on it takes
        // the integer path.
        return places <= 0 ? QVariant(qint64(r)) : QVariant(r);
    }
    if (upper == QLatin1String("ABS")) {
        requireArgs(n, 1, 1);
        const QVariant v = arg(0);
        return isInteger(v) ? QVariant(qAbs(v.toLongLong())) : QVariant(std::fabs(valueNumber(v)));
    }
    if (upper == QLatin1String("TRIM")) {
        requireArgs(n, 1, 1);
        return valueText(arg(0)).trimmed();
    }
    if (upper == QLatin1String("UPPERCASE")) {
        requireArgs(n, 1, 1);
        return valueText(arg(0)).toUpper();
    }
    if (upper == QLatin1String("LOWERCASE")) {
        requireArgs(n, 1, 1);
        return valueText(arg(0)).toLower();
    }
    if (upper == QLatin1String("LENGTH")) {
        requireArgs(n, 1, 1);
        return qint64(valueText(arg(0)).size());
    }
    if (upper == QLatin1String("COPY")) {
        requireArgs(n, 3, 3);
        // 1-based start, as the template authors know it
        const qsizetype start = qMax<qsizetype>(1, qsizetype(valueNumber(arg(1))));
        // A negative count becomes 0. COPY('abcdef', 2, 3) takes three characters from index 1,
        // "bcd"; a start past the end gives empty text.
        const qsizetype count = qMax<qsizetype>(0, qsizetype(valueNumber(arg(2))));
        return valueText(arg(0)).mid(start - 1, count);
    }
    if (upper == QLatin1String("DATE") || upper == QLatin1String("TIME") || upper == QLatin1String("NOW")) {
        requireArgs(n, 0, 0);
        return ctx.variable(n.name);
    }
    if (upper == QLatin1String("SUM") || upper == QLatin1String("COUNT") || upper == QLatin1String("AVG")
        || upper == QLatin1String("MIN") || upper == QLatin1String("MAX")) {
        // COUNT may stand without arguments, the others need at least one; two is the limit for
        // all of them.
        requireArgs(n, upper == QLatin1String("COUNT") ? 0 : 1, 2);
        // The arguments go over as unevaluated nodes, because one value worked out here could not
        // stand for several rows. The context decides when to evaluate them.
        return ctx.aggregate(upper, n.args);
    }
    *known = false;
    return {};
}

// Expects bare digits, without sign or decimals, as every character counts towards the groups.
QString groupThousands(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A comma goes in wherever the digits left are a multiple of three: for "1234567" before
        // indexes 1 and 4, giving 1,234,567. The i > 0 test prevents a leading comma in "123456".
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

} // namespace

bool parseExpression(const QString &text, ExprNode *out, QString *error)
{
    if (text.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("表达式为空");
        return false;
    }
    return Parser(text).parse(out, error);
}

// "A [x] B" becomes the literal "A ", the expression x and the literal " B". On false, out keeps
// the parts found before the error. A "]" outside brackets is ordinary text.
bool parseTextTemplate(const QString &text, bool allowExpressions, TextTemplate *out, QString *error)
{
    out->clear();
    if (!allowExpressions) {
        if (!text.isEmpty())
            out->push_back({text, false, {}});
        return true;
    }
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != QLatin1Char('[')) {
            literal += text[i++];
            continue;
        }
        // Find the matching bracket; brackets inside quotes do not count.
        int depth = 0;
        qsizetype j = i;
        QChar quote;
        for (; j < text.size(); ++j) {
            const QChar c = text[j];
            // Quotes are tracked only inside a bracket, so an apostrophe in the surrounding text
            // is harmless. A doubled quote closes and reopens at once, which leaves the state
            // right.
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
                quote = c;
            else if (c == QLatin1Char('['))
                ++depth;
            else if (c == QLatin1Char(']') && --depth == 0)
                break;
        }
        if (j >= text.size()) {
            if (error)
                *error = QStringLiteral("“[”没有对应的“]”：%1").arg(text.mid(i));
            return false;
        }
        if (!literal.isEmpty()) {
            out->push_back({literal, false, {}});
            literal.clear();
        }
        TextPart part;
        part.isExpression = true;
        // For an expression part, literal holds its source text without the outer brackets. An
        // empty "[]" is refused by parseExpression.
        part.literal = text.mid(i + 1, j - i - 1);
        QString why;
        if (!parseExpression(part.literal, &part.expr, &why)) {
            if (error)
                *error = QStringLiteral("[%1]：%2").arg(part.literal, why);
            return false;
        }
        out->push_back(std::move(part));
        i = j + 1;
    }
    if (!literal.isEmpty())
        out->push_back({literal, false, {}});
    return true;
}

QVariant evaluate(const ExprNode &n, EvalContext &ctx)
{
    switch (n.kind) {
    case ExprNode::Kind::Literal:
        return n.value;
    case ExprNode::Kind::Field:
        return ctx.fieldValue(n.name, n.field);
    case ExprNode::Kind::Variable:
        return ctx.variable(n.name);
    case ExprNode::Kind::Unary: {
        const QVariant v = evaluate(n.args[0], ctx);
        if (n.name == QLatin1String("not"))
            return !valueIsTrue(v);
        // Negating a whole number keeps it whole; everything else goes through valueNumber and
        // becomes a double.
        if (isInteger(v))
            return -v.toLongLong();
        return -valueNumber(v);
    }
    case ExprNode::Kind::Binary: {
        // "and" and "or" are handled before the operands are evaluated below, so the right side is
        // skipped once the left one settles the result.
        if (n.name == QLatin1String("and"))
            return valueIsTrue(evaluate(n.args[0], ctx)) && valueIsTrue(evaluate(n.args[1], ctx));
        if (n.name == QLatin1String("or"))
            return valueIsTrue(evaluate(n.args[0], ctx)) || valueIsTrue(evaluate(n.args[1], ctx));
        const QVariant a = evaluate(n.args[0], ctx);
        const QVariant b = evaluate(n.args[1], ctx);
        const QString &op = n.name;
        if (op == QLatin1String("="))
            return compareValues(a, b) == 0;
        if (op == QLatin1String("<>"))
            return compareValues(a, b) != 0;
        if (op == QLatin1String("<"))
            return compareValues(a, b) < 0;
        if (op == QLatin1String(">"))
            return compareValues(a, b) > 0;
        if (op == QLatin1String("<="))
            return compareValues(a, b) <= 0;
        if (op == QLatin1String(">="))
            return compareValues(a, b) >= 0;
        return arithmetic(op, a, b);
    }
    case ExprNode::Kind::Call: {
        const QString upper = n.name.toUpper();
        bool known = false;
        QVariant v = builtin(upper, n, ctx, &known);
        if (known)
            return v;
        QVariantList args;
        for (const ExprNode &a : n.args)
            args.append(evaluate(a, ctx));
        // known is still false from builtin(); unless the context sets it, the name counts as
        // unknown and evaluation stops with an error.
        v = ctx.userFunction(n.name, args, &known);
        if (!known)
            throw EvalError(QStringLiteral("未知的函数：%1").arg(n.name));
        return v;
    }
    }
    return {};
}

bool valueIsNumber(const QVariant &v)
{
    return isNumeric(v);
}

// Never fails: null values and text that is not entirely a number count as 0, so "12 kg" is 0
// while " 12 " is 12.
double valueNumber(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0;
    }
    return v.toDouble();
}

// Text is true when it reads "true" in any case or is a number other than 0; "yes" is false. Null
// values and dates are false too.
bool valueIsTrue(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (isNumeric(v))
        return valueNumber(v) != 0;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        bool ok = false;
        const double d = s.toDouble(&ok);
        return ok && d != 0;
    }
    return false;
}

// An empty result means the pattern is not a number pattern. valueText relies on this to tell
// number formats from date formats, so a supported pattern must always give some text.
QString formatNumber(double v, const QString &pattern)
{
    // "0.00": two decimals always; "0.00##": two always and up to two more where the figure has
    // them (a price of 1.1111 as 1.1111, 7 as 7.00).
    static const QRegularExpression re(QStringLiteral("^(#,##)?0(\\.(0*)(#*))?$"));
    const QRegularExpressionMatch m = re.match(pattern);
    if (!m.hasMatch())
        return {};
    const int shown = int(m.captured(3).size());
    const int places = shown + int(m.captured(4).size());
    QString text = QString::number(roundTo(v, places), 'f', places);
    // Strips only zeros in the optional places: with "0.00##", 1.5 is first "1.5000" and ends as
    // "1.50".
    if (places > shown) {
        qsizetype end = text.size();
        while (end > text.size() - (places - shown) && text.at(end - 1) == QLatin1Char('0'))
            --end;
        // When no decimal is required, the point may be left bare: with "0.##", 7 goes from "7.00"
        // to "7." and then to "7".
        if (text.at(end - 1) == QLatin1Char('.'))
            --end;
        text.truncate(end);
    }
    if (text.startsWith(QLatin1Char('-')) && text.count(QRegularExpression(QStringLiteral("[1-9]"))) == 0)
        text.remove(0, 1); // no "-0.00"
    if (!m.captured(1).isEmpty()) {
        // The sign comes off before grouping, since groupThousands would count it as a digit and
        // turn "-123" into "-,123".
        const bool neg = text.startsWith(QLatin1Char('-'));
        QString body = neg ? text.mid(1) : text;
        const qsizetype dot = body.indexOf(QLatin1Char('.'));
        const QString whole = dot < 0 ? body : body.left(dot);
        body = groupThousands(whole) + (dot < 0 ? QString() : body.mid(dot));
        text = neg ? QLatin1Char('-') + body : body;
    }
    return text;
}

// Case is ignored, so position tells months from minutes: "yyyy-mm-dd hh:mm" gives "MM" for the
// first "mm" and "mm" for the second. "n" is minutes anywhere, and hours come out in 24-hour form.
QString dateFormatToQt(const QString &format)
{
    QString out;
    QString literal;
    bool afterHour = false;
    auto flushLiteral = [&] {
        if (!literal.isEmpty()) {
            // Text between the tokens is quoted for Qt, so that its letters are not read as format
            // codes; an apostrophe inside is doubled.
            out += QLatin1Char('\'') + QString(literal).replace(QLatin1String("'"), QLatin1String("''")) + QLatin1Char('\'');
            literal.clear();
        }
    };
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i].toLower();
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run].toLower() == c)
            ++run;
        QString token;
        if (c == QLatin1Char('y'))
            token = run >= 4 ? QStringLiteral("yyyy") : QStringLiteral("yy");
        else if (c == QLatin1Char('m'))
            token = afterHour ? (run >= 2 ? QStringLiteral("mm") : QStringLiteral("m"))
                              : (run >= 2 ? QStringLiteral("MM") : QStringLiteral("M"));
        else if (c == QLatin1Char('d'))
            token = run >= 2 ? QStringLiteral("dd") : QStringLiteral("d");
        else if (c == QLatin1Char('h'))
            token = run >= 2 ? QStringLiteral("HH") : QStringLiteral("H");
        else if (c == QLatin1Char('n'))
            token = run >= 2 ? QStringLiteral("mm") : QStringLiteral("m");
        else if (c == QLatin1Char('s'))
            token = run >= 2 ? QStringLiteral("ss") : QStringLiteral("s");
        else if (c == QLatin1Char('z'))
            token = QStringLiteral("zzz");
        if (token.isEmpty()) {
            literal += format.mid(i, run);
        } else {
            flushLiteral();
            out += token;
            // Set by an hour and cleared by the next other token, so in "hh:mm dd/mm" the second
            // "mm" is a month again.
            afterHour = c == QLatin1Char('h'); // separators between keep it
        }
        i += run;
    }
    flushLiteral();
    return out;
}

QString valueText(const QVariant &v, const QString &format)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        return {};
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QDateTime d = toDateTime(v);
        // The trial with 0 asks whether the format is a number pattern. If so, it is ignored for a
        // date and the default form is used.
        if (!format.isEmpty() && !formatNumber(0, format).size())
            return d.toString(dateFormatToQt(format));
        // A time of exactly midnight is taken as a date without time, so a QDate and a QDateTime
        // at 00:00 print alike.
        if (d.time() == QTime(0, 0))
            return d.toString(QStringLiteral("yyyy-MM-dd"));
        return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    default:
        break;
    }
    if (isNumeric(v)) {
        if (!format.isEmpty()) {
            // A format meant for dates gives nothing here, and the number falls through to its
            // default form.
            const QString f = formatNumber(valueNumber(v), format);
            if (!f.isEmpty())
                return f;
        }
        if (isInteger(v))
            return QString::number(v.toLongLong());
        const double d = v.toDouble();
        // Whole doubles print as integers, and a negative zero as "0". The limit keeps the value
        // well within qint64 before the cast.
        if (std::isfinite(d) && std::fabs(d) < 1e15 && d == std::trunc(d))
            return QString::number(qint64(d));
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3.
        return QString::number(d, 'g', 15);
    }
    return v.toString();
}

} // namespace xh::report
