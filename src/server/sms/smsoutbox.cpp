/*
 * Hands text messages to the gammu-smsd daemon as files and learns from its folders and log what
 * became of them. A message is written under a hidden name, synced and renamed into the outbox;
 * the same file name then finds it in the daemon's folders and keys its entry in DaemonLog. The
 * log is read in steps, with the offset and the message being sent carried from one reading to the
 * next. Delivery reports are read from the inbox with a number and a message reference, the
 * reference being the value the log gives for a sent message.
 */
#include "smsoutbox.h"

#include "smsdconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace xh::server::sms {

namespace {

// The daemon's log lines: "<day> <date> <time> gammu-smsd[pid]: <text>".
QString textOf(const QString &line)
{
    // The first "]: " ends the pid, so a later one inside the text stays part of it. A line
    // without the mark is taken whole.
    const qsizetype at = line.indexOf(QLatin1String("]: "));
    return at < 0 ? line : line.mid(at + 3);
}

// The time of a log line ("Wed 2026/12/16 09:00:01 gammu-smsd[1]: ..."); invalid when it has none.
QDateTime timeOf(const QString &line)
{
    // Position 4 skips "Wed " and the next 19 characters are "2026/12/16 09:00:01"; a line shorter
    // or shaped otherwise fails to parse and gives the invalid time.
    return QDateTime::fromString(line.mid(4, 19), QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

// The hidden name a message is written under before it is renamed into place: the daemon takes
// only names beginning with OUT, and no file of a hidden name.
const QLatin1String UnfinishedPrefix(".xh-");

// Syncs a folder, so that the names just put into it outlive a power loss. A file system that
// has no such step (EINVAL) keeps its names as it does.
bool syncFolder(const QString &folder, QString *why)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // EINVAL is excused for fsync alone: when open fails, fd is negative and errno is not looked
    // at here.
    bool ok = fd >= 0 && (::fsync(fd) == 0 || errno == EINVAL);
    // The reason is taken before close(), which may set errno anew.
    if (!ok && why)
        *why = QString::fromLocal8Bit(std::strerror(errno));
    if (fd >= 0)
        ::close(fd);
    return ok;
}

// Bounds the memory of a long-running server; the oldest names are dropped first.
constexpr int KeptOutcomes = 10000;
// The log's last part read when the server starts: enough for the messages of the last hours.
constexpr qint64 FirstReadBytes = 4 * 1024 * 1024;

QString digitsOf(const QString &s)
{
    QString d;
    for (const QChar c : s)
        if (c.isDigit())
            d += c;
    return d;
}

// A value of the daemon's backup format: "Key = value" in a section, quotes around texts.
QString backupValue(const QStringList &lines, const QString &key)
{
    for (const QString &l : lines) {
        const qsizetype eq = l.indexOf(QLatin1Char('='));
        // The key must match whole, so "Number" does not match a longer key that contains it. A
        // line without '=' or with nothing before it is passed over, and the first match wins.
        if (eq <= 0 || l.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        // Cut at the first '=', so the value may hold others; trimming also drops the '\r' of a
        // CRLF line.
        QString v = l.mid(eq + 1).trimmed();
        if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
            v = v.mid(1, v.size() - 2);
        return v;
    }
    return {};
}

// Text00, Text01, ...: the text as hexadecimal UCS-2.
QString backupText(const QStringList &lines)
{
    QString out;
    // Parts are joined in number order up to the first one that is missing or empty, at most
    // Text00 to Text99.
    for (int i = 0; i < 100; ++i) {
        const QString hex = backupValue(lines, QStringLiteral("Text%1").arg(i, 2, 10, QLatin1Char('0')));
        if (hex.isEmpty())
            break;
        const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
        // Two bytes, high one first, make one UTF-16 unit: "4F60" gives 0x4F and 0x60, hence
        // U+4F60. The uchar casts keep bytes from 0x80 up from turning negative, and an odd last
        // byte is dropped.
        for (qsizetype j = 0; j + 1 < bytes.size(); j += 2)
            out += QChar(char16_t((uchar(bytes[j]) << 8) | uchar(bytes[j + 1])));
    }
    return out;
}

} // namespace

bool isSendableNumber(const QString &mobile)
{
    // Anchored at both ends, so no '/' or '_' gets through to change the path or the fields of the
    // file name.
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("\\+?[0-9]{3,20}")));
    return re.match(mobile).hasMatch();
}

