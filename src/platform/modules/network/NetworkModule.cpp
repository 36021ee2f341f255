// The network module: downloads over HTTP through Qt Network.
#include "NetworkModule.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <chrono>
#include <type_traits>

// Makes the asynchronous request block its caller: a local event loop runs until the reply
// finishes or the timer fires, and the calling thread handles its other events meanwhile. *body is
// set on success alone, *error on failure alone.
extern "C" Q_DECL_EXPORT bool xh_http_get(const QUrl &url, qint64 timeoutMs, QByteArray *body, QString *error)
{
    const std::chrono::milliseconds timeout(timeoutMs);
    QNetworkAccessManager nam;
    QNetworkRequest req(url);
    req.setTransferTimeout(int(timeoutMs));
    QNetworkReply *reply = nam.get(req);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Qt's transfer time-out starts over whenever data arrives, so a slow trickle could outlast
    // it; this timer bounds the whole wait, 5500 ms for a timeoutMs of 5000.
    QTimer::singleShot(timeout + std::chrono::milliseconds(500), &loop, &QEventLoop::quit);
    loop.exec();
    bool ok = false;
    if (!reply->isFinished()) {
        reply->abort();
        *error = QStringLiteral("连接超时");
    } else if (reply->error() != QNetworkReply::NoError) {
        *error = reply->errorString();
    } else {
        *body = reply->readAll();
        ok = true;
    }
    reply->deleteLater();
    return ok;
}

// The entry's type as the program calls it.
static_assert(std::is_same_v<decltype(&xh_http_get), xh::update::HttpGetOf>);
