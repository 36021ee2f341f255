#include "filebytes.h"

#include <algorithm>

namespace xh::filebytes {

qsizetype jsonTextSize(qsizetype byteCount)
{
    return 2 + 4 * ((byteCount + 2) / 3);
}

char *writeJson(char *out, QByteArrayView bytes)
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    *out++ = '"';
    qsizetype i = 0;
    for (; i + 3 <= n; i += 3) {
        const unsigned v = unsigned(in[i]) << 16 | unsigned(in[i + 1]) << 8 | unsigned(in[i + 2]);
        out[0] = alphabet[v >> 18];
        out[1] = alphabet[v >> 12 & 63];
        out[2] = alphabet[v >> 6 & 63];
        out[3] = alphabet[v & 63];
        out += 4;
    }
    if (const qsizetype left = n - i; left > 0) {
        const unsigned v = unsigned(in[i]) << 16 | (left > 1 ? unsigned(in[i + 1]) << 8 : 0u);
        out[0] = alphabet[v >> 18];
        out[1] = alphabet[v >> 12 & 63];
        out[2] = left > 1 ? alphabet[v >> 6 & 63] : '=';
        out[3] = '=';
        out += 4;
    }
    *out++ = '"';
    return out;
}

bool isBase64Text(QByteArrayView text)
{
    for (const char c : text) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'
                        || c == '=';
        if (!ok)
            return false;
    }
    return true;
}

std::optional<QByteArray> fromBase64(QByteArrayView text)
{
    // Whole groups of four, '=' only as the last one or two characters.
    if (text.size() % 4 != 0 || !isBase64Text(text))
        return std::nullopt;
    const qsizetype firstPad = std::find(text.begin(), text.end(), '=') - text.begin();
    if (firstPad < text.size() - 2 || (firstPad == text.size() - 2 && text[text.size() - 1] != '='))
        return std::nullopt;
    QByteArray::FromBase64Result r =
        QByteArray::fromBase64Encoding(QByteArray::fromRawData(text.data(), text.size()), QByteArray::AbortOnBase64DecodingErrors);
    if (r.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return std::nullopt;
    return std::move(r.decoded);
}

} // namespace xh::filebytes
