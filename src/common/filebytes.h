// Files travel between the client and the server as one JSON string holding their bytes in
// Base64 (RFC 4648, padded, no line breaks): about 1.34 characters a byte. The server still
// reads the earlier form, a JSON array of byte values (common/bytenumbers.h), wherever it
// takes file bytes, and the client reads either form in a reply.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace xh::filebytes {

// The characters that bytes take as a JSON string, the two quotes included.
qsizetype jsonTextSize(qsizetype byteCount);

// Writes the bytes as a JSON string ("\"AAEC\"") at out, which has room for
// jsonTextSize(bytes.size()) characters; returns the end.
char *writeJson(char *out, QByteArrayView bytes);

// Whether every character is one of Base64's (letters, digits, '+', '/', '=').
bool isBase64Text(QByteArrayView text);

// The bytes of a Base64 text (without the quotes); nothing when it is not well-formed
// Base64 (a character outside the alphabet, a blank, a wrong length or padding).
std::optional<QByteArray> fromBase64(QByteArrayView text);

// The same read from a text that arrives in parts (a reply as it is received), each part
// turned into bytes at once, so that the whole text is never held.
class Base64Decoder {
public:
    // expectedBytes: room made at once for the bytes (0: grown as they come).
    explicit Base64Decoder(qsizetype expectedBytes = 0);
    // Takes the next part; false (and so for good) once the text cannot be Base64.
    bool feed(QByteArrayView text);
    // The bytes; nothing when the text was not well-formed Base64.
    std::optional<QByteArray> finish();
    // The bytes read so far (whole groups).
    const QByteArray &bytesSoFar() const { return out_; }
    // The characters of a group not yet complete.
    QByteArrayView pendingText() const { return QByteArrayView(reinterpret_cast<const char *>(group_), pending_); }

private:
    bool takeGroups(const unsigned char *in, qsizetype groups);
    bool fail();

    QByteArray out_;
    unsigned char group_[4] = {};
    int pending_ = 0;
    bool ended_ = false; // a group with padding was read: nothing may follow
    bool failed_ = false;
};

} // namespace xh::filebytes
