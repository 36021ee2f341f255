// The client sides of the benchmarks, one header for both kinds:
//  - RawClient: a kept-alive HTTP client that times whole server calls with nothing of the
//    client program between, signed in with a session made before (cpp-httplib);
//  - SignInBenchClient: for benchmarks that drive windows, an application folder as a first
//    start leaves it, the data module signed in to the benchmark's server as the
//    administrator, and the sign-in state a main window of 1200 x 700 would set.
// Link xh_testclient (it brings the test server, the client foundation and cpp-httplib).
#pragma once

#include "benchport.h"
#include "signedclient.h"
#include "testserver.h"

#include "client/foundation/forms/Startup.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "platform/localdb/LocalFolder.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <httplib.h>
#include <string>

namespace xh::bench {

// What a client bench does before it makes its QApplication, as xhclient starts: the bench's
// server settings from the command line, no display (offscreen), the client process prepared.
inline void PrepareClientBench(int argc, char **argv)
{
    SetUpBenchServer(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    xh::client::PrepareClientProcess();
}

class RawClient {
public:
    RawClient(int port, const QString &sessionId, int readTimeoutSeconds = 300) : cli_("127.0.0.1", port)
    {
        cli_.set_keep_alive(true);
        cli_.set_tcp_nodelay(true);
        cli_.set_read_timeout(readTimeoutSeconds, 0);
        cli_.set_basic_auth(sessionId.toStdString(), "PC[<bench>]");
    }
    // The reply's body as it came, unparsed; a failed call ends the benchmark. The body is
    // read as the client program reads one: into a string made as large as its stated
    // length at once (not grown, and copied, as it arrives).
    std::string call(const QString &method, const QJsonArray &params)
    {
        int status = 0;
        std::string reply = call(method, params, status);
        if (status != 200)
            qFatal("%s failed: %s", qPrintable(method), reply.empty() ? "no reply" : reply.c_str());
        return reply;
    }
    // The same for a call that may be refused: the body and the HTTP status as they came (a
    // connection that fails ends the benchmark).
    std::string call(const QString &method, const QJsonArray &params, int &status)
    {
        httplib::Request req;
        req.method = "POST";
        req.path = (QStringLiteral("/datasnap/rest/TServerMethods1/") + method).toStdString();
        req.headers.emplace("Content-Type", "application/json");
        req.body = QJsonDocument(QJsonObject{{QStringLiteral("params"), params}}).toJson(QJsonDocument::Compact).toStdString();
        std::string reply;
        req.content_receiver = [&reply](const char *data, size_t length, uint64_t, uint64_t total) {
            if (reply.empty() && total > length && total < uint64_t(reply.max_size()))
                reply.reserve(size_t(total));
            reply.append(data, length);
            return true;
        };
        httplib::Response res;
        httplib::Error err = httplib::Error::Success;
        if (!cli_.send(req, res, err))
            qFatal("%s failed: %s", qPrintable(method), httplib::to_string(err).c_str());
        status = res.status;
        return reply;
    }
    // The reply's "result".
    QJsonValue result(const QString &method, const QJsonArray &params)
    {
        return QJsonDocument::fromJson(QByteArray::fromStdString(call(method, params))).object().value(QStringLiteral("result"));
    }

private:
    httplib::Client cli_;
};

inline bool SignInBenchClient(xh::client::TShareDM1 &dm, xh::test::TestServer &srv, const QString &appDir)
{
    xh::localdb::prepareApplicationFolder(appDir);
    dm.setLocalFolder(appDir);
    if (xh::test::signInDataModule(dm, srv, 0, xh::test::AdminPassword, QString(), QStringLiteral("系统管理员")) != QLatin1String("0"))
        return false;
    xh::client::SignInState &s = xh::client::signIn();
    s.AppDir = appDir;
    s.MainClientWidth = 1200;
    s.MainClientHeight = 700;
    return true;
}

} // namespace xh::bench
