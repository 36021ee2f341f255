// One copy of the client per user: a lock of the system on a file of the user's own folder,
// held while the copy lives, and beside it a local socket on which the holder listens, so
// that a second start of the same user asks the running copy to come forward instead of
// starting another (stands for the named mutex and the window message of the platform the
// client came from). Nothing is written into the lock's file: the system lets the lock go with
// the process however it ends, and a file left behind holds nobody off.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QSocketNotifier;

namespace xh::desktop {

// The user's own folder for the lock: his runtime folder (XDG_RUNTIME_DIR), else a folder of
// his own under the temporary folder ("xhclient-<uid>", made for him alone). Another user
// has another folder, so two users of one machine each run their copy.
QString UserRuntimeFolder();

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Acquired,      // this copy holds the lock
        HeldByAnother, // another copy holds it
        Unavailable,   // the folder cannot hold the lock (nothing is known of other copies)
    };

    // Takes the lock "<name>.lock" of the folder and listens on "<name>.sock" beside it;
    // nullptr when it is not taken (the outcome says why).
    static std::unique_ptr<SingleInstance> acquire(const QString &folder, const QString &name, Outcome *outcome = nullptr);
    ~SingleInstance() override;

    // Whether a second copy can reach this one (its socket is listening).
    bool listening() const { return listenFd_ >= 0; }

signals:
    // A second start of the same user asked this copy to come forward; the copy has been
    // told it came (the answer goes when the slots connected here have run).
    void forwardRequested();

private:
    SingleInstance(int lockFd, const QString &socketPath);
    void answer();

    int lockFd_ = -1;
    int listenFd_ = -1;
    QString socketPath_;
    QSocketNotifier *notifier_ = nullptr;
};

// Asks the copy holding the lock of the folder to come forward; true when it answered that it
// did within the time given.
bool AskHolderForward(const QString &folder, const QString &name, int timeoutMs);

} // namespace xh::desktop
