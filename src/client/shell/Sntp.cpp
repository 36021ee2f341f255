#include "Sntp.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHostInfo>
#include <QUdpSocket>
#include <QtEndian>
#include <ctime>

namespace xh::client {

namespace {

constexpr qint64 NtpToUnixSeconds = 2208988800LL;

qint64 readNtpMs(const char *p)
{
    const quint32 sec = qFromBigEndian<quint32>(p);
    const quint32 frac = qFromBigEndian<quint32>(p + 4);
    return (qint64(sec) - NtpToUnixSeconds) * 1000 + (qint64(frac) * 1000 >> 32);
}

void writeNtpMs(char *p, qint64 ms)
{
    qToBigEndian<quint32>(quint32(ms / 1000 + NtpToUnixSeconds), p);
    qToBigEndian<quint32>(quint32(((ms % 1000) << 32) / 1000), p + 4);
}

} // namespace

SntpResult QuerySntp(const QString &host, quint16 port, int timeoutMs)
{
    SntpResult result;
    QHostAddress address(host);
    if (address.isNull()) {
        const QHostInfo info = QHostInfo::fromName(host);
        if (info.addresses().isEmpty()) {
            result.failure = QStringLiteral("找不到时间服务器 %1，请检查网络连接。").arg(host);
            return result;
        }
        address = info.addresses().first();
    }
    QUdpSocket socket;
    QByteArray request(48, '\0');
    request[0] = char(0x23); // no leap warning, version 4, client
    const qint64 t1 = QDateTime::currentMSecsSinceEpoch();
    writeNtpMs(request.data() + 40, t1);
    if (socket.writeDatagram(request, address, port) != request.size()) {
        result.failure = QStringLiteral("无法向时间服务器 %1 发送请求：%2").arg(host, socket.errorString());
        return result;
    }
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(int(timeoutMs - waited.elapsed())))
            break;
        QByteArray reply(int(socket.pendingDatagramSize()), '\0');
        QHostAddress from;
        socket.readDatagram(reply.data(), reply.size(), &from);
        const qint64 t4 = QDateTime::currentMSecsSinceEpoch();
        // A server answer (mode 4) to our request, with a transmit time.
        if (reply.size() < 48 || (reply[0] & 0x7) != 4 || reply.mid(24, 8) != request.mid(40, 8))
            continue;
        const qint64 t2 = readNtpMs(reply.constData() + 32), t3 = readNtpMs(reply.constData() + 40);
        result.answered = true;
        result.offsetMs = ((t2 - t1) + (t3 - t4)) / 2;
        return result;
    }
    result.failure = QStringLiteral("时间服务器 %1 在 %2 秒内没有应答，请检查网络连接。").arg(host).arg(double(timeoutMs) / 1000.0, 0, 'g', 3);
    return result;
}

bool SyncStandardTime(const QString &host, quint16 port, int timeoutMs, QString *report,
                      const std::function<bool(qint64)> &setClock)
{
    SntpResult r = QuerySntp(host, port, timeoutMs);
    if (!r.answered) {
        if (report)
            *report = QStringLiteral("同步失败！") + r.failure;
        return false;
    }
    const qint64 target = QDateTime::currentMSecsSinceEpoch() + r.offsetMs;
    const auto systemClock = [](qint64 ms) {
        timespec ts{};
        ts.tv_sec = time_t(ms / 1000);
        ts.tv_nsec = long(ms % 1000) * 1000000L;
        return clock_settime(CLOCK_REALTIME, &ts) == 0;
    };
    r.clockSet = r.offsetMs == 0 || (setClock ? setClock(target) : systemClock(target));
    if (report)
        *report = r.clockSet ? QStringLiteral("同步成功！")
                             : QStringLiteral("同步失败！本机时间与标准时间相差 %1 秒，本机时间不能被设置（需要管理员权限）。")
                                   .arg(double(r.offsetMs) / 1000.0, 0, 'f', 3);
    return r.clockSet;
}

} // namespace xh::client
