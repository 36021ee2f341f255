// What the network module (xh_network, Qt Network) and the program that loads it agree on.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace xh::update {

// GET of the address with a transfer time-out of timeoutMs (and at most that and half a
// second in all): true with the body, or false with the error text.
using HttpGetOf = bool (*)(const QUrl &url, qint64 timeoutMs, QByteArray *body, QString *error);
inline constexpr char HttpGetOfSymbol[] = "xh_http_get";

} // namespace xh::update
