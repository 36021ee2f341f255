// The configuration file of the SMS daemon (gammu-smsd, Debian's SMS daemon with a GSM modem
// or phone behind it) as the server reads it: the daemon's files service and its folders. The
// server hands a queued message to the daemon as a file of its outbox and reads back what the
// daemon did from its sent and error folders, its log and the delivery reports in its inbox.
#pragma once

#include <QString>

namespace xh::server::sms {

struct SmsdConfig {
    QString file;       // the configuration file, absolute
    QString outbox;     // OutboxPath: messages waiting for the daemon
    QString sent;       // SentSMSPath: the daemon moves a message here once it is sent
    QString error;      // ErrorSMSPath: ... or here when sending failed
    QString inbox;      // InboxPath: received messages and delivery reports
    QString log;        // LogFile: empty when the daemon logs elsewhere (syslog)
    bool deliveryReports = false; // DeliveryReport = sms: reports are stored in the inbox
    bool detailedInbox = false;   // InboxFormat = detail: the inbox files say what they are
    QString device;     // what 设备类型 shows: PhoneID, else the phone's model, else its connection
    // Why the server cannot hand messages to this daemon (not the files service, a folder
    // missing or shared by two roles); empty when it can.
    QString problem;
};

// Reads the daemon's configuration (INI, sections [gammu] and [smsd], keys in any case;
// relative folders are taken from the file's own folder, where the server starts the daemon).
// A file that cannot be read gives a config with its problem set.
SmsdConfig readSmsdConfig(const QString &file);

// Writes the configuration of a daemon driving Gammu's dummy phone (model dummy, no
// connection: it "sends" without a network) with every folder below `folder`, and makes the
// folders; returns the file's path. The demo data folder and the tests send through it. Its
// log names the message being sent (debuglevel 1), so that a failure is told with its reason.
QString writeDummySmsdConfig(const QString &folder);

} // namespace xh::server::sms
