// The body of a method call as it comes over HTTP: {"params":[...]}, the inputs by
// ordinal. An empty body is a call without inputs.
#pragma once

#include <QJsonArray>
#include <QString>
#include <optional>
#include <string>
#include <utility>

namespace xh::server {

// The params of a call, or nothing with *error set to the refusal (a reply of status 400).
std::optional<QJsonArray> parseCallBody(const std::string &body, QString *error);

// "Basic base64(user:password)" -> user (the SessionId), password (the client signature).
// An empty user when the header is absent or malformed.
std::pair<QString, QString> parseBasicAuth(const std::string &authorizationHeader);

} // namespace xh::server
