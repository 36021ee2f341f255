// Text in code page 936 (GBK) through glibc's iconv, independent of how Qt was built.
#pragma once

#include <QByteArray>
#include <QString>

namespace xh {

// GBK bytes of the text; a character that GBK cannot represent becomes "?".
QByteArray toGbk(const QString &text);
// Text of GBK bytes; a byte sequence that is not GBK becomes U+FFFD.
QString fromGbk(const QByteArray &bytes);

} // namespace xh
