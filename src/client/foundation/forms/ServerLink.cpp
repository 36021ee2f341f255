/*
 * Opens the connection to the application server and decides whether the client may go on.
 * ConnectToServer takes its settings from the shared sign-in state, turns the address into a host
 * according to the connection type, and writes the server's answers back into that state, where
 * the start-up code reads them. The name and account lookups report failure through their return
 * value, while a failed connection or call arrives as an exception and ends in one message.
 */
#include "client/foundation/forms/ServerLink.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "platform/localdb/ConfigIni.h"
#include "platform/update/Updater.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUrl>
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace xh::client {

QString GetExeVersion()
{
    const QStringList parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return QStringLiteral("()");
    bool ok = true;
    QList<int> n;
    for (const QString &p : parts) {
        // toInt overwrites ok for each part, so the test has to stay inside the loop: after it, a
        // good last part would hide an earlier bad one.
        n << p.toInt(&ok);
        if (!ok)
            return QStringLiteral("()");
    }
    return QStringLiteral("%1.%2.%3.%4").arg(n[0]).arg(n[1]).arg(n[2]).arg(n[3], 4, 10, QLatin1Char('0'));
}

QString GetClientSignature()
{
    const QString host = QSysInfo::machineHostName().left(64);
    return QStringLiteral("<%1> <%2> <%3(Build%4)>")
        .arg(host, QSysInfo::prettyProductName() + QLatin1Char(' ') + QSysInfo::kernelVersion(), GetExeVersion())
        .arg(signIn().ClientBuildNumber);
}

QString ResolveHostIp(const QString &hostName)
{
    addrinfo hints{};
    // The hints limit the lookup to IPv4 stream addresses; without the socket type the same
    // address could be listed several times.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const QByteArray name = hostName.toUtf8();
    QString address = QStringLiteral("0.0.0.0");
    if (!hostName.isEmpty() && getaddrinfo(name.constData(), nullptr, &hints, &found) == 0) {
        char text[INET_ADDRSTRLEN] = {};
        for (const addrinfo *a = found; a; a = a->ai_next)
            if (a->ai_family == AF_INET
                && inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in *>(a->ai_addr)->sin_addr, text, sizeof text)) {
                address = QString::fromLatin1(text);
                break;
            }
        // getaddrinfo allocates the list only when it succeeds, so it is freed inside this branch,
        // after the loop has copied the address out as text.
        freeaddrinfo(found);
    }
    return address;
}

QString HttpGetText(const QString &url)
{
    QString error;
    return QString::fromUtf8(xh::update::httpGet(QUrl(url), std::chrono::milliseconds(3000), &error));
}

QString UrlPathEncode(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString GetWanIp()
{
    const QString endpoint = xh::localdb::ConfigIni(signIn().AppDir).addressLookupUrl();
    if (endpoint.isEmpty())
        return {};
    const QString query = QStringLiteral("type=3&softid=6&version=6.1&accountname=") + UrlPathEncode(signIn().ServerAddress)
                          + QLatin1Char('&');
    const QString reply = HttpGetText(endpoint + (endpoint.contains(QLatin1Char('?')) ? QString() : QStringLiteral("?")) + query);
    // The host is all the text after the marker, trimmed: "ip: shop1" gives "shop1", while
    // "ip:shop1;ok" gives nothing, because the semicolon fails the pattern below.
    const int at = int(reply.indexOf(QLatin1String("ip:")));
    if (at < 0)
        return {};
    // Whatever else the reply holds, only a plain address or host name becomes the host.
    const QString address = reply.mid(at + 3).trimmed();
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9.:-]{1,253}$"));
    return plain.match(address).hasMatch() ? address : QString();
}

QString ConnectionFailedText()
{
    return QStringLiteral("连接服务器失败！\r\n\r\n可能原因：\r\n\r\n1、服务器程序未运行或已停止服务；\r\n\r\n2、IP/域名不正确；\r\n\r\n"
                          "3、验证码不正确。\r\n\r\n建议：请检查是否正确配置！");
}

bool ConnectToServer()
{
    SignInState &s = signIn();
    try {
        xh::transport::ConnectionParams params;
        params.sessionId = s.SessionId;
        params.signature = GetClientSignature();
        // Type 0 takes the address as typed and type 1 looks the name up; any other value goes
        // through the account lookup, which may return an empty host.
        switch (s.ConnectionType) {
        case 0:
            params.host = s.ServerAddress;
            break;
        case 1:
            params.host = ResolveHostIp(s.ServerAddress);
            break;
        default:
            params.host = GetWanIp();
        }
        params.port = s.ServerPort;
        // Thrown rather than returned, so that a missing host takes the same way out as a failed
        // connection: the message is shown and Connected is cleared.
        if (params.host.isEmpty())
            throw xh::transport::CallError(xh::transport::CallError::Kind::Connection, QStringLiteral("no host"));
        auto &proxy = ShareDM1->connectServer(params);
        const QJsonArray reply = proxy.XT_CheckSrvState(s.ServerVerifyCode);
        // The answers are stored before any of them is tested, so the caller can read the state
        // flag and the build number even when this function returns false.
        s.ServerServiceStarted = int(xh::transport::replyInteger(reply, 0));
        s.ServerCodeAccepted = int(xh::transport::replyInteger(reply, 1));
        s.ServerBuildNumber = int(xh::transport::replyInteger(reply, 2));
        s.ServerStateFlag = int(xh::transport::replyInteger(reply, 5));
        // Tested before the other two flags, because a server that answers 0 here is to be left
        // without a message.
        if (s.ServerStateFlag == 0)
            return false;
        if (s.ServerServiceStarted == 0) {
            ShowInfo(QStringLiteral("服务器还未开启服务，请先开启！"));
            return false;
        }
        if (s.ServerCodeAccepted == 0) {
            ShowInfo(QStringLiteral("您填写的验证码不正确，请重新输入！"));
            return false;
        }
        // Reached only after all three checks have passed.
        s.Connected = true;
        return true;
    } catch (const std::exception &e) {
        reportCallFailure(ConnectionFailedText(), e);
        s.Connected = false;
        return false;
    }
}

} // namespace xh::client
