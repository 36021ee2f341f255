// Files travel between the client and the server as a JSON array of byte values, one
// number per byte ([120,218,...]). These write and read that form straight between the
// bytes and the text, without a JSON value per byte: the writer looks each byte's digits
// up in a table, the reader takes digits, commas and blanks in one pass.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace xh::bytenumbers {

// The most text one byte takes ("255,").
inline constexpr qsizetype MaxTextPerByte = 4;

// Writes bytes as a JSON array of numbers ("[1,2,255]", "[]" for none) at out, which has
// room for at least 2 + MaxTextPerByte * bytes.size() characters; returns the end.
char *write(char *out, QByteArrayView bytes);

// The same as a new text.
QByteArray toText(QByteArrayView bytes);

// Reads a JSON array whose elements are all integers from 0 to 255 (blanks allowed as
// JSON allows them), starting at begin (leading blanks skipped). On success returns the
// bytes and sets *end to just after the closing bracket; nothing when the text there is
// anything else (another value, a number out of range or with a fraction, sign, exponent
// or leading zero, a missing bracket): the caller then reads it as plain JSON, which
// refuses what is not JSON at all.
std::optional<QByteArray> read(const char *begin, const char *limit, const char **end);

} // namespace xh::bytenumbers
