/*
 * Converts between QString and GBK bytes, one character at a time. ASCII is copied directly; the
 * rest goes through iconv by way of UTF-32LE, using the Converter that encoder or decoder keeps
 * for the calling thread. Because each character is converted alone, one that fails is replaced by
 * '?' or U+FFFD and the others still come through.
 */
#include "gbk.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace xh {

namespace {

// One conversion descriptor per thread and direction; iconv_t is not safe to share.
class Converter {
public:
    Converter(const char *to, const char *from) : cd_(iconv_open(to, from))
    {
        // Throwing here keeps the destructor from closing an invalid descriptor.
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv has no GBK converter");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // Converts one complete unit of input; false when it cannot be converted.
    bool convert(const char *in, size_t inLen, QByteArray &out)
    {
        // Puts the descriptor back in its initial state, so that a unit that failed cannot affect
        // the next.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buffer[16];
        char *src = const_cast<char *>(in);
        char *dst = buffer;
        size_t dstLeft = sizeof buffer;
        // Input left over counts as failure too. out is touched only after success, so callers can
        // append their substitute directly.
        if (iconv(cd_, &src, &inLen, &dst, &dstLeft) == size_t(-1) || inLen != 0)
            return false;
        out.append(buffer, qsizetype(dst - buffer));
        return true;
    }

private:
    iconv_t cd_;
};

Converter &encoder()
{
    thread_local Converter c("GBK", "UTF-32LE");
    return c;
}

Converter &decoder()
{
    thread_local Converter c("UTF-32LE", "GBK");
    return c;
}

void appendUtf32(char32_t cp, char *out)
{
    // Lowest byte first whatever the machine's own order, to match "UTF-32LE": U+4E1A becomes 1A
    // 4E 00 00.
    out[0] = char(cp & 0xFF);
    out[1] = char((cp >> 8) & 0xFF);
    out[2] = char((cp >> 16) & 0xFF);
    out[3] = char((cp >> 24) & 0xFF);
}

} // namespace

QByteArray toGbk(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            out.append(char(c.unicode()));
            continue;
        }
        char32_t cp = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(c, text.at(i + 1));
            ++i;
        } else if (c.isSurrogate()) {
            out.append('?');
            continue;
        }
        char in[4];
        appendUtf32(cp, in);
        if (!encoder().convert(in, sizeof in, out))
            out.append('?');
    }
    return out;
}

QString fromGbk(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        if (b < 0x80) {
            out.append(QChar(b));
            continue;
        }
        QByteArray utf32;
        // A byte from 0x80 up is tried as the first of a pair, which must give exactly one code
        // point. Otherwise only that byte is replaced and the next is read afresh: 81 20 gives
        // U+FFFD and a space.
        if (i + 1 < bytes.size() && decoder().convert(bytes.constData() + i, 2, utf32)
            && utf32.size() == 4) {
            const auto *u = reinterpret_cast<const unsigned char *>(utf32.constData());
            const char32_t cp = char32_t(u[0]) | char32_t(u[1]) << 8 | char32_t(u[2]) << 16
                | char32_t(u[3]) << 24;
            out.append(QString::fromUcs4(&cp, 1));
            ++i;
        } else {
            out.append(QChar(QChar::ReplacementCharacter));
        }
    }
    return out;
}

} // namespace xh
