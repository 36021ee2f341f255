/*
 * Converts between raw bytes and the text of a JSON number array without building JSON values.
 * Writing copies ready-made digit strings from a table computed at compile time; reading walks the
 * text once with a pointer and fills a buffer that grows as needed. The buffer handed to the
 * writer must already be large enough, as the writer checks no bounds. The reader reports anything
 * it does not accept by returning nothing, and touches the caller's end pointer only on success.
 */
#include "bytenumbers.h"

#include <array>
#include <cstring>

namespace xh::bytenumbers {

namespace {

// Each byte's digits with the comma after them, and how many of the four characters count.
struct ByteText {
    char text[4];
    unsigned char length;
};

// Builds the table at compile time: 7 gives "7," with length 2, and 105 gives "105," with length
// 4, its middle digit coming from 105 / 10 % 10 = 0.
constexpr std::array<ByteText, 256> byteTexts()
{
    std::array<ByteText, 256> t{};
    for (int b = 0; b < 256; ++b) {
        ByteText &e = t[size_t(b)];
        int n = 0;
        if (b >= 100)
            e.text[n++] = char('0' + b / 100);
        if (b >= 10)
            e.text[n++] = char('0' + b / 10 % 10);
        e.text[n++] = char('0' + b % 10);
        e.text[n++] = ',';
        e.length = static_cast<unsigned char>(n);
    }
    return t;
}

constexpr std::array<ByteText, 256> ByteTexts = byteTexts();

inline bool jsonBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

inline const char *skipBlanks(const char *p, const char *limit)
{
    while (p < limit && jsonBlank(*p))
        ++p;
    return p;
}

// Gives the digit at p, or a value above 9 for anything else: characters below '0' wrap round to
// huge unsigned numbers, and the limit itself yields 10. One comparison with 9 therefore covers
// both a wrong character and the end of the text.
inline unsigned digitAt(const char *p, const char *limit)
{
    return p < limit ? unsigned(static_cast<unsigned char>(*p)) - unsigned('0') : 10u;
}

} // namespace

char *write(char *out, QByteArrayView bytes)
{
    char *o = out;
    *o++ = '[';
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const e = p + bytes.size();
    for (; p < e; ++p) {
        const ByteText &t = ByteTexts[*p];
        // Copies four characters whatever the length, which avoids a branch; the surplus is
        // overwritten by the next entry. This is why out needs the full four characters per byte
        // even when the numbers are short.
        std::memcpy(o, t.text, 4);
        o += t.length;
    }
    // The last comma becomes the closing bracket.
    if (bytes.isEmpty())
        *o++ = ']';
    else
        o[-1] = ']';
    return o;
}

QByteArray toText(QByteArrayView bytes)
{
    // Allocates for the worst case and cuts afterwards: three bytes reserve 14 characters, while
    // "[1,2,3]" uses 7.
    QByteArray text(2 + MaxTextPerByte * bytes.size(), Qt::Uninitialized);
    char *const end = write(text.data(), bytes);
    text.truncate(end - text.constData());
    return text;
}

std::optional<QByteArray> read(const char *begin, const char *limit, const char **end)
{
    const char *p = skipBlanks(begin, limit);
    if (p >= limit || *p != '[')
        return std::nullopt;
    p = skipBlanks(p + 1, limit);
    QByteArray out("");
    if (p < limit && *p == ']') {
        *end = p + 1;
        return out;
    }
    // Refuses an array that starts with something other than a digit before any buffer is
    // allocated.
    if (digitAt(p, limit) > 9)
        return std::nullopt;
    // Every element takes at least two characters (a digit and a comma or the bracket):
    // the output never outgrows half the text left, and grows by doubling up to that.
    const qsizetype most = (limit - p + 1) / 2;
    qsizetype capacity = qMin<qsizetype>(most, 64 * 1024);
    out.resize(capacity);
    char *o = out.data();
    char *oEnd = o + capacity;
    for (;;) {
        unsigned v = digitAt(p, limit);
        if (v > 9)
            return std::nullopt;
        ++p;
        // After a zero no further digit is taken, so in "01" the 1 is met where a comma or bracket
        // must stand, and the read fails.
        if (v != 0) { // a leading zero stands alone
            unsigned d = digitAt(p, limit);
            if (d <= 9) {
                v = v * 10 + d;
                ++p;
                d = digitAt(p, limit);
                if (d <= 9) {
                    v = v * 10 + d;
                    ++p;
                    // Only three digits can exceed 255, so the test sits here. A fourth digit is
                    // not consumed: "1234" reads 123 and then fails on the 4.
                    if (v > 255)
                        return std::nullopt;
                }
            }
        }
        if (o == oEnd) {
            if (capacity == most)
                return std::nullopt; // cannot happen: see above
            // Resizing may move the buffer, so the write position is kept as an offset and both
            // pointers are set anew.
            const qsizetype used = o - out.constData();
            capacity = qMin(most, capacity * 2);
            out.resize(capacity);
            o = out.data() + used;
            oEnd = out.data() + capacity;
        }
        *o++ = char(v);
        if (p < limit && *p == ',') { // the common case: no blanks
            ++p;
            continue;
        }
        p = skipBlanks(p, limit);
        if (p >= limit)
            return std::nullopt;
        if (*p == ',') {
            p = skipBlanks(p + 1, limit);
            continue;
        }
        if (*p != ']')
            return std::nullopt;
        *end = p + 1;
        out.truncate(o - out.constData());
        // Gives memory back only when the slack exceeds a quarter of the size plus 4096 bytes, so
        // that small surpluses do not cost another copy.
        if (out.capacity() > out.size() + out.size() / 4 + 4096)
            out.squeeze();
        return out;
    }
}

} // namespace xh::bytenumbers
