/*
 * Checks a formula's characters, and separately reckons its value in exact fractions. CheckFormula
 * swaps the operand names for a number and looks for characters that do not belong;
 * EvaluateFormula runs a FormulaReader over the text itself. The reader goes down from sum through
 * product to factor, and a bracket leads from there back to sum; they share the position i_ and
 * the first error met. Their arithmetic is FormulaNumber's, whose operations end in make, where a
 * fraction is reduced and held to a limit. A result beyond that limit comes back empty, and the
 * reader turns it into an error.
 */
#include "formula.h"

#include <algorithm>

namespace xh {

const QStringList &FormulaOperands()
{
    static const QStringList operands = {
        QStringLiteral("业务总额"), QStringLiteral("货运金额"), QStringLiteral("应交税额"), QStringLiteral("业务毛利"),
        QStringLiteral("材料成本"), QStringLiteral("外协成本"), QStringLiteral("安装提成"), QStringLiteral("制作员"),
        QStringLiteral("额外成本"), QStringLiteral("产品明细"), QStringLiteral("开单员"),   QStringLiteral("送货员"),
        QStringLiteral("设计员"),   QStringLiteral("安装员"),   QStringLiteral("业务员"),   QStringLiteral("技术等级"),
        QStringLiteral("其它费用"), QStringLiteral("送货提成"),
    };
    return operands;
}

QString CheckFormula(const QString &formula)
{
    if (formula.size() > kFormulaMaxLength)
        return QStringLiteral("您输入的提成公式超过%1个字符，请重新输入！").arg(kFormulaMaxLength);
    QString t = formula;
    // The characters of "0.1" are all allowed, so a '<' still there afterwards belongs to an
    // unknown or broken name and is caught below.
    for (const QString &operand : FormulaOperands())
        t.replace(QLatin1Char('<') + operand + QLatin1Char('>'), QStringLiteral("0.1"));
    // Runs before the check of single characters, which would show only half of a surrogate pair
    // in its message.
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].isSurrogate()) {
            const qsizetype n = t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate() ? 2 : 1;
            return QStringLiteral("您输入的提成公式含有非法字符【%1】，请重新输入！").arg(t.mid(i, n));
        }
    }
    static const QString allowed = QStringLiteral("0123456789()*+-/.[]{}");
    for (QChar c : t)
        if (!allowed.contains(c))
            return QStringLiteral("您输入的提成公式含有非法运算符【%1】，请重新输入！").arg(c);
    return {};
}

} // namespace xh

