// The daemon's side of a message, as files: the name a queued message has in the daemon's
// outbox, the writing of it, where it is now (still waiting, sent, failed), what the daemon's
// log says of it (its message reference, why it failed) and the delivery reports the daemon
// stores in its inbox.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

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
// the characters) under a hidden name in the outbox, then renames it into place, so that the
// daemon never reads half a message. False with why when it cannot.
bool writeOutboxFile(const QString &outbox, const QString &name, const QString &content, QString *why);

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
        QString failure;    // the daemon's words, empty when it did not fail
    };
    std::optional<Outcome> outcome(const QString &name) const;
    void forget(const QString &name);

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
    int reference = -1;
    bool delivered = false;
    QString status;   // the report's own text ("Delivered", "Failed", ...)
    QDateTime storedAt; // when the daemon stored it
};
// The reports of the inbox not read before (`seen` keeps the names read, reports or not).
QList<DeliveryReport> readDeliveryReports(const QString &inbox, QSet<QString> &seen);

// True when the two numbers are one: the same digits, or one the other with a country code
// ("+8613800138000" and "13800138000").
bool sameNumber(const QString &a, const QString &b);

} // namespace xh::server::sms
