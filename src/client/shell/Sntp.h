// Clock synchronisation over SNTP (RFC 4330): one request to the time server, the offset
// of the local clock measured from the answer, and the clock set when the process may.
#pragma once

#include <QString>
#include <functional>

namespace xh::client {

struct SntpResult {
    bool answered = false;
    qint64 offsetMs = 0;  // server time minus local time
    bool clockSet = false;
    QString failure;      // why there was no answer, in the operator's words
};

// Asks host:port once, waiting at most timeoutMs (10000 in the program).
SntpResult QuerySntp(const QString &host, quint16 port, int timeoutMs);

// Measures and, when allowed, sets the clock; the text for the operator: "同步成功！",
// or, when the clock cannot be set, the measured offset and that it was not set;
// "同步失败！" and the reason when there is no answer (the server's name not found, the
// request not sent, no answer in time).
// setClock sets the system clock to the given time (ms since the epoch); the system's own by default.
bool SyncStandardTime(const QString &host, quint16 port, int timeoutMs, QString *report,
                      const std::function<bool(qint64)> &setClock = {});

} // namespace xh::client
