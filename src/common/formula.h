// Commission formulas of staff members (aa_staff.ssformula): operand names in angle
// brackets, numbers, + - * / and the brackets ( ) [ ] { }. The formula editor checks a
// formula before the staff editor takes it, and the server checks every formula written,
// with the same rule.
#pragma once

#include <QString>
#include <QStringList>

namespace xh {

// The operand names a formula may use ("业务总额" stands for "<业务总额>"), in the order
// the check replaces them.
const QStringList &FormulaOperands();

// Empty when the formula is acceptable, else the message that says why not: the first
// character outside the Basic Multilingual Plane ("...非法字符【x】..."), or else the first
// character that is neither a digit nor one of ( ) * + - / . [ ] { } once every known
// operand is replaced ("...非法运算符【x】..."). Only characters are checked: brackets need
// not balance, and an empty formula passes.
QString CheckFormula(const QString &formula);

} // namespace xh
