/*
 * Holds the server's sessions in a map in memory and mirrors the signed-in ones to the table
 * xt_session. A call takes a copy with get and gives its changes back through update; both queue
 * catalogue writes under mutex_ and, once it is released, let writeQueued carry them out. Ended
 * sessions are collected under the lock as well and reported by tellEnded after it. Where both
 * locks are needed, writing_ is taken before mutex_.
 */
#include "session.h"

#include "catalog.h"
#include "jsonwriter.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <algorithm>
#include <sodium.h>

namespace xh::server {

namespace {
Q_LOGGING_CATEGORY(lcSessions, "xh.server.sessions")
}

// Makes a new buffer instead of changing the old one, which copies of a session may share. As
// sameAs compares pointers, assigning equal rows again still counts as a change in
// SessionStore::update.
PreparedRows &PreparedRows::operator=(const DataSet &ds)
{
    auto json = std::make_shared<JsonBuffer>();
    appendDataSetJson(*json, ds);
    json_ = std::move(json);
    return *this;
}

void PreparedRows::setJson(JsonBuffer json)
{
    json_ = std::make_shared<const JsonBuffer>(std::move(json));
}

SessionStore::SessionStore(Catalog *catalog, SessionSettings settings) : catalog_(catalog), settings_(settings)
{
    // sodium_init returns 1 when the library was already initialised, so only a negative result is
    // a failure.
    if (sodium_init() < 0)
        throw std::runtime_error("无法初始化密码库libsodium");
    if (catalog_)
        loadKept();
}

// The catalogue keeps a hash of the SessionId, never the id that grants the session.
QByteArray SessionStore::keyOf(const QString &id)
{
    const QByteArray raw = id.toUtf8();
    // 16 bytes become 32 hex characters. The hash takes no key, so the same SessionId finds its
    // row again after a restart.
    unsigned char out[16];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char *>(raw.constData()), size_t(raw.size()), nullptr, 0);
    return QByteArray(reinterpret_cast<const char *>(out), sizeof out).toHex();
}

qint64 SessionStore::nowSeconds() const
{
    return settings_.clockMs ? settings_.clockMs() / 1000 : QDateTime::currentSecsSinceEpoch();
}

bool SessionStore::expired(const Entry &e, qint64 now) const
{
    const qint64 limit = e.session.signedIn() ? settings_.idle.count() : settings_.preLoginIdle.count();
    // A session idle for exactly the limit still lives: with 7200 seconds it ends at 7201. The
    // deletes on "lastused < now - idle" draw the line at the same second.
    return now - e.lastUsed > limit;
}

// Runs in the constructor, before another thread can use the store, so it takes no lock. Prepared
// rows are not in the table, so a session read back has none. If the catalogue fails, the store
// starts empty.
void SessionStore::loadKept()
{
    const qint64 now = nowSeconds();
    try {
        const DataSet kept = catalog_->withCatalog([&](Database &db) {
            db.exec(QStringLiteral("delete from xt_session where lastused < ?1"), {now - settings_.idle.count()});
            return db.query(QStringLiteral("select sessionkey, signature, accountsetid, operatorid, operatorname, operatorcode, roles, "
                                           "departmentid, admin, lastused from xt_session"));
        });
        for (const QVariantList &r : kept.rows) {
            Entry e;
            e.session.signature = r.value(1).toString();
            e.session.accountSetId = r.value(2).toInt();
            e.session.operatorId = r.value(3).toLongLong();
            e.session.operatorName = r.value(4).toString();
            e.session.operatorCode = r.value(5).toString();
            e.session.roles = r.value(6).toString();
            e.session.departmentId = r.value(7).toLongLong();
            e.session.admin = r.value(8).toBool();
            // Both times start equal, so flush has nothing to write for a session that is not used
            // again.
            e.lastUsed = e.lastWritten = r.value(9).toLongLong();
            if (e.session.signedIn() && e.session.accountSetId > 0)
                sessions_.emplace(r.value(0).toByteArray(), std::move(e));
        }
    } catch (const DbError &e) {
        qCWarning(lcSessions, "无法读取保存的会话：%s", e.what());
    }
}

// The caller holds mutex_. Without a catalogue nothing is queued, so queued_ stays empty and the
// callers' checks on it skip the writing.
void SessionStore::queue(KeptWrite w)
{
    if (catalog_)
        queued_.push_back(std::move(w));
}

void SessionStore::forgetLater(const QByteArray &key)
{
    queue({KeptWrite::Forget, key, {}, 0});
}

