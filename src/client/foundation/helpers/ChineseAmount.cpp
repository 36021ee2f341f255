/*
 * Spells amounts in Chinese capital numerals and picks single characters out of their two-decimal
 * text. AmtToCN rounds and formats the amount, then works on the characters alone: the integer
 * part from the left in groups of four places, then tenths and hundredths. Input that does not fit
 * the expected form gives an empty string.
 */
#include "client/foundation/helpers/ChineseAmount.h"

#include "client/foundation/helpers/Rounding.h"

namespace xh::client {

namespace {

// A numeral's index is its digit's value, so the order matters.
const QString kNumerals = QStringLiteral("零壹贰叁肆伍陆柒捌玖");

// Place names by position from the units digit (index 1) leftwards. Positions 18 to 20
// continue the tens, hundreds and thousands of 亿亿.
QString placeName(int position)
{
    // Index 0 is a filler; the last index is 20, and the caller must keep position within that.
    static const QString names[] = {
        QString(),
        QStringLiteral("元"), QStringLiteral("拾"), QStringLiteral("佰"), QStringLiteral("仟"),
        QStringLiteral("万"), QStringLiteral("拾"), QStringLiteral("佰"), QStringLiteral("仟"),
        QStringLiteral("亿"), QStringLiteral("拾"), QStringLiteral("佰"), QStringLiteral("仟"),
        QStringLiteral("万亿"), QStringLiteral("拾"), QStringLiteral("佰"), QStringLiteral("仟"),
        QStringLiteral("亿亿"), QStringLiteral("拾"), QStringLiteral("佰"), QStringLiteral("仟"),
    };
    return names[position];
}

QChar numeral(QChar digit)
{
    return kNumerals.at(digit.digitValue());
}

} // namespace

QString AmtToCN(double amount)
{
    const double rounded = RoundMoney(2, amount);
    const QString text = FormatFixed(rounded, 2);
    if (text.isEmpty() || text.size() > 30)
        return {};

    const bool negative = text.startsWith(QLatin1Char('-'));
    const QString number = negative ? text.mid(1) : text;
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    if (point < 1 || number.size() - point != 3)
        return {};
    const QString intPart = number.left(point);
    const QChar tenths = number.at(point + 1);
    const QChar hundredths = number.at(point + 2);
    for (const QChar c : intPart + tenths + hundredths) {
        // isDigit also accepts digits of other scripts; the second test leaves only 0 to 9.
        if (!c.isDigit() || c.unicode() > '9')
            return {};
    }
    if (intPart.size() > 20)
        return {};

    const bool zeroInteger = intPart == QLatin1String("0");
    const bool noFraction = tenths == QLatin1Char('0') && hundredths == QLatin1Char('0');
    // Position 1 is the units digit. Places beyond the left end read as 0, so the group test below
    // may look past the first digit.
    auto digitAt = [&intPart](int position) {
        const qsizetype i = intPart.size() - position;
        return i >= 0 ? intPart.at(i) : QLatin1Char('0');
    };

    QString out;
    if (negative)
        out += QStringLiteral("负");
    bool pendingZero = false;
    for (int position = int(intPart.size()); position >= 1; --position) {
        const QChar digit = digitAt(position);
        const bool groupEnd = position % 4 == 1;
        if (digit != QLatin1Char('0')) {
            // A run of zeros inside a group gives one 零, written only when a digit follows: 1005
            // becomes 壹仟零伍元, 1200 becomes 壹仟贰佰元.
            if (pendingZero)
                out += kNumerals.at(0);
            pendingZero = false;
            out += numeral(digit);
            out += placeName(position);
        } else if (!groupEnd) {
            pendingZero = true;
        } else {
            pendingZero = false;
            if (zeroInteger) {
                // 0.50 writes nothing here and becomes 伍角.
                if (noFraction)
                    out += QStringLiteral("零元");
            } else if (position == 1) {
                // 元 is written even after a zero units digit: 100 becomes 壹佰元整.
                out += placeName(1);
            } else if (digitAt(position + 1) != QLatin1Char('0') || digitAt(position + 2) != QLatin1Char('0')
                       || digitAt(position + 3) != QLatin1Char('0')) {
                // A group of four zeros loses its name: 100000000 becomes 壹亿元整, without 万.
                out += placeName(position);
            }
        }
    }

    if (noFraction) {
        out += QStringLiteral("整");
        return out;
    }
    if (tenths != QLatin1Char('0')) {
        out += numeral(tenths);
        out += QStringLiteral("角");
    } else if (!zeroInteger) {
        // 5.03 becomes 伍元零叁分, but 0.03 just 叁分.
        out += kNumerals.at(0);
    }
    if (hundredths != QLatin1Char('0')) {
        out += numeral(hundredths);
        out += QStringLiteral("分");
    }
    return out;
}

QString NumToCN(const QString &text)
{
    if (text.size() == 1 && text.at(0).unicode() >= '0' && text.at(0).unicode() <= '9')
        return QString(kNumerals.at(text.at(0).unicode() - '0'));
    if (text == QLatin1String("-"))
        return QStringLiteral("负");
    if (text.isEmpty())
        return QStringLiteral("&#9447;");
    return {};
}

QString AmtToNum(int flag, double amount)
{
    const QString text = FormatFixed(amount, 2);
    const qsizetype n = text.size();
    switch (flag) {
    case 0:
    case 1:
        // For 123.45, flag 0 gives 5 and flag 1 gives 4; from flag 2 on the index also steps over
        // the point, so 2 gives 3. A minus sign counts as a character.
        return n >= 4 ? QString(text.at(n - 1 - flag)) : QString();
    case 2:
        return n >= 4 ? QString(text.at(n - 4)) : QString();
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        return n >= flag + 2 ? QString(text.at(n - flag - 2)) : QString();
    case 9:
        // For 123456789.01 this gives 12, and flag 8 the 3 after it.
        return n >= 11 ? text.left(n - 10) : QString();
    default:
        return {};
    }
}

} // namespace xh::client