QString outboxFileName(int accountSetId, qint64 smsId, const QDateTime &queued, const QString &mobile)
{
    return QStringLiteral("OUTC%1_00_%2_xh%3-%4.txt")
        .arg(queued.toString(QStringLiteral("yyyyMMdd_HHmmss")), mobile)
        .arg(accountSetId)
        .arg(smsId);
}

bool writeOutboxFile(const QString &outbox, const QString &name, const QString &content, QString *why)
{
    // A hidden name first, renamed into place once the whole text is on the disk.
    const QDir dir(outbox);
    const QString hidden = dir.filePath(UnfinishedPrefix + name);
    QFile f(hidden);
    // The length is given because the mark is bytes, not text; FF FE announces the low byte first.
    // A text of 2 UTF-16 units makes a file of 2 + 4 = 6 bytes.
    QByteArray bytes("\xff\xfe", 2);
    bytes.append(reinterpret_cast<const char *>(content.utf16()), content.size() * 2);
    // flush() empties Qt's buffer into the system before fsync puts it on the disk. Without the
    // sync before the rename, a power loss could leave the final name on an incomplete text.
    bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush() && ::fsync(f.handle()) == 0;
    if (why && !ok)
        *why = f.errorString();
    f.close();
    // The system's rename replaces a file already under the name in one step, where QFile::rename
    // would refuse; writing the same message again therefore works.
    if (ok && ::rename(QFile::encodeName(hidden).constData(), QFile::encodeName(dir.filePath(name)).constData()) != 0) {
        ok = false;
        if (why)
            *why = QString::fromLocal8Bit(std::strerror(errno));
    }
    if (!ok) {
        QFile::remove(hidden);
        return false;
    }
    return syncFolder(dir.path(), why);
}

