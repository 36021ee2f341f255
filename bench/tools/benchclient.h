// A kept-alive HTTP client for the benchmarks: times whole server calls with nothing of the
// client program between, signed in with a session made before. Links cpp-httplib.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <httplib.h>
#include <string>

namespace xh::bench {

class RawClient {
public:
    RawClient(int port, const QString &sessionId, int readTimeoutSeconds = 300) : cli_("127.0.0.1", port)
    {
        cli_.set_keep_alive(true);
        cli_.set_tcp_nodelay(true);
        cli_.set_read_timeout(readTimeoutSeconds, 0);
        cli_.set_basic_auth(sessionId.toStdString(), "PC[<bench>]");
    }
    // The reply's body as it came, unparsed; a failed call ends the benchmark.
    std::string call(const QString &method, const QJsonArray &params)
    {
        const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("params"), params}}).toJson(QJsonDocument::Compact);
        auto res = cli_.Post((QStringLiteral("/datasnap/rest/TServerMethods1/") + method).toStdString(), body.toStdString(),
                             "application/json");
        if (!res || res->status != 200)
            qFatal("%s failed: %s", qPrintable(method), res ? res->body.c_str() : "no reply");
        return std::move(res->body);
    }
    // The reply's "result".
    QJsonValue result(const QString &method, const QJsonArray &params)
    {
        return QJsonDocument::fromJson(QByteArray::fromStdString(call(method, params))).object().value(QStringLiteral("result"));
    }

private:
    httplib::Client cli_;
};

} // namespace xh::bench
