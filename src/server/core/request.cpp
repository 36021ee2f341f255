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
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(body), &perr);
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

} // namespace xh::server
