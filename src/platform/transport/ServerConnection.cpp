#include "ServerConnection.h"

#include "common/protocol.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <httplib.h>

namespace xh::transport {

namespace {

QString errorTextOf(const QJsonObject &body)
{
    const QJsonValue e = body.value(protocol::ErrorKey);
    return e.isString() ? e.toString() : QString();
}

} // namespace

CallError::CallError(Kind kind, const QString &text, int status)
    : std::runtime_error(text.toStdString()), kind_(kind), status_(status)
{
}

QString clientSignature(const QString &programVersion, int buildNumber)
{
    QByteArray host = QSysInfo::machineHostName().toUtf8();
    if (host.size() > 64)
        host.truncate(64);
    const QString os = QSysInfo::prettyProductName() + QLatin1Char(' ') + QSysInfo::kernelVersion();
    const QString version = programVersion.isEmpty() ? QStringLiteral("()") : programVersion;
    return QStringLiteral("<%1> <%2> <%3(Build%4)>").arg(QString::fromUtf8(host), os, version).arg(buildNumber);
}

ServerConnection::ServerConnection() = default;

ServerConnection::ServerConnection(ConnectionParams params) : params_(std::move(params)) {}

ServerConnection::~ServerConnection() = default;

void ServerConnection::setParams(ConnectionParams params)
{
    close();
    params_ = std::move(params);
}

void ServerConnection::open()
{
    close();
    auto cli = std::make_unique<httplib::Client>(params_.host.toStdString(), params_.port);
    cli->set_keep_alive(true);
    cli->set_tcp_nodelay(true); // small requests and replies: no wait for delayed acknowledgements
    cli->set_connection_timeout(params_.connectTimeout);
    cli->set_read_timeout(params_.readTimeout);
    cli->set_write_timeout(params_.readTimeout);
    cli->set_basic_auth(params_.sessionId.toStdString(), password().toStdString());
    client_ = std::move(cli);
}

void ServerConnection::close()
{
    if (client_)
        client_->stop(); // closes a kept-alive socket
    client_.reset();
}

QJsonValue ServerConnection::send(bool post, const QString &path, const QByteArray &body)
{
    if (!client_)
        throw CallError(CallError::Kind::NotConnected, QStringLiteral("未连接服务器"));
    const QString where = QStringLiteral("%1:%2").arg(params_.host).arg(params_.port);
    QElapsedTimer clock;
    clock.start();
    httplib::Result res = post ? client_->Post(path.toStdString(), body.toStdString(), "application/json; charset=utf-8")
                               : client_->Get(path.toStdString());
    if (!res) {
        const httplib::Error err = res.error();
        const bool timedOut = err == httplib::Error::ConnectionTimeout
                              || (err == httplib::Error::Read && clock.elapsed() + 50 >= params_.readTimeout.count());
        if (timedOut)
            throw CallError(CallError::Kind::Timeout, QStringLiteral("服务器 %1 在规定时间内没有回复").arg(where));
        throw CallError(CallError::Kind::Connection,
                        QStringLiteral("无法与服务器 %1 通讯：%2").arg(where, QString::fromStdString(httplib::to_string(err))));
    }
    QJsonParseError perr{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(res->body), &perr);
    const bool isObject = perr.error == QJsonParseError::NoError && doc.isObject();
    const QJsonObject obj = doc.object();
    if (res->status < 200 || res->status >= 300) {
        QString text = isObject ? errorTextOf(obj) : QString();
        if (text.isEmpty())
            text = QStringLiteral("服务器返回了错误（HTTP %1）").arg(res->status);
        if (res->status == 403 && text == protocol::NotSignedInText && signInLost_)
            signInLost_();
        throw CallError(CallError::Kind::Server, text, res->status);
    }
    if (!isObject || !obj.contains(protocol::ResultKey))
        throw CallError(CallError::Kind::Malformed, QStringLiteral("服务器的回复格式不正确"), res->status);
    return obj.value(protocol::ResultKey);
}

QJsonValue ServerConnection::call(const QString &method, const QJsonArray &params)
{
    if (observer_)
        observer_(method, params);
    const QByteArray body = QJsonDocument(QJsonObject{{protocol::ParamsKey, params}}).toJson(QJsonDocument::Compact);
    return send(true, protocol::MethodPath + method, body);
}

xh::DataSet ServerConnection::fetchProvider()
{
    const QJsonValue v = send(false, protocol::ProviderPath, {});
    if (!v.isObject())
        throw CallError(CallError::Kind::Malformed, QStringLiteral("服务器提供的数据格式不正确"), 200);
    try {
        return dataSetFromJson(v.toObject());
    } catch (const DataSetFormatError &e) {
        throw CallError(CallError::Kind::Malformed,
                        QStringLiteral("服务器提供的数据格式不正确：") + QString::fromUtf8(e.what()), 200);
    }
}

} // namespace xh::transport