// Must be called without mutex_, which it takes for each swap. Holding writing_ through all
// batches keeps the queue's order in the catalogue: a sign-in and the sign-out after it cannot be
// written the wrong way round.
void SessionStore::writeQueued(bool wait)
{
    if (!catalog_)
        return;
    std::unique_lock writing(writing_, std::defer_lock);
    if (wait)
        writing.lock();
    else if (!writing.try_lock())
        return; // the thread writing now takes ours along
    // Each round also takes up what was queued while the batch before was being written; an empty
    // batch ends the loop. A batch that fails is logged and not queued again.
    for (;;) {
        std::vector<KeptWrite> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(queued_);
        }
        if (batch.empty())
            return;
        try {
            catalog_->withCatalog([&](Database &db) {
                Transaction tx(db);
                for (const KeptWrite &w : batch) {
                    const QString key = QString::fromLatin1(w.key);
                    const Session &s = w.session;
                    switch (w.kind) {
                    case KeptWrite::Persist:
                        db.exec(QStringLiteral("insert or replace into xt_session (sessionkey, signature, accountsetid, operatorid, "
                                               "operatorname, operatorcode, roles, departmentid, admin, lastused) "
                                               "values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"),
                                {key, s.signature, s.accountSetId, s.operatorId, s.operatorName, s.operatorCode, s.roles, s.departmentId,
                                 s.admin ? 1 : 0, w.at});
                        break;
                    case KeptWrite::Forget:
                        db.exec(QStringLiteral("delete from xt_session where sessionkey=?1"), {key});
                        break;
                    case KeptWrite::LastUsed:
                        // An update matches nothing once a Forget has removed the row, so a late
                        // last-use time cannot bring an ended session back.
                        db.exec(QStringLiteral("update xt_session set lastused=?1 where sessionkey=?2"), {w.at, key});
                        break;
                    case KeptWrite::Expire:
                        db.exec(QStringLiteral("delete from xt_session where lastused < ?1"), {w.at});
                        break;
                    }
                }
                tx.commit();
            });
        } catch (const DbError &e) {
            // The logins stand; only a restart of the server would forget them.
            qCWarning(lcSessions, "无法把会话写入帐套目录：%s", qUtf8Printable(e.detail().isEmpty() ? e.text() : e.detail()));
        }
    }
}

// Must run before the entry is erased, since it copies the account set and operator from it.
// Sessions nobody signed in on are not reported.
void SessionStore::noteEnded(const Entry &e, Ended &ended) const
{
    if (e.session.signedIn())
        ended.emplace_back(e.session.accountSetId, e.session.operatorId);
}

// Takes mutex_ itself, so the caller must have released it. If operator 7 of account set 1 has two
// sessions and both expire in one sweep, the pair comes in twice and is reported once; if one is
// still live, nothing is reported.
void SessionStore::tellEnded(const Ended &ended, qint64 now)
{
    if (ended.empty() || !settings_.idledOut)
        return;
    Ended offline;
    {
        // Signed in elsewhere too: still online.
        std::lock_guard lock(mutex_);
        for (const auto &who : ended) {
            const bool elsewhere = std::any_of(sessions_.begin(), sessions_.end(), [&](const auto &kv) {
                const Session &s = kv.second.session;
                return s.accountSetId == who.first && s.operatorId == who.second && !expired(kv.second, now);
            });
            if (!elsewhere && std::find(offline.begin(), offline.end(), who) == offline.end())
                offline.push_back(who);
        }
    }
    // The callbacks run from a local list after the lock is released: std::mutex is not recursive,
    // so one that asked the store something would otherwise block itself.
    for (const auto &who : offline)
        settings_.idledOut(who.first, who.second);
}

// The caller holds mutex_.
void SessionStore::sweep(qint64 now, Ended &ended)
{
    lastSweep_ = now;
    for (auto it = sessions_.begin(); it != sessions_.end();) {
        if (expired(it->second, now)) {
            noteEnded(it->second, ended);
            it = sessions_.erase(it);
        } else
            ++it;
    }
    // One delete serves instead of a Forget for each entry. With now at 100000 and an idle time of
    // 28800 it removes rows last used before 71200.
    queue({KeptWrite::Expire, {}, {}, now - settings_.idle.count()});
}

// Called under mutex_ before a new pre-login entry is added. It scans the whole map and drops at
// most one entry, never a signed-in one. No catalogue write is needed, as sessions without an
// operator have no row there.
void SessionStore::dropOldestPreLogin()
{
    int preLogin = 0;
    auto oldest = sessions_.end();
    for (auto it = sessions_.begin(); it != sessions_.end(); ++it) {
        if (it->second.session.signedIn())
            continue;
        ++preLogin;
        if (oldest == sessions_.end() || it->second.lastUsed < oldest->second.lastUsed)
            oldest = it;
    }
    if (preLogin >= settings_.maxPreLogin && oldest != sessions_.end())
        sessions_.erase(oldest);
}

