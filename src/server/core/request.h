// The body of a method call as it comes over HTTP: {"params":[...]}, the inputs by
// ordinal. An empty body is a call without inputs.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <optional>
#include <string>
#include <utility>

namespace xh::server {

// The inputs of a call. A large input that is a file's content is kept as its bytes, once:
// a Base64 string (values holds null in its place; a method that reads it as a text gets the
// text made again from the bytes, which gives back what came) or the earlier array of byte
// values (values holds an empty array in its place). A long string of Base64 letters whose
// bytes would not give it back (no well-formed Base64, or stray bits in its last group) is
// kept as its text alone, in base64Texts (values holds null in its place).
// Input i as the JSON value it came as.
inline QJsonValue callInputValue(const QJsonArray &values, const QHash<int, QByteArray> &bytes, const QHash<int, QByteArray> &base64Texts,
                                 int i)
{
    if (const auto text = base64Texts.constFind(i); text != base64Texts.cend())
        return QString::fromLatin1(*text);
    QJsonValue v = values.at(i);
    if (v.isNull())
        if (const auto kept = bytes.constFind(i); kept != bytes.cend())
            return QString::fromLatin1(kept->toBase64());
    return v;
}

struct CallParams {
    CallParams(QJsonArray values = {}) : values(std::move(values)) {}
    QJsonArray values;
    QHash<int, QByteArray> bytes;
    QHash<int, QByteArray> base64Texts;
    QJsonValue value(int i) const { return callInputValue(values, bytes, base64Texts, i); }
};

// The params of a call, or nothing with *error set to the refusal (a reply of status 400).
std::optional<QJsonArray> parseCallBody(const std::string &body, QString *error);

// The same with byte arrays of ByteParamMinimum values or more read straight into their
// bytes (the rest as parseCallBody reads them); refuses exactly what parseCallBody refuses.
std::optional<CallParams> parseCallParams(const std::string &body, QString *error);
inline constexpr qsizetype ByteParamMinimum = 4096;

// "Basic base64(user:password)" -> user (the SessionId), password (the client signature).
// An empty user when the header is absent or malformed.
std::pair<QString, QString> parseBasicAuth(const std::string &authorizationHeader);

} // namespace xh::server