int removeUnfinishedOutboxFiles(const QString &outbox)
{
    int removed = 0;
    const QDir dir(outbox);
    // Names beginning with a dot are listed only when QDir::Hidden is given.
    for (const QString &name : dir.entryList({UnfinishedPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden))
        if (QFile::remove(dir.filePath(name)))
            ++removed;
    return removed;
}

Place locate(const SmsdConfig &config, const QString &name, QDateTime *movedAt)
{
    // The order follows the file's way: one moved out of the outbox between two checks is still
    // met in a later folder. Looking at the outbox last could miss it everywhere.
    for (const auto &[folder, place] :
         {std::pair{config.outbox, Place::Outbox}, std::pair{config.sent, Place::Sent}, std::pair{config.error, Place::Failed}}) {
        // Folder and name are joined as they are, so the configured folders must end with a slash.
        const QFileInfo f(folder + name);
        if (f.exists()) {
            if (movedAt)
                *movedAt = f.lastModified();
            return place;
        }
    }
    return Place::Nowhere;
}

// Finds or creates the outcome of a name. A name enters order_ only when it is new, so both
// containers hold the same names; the 10001st pushes out the oldest. Use the reference before the
// next call, since an insertion may move the table's entries.
DaemonLog::Outcome &DaemonLog::entry(const QString &name)
{
    auto it = outcomes_.find(name);
    if (it != outcomes_.end())
        return *it;
    order_ << name;
    while (order_.size() > KeptOutcomes)
        outcomes_.remove(order_.takeFirst());
    return outcomes_[name];
}

void DaemonLog::read()
{
    if (path_.isEmpty())
        return;
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const qint64 size = f.size();
    // Only the first reading starts near the end of the log; a log shorter than the limit is read
    // from 0.
    if (offset_ < 0)
        offset_ = std::max<qint64>(0, size - FirstReadBytes);
    if (size < offset_)
        offset_ = 0; // cut or replaced
    if (size == offset_ || !f.seek(offset_))
        return;
    const QByteArray chunk = f.read(size - offset_);
    // Only whole lines: the rest is read next time.
    const qsizetype end = chunk.lastIndexOf('\n');
    if (end < 0)
        return;
    // Moves just past the last newline: a chunk "ab\ncd" has it at 2, so the offset grows by 3 and
    // "cd" is read again once its line is complete.
    offset_ += end + 1;
    static const QRegularExpression transmitted(QStringLiteral("^Transmitted (\\S+) \\(.*message reference 0x([0-9a-fA-F]+)"));
    static const QRegularExpression quoted(QStringLiteral("'([^']+)'"));
    for (const QByteArray &raw : chunk.left(end).split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const QString text = textOf(line);
        // Both spellings are accepted. The name is kept in current_ because the error line it
        // belongs to may only come with a later reading.
        if (text.startsWith(QLatin1String("New message to send: ")) || text.startsWith(QLatin1String("New messsage to send: "))) {
            current_ = text.mid(text.indexOf(QLatin1Char(':')) + 2).trimmed();
        } else if (const QRegularExpressionMatch m = transmitted.match(text); m.hasMatch()) {
            Outcome &o = entry(m.captured(1));
            // The reference is hexadecimal in the log: 0x1F becomes 31, to compare with the
            // decimal number of a delivery report.
            o.reference = m.captured(2).toInt(nullptr, 16);
            o.sentAt = timeOf(line);
        } else if (text.startsWith(QLatin1String("Error sending SMS")) || text.startsWith(QLatin1String("Error getting send status"))) {
            // These lines are put down to the message last announced; with none announced yet,
            // they are dropped.
            if (!current_.isEmpty())
                entry(current_).failure = text;
        } else if (text.startsWith(QLatin1String("Error in outbox on"))) {
            if (const QRegularExpressionMatch m = quoted.match(text); m.hasMatch())
                entry(m.captured(1)).failure = text;
        } else if (text.startsWith(QLatin1String("Moved to errorbox: "))) {
            // 19 is the length of "Moved to errorbox: ". This line tells only that the message
            // failed, so a reason noted earlier is kept.
            Outcome &o = entry(text.mid(19).trimmed());
            if (o.failure.isEmpty())
                o.failure = text;
        }
    }
}

std::optional<DaemonLog::Outcome> DaemonLog::outcome(const QString &name) const
{
    const auto it = outcomes_.constFind(name);
    if (it == outcomes_.constEnd())
        return std::nullopt;
    return *it;
}

void DaemonLog::forget(const QString &name)
{
    outcomes_.remove(name);
    // Must go together with the table's entry, or a stale name would count against the limit.
    order_.removeOne(name);
}

bool DeliveryReport::isFinal() const
{
    return delivered || status.compare(QLatin1String("Failed"), Qt::CaseInsensitive) == 0;
}

QList<DeliveryReport> readDeliveryReports(const QString &inbox, InboxFilesRead &read)
{
    QList<DeliveryReport> reports;
    // An empty path would make QDir list the current directory; the record of files read stays as
    // it was.
    if (inbox.isEmpty())
        return reports;
    const QFileInfoList files = QDir(inbox).entryInfoList({QStringLiteral("IN*")}, QDir::Files, QDir::Name);
    InboxFilesRead present;
    present.reserve(files.size());
    for (const QFileInfo &fi : files) {
        const std::pair<qint64, qint64> stamp{fi.size(), fi.lastModified().toMSecsSinceEpoch()};
        const auto before = read.constFind(fi.fileName());
        // Noted before the content is looked at, so that files that are no status reports are not
        // opened again on each call.
        present.insert(fi.fileName(), stamp);
        if (before != read.constEnd() && *before == stamp)
            continue;
        QFile f(fi.filePath());
        if (fi.size() > 64 * 1024 || !f.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        if (backupValue(lines, QStringLiteral("PDU")).compare(QLatin1String("Status_Report"), Qt::CaseInsensitive) != 0)
            continue;
        DeliveryReport r;
        r.file = fi.filePath();
        r.number = backupValue(lines, QStringLiteral("Number"));
        // toInt() gives 0 on failure, which could pass for a real reference; ok tells the two
        // apart.
        bool ok = false;
        r.reference = backupValue(lines, QStringLiteral("MessageReference")).toInt(&ok);
        if (!ok)
            r.reference = -1;
        r.status = backupText(lines);
        r.delivered = r.status.compare(QLatin1String("Delivered"), Qt::CaseInsensitive) == 0;
        r.storedAt = fi.lastModified();
        reports << r;
    }
    // Replacing the record, rather than adding to it, is what drops the names of files that are
    // gone.
    read = present;
    return reports;
}

bool sameNumber(const QString &a, const QString &b)
{
    const QString x = digitsOf(a), y = digitsOf(b);
    if (x.isEmpty() || y.isEmpty())
        return false;
    if (x == y)
        return true;
    const QString &longer = x.size() > y.size() ? x : y;
    const QString &shorter = x.size() > y.size() ? y : x;
    // "13800138000" ends "8613800138000", so the two match. Below 7 digits only equal numbers do:
    // a short "10086" is not taken for the tail of a longer number.
    return shorter.size() >= 7 && longer.endsWith(shorter);
}

} // namespace xh::server::sms
