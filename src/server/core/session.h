// Per-connection state of the server, keyed by the client's SessionId. A session is made
// only by a successful sign-in step (opening an account set, then the login); a signed-in
// session is kept in the catalogue database, so that a restarted server knows it, and it
// ends at logout or after an idle time.
#pragma once

#include "common/dataset.h"
#include "jsonwriter.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace xh::server {

class Catalog;

// The rows a preparing method put aside for the provider MyDSP, kept as their JSON text.
class PreparedRows {
public:
    PreparedRows() = default;
    PreparedRows &operator=(const DataSet &ds);
    // JSON text of a dataset, as the streaming writer made it.
    void setJson(JsonBuffer json);
    void reset() { json_.reset(); }
    explicit operator bool() const { return bool(json_); }
    const JsonBuffer &json() const { return *json_; }
    std::shared_ptr<const JsonBuffer> shared() const { return json_; }
    bool sameAs(const PreparedRows &o) const { return json_ == o.json_; }

private:
    std::shared_ptr<const JsonBuffer> json_;
};

struct Session {
    QString id;
    QString signature;        // "PC[...]" as the client sent it
    int accountSetId = 0;     // 0: no account set open
    qint64 operatorId = 0;    // 0: nobody signed in
    QString operatorName;
    QString operatorCode;
    QString roles;
    qint64 departmentId = 0;
    bool admin = false;
    PreparedRows provider;    // rows prepared for the next client dataset

    bool signedIn() const { return operatorId > 0; }
    void signOut()
    {
        operatorId = 0;
        operatorName.clear();
        operatorCode.clear();
        roles.clear();
        departmentId = 0;
        admin = false;
        provider.reset();
    }
    // The same account set and operator (the provider aside).
    bool sameSignIn(const Session &o) const
    {
        return accountSetId == o.accountSetId && operatorId == o.operatorId && operatorName == o.operatorName
               && operatorCode == o.operatorCode && roles == o.roles && departmentId == o.departmentId && admin == o.admin;
    }
};

struct SessionSettings {
    std::chrono::seconds idle{8 * 3600};       // a signed-in session unused this long ends
    std::chrono::seconds preLoginIdle{2 * 3600}; // an account set opened but nobody signed in
    int maxPreLogin = 10000;                    // beyond this, the longest unused of those ends
    std::function<qint64()> clockMs;            // milliseconds since the epoch; the system clock when empty
    // An operator's last signed-in session of an account set ended by idling (no sign-out
    // said so): called outside the store's lock, on the thread whose call found it ended.
    std::function<void(int accountSetId, qint64 operatorId)> idledOut;
};

// Thread-safe. Each call works on a copy of its session and hands back what it changed.
// What the catalogue keeps of the sessions (sign-ins, sign-outs, last use) is queued under the
// store's lock in the order it happened and written outside it, in batches: no call waits
// behind a catalogue write to look up its session.
class SessionStore {
public:
    // With a catalogue, signed-in sessions are kept in it and read back at start.
    explicit SessionStore(Catalog *catalog = nullptr, SessionSettings settings = {});

    // The session of this id as it stands now, or a blank one (nobody signed in, no
    // account set) that is not kept. An expired session is ended here.
    Session get(const QString &id, const QString &signature);
    // Keeps what a call changed of its session: the sign-in (made, changed or ended) and
    // the prepared rows. A session with neither an account set nor an operator is dropped.
    void update(const Session &before, const Session &after);
    // Whether an operator is signed in on the session of this id (nothing is changed).
    bool isSignedIn(const QString &id) const;
    // Sessions held now (signed in or with an account set open).
    int count() const;
    // Writes queued for the catalogue that no thread has taken up yet (for tests).
    int writesQueued() const;
    // Writes what is queued for the catalogue and the last-use times not yet written (at
    // shutdown); waits for a batch another thread is writing.
    void flush();

private:
    struct Entry {
        Session session;
        qint64 lastUsed = 0;    // seconds since the epoch
        qint64 lastWritten = 0; // lastUsed as the catalogue has it (signed-in sessions)
    };
    static QByteArray keyOf(const QString &id);
    qint64 nowSeconds() const;
    bool expired(const Entry &e, qint64 now) const;
    void loadKept();
    // The operators whose signed-in sessions ended by idling, for idledOut.
    using Ended = std::vector<std::pair<int, qint64>>;
    void sweep(qint64 now, Ended &ended);
    // Notes an expired entry about to be erased; under mutex_.
    void noteEnded(const Entry &e, Ended &ended) const;
    void tellEnded(const Ended &ended, qint64 now);
    // A write for the catalogue, queued under mutex_.
    struct KeptWrite {
        enum Kind { Persist, Forget, LastUsed, Expire } kind;
        QByteArray key;
        Session session; // Persist
        qint64 at = 0;   // Persist, LastUsed: the last use; Expire: the oldest last use kept
    };
    void queue(KeptWrite w);
    void forgetLater(const QByteArray &key);
    // Writes the queue in batches; with wait false it leaves the work to a thread already
    // writing (which writes what was queued meanwhile too).
    void writeQueued(bool wait);
    void dropOldestPreLogin();

    Catalog *catalog_;
    SessionSettings settings_;
    mutable std::mutex mutex_;
    std::unordered_map<QByteArray, Entry> sessions_;
    qint64 lastSweep_ = 0;
    std::vector<KeptWrite> queued_; // under mutex_
    std::mutex writing_;            // held by the thread writing the queue
};

} // namespace xh::server
