#include "request.h"

#include "common/bytenumbers.h"
#include "common/filebytes.h"
#include "common/protocol.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cstring>

namespace xh::server {

namespace {

// Bodies smaller than this are read as one JSON document.
constexpr size_t SplitBodyMinimum = 64 * 1024;

const char *requestSkipBlanks(const char *p, const char *e)
{
    while (p < e && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
        ++p;
    return p;
}

// Where the JSON value starting at p ends (strings and nesting followed), p itself when
// none starts there, nullptr when the text runs out inside it. Only finds the extent:
// the value is then read as JSON, which refuses what is not.
const char *requestValueEnd(const char *p, const char *e)
{
    int depth = 0;
    while (p < e) {
        const char c = *p;
        if (c == '"') {
            ++p;
            while (p < e && *p != '"')
                p += (*p == '\\' && e - p > 1) ? 2 : 1;
            if (p >= e)
                return nullptr;
            ++p;
            if (depth == 0)
                return p;
            continue;
        }
        if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            if (depth == 0)
                return p;
            if (--depth == 0)
                return p + 1;
        } else if (depth == 0 && (c == ',' || c == ' ' || c == '\n' || c == '\r' || c == '\t')) {
            return p;
        }
        ++p;
    }
    return depth == 0 ? p : nullptr;
}

// Whether the bytes of a well-formed Base64 text give the text back when encoded again: the
// bits of its last group beyond the bytes (before the padding) are zero.
bool requestBase64GivesBack(QByteArrayView text)
{
    const qsizetype n = text.size();
    if (n < 4 || text[n - 1] != '=')
        return true;
    const qsizetype padding = text[n - 2] == '=' ? 2 : 1;
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const char *const at = std::strchr(alphabet, text[n - 1 - padding]);
    return at && ((at - alphabet) & (padding == 2 ? 0x0f : 0x03)) == 0;
}

// {"params":[...]} read element by element: large files (a Base64 string, or the earlier
// array of byte values) straight into bytes, every other element as JSON. False for any other shape (other or more keys,
// anything malformed): the body is then read as one document, which says what is wrong.
bool splitCallBody(const std::string &body, CallParams &out)
{
    const char *p = body.data();
    const char *const e = p + body.size();
    static constexpr char key[] = "\"params\"";
    constexpr size_t keyLength = sizeof(key) - 1;
    p = requestSkipBlanks(p, e);
    if (p == e || *p != '{')
        return false;
    p = requestSkipBlanks(p + 1, e);
    if (size_t(e - p) < keyLength || std::memcmp(p, key, keyLength) != 0)
        return false;
    p = requestSkipBlanks(p + keyLength, e);
    if (p == e || *p != ':')
        return false;
    p = requestSkipBlanks(p + 1, e);
    if (p == e || *p != '[')
        return false;
    p = requestSkipBlanks(p + 1, e);
    CallParams params;
    if (p < e && *p == ']') {
        ++p;
    } else {
        for (;;) {
            if (p == e)
                return false;
            const char *after = nullptr;
            std::optional<QByteArray> bytes;
            QByteArrayView base64;
            bool isBase64 = false;
            if (*p == '[') {
                bytes = bytenumbers::read(p, e, &after);
            } else if (*p == '"') {
                // A long string of Base64 characters alone (no escapes): a file's bytes, which
                // give the text back to a method that reads it as one.
                const char *const close = static_cast<const char *>(std::memchr(p + 1, '"', size_t(e - p - 1)));
                const QByteArrayView text = close ? QByteArrayView(p + 1, close - p - 1) : QByteArrayView();
                if (close && text.size() >= ByteParamMinimum && filebytes::isBase64Text(text)) {
                    base64 = text;
                    isBase64 = true;
                    bytes = filebytes::fromBase64(text);
                    after = close + 1;
                }
            }
            if (isBase64) {
                if (bytes && requestBase64GivesBack(base64))
                    params.bytes.insert(int(params.values.size()), std::move(*bytes));
                else
                    params.base64Texts.insert(int(params.values.size()), base64.toByteArray());
                params.values.append(QJsonValue());
                p = after;
            } else if (bytes && bytes->size() >= ByteParamMinimum) {
                params.bytes.insert(int(params.values.size()), std::move(*bytes));
                params.values.append(QJsonArray());
                p = after;
            } else {
                const char *end = requestValueEnd(p, e);
                if (!end || end == p)
                    return false;
                QByteArray one;
                one.reserve(end - p + 2);
                one.append('[').append(p, end - p).append(']');
                QJsonParseError perr{};
                const QJsonDocument doc = QJsonDocument::fromJson(one, &perr);
                if (perr.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
                    return false;
                params.values.append(doc.array().at(0));
                p = end;
            }
            p = requestSkipBlanks(p, e);
            if (p == e)
                return false;
            if (*p == ']') {
                ++p;
                break;
            }
            if (*p != ',')
                return false;
            p = requestSkipBlanks(p + 1, e);
        }
    }
    p = requestSkipBlanks(p, e);
    if (p == e || *p != '}')
        return false;
    if (requestSkipBlanks(p + 1, e) != e)
        return false;
    out = std::move(params);
    return true;
}

} // namespace

std::optional<QJsonArray> parseCallBody(const std::string &body, QString *error)
{
    if (body.empty())
        return QJsonArray();
    QJsonParseError perr{};
    // Parsed where it lies: a large request is not copied first (the document keeps no
    // reference to the text).
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromRawData(body.data(), qsizetype(body.size())), &perr);
    if (perr.error != QJsonParseError::NoError || !doc.isObject()) {
        *error = QStringLiteral("请求格式不正确");
        return std::nullopt;
    }
    const QJsonValue p = doc.object().value(protocol::ParamsKey);
    if (!p.isUndefined() && !p.isNull() && !p.isArray()) {
        *error = QStringLiteral("请求格式不正确：params 应为数组");
        return std::nullopt;
    }
    return p.toArray();
}

std::optional<CallParams> parseCallParams(const std::string &body, QString *error)
{
    CallParams params;
    if (body.size() >= SplitBodyMinimum && splitCallBody(body, params))
        return params;
    std::optional<QJsonArray> values = parseCallBody(body, error);
    if (!values)
        return std::nullopt;
    return CallParams(std::move(*values));
}

std::pair<QString, QString> parseBasicAuth(const std::string &header)
{
    const std::string prefix = "Basic ";
    if (header.compare(0, prefix.size(), prefix) != 0)
        return {};
    const QByteArray decoded = QByteArray::fromBase64(QByteArray::fromStdString(header.substr(prefix.size())));
    const int colon = int(decoded.indexOf(':'));
    if (colon <= 0)
        return {};
    return {QString::fromUtf8(decoded.left(colon)), QString::fromUtf8(decoded.mid(colon + 1))};
}

} // namespace xh::server
