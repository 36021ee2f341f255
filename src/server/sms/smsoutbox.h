// The daemon's side of a message, as files: the name a queued message has in the daemon's
// outbox, the writing of it, where it is now (still waiting, sent, failed), what the daemon's
// log says of it (its message reference, why it failed) and the delivery reports the daemon
// stores in its inbox.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace xh::server::sms {

struct SmsdConfig;

// A number the daemon may be given: digits, a leading '+' allowed, 3 to 20 digits. A number is
// part of the message's file name, so nothing else ever reaches the daemon.
bool isSendableNumber(const QString &mobile);

// The message's file in the outbox: OUT, priority C, the day and time it was queued, serial 00,
// the number, and the account set and queue row as the part the daemon passes over:
// "OUTC20261216_093000_00_13800138000_xh1-42.txt". The daemon sends the outbox in name order, so
// the older message goes first. One name per message: however often the server looks, it finds
// the message by this name or writes it under this name.
QString outboxFileName(int accountSetId, qint64 smsId, const QDateTime &queued, const QString &mobile);

// Writes the text as the daemon reads it (UTF-16 with its byte-order mark: no locale decides
// the characters) under a hidden name in the outbox (".xh-" and the name), then renames it into
// place, so that the daemon never reads half a message, and syncs the outbox, so that the name
// outlives a power loss as the text does. False with why when it cannot (the file may be in
// place all the same when only the outbox's sync failed).
bool writeOutboxFile(const QString &outbox, const QString &name, const QString &content, QString *why);

// Removes the hidden files a writing cut short (a crash of the server) left in the outbox; the
// number removed. Only the server's own writing makes them, and it writes from one thread: call
// it from that thread, between writings.
int removeUnfinishedOutboxFiles(const QString &outbox);

// Where a handed-over message is. The daemon renames a file from the outbox into the sent or
// the error folder, so it is always in one of them once written: the outbox is looked at first,
// and a file in none was never written. movedAt: when the file came where it is.
enum class Place { Outbox, Sent, Failed, Nowhere };
Place locate(const SmsdConfig &config, const QString &name, QDateTime *movedAt = nullptr);

// What the daemon's log says of the messages it handled: the message reference of a message
// sent (its delivery report names it) and the reason of a failure. Read from where the last
// reading ended; a log that was cut or replaced is read from its start.
class DaemonLog {
public:
    explicit DaemonLog(QString path) : path_(std::move(path)) {}
    void read();
    struct Outcome {
        int reference = -1; // the last part's, -1 when the log did not say
        QDateTime sentAt;   // when the log said it was sent (invalid when it did not)
        QString failure;    // the daemon's words, empty when it did not fail
    };
    std::optional<Outcome> outcome(const QString &name) const;
    void forget(const QString &name);
    // How many messages' outcomes are kept (the newest ten thousand at most).
    qsizetype kept() const { return outcomes_.size(); }

private:
    QString path_;
    qint64 offset_ = -1;
    QString current_; // the message the daemon is sending
    QHash<QString, Outcome> outcomes_;
    QList<QString> order_; // oldest first, to keep the table bounded
    Outcome &entry(const QString &name);
};

// A delivery report the daemon stored in its inbox (InboxFormat detail: the file says that it is
// a status report, of which number and message reference).
struct DeliveryReport {
    QString file;     // full path
    QString number;
    int reference = -1; // -1 when the report names none
    bool delivered = false;
    QString status;   // the report's own text ("Delivered", "Failed", ...)
    QDateTime storedAt; // when the daemon stored it (the file's time)
    QDateTime readAt;   // when the server read it (the server's clock)
    // A report of what finally became of its message: delivered or failed. Any other ("Pending")
    // tells of a state on the way; the final report follows.
    bool isFinal() const;
};
// The inbox's files read, reports or not, by name: each with its size and time when read, so
// that a file the daemon was still writing is read again once it changed. A name whose file is
// gone is dropped, so that it holds no more than the inbox does.
using InboxFilesRead = QHash<QString, std::pair<qint64, qint64>>;
// The reports of the inbox not read before, or changed since.
QList<DeliveryReport> readDeliveryReports(const QString &inbox, InboxFilesRead &read);

// True when the two numbers are one: the same digits, or one the other with a country code
// ("+8613800138000" and "13800138000").
bool sameNumber(const QString &a, const QString &b);

} // namespace xh::server::sms
