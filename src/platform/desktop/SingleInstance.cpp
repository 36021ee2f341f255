/*
 * Holds one running copy per user with a non-blocking flock on a lock file, and lets later starts
 * reach the holder through a local stream socket beside it. acquire takes the lock first and only
 * then builds the object, whose constructor may therefore replace a leftover socket file. A later
 * start that finds the lock held can call AskHolderForward, which sends one line; the notifier in
 * the holder runs answer, which emits forwardRequested and replies. The holder needs a running
 * event loop for this.
 */
#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace xh::desktop {

namespace {

constexpr char ForwardRequest[] = "forward\n";
constexpr char ForwardAnswer[] = "ok\n";

// The socket's address, or false when the path does not fit into one.
bool socketAddress(const QString &path, sockaddr_un &address)
{
    const QByteArray bytes = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The path must be shorter than sun_path so that the zeroed buffer still ends it with a null
    // byte: with a 108-byte sun_path, 107 bytes fit and 108 are refused.
    if (bytes.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    return true;
}

// Waits up to the time given for the descriptor to be readable.
bool readable(int fd, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        const int r = ::poll(&p, 1, timeoutMs);
        if (r < 0 && errno == EINTR)
            continue;
        return r > 0 && (p.revents & POLLIN);
    }
}

// Reads what comes up to the first line end, within the time given.
QByteArray readLine(int fd, int timeoutMs)
{
    QByteArray line;
    char c = 0;
    // Reading single bytes keeps the loop from blocking for more once the line end has come. After
    // 64 bytes, a timeout or a closed peer, the partial text is returned, and it fails the
    // callers' exact comparison.
    while (!line.endsWith('\n') && line.size() < 64 && readable(fd, timeoutMs)) {
        const ssize_t n = ::read(fd, &c, 1);
        if (n <= 0)
            break;
        line.append(c);
    }
    return line;
}

void writeAll(int fd, const char *text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        // MSG_NOSIGNAL turns a peer that has already gone into an error return; without it SIGPIPE
        // could end the process. A short send just moves the text forward for the next round.
        const ssize_t n = ::send(fd, text, left, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        text += n;
        left -= size_t(n);
    }
}

// A folder of the user's own: made for him with no access for anyone else, or found so.
bool ownFolder(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    // An existing folder passes mkdir's check, so it is examined here. lstat looks at a symbolic
    // link itself, which then fails S_ISDIR. Any group or other permission bit refuses the folder:
    // 0750 & 077 leaves 050.
    struct stat st {};
    return ::lstat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

} // namespace

QString UserRuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir::cleanPath(runtime);
    const QString own = QDir(QDir::tempPath()).filePath(QStringLiteral("xhclient-%1").arg(::getuid()));
    // An empty result means no folder qualifies; acquire turns an empty folder into Unavailable.
    return ownFolder(own) ? own : QString();
}

// Takes over lockFd, which the destructor closes. If any socket step fails, the object still holds
// the lock but listenFd_ stays -1 and listening() is false.
SingleInstance::SingleInstance(int lockFd, const QString &socketPath) : lockFd_(lockFd), socketPath_(socketPath)
{
    // The lock is held: a socket file left by a copy that ended is nobody's.
    sockaddr_un address{};
    if (!socketAddress(socketPath_, address))
        return;
    ::unlink(address.sun_path);
    // Non-blocking, so that accept4 in answer returns at once if the waiting connection has
    // vanished since the notifier fired.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return;
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return;
    }
    listenFd_ = fd;
    notifier_ = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SingleInstance::answer);
}

SingleInstance::~SingleInstance()
{
    if (listenFd_ >= 0) {
        // The notifier goes before the descriptor it watches is closed. The socket file is removed
        // while the lock is still held; after the release it could already belong to the next
        // holder.
        delete notifier_;
        ::close(listenFd_);
        ::unlink(QFile::encodeName(socketPath_).constData());
    }
    ::close(lockFd_); // lets the lock go
}

void SingleInstance::answer()
{
    // The accepted socket does not inherit non-blocking mode. A silent peer is given up after a
    // second's wait, during which this thread's event loop stands still.
    const int peer = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0)
        return;
    if (readLine(peer, 1000) == ForwardRequest) {
        emit forwardRequested();
        writeAll(peer, ForwardAnswer);
    }
    ::close(peer);
}

std::unique_ptr<SingleInstance> SingleInstance::acquire(const QString &folder, const QString &name, Outcome *outcome)
{
    const auto tell = [outcome](Outcome o) {
        if (outcome)
            *outcome = o;
    };
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        tell(Outcome::Unavailable);
        return nullptr;
    }
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(name + QStringLiteral(".lock")));
    // Close-on-exec keeps a program started by this copy from inheriting the descriptor, and with
    // it the lock.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        tell(Outcome::Unavailable);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read errno before close, which may change it. Only EWOULDBLOCK proves another holder;
        // other failures say nothing about one.
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        tell(held ? Outcome::HeldByAnother : Outcome::Unavailable);
        return nullptr;
    }
    tell(Outcome::Acquired);
    return std::unique_ptr<SingleInstance>(new SingleInstance(fd, QDir(folder).filePath(name + QStringLiteral(".sock"))));
}

bool AskHolderForward(const QString &folder, const QString &name, int timeoutMs)
{
    sockaddr_un address{};
    if (!socketAddress(QDir(folder).filePath(name + QStringLiteral(".sock")), address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool answered = false;
    // Connecting succeeds once the holder listens, even if its event loop is busy, so only the
    // returned answer line counts as success.
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
        writeAll(fd, ForwardRequest);
        answered = readLine(fd, timeoutMs) == ForwardAnswer;
    }
    ::close(fd);
    return answered;
}

} // namespace xh::desktop
