#include "client/foundation/helpers/TypedFigures.h"

#include <QRegularExpression>

namespace xh::client {

std::optional<QString> WithoutThousandsSeparators(const QString &text)
{
    const QString t = text.trimmed();
    if (!t.contains(QLatin1Char(',')))
        return t;
    // A sign, the whole part in groups of three after a first of one to three digits, then
    // anything a number may go on with (a point, decimals, an exponent) but another comma.
    static const QRegularExpression grouped(QStringLiteral("^([+-]?)(\\d{1,3}(?:,\\d{3})+)([.eE][^,]*)?$"));
    const QRegularExpressionMatch m = grouped.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1) + m.captured(2).remove(QLatin1Char(',')) + m.captured(3);
}

TypedFigure ReadTypedFigure(const QString &text, FigureKind kind)
{
    TypedFigure out;
    if (text.trimmed().isEmpty())
        return out;
    out.verdict = TypedFigure::Verdict::NotANumber;
    const std::optional<QString> plain = WithoutThousandsSeparators(text);
    if (!plain)
        return out;
    // A whole number is digits alone (with a sign): no point, no exponent.
    static const QRegularExpression whole(QStringLiteral("^[+-]?\\d+$"));
    if (kind == FigureKind::Whole && !whole.match(*plain).hasMatch())
        return out;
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
        out.verdict = TypedFigure::Verdict::OutOfRange;
        return out;
    }
    if (!value)
        return out;
    if (*value < xh::Money()) {
        out.verdict = TypedFigure::Verdict::Negative;
        return out;
    }
    out.verdict = TypedFigure::Verdict::Taken;
    out.plain = *plain;
    out.value = *value;
    return out;
}

QString TypedFigureRefusal(const QString &caption, const TypedFigure &figure, FigureKind kind, FigureWords words)
{
    using V = TypedFigure::Verdict;
    switch (figure.verdict) {
    case V::Empty:
    case V::Taken:
        return {};
    case V::TooManyPlaces:
        return QStringLiteral("%1最多保留%2位小数，请重新输入！").arg(caption).arg(xh::Money::kScale);
    case V::OutOfRange:
        return QStringLiteral("%1超出范围（须小于%2），请重新输入！").arg(caption).arg(xh::Money::kBound);
    case V::NotANumber:
    case V::Negative:
        break;
    }
    if (words == FigureWords::Field)
        return caption + (kind == FigureKind::Whole ? QStringLiteral("必须是不小于0的整数！") : QStringLiteral("必须是不小于0的数字！"));
    return caption + (figure.verdict == V::Negative ? QStringLiteral("不能小于0，请重新输入！") : QStringLiteral("不是有效的金额，请重新输入！"));
}

} // namespace xh::client
