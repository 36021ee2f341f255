/*
 * Reads typed figures against a rule and words the refusals. Text loses its blanks and thousands
 * separators, must match the pattern for its kind, and is then parsed as Money, rounded to the
 * field's places and held against zero and the bound. HeldFigure sends a program's own double
 * through the same reading, and the refusal functions turn the resulting verdict into a message
 * built on the field's caption.
 */
#include "client/foundation/helpers/TypedFigures.h"

#include <QRegularExpression>

namespace xh::client {

std::optional<QString> WithoutThousandsSeparators(const QString &text)
{
    const QString t = text.trimmed();
    if (!t.contains(QLatin1Char(',')))
        return t;
    // A sign, the whole part in groups of three after a first of one to three digits, then
    // anything a number may go on with (a point and decimals) but another comma.
    static const QRegularExpression grouped(QStringLiteral("^([+-]?)(\\d{1,3}(?:,\\d{3})+)(\\.[^,]*)?$"));
    const QRegularExpressionMatch m = grouped.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    // "1,235.5" is captured as "", "1,235" and ".5", which join to "1235.5".
    return m.captured(1) + m.captured(2).remove(QLatin1Char(',')) + m.captured(3);
}

TypedFigure ReadTypedFigure(const QString &text, const FigureRule &rule)
{
    TypedFigure out;
    if (text.trimmed().isEmpty())
        return out;
    // Set ahead of the checks, so each bare return below means "not a number" until another
    // verdict is assigned.
    out.verdict = TypedFigure::Verdict::NotANumber;
    const std::optional<QString> plain = WithoutThousandsSeparators(text);
    if (!plain)
        return out;
    // Digits with an optional point (at least one digit), a sign before them; a whole number
    // is digits alone. Nothing else: no exponent, no percentage, no letters.
    static const QRegularExpression decimal(QStringLiteral("^([+-]?)(\\d+\\.?\\d*|\\.\\d+)$"));
    static const QRegularExpression whole(QStringLiteral("^([+-]?)(\\d+)$"));
    const QRegularExpressionMatch m = (rule.kind == FigureKind::Whole ? whole : decimal).match(*plain);
    if (!m.hasMatch())
        return out;
    if (!rule.sign && m.captured(1) == QLatin1String("+"))
        return out; // a sign where the field takes none
    xh::Money::ParseError why = xh::Money::ParseError::None;
    const std::optional<xh::Money> value = xh::Money::parse(*plain, &why);
    switch (why) {
    case xh::Money::ParseError::None:
        break;
    case xh::Money::ParseError::NotANumber:
        return out;
    case xh::Money::ParseError::TooManyDecimals:
        out.verdict = TypedFigure::Verdict::TooManyPlaces;
        return out;
    case xh::Money::ParseError::OutOfRange:
        // Where no sign is taken, a minus is reported before the size: a huge negative figure is
        // Negative, not OutOfRange.
        out.verdict = !rule.sign && m.captured(1) == QLatin1String("-") ? TypedFigure::Verdict::Negative
                                                                          : TypedFigure::Verdict::OutOfRange;
        return out;
    }
    if (!value)
        return out;
    if (!rule.sign && *value < xh::Money()) {
        out.verdict = TypedFigure::Verdict::Negative;
        return out;
    }
    // Rounding comes before the zero and bound checks, so they judge the figure that is kept:
    // 0.004 at two places becomes 0 and is refused where only figures above 0 are taken.
    const xh::Money kept = rule.places < xh::Money::kScale ? xh::Money::product({*value}, rule.places) : *value;
    if (!rule.zeroTaken && kept.isZero()) {
        out.verdict = TypedFigure::Verdict::Zero;
        return out;
    }
    // The bound applies to the size, so with signed figures it limits both directions alike.
    const xh::Money size = kept < xh::Money() ? -kept : kept;
    if (rule.boundTaken ? size > rule.bound : !(size < rule.bound)) {
        out.verdict = TypedFigure::Verdict::OutOfRange;
        return out;
    }
    out.verdict = TypedFigure::Verdict::Taken;
    // Keeps the places as typed while value is rounded: "2.675" at two places gives plain "2.675"
    // and value 2.68.
    out.plain = *plain;
    out.value = kept;
    return out;
}

TypedFigure HeldFigure(double value, const FigureRule &rule)
{
    TypedFigure out;
    const std::optional<xh::Money> m = xh::Money::fromDouble(value);
    if (!m || !m->inRange()) {
        out.verdict = !rule.sign && value < 0 ? TypedFigure::Verdict::Negative : TypedFigure::Verdict::OutOfRange;
        return out;
    }
    // Converting back shows whether four places hold the double exactly: no four-place figure
    // equals 1.23456, so it is refused rather than rounded unnoticed.
    if (m->toDouble() != value) {
        out.verdict = TypedFigure::Verdict::TooManyPlaces;
        return out;
    }
    // Asking for the full scale skips the rounding to the field's places; the rule's kind, sign,
    // zero and bound checks still apply.
    return ReadTypedFigure(m->toString(), rule.keeping(xh::Money::kScale));
}

QString TypedFigureRefusal(const QString &caption, const TypedFigure &figure, const FigureRule &rule)
{
    using V = TypedFigure::Verdict;
    switch (figure.verdict) {
    case V::Empty:
    case V::Taken:
        return {};
    case V::TooManyPlaces:
        // Names the scale of Money, not rule.places, because extra places up to that scale are
        // rounded and not refused.
        return QStringLiteral("%1最多保留%2位小数，请重新输入！").arg(caption).arg(xh::Money::kScale);
    case V::OutOfRange:
        return QStringLiteral("%1超出范围（%2%3%4），请重新输入！")
            .arg(caption, rule.sign ? QStringLiteral("绝对值") : QString(),
                 rule.boundTaken ? QStringLiteral("不能大于") : QStringLiteral("须小于"), rule.bound.toString());
    case V::NotANumber:
    case V::Negative:
    case V::Zero:
        break;
    }
    const bool whole = rule.kind == FigureKind::Whole;
    if (figure.verdict == V::Zero)
        return caption + (rule.words != FigureWords::Field ? QStringLiteral("必须大于0，请重新输入！")
                          : whole                          ? QStringLiteral("必须是大于0的整数！")
                                                           : QStringLiteral("必须是大于0的数字！"));
    // Field wording states the whole condition, so NotANumber and Negative share one text. The
    // above-zero case is tested first because it is the narrower demand and wins over sign.
    if (rule.words == FigureWords::Field) {
        if (!rule.zeroTaken)
            return caption + (whole ? QStringLiteral("必须是大于0的整数！") : QStringLiteral("必须是大于0的数字！"));
        if (rule.sign)
            return caption + (whole ? QStringLiteral("必须是整数！") : QStringLiteral("必须是数字！"));
        return caption + (whole ? QStringLiteral("必须是不小于0的整数！") : QStringLiteral("必须是不小于0的数字！"));
    }
    if (figure.verdict == V::Negative)
        return caption + (!rule.zeroTaken ? QStringLiteral("必须大于0，请重新输入！") : QStringLiteral("不能小于0，请重新输入！"));
    // Only NotANumber gets this far. Query leaves the switch for the last return, and Field has
    // already returned above.
    switch (rule.words) {
    case FigureWords::Amount:
        return caption + QStringLiteral("不是有效的金额，请重新输入！");
    case FigureWords::Number:
        return caption + (whole ? QStringLiteral("不是有效的整数，请重新输入！") : QStringLiteral("不是有效的数字，请重新输入！"));
    case FigureWords::Query:
    case FigureWords::Field:
        break;
    }
    return caption + QStringLiteral("应为数字，请重新输入！");
}

QString TypedFigureRefusal(const QString &caption, const QString &text, const FigureRule &rule)
{
    return TypedFigureRefusal(caption, ReadTypedFigure(text, rule), rule);
}

QString NoFigureRefusal(const QString &caption, const FigureRule &rule)
{
    // An Empty verdict would give no message, so the missing figure is passed off as NotANumber.
    return TypedFigureRefusal(caption, TypedFigure{TypedFigure::Verdict::NotANumber, {}, {}}, rule);
}

QString CaptionOfLabel(const QString &label)
{
    QString caption = label.trimmed();
    // Strips full-width and ASCII colons alike, however many end the label.
    while (caption.endsWith(QChar(0xFF1A)) || caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption;
}

QString LeftFigureText(const QString &text, const FigureRule &rule, const QString &blankText)
{
    // A null blankText means the field has none and keeps its text; an empty but non-null one
    // replaces the blanks.
    if (text.trimmed().isEmpty())
        return blankText.isNull() ? text : blankText;
    const TypedFigure figure = ReadTypedFigure(text, rule);
    // Grouped in thousands, the figure as meant; as typed in every other case.
    if (figure.taken() && text.contains(QLatin1Char(',')))
        return figure.plain;
    return text;
}

} // namespace xh::client
