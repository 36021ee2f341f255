// The one reading of a figure typed by a user: a number box of a form or a dialog, a cell of a
// line grid, a basket's cell, a query condition. Every one of them reads what was typed here,
// so the same text gets the same verdict and the same words wherever it is typed: taken as its
// user meant it, or refused in the box's own caption (the cell's column title) with why; never
// replaced by another figure, never guessed.
//
// A figure is digits with an optional decimal point, in the C locale, blanks around it ignored:
// "12", "12.5", ".5", "5.". Its whole part may be grouped in thousands by commas, and is then
// read as meant: "1,000" is 1000, "1,235.5" is 1235.5. A comma is a thousands separator only
// between digit groups before the point, the first of one to three digits and every later one
// of exactly three; any other comma ("1,5", "1,00", "1000,5", ",5") makes the text no figure,
// since it might be a decimal comma and a figure is never guessed. An exponent ("1e3"), a
// percentage ("95%"), letters, full-width digits are no figures. A sign ("-5", "+5") is part
// of a figure only where the field takes one (FigureRule::sign); elsewhere "-5" is refused as
// below 0.
//
// A field may take only figures above 0 (a quantity a bill moves): 0 is refused there, as
// "-5" is where no sign is taken.
//
// A figure is one of the books' (common/money.h): at most four places, below the field's bound
// in size (10^11 for any amount; a quantity of stock, a unit price have smaller ones: the
// server's, common/money.h). A field that keeps fewer places takes a figure of up to four
// rounded as typed, half away from zero, on its decimal digits: 2.675 kept at two places is
// 2.68, never the 2.67 a double would make of it.
#pragma once

#include "common/money.h"

#include <QString>
#include <optional>

namespace xh::client {

// What a field takes: any figure of the books (Decimal) or a whole number (Whole).
enum class FigureKind { Decimal, Whole };

// How a refusal is worded: a bill's amount ("送货费用不是有效的金额，请重新输入！", "…不能小于0，
// 请重新输入！"), another figure typed into a box or a cell ("数量不是有效的数字，请重新输入！"),
// a master record's number field ("信用金额必须是不小于0的数字！", "信用天数必须是不小于0的
// 整数！"; one above 0: "条码列位置必须是大于0的整数！"), or the figure a list's search line searches ("应收款应为数字，请重新输入！", "…不能
// 小于0，请重新输入！"); all of them "…最多保留4位小数，请重新输入！" and "…超出范围（须小于
// 100000000000），请重新输入！".
enum class FigureWords { Amount, Number, Field, Query };

// The rule a field reads its figures by.
struct FigureRule {
    FigureKind kind = FigureKind::Decimal;
    // The places the field keeps (0 to 4): a figure typed with more, up to four, is rounded as
    // typed; one with more than four is refused whatever the field keeps.
    int places = xh::Money::kScale;
    // A figure below 0 is taken (a sign typed before it).
    bool sign = false;
    // 0 is taken (else only figures above 0: a quantity a bill moves).
    bool zeroTaken = true;
    // Every figure taken is below this in size (at most this, with boundTaken).
    xh::Money bound = xh::Money::fromUnits(xh::Money::kBound * xh::Money::kUnit);
    bool boundTaken = false;
    FigureWords words = FigureWords::Amount;

    // An amount of money not below 0: four places, below 10^11.
    static FigureRule amount() { return {}; }
    // Any other figure not below 0 (a quantity, a size, a ratio), in number words.
    static FigureRule number() { return FigureRule{}.inWords(FigureWords::Number); }
    // A whole number not below 0 (days, a count), in number words.
    static FigureRule wholeNumber() { return FigureRule{}.whole().inWords(FigureWords::Number); }
    // A master record's figure not below 0, in a field's words ("…必须是不小于0的数字！").
    static FigureRule field() { return FigureRule{}.inWords(FigureWords::Field); }

