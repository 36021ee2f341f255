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

} // namespace xh::filebytes
