/*
 * Measures how far the local clock is from a time server with one UDP exchange and then corrects
 * the clock. QuerySntp sends a request stamped with the local time, waits for the answer that
 * echoes this stamp and works out the offset. SyncStandardTime adds the offset to the current
 * time, passes the sum to the given setter or the system call, and words the outcome. Failures
 * come back as text in the result.
 */
#include "Sntp.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace xh::client {

namespace {

// Seconds from 1900, where NTP time begins, to 1970, where Unix time begins.
constexpr qint64 NtpToUnixSeconds = 2208988800LL;

qint64 readNtpMs(const char *p)
{
    const quint32 sec = qFromBigEndian<quint32>(p);
    const quint32 frac = qFromBigEndian<quint32>(p + 4);
    // The fraction counts in units of 1/2^32 second: 0x80000000 times 1000, shifted right by 32,
    // gives 500 ms. The product needs 64 bits.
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
    // The first address the resolver gives for the server (a numeric one as it stands).
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo *found = nullptr;
    const QByteArray name = host.toUtf8(), service = QByteArray::number(port);
    if (host.isEmpty() || getaddrinfo(name.constData(), service.constData(), &hints, &found) != 0 || !found) {
        result.failure = QStringLiteral("找不到时间服务器 %1，请检查网络连接。").arg(host);
        return result;
    }
    // Frees the address list on each return below; the Socket struct does the same for the
    // descriptor.
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, &freeaddrinfo);
    struct Socket {
        int fd;
        ~Socket()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } const udp{::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol)};
    const int fd = udp.fd;
    // The error number comes in as an argument, so building the text cannot overwrite errno before
    // it is read.
    const auto sendFailure = [&](int code) {
        result.failure = QStringLiteral("无法向时间服务器 %1 发送请求：%2").arg(host, QString::fromLocal8Bit(std::strerror(code)));
        return result;
    };
    if (fd < 0)
        return sendFailure(errno);
    QByteArray request(48, '\0');
    request[0] = char(0x23); // no leap warning, version 4, client
    const qint64 t1 = QDateTime::currentMSecsSinceEpoch();
    writeNtpMs(request.data() + 40, t1);
    if (::sendto(fd, request.constData(), size_t(request.size()), 0, found->ai_addr, found->ai_addrlen) != request.size())
        return sendFailure(errno);
    // One timer covers the whole wait. With 10000 ms, an unrelated packet after 3000 ms leaves
    // about 7000 ms for the next poll.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        pollfd ready{fd, POLLIN, 0};
        const int n = ::poll(&ready, 1, int(timeoutMs - waited.elapsed()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        char reply[512];
        const ssize_t got = ::recv(fd, reply, sizeof reply, 0);
        const qint64 t4 = QDateTime::currentMSecsSinceEpoch();
        // A server answer (mode 4) to our request, with a transmit time.
        if (got < 48 || (reply[0] & 0x7) != 4 || std::memcmp(reply + 24, request.constData() + 40, 8) != 0)
            continue;
        const qint64 t2 = readNtpMs(reply + 32), t3 = readNtpMs(reply + 40);
        result.answered = true;
        // Averaging both directions cancels an equal travel time. With t1 = 1000, t2 = 1530, t3 =
        // 1540 and t4 = 1050 the offset is (530 + 490) / 2 = 510 ms.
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
    // The clock is read anew, because time has passed since the measurement.
    const qint64 target = QDateTime::currentMSecsSinceEpoch() + r.offsetMs;
    const auto systemClock = [](qint64 ms) {
        timespec ts{};
        ts.tv_sec = time_t(ms / 1000);
        ts.tv_nsec = long(ms % 1000) * 1000000L;
        return clock_settime(CLOCK_REALTIME, &ts) == 0;
    };
    // An offset of zero counts as set without calling a setter, so it succeeds without
    // administrator rights.
    r.clockSet = r.offsetMs == 0 || (setClock ? setClock(target) : systemClock(target));
    if (report)
        *report = r.clockSet ? QStringLiteral("同步成功！")
                             : QStringLiteral("同步失败！本机时间与标准时间相差 %1 秒，本机时间不能被设置（需要管理员权限）。")
                                   .arg(double(r.offsetMs) / 1000.0, 0, 'f', 3);
    return r.clockSet;
}

} // namespace xh::client