namespace xh {

namespace {

using FormulaInt = __int128;

FormulaInt formulaAbs(FormulaInt v)
{
    return v < 0 ? -v : v;
}

// Euclid's method on the magnitudes. With one argument 0 it gives the other's magnitude, so 0 over
// any denominator reduces to 0/1.
FormulaInt formulaGcd(FormulaInt a, FormulaInt b)
{
    a = formulaAbs(a);
    b = formulaAbs(b);
    while (b != 0) {
        const FormulaInt t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// The largest numerator or denominator kept: well inside 128 bits, so that negating or
// comparing never overflows.
constexpr FormulaInt kFormulaLimit = FormulaInt(1) << 120;

bool formulaFits(FormulaInt v)
{
    return v < kFormulaLimit && v > -kFormulaLimit;
}

std::optional<FormulaInt> formulaMul(FormulaInt a, FormulaInt b)
{
    FormulaInt r = 0;
    // The built-in catches a product that 128 bits cannot hold; formulaFits then applies the
    // narrower limit.
    if (__builtin_mul_overflow(a, b, &r) || !formulaFits(r))
        return std::nullopt;
    return r;
}

std::optional<FormulaInt> formulaAdd(FormulaInt a, FormulaInt b)
{
    FormulaInt r = 0;
    if (__builtin_add_overflow(a, b, &r) || !formulaFits(r))
        return std::nullopt;
    return r;
}

// n must stay at 38 or below, the greatest power of ten a signed 128-bit number holds. parse
// passes at most 30.
FormulaInt formulaPow10(int n)
{
    FormulaInt p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

} // namespace

// Brings a fraction to its one standard form: denominator above 0, lowest terms, both parts within
// the limit. 6/-4 becomes -3/2. operator== compares the two fields directly and sign() looks at
// num_ alone, so both depend on this form. The limit is tested after reducing, so that a common
// factor alone does not get a value refused.
std::optional<FormulaNumber> FormulaNumber::make(Int num, Int den)
{
    if (den == 0)
        return std::nullopt;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const Int g = formulaGcd(num, den);
    if (g > 1) {
        num /= g;
        den /= g;
    }
    if (num == 0)
        den = 1;
    if (!formulaFits(num) || !formulaFits(den))
        return std::nullopt;
    FormulaNumber n;
    n.num_ = num;
    n.den_ = den;
    return n;
}

FormulaNumber FormulaNumber::whole(qint64 n)
{
    // The result can be taken without a test: the denominator is 1 and 64 bits lie far inside the
    // limit.
    return *make(n, 1);
}

FormulaNumber FormulaNumber::of(Money m)
{
    return *make(m.units(), Money::kUnit);
}

std::optional<FormulaNumber> FormulaNumber::plus(const FormulaNumber &o) const
{
    // a/b + c/d over the least common denominator, so that sums of amounts stay small.
    const Int g = formulaGcd(den_, o.den_);
    const auto left = formulaMul(num_, o.den_ / g);
    const auto right = formulaMul(o.num_, den_ / g);
    const auto den = formulaMul(den_ / g, o.den_);
    if (!left || !right || !den)
        return std::nullopt;
    const auto num = formulaAdd(*left, *right);
    if (!num)
        return std::nullopt;
    return make(*num, *den);
}

std::optional<FormulaNumber> FormulaNumber::minus(const FormulaNumber &o) const
{
    FormulaNumber negated = o;
    // The limit is the same on both sides of 0, so a negated numerator still fits.
    negated.num_ = -negated.num_;
    return plus(negated);
}

std::optional<FormulaNumber> FormulaNumber::times(const FormulaNumber &o) const
{
    // Cross-cancelled first: (a/b)(c/d) = (a/g1)(c/g2) / ((b/g2)(d/g1)).
    const Int g1 = formulaGcd(num_, o.den_);
    const Int g2 = formulaGcd(o.num_, den_);
    const Int a = g1 > 1 ? num_ / g1 : num_, d = g1 > 1 ? o.den_ / g1 : o.den_;
    const Int c = g2 > 1 ? o.num_ / g2 : o.num_, b = g2 > 1 ? den_ / g2 : den_;
    const auto num = formulaMul(a, c);
    const auto den = formulaMul(b, d);
    if (!num || !den)
        return std::nullopt;
    return make(*num, *den);
}

std::optional<FormulaNumber> FormulaNumber::over(const FormulaNumber &o) const
{
    if (o.num_ == 0)
        return std::nullopt;
    FormulaNumber inverse;
    // The sign moves to the numerator because den_ must stay above 0: the inverse of -2/3 is -3/2.
    // Swapping the parts keeps lowest terms, so make is not needed here.
    inverse.num_ = o.num_ < 0 ? -o.den_ : o.den_;
    inverse.den_ = formulaAbs(o.num_);
    return times(inverse);
}

std::optional<Money> FormulaNumber::rounded(int places) const
{
    // Also keeps the exponent kScale - places below from going negative.
    places = std::clamp(places, 0, Money::kScale);
    // Works on the magnitude, since integer division cuts toward 0; the sign is put back at the
    // end.
    const auto scaled = formulaMul(formulaAbs(num_), formulaPow10(places));
    if (!scaled)
        return std::nullopt;
    // Half away from zero: (2·|n|·10^p + d) / (2·d).
    const auto twice = formulaMul(*scaled, 2);
    const auto den2 = formulaMul(den_, 2);
    if (!twice || !den2)
        return std::nullopt;
    const auto top = formulaAdd(*twice, den_);
    if (!top)
        return std::nullopt;
    // -1/8 at 2 places: scaled is 100, top is 200 + 8 and den2 is 16, so q is 13 and the result is
    // -0.13.
    const Int q = *top / *den2;
    const auto units = formulaMul(q, formulaPow10(Money::kScale - places));
    // Must come before the narrowing to qint64, which could not hold a larger count. The bound
    // itself is refused too.
    if (!units || *units >= Int(Money::kBound) * Money::kUnit)
        return std::nullopt;
    return Money::fromUnits(qint64(num_ < 0 ? -*units : *units));
}

QString FormulaNumber::toString() const
{
    // Takes the decimal digits from the last to the first, putting each in front. 0 is handled
    // apart because the loop would leave it empty.
    const auto text = [](Int v) {
        if (v == 0)
            return QStringLiteral("0");
        QString s;
        const bool negative = v < 0;
        for (Int u = formulaAbs(v); u > 0; u /= 10)
            s.prepend(QChar(char16_t(u'0' + int(u % 10))));
        return negative ? QLatin1Char('-') + s : s;
    };
    return den_ == 1 ? text(num_) : text(num_) + QLatin1Char('/') + text(den_);
}

bool operator<(const FormulaNumber &a, const FormulaNumber &b)
{
    const auto d = a.minus(b);
    if (d)
        return d->sign() < 0;
    // Too far apart for their difference: their signs tell.
    return a.sign() < b.sign() || (a.sign() == b.sign() && a.sign() < 0);
}

std::optional<FormulaNumber> FormulaNumber::parse(QStringView text)
{
    Int digits = 0;
    int count = 0, fraction = 0;
    bool point = false;
    for (const QChar c : text) {
        if (c == u'.') {
            if (point)
                return std::nullopt;
            point = true;
        } else if (c.unicode() >= '0' && c.unicode() <= '9') {
            // Leading zeros count as well. The cap keeps digits below 10^30, inside the limit of
            // 2^120, and the power of ten for the fraction with it.
            if (++count > 30)
                return std::nullopt;
            digits = digits * 10 + (c.unicode() - '0');
            if (point)
                ++fraction;
        } else {
            return std::nullopt;
        }
    }
    // Refuses an empty text and a lone point.
    if (count == 0)
        return std::nullopt;
    // ".05" leaves digits at 5 and fraction at 2, so 5/100, reduced to 1/20.
    return make(digits, formulaPow10(fraction));
}

namespace {

// The reckoning of one formula: recursive descent over its characters.
class FormulaReader {
public:
    FormulaReader(const QString &text, const QHash<QString, FormulaNumber> &operands) : t_(text), operands_(operands) {}

    FormulaOutcome run()
    {
        FormulaOutcome out;
        // Blanks alone count as an empty formula, with neither value nor error. A blank between
        // operands is refused: "1 + 2" stops at the first one.
        if (t_.trimmed().isEmpty())
            return out;
        const std::optional<FormulaNumber> v = sum();
        // sum stops without an error at a character it cannot use, so success alone does not mean
        // the text was read to its end. "2(3)" stops at the bracket and is told that an operator
        // is missing.
        if (v && error_.isEmpty() && i_ < t_.size())
            fail(leftover());
        if (!error_.isEmpty())
            out.error = error_;
        else
            out.value = v;
        return out;
    }

private:
    // Held by reference: the text and the operands must outlive the reader.
    const QString &t_;
    const QHash<QString, FormulaNumber> &operands_;
    qsizetype i_ = 0;
    QString error_;
    // Brackets and signs open within one another: each is a step down the stack, so a formula
    // nested beyond what anyone writes is refused rather than followed.
    static constexpr int kMaxNesting = 100;
    int nesting_ = 0;

    static bool closing(QChar c) { return c == u')' || c == u']' || c == u'}'; }
    static bool opening(QChar c) { return c == u'(' || c == u'[' || c == u'{'; }
    static QChar partner(QChar open) { return open == u'(' ? QChar(u')') : open == u'[' ? QChar(u']') : QChar(u'}'); }

    // Why the character where an operator, a closing bracket or the end was due stands there.
    QString leftover() const
    {
        // Callers make sure that i_ is still inside the text.
        const QChar c = t_[i_];
        if (closing(c))
            return QStringLiteral("括号不配对");
        if (opening(c) || c == u'<' || c == u'.' || (c.unicode() >= '0' && c.unicode() <= '9'))
            return QStringLiteral("缺少运算符");
        return strayCharacter();
    }

    // The character at the position (both halves of a surrogate pair) named as not belonging.
    QString strayCharacter() const
    {
        const qsizetype n = t_[i_].isHighSurrogate() && i_ + 1 < t_.size() ? 2 : 1;
        return QStringLiteral("含有非法字符【%1】").arg(t_.mid(i_, n));
    }

    // Keeps the first reason, the one nearest the cause. Returning nullopt lets a caller record
    // the reason and give up in one statement.
    std::nullopt_t fail(const QString &why)
    {
        if (error_.isEmpty())
            error_ = why;
        return std::nullopt;
    }
    // An empty result is reported as out of range, so product must catch a zero divisor before it
    // calls over.
    std::optional<FormulaNumber> checked(std::optional<FormulaNumber> v) { return v ? v : fail(QStringLiteral("计算结果超出范围")); }

    // Reads from left to right, so "10-4-3" is (10-4)-3 = 3. Products are read whole first, which
    // makes * and / bind tighter.
    std::optional<FormulaNumber> sum()
    {
        std::optional<FormulaNumber> v = product();
        while (v && i_ < t_.size() && (t_[i_] == u'+' || t_[i_] == u'-')) {
            const bool add = t_[i_++] == u'+';
            const std::optional<FormulaNumber> r = product();
            if (!r)
                return std::nullopt;
            v = checked(add ? v->plus(*r) : v->minus(*r));
        }
        return v;
    }

    // Also from left to right: "12/3*2" is 8. Since factor takes a sign, "2*-3" is accepted.
    std::optional<FormulaNumber> product()
    {
        std::optional<FormulaNumber> v = factor();
        while (v && i_ < t_.size() && (t_[i_] == u'*' || t_[i_] == u'/')) {
            const bool multiply = t_[i_++] == u'*';
            const std::optional<FormulaNumber> r = factor();
            if (!r)
                return std::nullopt;
            if (!multiply && r->isZero())
                return fail(QStringLiteral("除数为0"));
            v = checked(multiply ? v->times(*r) : v->over(*r));
        }
        return v;
    }

    std::optional<FormulaNumber> factor()
    {
        if (i_ >= t_.size())
            return fail(QStringLiteral("缺少运算数"));
        const QChar c = t_[i_];
        if (c == u'+' || c == u'-' || opening(c)) {
            if (nesting_ >= kMaxNesting)
                return fail(QStringLiteral("括号或正负号嵌套过深"));
            // The count goes back down on failure too, as the result is held until after the
            // decrement. It measures depth, not the number of brackets: 100 levels pass and the
            // 101st is refused.
            ++nesting_;
            const std::optional<FormulaNumber> v = nested(c);
            --nesting_;
            return v;
        }
        return plain(c);
    }

    // A signed factor or a sum in brackets.
    std::optional<FormulaNumber> nested(QChar c)
    {
        if (c == u'+' || c == u'-') {
            ++i_;
            // A sign covers only the next factor, and that factor may itself begin with a sign:
            // "--2" is 2.
            const std::optional<FormulaNumber> v = factor();
            if (!v)
                return std::nullopt;
            return c == u'-' ? checked(FormulaNumber().minus(*v)) : v;
        }
        if (opening(c)) {
            ++i_;
            const std::optional<FormulaNumber> v = sum();
            if (!v)
                return std::nullopt;
            if (i_ >= t_.size())
                return fail(QStringLiteral("括号不配对"));
            // sum has stopped at something other than the right bracket, and leftover finds the
            // reason: "(1+2]" has unpaired brackets, while "(1(2))" lacks an operator.
            if (t_[i_] != partner(c))
                return fail(leftover());
            ++i_;
            return v;
        }
        return std::nullopt;
    }

    // An operand or a number, or why none stands here.
    std::optional<FormulaNumber> plain(QChar c)
    {
        if (c == u'<') {
            const qsizetype end = t_.indexOf(QLatin1Char('>'), i_);
            const QString name = end < 0 ? QString() : t_.mid(i_ + 1, end - i_ - 1);
            // The name must match exactly, blanks included. Without a closing '>' the message
            // shows the rest of the formula.
            if (end < 0 || !FormulaOperands().contains(name))
                return fail(QStringLiteral("运算数【%1】不存在").arg(end < 0 ? t_.mid(i_) : t_.mid(i_, end - i_ + 1)));
            i_ = end + 1;
            // QHash::value gives a default FormulaNumber, which is 0, for a name it does not hold.
            return operands_.value(name);
        }
        if (c == u'.' || (c.unicode() >= '0' && c.unicode() <= '9')) {
            const qsizetype from = i_;
            // Takes further points as well, so that "1.2.3" is refused by parse and shown whole in
            // the message.
            while (i_ < t_.size() && (t_[i_] == u'.' || (t_[i_].unicode() >= '0' && t_[i_].unicode() <= '9')))
                ++i_;
            const QStringView literal = QStringView(t_).mid(from, i_ - from);
            const std::optional<FormulaNumber> v = FormulaNumber::parse(literal);
            return v ? v : fail(QStringLiteral("数字【%1】不正确").arg(literal));
        }
        if (closing(c) || c == u'*' || c == u'/')
            return fail(QStringLiteral("缺少运算数"));
        return fail(strayCharacter());
    }
};

} // namespace

FormulaOutcome EvaluateFormula(const QString &formula, const QHash<QString, FormulaNumber> &operands)
{
    // CheckFormula is not called here: the reader finds stray characters by itself, and
    // kFormulaMaxLength is not applied. Each call has a new reader, so position and error start
    // afresh.
    return FormulaReader(formula, operands).run();
}

} // namespace xh
