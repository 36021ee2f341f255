// Commission formulas of staff members (aa_staff.ssformula): operand names in angle
// brackets, numbers, + - * / and the brackets ( ) [ ] { }. The formula editor checks a
// formula before the staff editor takes it, and the server checks every formula written,
// with the same rule; the server reckons a formula for each staff member acting on an order
// when the order enters 业务审核 (docs/COMMISSIONS.md).
#pragma once

#include "money.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace xh {

// The operand names a formula may use ("业务总额" stands for "<业务总额>"), in the order
// the check replaces them.
const QStringList &FormulaOperands();

// The most characters a formula has: what the formula editor's box takes.
inline constexpr int kFormulaMaxLength = 500;

// Empty when the formula is acceptable, else the message that says why not: a formula longer
// than kFormulaMaxLength ("您输入的提成公式超过500个字符，请重新输入！", which the editor's box never
// gives), the first character outside the Basic Multilingual Plane ("...非法字符【x】..."), or else the first
// character that is neither a digit nor one of ( ) * + - / . [ ] { } once every known
// operand is replaced ("...非法运算符【x】..."). Only characters are checked: brackets need
// not balance, and an empty formula passes.
QString CheckFormula(const QString &formula);

// An exact rational number: what a formula is reckoned in, so that no step rounds (a third
// of 10 times 3 is 10). Numerator and denominator are kept in lowest terms in 128 bits; a step
// whose result they cannot hold gives nothing rather than a wrong value.
class FormulaNumber {
public:
    constexpr FormulaNumber() = default;
    static FormulaNumber whole(qint64 n);
    static FormulaNumber of(Money m);

    std::optional<FormulaNumber> plus(const FormulaNumber &o) const;
    std::optional<FormulaNumber> minus(const FormulaNumber &o) const;
    std::optional<FormulaNumber> times(const FormulaNumber &o) const;
    // Nothing when o is 0 or the quotient does not fit.
    std::optional<FormulaNumber> over(const FormulaNumber &o) const;
    bool isZero() const { return num_ == 0; }
    // -1, 0 or 1.
    int sign() const { return num_ < 0 ? -1 : num_ > 0 ? 1 : 0; }
    // The value rounded half away from zero at places decimals (0 to Money::kScale); nothing
    // when it lies beyond Money's bound.
    std::optional<Money> rounded(int places) const;
    // "n" or "n/d" in lowest terms.
    QString toString() const;

    friend bool operator==(const FormulaNumber &a, const FormulaNumber &b) { return a.num_ == b.num_ && a.den_ == b.den_; }
    friend bool operator<(const FormulaNumber &a, const FormulaNumber &b);

    // A decimal literal of the formula's numbers ("12", "0.05", ".5", "5."): digits with at most
    // one point; nothing for anything else or more than 30 digits.
    static std::optional<FormulaNumber> parse(QStringView text);

private:
    __extension__ typedef __int128 Int;
    static std::optional<FormulaNumber> make(Int num, Int den);
    Int num_ = 0;
    Int den_ = 1;
};

// What a formula comes to for one staff member: the exact value, or why it cannot be reckoned
// (the words that follow "无法计算：" in the auditor's note: "除数为0", "括号不配对", ...). An empty
// formula comes to nothing and no reason: it makes no commission.
struct FormulaOutcome {
    std::optional<FormulaNumber> value;
    QString error;
};

// Reckons the formula with the values of its operands (each of FormulaOperands() by name; an
// operand without a value counts as 0). Grammar: a sum of products of factors; a factor is a
// number, an operand, a signed factor or a sum in brackets of one kind, "(" with ")", "[" with
// "]", "{" with "}". Two operands or numbers side by side, an operator without its operand, a
// bracket without its partner, a character outside the check's, an unknown operand, a division
// by 0 and a step beyond what the exact numbers hold each give the reason instead of a value.
FormulaOutcome EvaluateFormula(const QString &formula, const QHash<QString, FormulaNumber> &operands);

} // namespace xh
