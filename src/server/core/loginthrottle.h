// Login throttling: after a few failed password checks from one client address, or for one
// operator from one address, every further try from there waits a growing time. A try that
// must wait is refused at once with the time left; nothing sleeps on a server thread. An
// operator's right password from an address that has not failed is never held up, whatever
// failed elsewhere; a success clears the counts of its address and operator.
#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace xh::server {

struct LoginThrottleSettings {
    int freeFailures = 5;                   // failures before any wait
    std::chrono::milliseconds firstDelay{5000}; // the first wait; it doubles with every further failure
    std::chrono::milliseconds maxDelay{15 * 60 * 1000};
    std::function<qint64()> clockMs; // milliseconds since the epoch; the system clock when empty
};

class LoginThrottle {
public:
    explicit LoginThrottle(LoginThrottleSettings settings = {}) : settings_(settings) {}

    // The keys of one login: the client's address, and the operator (in his account set) at
    // that address.
    static QStringList keys(int accountSetId, qint64 staffId, const QString &clientAddress);
    // Milliseconds to wait before the next try of these keys may check a password; 0: go ahead.
    qint64 waitMs(const QStringList &keys) const;
    void failed(const QStringList &keys);
    void succeeded(const QStringList &keys);

private:
    struct Entry {
        int failures = 0;
        qint64 lastFailure = 0; // ms
        qint64 blockedUntil = 0; // ms
    };
    qint64 nowMs() const;
    void forgetOld(qint64 now);

    LoginThrottleSettings settings_;
    mutable std::mutex mutex_;
    std::unordered_map<QString, Entry> entries_;
    qint64 lastCleanup_ = 0;
};

} // namespace xh::server
