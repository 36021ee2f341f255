// The one reading of a figure typed into a number box (a master record's number field, a bill's
// amount): taken as its user meant it, or refused in the box's own caption with why; never
// replaced by another figure.
//
// A figure is a decimal number in the C locale: an optional sign, digits with an optional point,
// an optional exponent ("1e3"), blanks around it ignored. Its whole part may be grouped in
// thousands by commas, and is then read as meant: "1,000" is 1000, "1,235.5" is 1235.5. A comma is
// a thousands separator only between digit groups before the point, the first of one to three
// digits and every later one of exactly three; any other comma ("1,5", "1,00", "1000,5",
// "1,000,5", ",5") makes the text no figure, since it might be a decimal comma and a figure is
// never guessed. A figure is one of the books' (common/money.h): at most four places, less than
// 10^11 in size; a number box takes none below 0.
#pragma once

#include "common/money.h"

#include <QString>
#include <optional>

namespace xh::client {

// What a box takes: any figure of the books (Decimal) or a whole number (Whole).
enum class FigureKind { Decimal, Whole };

struct TypedFigure {
    enum class Verdict {
        Empty,         // nothing but blanks
        Taken,         // a figure the box takes
        NotANumber,    // no figure: a text, a comma that groups no thousands, a fraction in a Whole box
        Negative,      // a figure below 0
        TooManyPlaces, // a non-zero digit beyond the fourth place
        OutOfRange,    // 10^11 or more in size
    };
    Verdict verdict = Verdict::Empty;
    // Taken: the figure as typed without its blanks and thousands separators ("1000.5").
    QString plain;
    // Taken: its value, exactly.
    xh::Money value;

    bool taken() const { return verdict == Verdict::Taken; }
};

// The text without blanks around it and without its thousands separators ("1,235.5" is
// "1235.5"); nothing when a comma in it separates no thousands. A text without commas comes
// back trimmed, whatever it holds.
std::optional<QString> WithoutThousandsSeparators(const QString &text);

// The figure typed into a box of the kind.
TypedFigure ReadTypedFigure(const QString &text, FigureKind kind = FigureKind::Decimal);

// How a refusal is worded: a bill's amount ("送货费用不是有效的金额，请重新输入！", "…不能小于0，
// 请重新输入！") or a master record's number field ("信用金额必须是不小于0的数字！", "信用天数必须
// 是不小于0的整数！"); both "…最多保留4位小数，请重新输入！" and "…超出范围（须小于100000000000），
// 请重新输入！".
enum class FigureWords { Amount, Field };

// The refusal of what was typed, in the box's caption; empty for a figure taken or an empty box.
QString TypedFigureRefusal(const QString &caption, const TypedFigure &figure, FigureKind kind, FigureWords words);

} // namespace xh::client