Session SessionStore::get(const QString &id, const QString &signature)
{
    const QByteArray key = keyOf(id);
    const qint64 now = nowSeconds();
    Session out;
    bool toWrite = false;
    Ended ended;
    {
        std::lock_guard lock(mutex_);
        // lastSweep_ starts at 0, so the first call sweeps; after that, sweeps are at least 60
        // seconds apart.
        if (now - lastSweep_ >= 60)
            sweep(now, ended);
        auto it = sessions_.find(key);
        // Between sweeps an expired entry can still be in the map, so the one asked for is checked
        // here.
        if (it != sessions_.end() && expired(it->second, now)) {
            if (it->second.session.signedIn())
                forgetLater(key);
            noteEnded(it->second, ended);
            sessions_.erase(it);
            it = sessions_.end();
        }
        if (it != sessions_.end()) {
            Entry &e = it->second;
            e.lastUsed = now;
            e.session.signature = signature;
            // Limits last-use writes to one a minute for each session: written at 100, a use at
            // 130 stays in memory and one at 160 is queued.
            if (e.session.signedIn() && now - e.lastWritten >= 60) {
                e.lastWritten = now;
                queue({KeptWrite::LastUsed, key, {}, now});
            }
            out = e.session;
        }
        toWrite = !queued_.empty();
    }
    if (toWrite)
        writeQueued(false);
    tellEnded(ended, now);
    // An unknown id gets its blank session here, without an entry in the map.
    out.id = id;
    out.signature = signature;
    return out;
}

// Compares the call's copy before and after and merges only the part that changed. A call that
// only prepared rows thus leaves alone a sign-in made by another call on the same session
// meanwhile.
void SessionStore::update(const Session &before, const Session &after)
{
    const bool signInChanged = !before.sameSignIn(after);
    const bool providerChanged = !before.provider.sameAs(after.provider);
    if (!signInChanged && !providerChanged)
        return;
    const QByteArray key = keyOf(after.id);
    const qint64 now = nowSeconds();
    {
        std::lock_guard lock(mutex_);
        auto it = sessions_.find(key);
        if (after.accountSetId <= 0 && !after.signedIn()) {
            if (it != sessions_.end()) {
                if (it->second.session.signedIn())
                    forgetLater(key);
                sessions_.erase(it);
            }
        } else if (it != sessions_.end() || signInChanged) { // else: rows prepared for a session that has ended meanwhile
            if (it == sessions_.end()) {
                // The map's size is a cheap first test, as it cannot be less than the pre-login
                // count. With a limit of 10000, 9000 signed-in and 2000 pre-login sessions pass
                // it, but dropOldestPreLogin then counts 2000 and drops none.
                if (!after.signedIn() && int(sessions_.size()) >= settings_.maxPreLogin)
                    dropOldestPreLogin();
                it = sessions_.emplace(key, Entry{}).first;
            }
            Entry &e = it->second;
            // Read before the entry is overwritten; it tells whether a sign-out has a catalogue
            // row to remove.
            const bool wasKept = e.session.signedIn();
            if (signInChanged) {
                // Assigning after would also bring in this call's copy of the rows, perhaps older
                // than what another call has stored, so the entry's own are put back.
                const PreparedRows rows = e.session.provider;
                e.session = after;
                e.session.id.clear(); // the store holds no SessionId
                e.session.provider = rows;
            }
            if (providerChanged)
                e.session.provider = after.provider;
            e.lastUsed = now;
            if (signInChanged) {
                if (after.signedIn()) {
                    e.lastWritten = now;
                    Session kept = e.session;
                    // The rows are not written to the catalogue, so the queued copy need not keep
                    // their buffer alive.
                    kept.provider.reset();
                    queue({KeptWrite::Persist, key, std::move(kept), now});
                } else if (wasKept) {
                    // The operator signed out with the account set still open: the row goes, but
                    // the entry stays under the pre-login idle limit.
                    forgetLater(key);
                }
            }
        }
        if (queued_.empty())
            return;
    }
    writeQueued(false);
}

// Does not renew the last use, so asking does not keep a session alive. An expired entry not yet
// swept counts as signed out.
bool SessionStore::isSignedIn(const QString &id) const
{
    const QByteArray key = keyOf(id);
    const qint64 now = nowSeconds();
    std::lock_guard lock(mutex_);
    const auto it = sessions_.find(key);
    return it != sessions_.end() && it->second.session.signedIn() && !expired(it->second, now);
}

// Includes expired entries that no sweep or get has removed yet.
int SessionStore::count() const
{
    std::lock_guard lock(mutex_);
    return int(sessions_.size());
}

int SessionStore::writesQueued() const
{
    std::lock_guard lock(mutex_);
    return int(queued_.size());
}

void SessionStore::flush()
{
    {
        std::lock_guard lock(mutex_);
        for (auto &[key, e] : sessions_) {
            // Picks the sessions whose latest use fell within the minute that get leaves
            // unwritten.
            if (e.session.signedIn() && e.lastUsed > e.lastWritten) {
                e.lastWritten = e.lastUsed;
                queue({KeptWrite::LastUsed, key, {}, e.lastUsed});
            }
        }
    }
    writeQueued(true);
}

} // namespace xh::server
