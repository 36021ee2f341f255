#include "loginthrottle.h"

#include <QDateTime>
#include <algorithm>

namespace xh::server {

namespace {
constexpr qint64 ForgetAfterMs = 24LL * 3600 * 1000; // failures older than a day no longer count
constexpr size_t MaxEntries = 100000;
} // namespace

QStringList LoginThrottle::keys(int accountSetId, qint64 staffId, const QString &clientAddress)
{
    // Failures count against the address they came from and against the operator from that
    // address, never against the operator everywhere: a stranger failing the administrator's
    // password elsewhere does not lock the administrator out of his own desk.
    QStringList k{QStringLiteral("op:%1:%2@%3").arg(accountSetId).arg(staffId).arg(clientAddress)};
    if (!clientAddress.isEmpty())
        k << QStringLiteral("ip:") + clientAddress;
    return k;
}

qint64 LoginThrottle::nowMs() const
{
    return settings_.clockMs ? settings_.clockMs() : QDateTime::currentMSecsSinceEpoch();
}

qint64 LoginThrottle::waitMs(const QStringList &keys) const
{
    const qint64 now = nowMs();
    std::lock_guard lock(mutex_);
    qint64 wait = 0;
    for (const QString &k : keys) {
        auto it = entries_.find(k);
        if (it != entries_.end())
            wait = std::max(wait, it->second.blockedUntil - now);
    }
    return std::max<qint64>(wait, 0);
}

void LoginThrottle::failed(const QStringList &keys)
{
    const qint64 now = nowMs();
    std::lock_guard lock(mutex_);
    if (now - lastCleanup_ > 60000 || entries_.size() >= MaxEntries)
        forgetOld(now);
    for (const QString &k : keys) {
        Entry &e = entries_[k];
        if (now - e.lastFailure > ForgetAfterMs)
            e.failures = 0;
        ++e.failures;
        e.lastFailure = now;
        const int over = e.failures - settings_.freeFailures;
        if (over >= 0) {
            const qint64 delay = std::min<qint64>(settings_.maxDelay.count(),
                                                  settings_.firstDelay.count() << std::min(over, 30));
            e.blockedUntil = now + delay;
        }
    }
}

void LoginThrottle::succeeded(const QStringList &keys)
{
    std::lock_guard lock(mutex_);
    for (const QString &k : keys)
        entries_.erase(k);
}

void LoginThrottle::forgetOld(qint64 now)
{
    lastCleanup_ = now;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (now - it->second.lastFailure > ForgetAfterMs && it->second.blockedUntil <= now)
            it = entries_.erase(it);
        else
            ++it;
    }
    // Still full (addresses made up by the thousand): the oldest go first.
    while (entries_.size() >= MaxEntries) {
        auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                       [](const auto &a, const auto &b) { return a.second.lastFailure < b.second.lastFailure; });
        entries_.erase(oldest);
    }
}

} // namespace xh::server
