// Search codes of names (column namecode): the first pinyin letter of each Chinese
// character, upper case; everything else passes through. Client and server share it
// so that a code made by either matches what the other searches for.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace xh {

// The longest result in bytes of code page 936; a longer one is cut at a character boundary.
inline constexpr qsizetype kPinyinCodeMaxBytes = 255;

// 广告公司 -> GGGS, "光明 Design 2017" -> "GM Design 2017". Characters that code page 936
// cannot represent become "?".
QString PinyinCode(const QString &text);

// The same on code page 936 bytes. The input ends at its first zero byte.
QByteArray PinyinInitials(const QByteArray &gbk);

// Initial letters of the 3008 GB2312 level-2 characters, index (area - 56) * 94 + (position - 1).
QByteArrayView pinyinLevel2Letters();

} // namespace xh
