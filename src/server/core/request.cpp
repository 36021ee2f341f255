#include "request.h"

#include "common/protocol.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace xh::server {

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
