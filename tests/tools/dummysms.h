// The real SMS daemon (gammu-smsd) with Gammu's dummy phone in a scratch folder, for the tests
// of the SMS gateway: its configuration as the demo folder has it, the daemon started and
// stopped by the test when a test plays the part of a system service (a server given the
// configuration otherwise starts it itself), what it wrote, and delivery reports put into the
// dummy phone as the network would send them. Nothing is left running: the destructor stops
// the daemon, and a daemon a test started ends with the test's thread at the latest.
#pragma once

#include "core/callcontext.h"
#include "sms/smsdaemon.h"
#include "sms/smsdconfig.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

namespace xh::test {

// Polls until the condition holds, or the deadline passes: false then.
inline bool eventually(const std::function<bool()> &condition, std::chrono::milliseconds deadline = std::chrono::seconds(30))
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

class DummySms {
public:
    DummySms()
    {
        if (!dir_.isValid())
            qFatal("cannot create a temporary folder");
        if (QStandardPaths::findExecutable(QStringLiteral("gammu-smsd")).isEmpty())
            qFatal("gammu-smsd is not installed: run scripts/setup");
        config_ = server::sms::writeDummySmsdConfig(dir_.filePath(QStringLiteral("sms")));
        daemon_ = std::make_unique<server::sms::SmsDaemon>(QStringLiteral("gammu-smsd"), config_, dir_.filePath(QStringLiteral("smsd.pid")));
    }
    ~DummySms() { daemon_->stop(); }

    QString config() const { return config_; }
    QString folder(const char *sub) const { return dir_.filePath(QStringLiteral("sms/") + QLatin1String(sub)); }
    QStringList files(const char *sub) const { return QDir(folder(sub)).entryList(QDir::Files, QDir::Name); }

    // Settings of a test server that sends through this daemon: it runs the daemon itself
    // unless `service` (the test starts it, as a system service would run).
    std::function<void(server::ServerConfig &)> settings(bool service = false) const
    {
        return [config = config_, service](server::ServerConfig &c) {
            c.smsDaemonConfig = config;
            c.smsDaemonIsService = service;
            c.smsPollInterval = std::chrono::milliseconds(50);
        };
    }

    // The daemon as a system service would run it.
    bool start() { return daemon_->start(); }
    void stop() { daemon_->stop(); }
    bool running() { return daemon_->running(); }

    QString logFile() const { return dir_.filePath(QStringLiteral("sms/smsd.log")); }
    QString log() const
    {
        QFile f(logFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // How often the daemon sent the message of this file (its last part), by its log.
    int timesSent(const QString &name) const { return int(log().count(QStringLiteral("Transmitted %1 (total:").arg(name))); }

    // A delivery report for the number, as the network sends one to the phone: the dummy phone
    // keeps received messages in its sms/1 folder, where the daemon reads them and stores them in
    // its inbox.
    void deliverReport(const QString &number, int reference, const QString &status)
    {
        putIntoPhone(QStringLiteral("Status_Report"), number, status, QStringLiteral("MessageReference = %1\n").arg(reference));
    }
    // A text message the number sends to the phone (a customer's answer): the daemon stores it
    // in its inbox beside the reports.
    void receive(const QString &number, const QString &text) { putIntoPhone(QStringLiteral("Deliver"), number, text, {}); }
    // The messages put into the phone that the daemon has not read yet.
    int inPhone() const { return int(QDir(dir_.filePath(QStringLiteral("sms/phone/sms/1"))).entryList(QDir::Files).size()); }

    // A delivery report in the daemon's inbox, as the daemon stores one (InboxFormat detail), under
    // the name given, stored at the time given; without a reference (reference < 0) as no daemon
    // stores one, but a file put there by another program may be.
    void storeReport(const QString &name, const QString &number, int reference, const QString &status, const QDateTime &storedAt)
    {
        QString text = QStringLiteral("[SMSBackup000]\n; %1\nPDU = Status_Report\nDateTime = 20261216T090500Z\nState = UnRead\n"
                                      "Number = \"%2\"\nText00 = %3\nCoding = Default_No_Compression\nFolder = 1\nLength = %4\nClass = -1\n")
                           .arg(status, number, hexText(status))
                           .arg(status.size());
        if (reference >= 0)
            text += QStringLiteral("MessageReference = %1\n").arg(reference);
        // Written whole under another name first: the server reads only names beginning with IN.
        QFile f(folder("inbox") + QStringLiteral("/report.part"));
        if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.flush()
            || !f.setFileTime(storedAt, QFileDevice::FileModificationTime))
            qFatal("cannot store the delivery report");
        f.close();
        if (!QFile::rename(f.fileName(), folder("inbox") + QLatin1Char('/') + name))
            qFatal("cannot put the delivery report in place");
    }

private:
    QTemporaryDir dir_;
    QString config_;
    std::unique_ptr<server::sms::SmsDaemon> daemon_;
    int nextLocation_ = 1; // of the next message put into the phone

    static QString hexText(const QString &text)
    {
        QString hex;
        for (const QChar c : text)
            hex += QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        return hex;
    }
    void putIntoPhone(const QString &pdu, const QString &number, const QString &text, const QString &more)
    {
        const QString backup = QStringLiteral("[SMSBackup000]\nSMSC = \"+123456\"\nPDU = %1\nDateTime = 20261216T090500\n"
                                              "State = UnRead\nNumber = \"%2\"\n%3Text00 = %4\nCoding = Default\n"
                                              "Folder = 1\nLength = %5\nClass = -1\n")
                                   .arg(pdu, number, more, hexText(text))
                                   .arg(text.size());
        const QDir phone(dir_.filePath(QStringLiteral("sms/phone/sms/1")));
        phone.mkpath(QStringLiteral("."));
        while (phone.exists(QString::number(nextLocation_)))
            ++nextLocation_;
        // Written whole under another name first: the phone reads only numbered files.
        QFile f(phone.filePath(QStringLiteral("message.part")));
        if (!f.open(QIODevice::WriteOnly) || f.write(backup.toUtf8()) < 0)
            qFatal("cannot write the message into the phone");
        f.close();
        if (!QFile::rename(f.fileName(), phone.filePath(QString::number(nextLocation_++))))
            qFatal("cannot put the message in place");
    }
};

// The server's log lines of the SMS gateway and the sending rules while it lives (they are
// kept from the test's output).
class SmsLogCapture {
public:
    SmsLogCapture()
    {
        self() = this;
        previous_ = qInstallMessageHandler(&SmsLogCapture::handle);
    }
    ~SmsLogCapture()
    {
        qInstallMessageHandler(previous_);
        self() = nullptr;
    }
    QStringList lines() const
    {
        QMutexLocker lock(&mutex_);
        return lines_;
    }
    int count(const QString &part) const { return int(lines().filter(part).size()); }

private:
    static SmsLogCapture *&self()
    {
        static SmsLogCapture *capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        SmsLogCapture *c = self();
        if (c && context.category && QLatin1String(context.category) == QLatin1String("xh.server.sms")) {
            QMutexLocker lock(&c->mutex_);
            c->lines_ << message;
            return;
        }
        if (c && c->previous_)
            c->previous_(type, context, message);
    }
    mutable QMutex mutex_;
    QStringList lines_;
    QtMessageHandler previous_ = nullptr;
};

} // namespace xh::test
