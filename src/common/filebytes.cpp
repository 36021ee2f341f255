/*
 * Turns bytes into a quoted Base64 JSON string and reads such text back, whole or in parts. Two
 * tables built at compile time serve the two directions: writeJson looks up two characters at
 * once, and takeGroups maps characters to values. Decoding runs through Base64Decoder, where feed
 * cuts the text into groups of four, holds an unfinished group for the next call and hands whole
 * ones to takeGroups, which appends to out_. finish comes last and gives the bytes up, or nothing
 * after a failure or with a group still open.
 */
#include "filebytes.h"

#include <algorithm>
#include <cstring>

namespace xh::filebytes {

qsizetype jsonTextSize(qsizetype byteCount)
{
    // Four characters for each group of three bytes begun: 4 bytes make (4 + 2) / 3 = 2 groups, so
    // 10 characters with the quotes; 0 bytes make 2.
    return 2 + 4 * ((byteCount + 2) / 3);
}

namespace {

constexpr char stBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Two Base64 characters for each 12 bits: a group of three bytes takes two look-ups.
struct Base64PairTable {
    char pairs[4096][2];
    constexpr Base64PairTable() : pairs()
    {
        for (int v = 0; v < 4096; ++v) {
            pairs[v][0] = stBase64Alphabet[v >> 6];
            pairs[v][1] = stBase64Alphabet[v & 63];
        }
    }
};
constexpr Base64PairTable stBase64Pairs;

// The value of each Base64 character; 0x80 for every other byte ('=' included).
struct Base64ValueTable {
    unsigned char value[256];
    constexpr Base64ValueTable() : value()
    {
        for (unsigned char &v : value)
            v = 0x80;
        for (int i = 0; i < 64; ++i)
            value[static_cast<unsigned char>(stBase64Alphabet[i])] = static_cast<unsigned char>(i);
    }
};
constexpr Base64ValueTable stBase64Values;

} // namespace

char *writeJson(char *out, QByteArrayView bytes)
{
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    *out++ = '"';
    qsizetype i = 0;
    for (; i + 3 <= n; i += 3) {
        const unsigned v = unsigned(in[i]) << 16 | unsigned(in[i + 1]) << 8 | unsigned(in[i + 2]);
        std::memcpy(out, stBase64Pairs.pairs[v >> 12], 2);
        std::memcpy(out + 2, stBase64Pairs.pairs[v & 4095], 2);
        out += 4;
    }
    // The one or two bytes left sit at the top of the 24 bits with zeros below: a lone 0xFF gives
    // the values 63 and 48, written "/w==".
    if (const qsizetype left = n - i; left > 0) {
        const unsigned v = unsigned(in[i]) << 16 | (left > 1 ? unsigned(in[i + 1]) << 8 : 0u);
        out[0] = stBase64Alphabet[v >> 18];
        out[1] = stBase64Alphabet[v >> 12 & 63];
        out[2] = left > 1 ? stBase64Alphabet[v >> 6 & 63] : '=';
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
    Base64Decoder d(text.size() / 4 * 3);
    // The result can be dropped here: a failure stays in failed_, which finish reads.
    d.feed(text);
    return d.finish();
}

Base64Decoder::Base64Decoder(qsizetype expectedBytes)
{
    if (expectedBytes > 0)
        out_.reserve(expectedBytes);
}

bool Base64Decoder::feed(QByteArrayView text)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const auto *const end = p + text.size();
    // An empty part is harmless even after padding, so this comes before the test of ended_.
    if (failed_ || p == end)
        return !failed_;
    if (ended_)
        return fail();
    // A group begun in the text before is completed first.
    while (pending_ > 0 && pending_ < 4 && p < end)
        group_[pending_++] = *p++;
    if (pending_ == 4) {
        pending_ = 0;
        if (!takeGroups(group_, 1))
            return false;
    }
    const qsizetype whole = (end - p) / 4;
    if (whole > 0) {
        if (!takeGroups(p, whole))
            return false;
        p += whole * 4;
    }
    while (p < end) {
        // Tested again because takeGroups may just have read the padding: in "AA==A" the last
        // character must fail, not wait as pending.
        if (ended_)
            return fail();
        group_[pending_++] = *p++;
    }
    return true;
}

bool Base64Decoder::takeGroups(const unsigned char *in, qsizetype groups)
{
    if (ended_)
        return fail();
    const qsizetype at = out_.size();
    out_.resize(at + groups * 3);
    // Taken after the resize, which may move the buffer.
    auto *o = reinterpret_cast<unsigned char *>(out_.data()) + at;
    const unsigned char *const v = stBase64Values.value;
    for (qsizetype g = 0; g < groups; ++g, in += 4) {
        const unsigned a = v[in[0]], b = v[in[1]], c = v[in[2]], d = v[in[3]];
        // Real values are below 64, so bit 7 of the combined values shows whether one of the four
        // has no value.
        if ((a | b | c | d) & 0x80) {
            // Only the last group may end in padding: "xx==" or "xxx=".
            if (g + 1 != groups || (a | b) & 0x80 || in[3] != '=' || (c & 0x80 && in[2] != '='))
                return fail();
            const unsigned bits = a << 18 | b << 12 | (c & 0x80 ? 0u : c << 6);
            *o++ = static_cast<unsigned char>(bits >> 16);
            if (!(c & 0x80))
                *o++ = static_cast<unsigned char>(bits >> 8);
            // Room was made for three bytes a group; a padded one gives fewer, so the surplus is
            // cut off: "QUI=" leaves 0x41 and 0x42.
            out_.resize(o - reinterpret_cast<unsigned char *>(out_.data()));
            ended_ = true;
            return true;
        }
        const unsigned bits = a << 18 | b << 12 | c << 6 | d;
        o[0] = static_cast<unsigned char>(bits >> 16);
        o[1] = static_cast<unsigned char>(bits >> 8);
        o[2] = static_cast<unsigned char>(bits);
        o += 3;
    }
    return true;
}

bool Base64Decoder::fail()
{
    failed_ = true;
    out_.clear();
    return false;
}

std::optional<QByteArray> Base64Decoder::finish()
{
    if (failed_ || pending_ != 0)
        return std::nullopt;
    return std::move(out_);
}

} // namespace xh::filebytes
