/*
 * Turns a failed HTTP exchange into a CallError: transportFailure when no reply came,
 * serverRefusal when one came with a status other than 2xx. The kind chosen here matters beyond
 * the text, since HttpSocket::send writes a request again only after a failure of kind Connection,
 * not after a Timeout.
 */
#include "platform/transport/CallError.h"

#include "common/protocol.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace xh::transport {

namespace {

QString errorTextOf(const QJsonObject &body)
{
    const QJsonValue e = body.value(protocol::ErrorKey);
    return e.isString() ? e.toString() : QString();
}

// Why a request got no reply, in the words the client shows.
QString transportFailureText(TransportFault fault)
{
    switch (fault) {
    case TransportFault::Connect:
        return QStringLiteral("连接不上服务器（服务器未运行或端口不对）");
    case TransportFault::Read:
        return QStringLiteral("读取服务器的回复时连接中断");
    case TransportFault::Write:
        return QStringLiteral("向服务器发送请求时连接中断");
    case TransportFault::Timeout:
        break;
    }
    return QStringLiteral("连接服务器超时");
}

} // namespace

CallError::CallError(Kind kind, const QString &text, int status)
    : std::runtime_error(text.toStdString()), kind_(kind), status_(status)
{
}

CallError transportFailure(const ConnectionParams &params, TransportFault fault)
{
    const QString where = QStringLiteral("%1:%2").arg(params.host).arg(params.port);
    if (fault == TransportFault::Timeout)
        return CallError(CallError::Kind::Timeout, QStringLiteral("服务器 %1 在规定时间内没有回复").arg(where));
    // Both values go in with one arg call, so a "%2" inside the host is not taken for a place
    // marker.
    return CallError(CallError::Kind::Connection, QStringLiteral("无法与服务器 %1 通讯：%2").arg(where, transportFailureText(fault)));
}

CallError serverRefusal(int status, const std::string &reply)
{
    QJsonParseError perr{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(reply), &perr);
    // A reply that is no JSON object, or has no string under the error key, leaves text empty: an
    // HTML page with status 502 gets the fallback naming HTTP 502.
    QString text = perr.error == QJsonParseError::NoError && doc.isObject() ? errorTextOf(doc.object()) : QString();
    if (text.isEmpty())
        text = QStringLiteral("服务器返回了错误（HTTP %1）").arg(status);
    return CallError(CallError::Kind::Server, text, status);
}

} // namespace xh::transport