    FigureRule whole() const
    {
        FigureRule r = *this;
        r.kind = FigureKind::Whole;
        r.places = 0;
        return r;
    }
    FigureRule keeping(int decimals) const
    {
        FigureRule r = *this;
        r.places = decimals < 0 ? 0 : decimals > xh::Money::kScale ? xh::Money::kScale : decimals;
        return r;
    }
    FigureRule signedFigures() const
    {
        FigureRule r = *this;
        r.sign = true;
        return r;
    }
    // Only figures above 0: 0 is refused ("数量必须大于0，请重新输入！").
    FigureRule aboveZero() const
    {
        FigureRule r = *this;
        r.zeroTaken = false;
        return r;
    }
    FigureRule below(xh::Money b) const
    {
        FigureRule r = *this;
        r.bound = b;
        r.boundTaken = false;
        return r;
    }
    // Figures up to the bound itself (a cost price the books made, which may be the bound).
    FigureRule atMost(xh::Money b) const
    {
        FigureRule r = below(b);
        r.boundTaken = true;
        return r;
    }
    FigureRule inWords(FigureWords w) const
    {
        FigureRule r = *this;
        r.words = w;
        return r;
    }

    friend bool operator==(const FigureRule &, const FigureRule &) = default;
};

struct TypedFigure {
    enum class Verdict {
        Empty,         // nothing but blanks
        Taken,         // a figure the field takes
        NotANumber,    // no figure: a text, a comma that groups no thousands, an exponent, a
                       // percentage, a fraction in a Whole field, a lone sign or point
        Negative,      // a figure below 0 where the field takes none
        Zero,          // 0 where the field takes only figures above 0
        TooManyPlaces, // a non-zero digit beyond the fourth place
        OutOfRange,    // the field's bound or more in size
    };
    Verdict verdict = Verdict::Empty;
    // Taken: the figure as typed without its blanks and thousands separators ("1000.5").
    QString plain;
    // Taken: its value, exactly, at the places the field keeps.
    xh::Money value;

    bool taken() const { return verdict == Verdict::Taken; }
    // Whether the text leaves the field as empty or holds a figure it takes: nothing to refuse.
    bool fine() const { return verdict == Verdict::Empty || verdict == Verdict::Taken; }
    // Taken by a Whole rule: the whole number.
    qint64 whole() const { return value.units() / xh::Money::kUnit; }
};

// The text without blanks around it and without its thousands separators ("1,235.5" is
// "1235.5"); nothing when a comma in it separates no thousands. A text without commas comes
// back trimmed, whatever it holds.
std::optional<QString> WithoutThousandsSeparators(const QString &text);

// The figure typed into a field of the rule.
TypedFigure ReadTypedFigure(const QString &text, const FigureRule &rule = {});

// A figure the program holds (a line's quantity added up, a price reckoned by a ratio) judged as
// if it were typed into a field of the rule: a double that stands for no decimal of four places
// has too many, one beyond the bound is out of range; the places the field keeps are not
// applied again.
TypedFigure HeldFigure(double value, const FigureRule &rule);

// The refusal of what was typed, in the field's caption; empty for a figure taken or an
// empty field.
QString TypedFigureRefusal(const QString &caption, const TypedFigure &figure, const FigureRule &rule);
// The same, read and worded in one step.
QString TypedFigureRefusal(const QString &caption, const QString &text, const FigureRule &rule);
// The refusal of a field that must hold a figure and holds none (emptied, with no text an empty
// box stands for), in the rule's words for a text that is no figure.
QString NoFigureRefusal(const QString &caption, const FigureRule &rule);
// The caption a refusal names a field by: its label's text without blanks around it and without
// the colons after it ("送货费用：" is "送货费用").
QString CaptionOfLabel(const QString &label);

// The text a figure's field shows once it is left: its blank text when emptied (a new
// record's "0"), a figure grouped in thousands without its separators ("1,000" is "1000"),
// any other text as typed.
QString LeftFigureText(const QString &text, const FigureRule &rule, const QString &blankText);

} // namespace xh::client
