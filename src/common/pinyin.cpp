/*
 * Makes search codes by walking GBK bytes: ASCII is copied, a character found in the level 1
 * ranges or the level 2 table becomes one letter, and other pairs are copied whole. Each append is
 * first checked against kPinyinCodeMaxBytes, so the cut never splits a pair.
 */
#include "pinyin.h"

#include "gbk.h"

#include <iterator>

namespace xh {

namespace {

// GB2312 level 1 is ordered by pinyin: area * 100 + position of the first character of each letter.
struct Boundary {
    int code;
    char letter;
};

constexpr Boundary kLevel1[] = {
    {1601, 'A'}, {1637, 'B'}, {1833, 'C'}, {2078, 'D'}, {2274, 'E'}, {2302, 'F'},
    {2433, 'G'}, {2594, 'H'}, {2787, 'J'}, {3106, 'K'}, {3212, 'L'}, {3472, 'M'},
    {3635, 'N'}, {3722, 'O'}, {3730, 'P'}, {3858, 'Q'}, {4027, 'R'}, {4086, 'S'},
    {4390, 'T'}, {4558, 'W'}, {4684, 'X'}, {4925, 'Y'}, {5249, 'Z'},
};

// Level 2 is ordered by radical, so each position has its own letter.
constexpr char kLevel2[] =
#include "pinyin_table.inc"
    ;
// The extra one is the terminating zero of the string literal.
static_assert(sizeof kLevel2 == 3008 + 1, "one letter per GB2312 level-2 position");

char level1Letter(int code)
{
    // Searched from the end, so the first entry not above the code is its range: 1700 passes 1833
    // and stops at 1637, 'B'.
    for (auto it = std::rbegin(kLevel1); it != std::rend(kLevel1); ++it) {
        if (it->code <= code)
            return it->letter;
    }
    return 'A';
}

} // namespace

QByteArrayView pinyinLevel2Letters()
{
    return QByteArrayView(kLevel2, 3008);
}

QByteArray PinyinInitials(const QByteArray &gbk)
{
    qsizetype end = gbk.indexOf('\0');
    if (end < 0)
        end = gbk.size();
    QByteArray out;
    out.reserve(qMin(end, kPinyinCodeMaxBytes));
    auto fits = [&out](qsizetype n) { return out.size() + n <= kPinyinCodeMaxBytes; };

    for (qsizetype i = 0; i < end;) {
        const auto lead = static_cast<unsigned char>(gbk.at(i));
        if (lead < 0x80) {
            if (!fits(1))
                break;
            out.append(char(lead));
            ++i;
            continue;
        }
        // A lead byte with nothing after it is copied as it is.
        if (i + 1 >= end) {
            if (fits(1))
                out.append(char(lead));
            break;
        }
        const auto trail = static_cast<unsigned char>(gbk.at(i + 1));
        i += 2;
        const int area = lead - 0xA0;
        const int position = trail >= 0x80 ? trail - 0xA0 : trail + 0x60;
        // The bytes B9 E3 give area 25 and position 67, so code 2567, which lies between 2433 and
        // 2594: 'G'.
        const int code = area * 100 + position;
        if (code > 1600 && code < 5590) {
            if (!fits(1))
                break;
            out.append(level1Letter(code));
            continue;
        }
        // Area 56, position 1 gives 5264 + 1 - 5265 = 0; area 87, position 94 gives 3007, the last
        // letter.
        const int index = area * 94 + position - 5265;
        if (index >= 0 && index < 3008) {
            if (!fits(1))
                break;
            out.append(kLevel2[index]);
            continue;
        }
        if (!fits(2))
            break;
        out.append(char(lead));
        out.append(char(trail));
    }
    return out;
}

QString PinyinCode(const QString &text)
{
    if (text.isEmpty())
        return {};
    return fromGbk(PinyinInitials(toGbk(text)));
}

} // namespace xh
