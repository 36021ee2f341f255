#include "smsgateway.h"

#include "smsdaemon.h"
#include "smsdconfig.h"
#include "smsoutbox.h"
#include "smsrules.h"

#include "core/catalog.h"
#include "core/database.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace xh::server::sms {

namespace {

Q_LOGGING_CATEGORY(lcGateway, "xh.server.sms")

constexpr int ClaimedPerRound = 200;
constexpr int FollowedPerRound = 500;
constexpr qsizetype ReasonLength = 200;
// A delivery report that names no sent message yet is tried again this long.
constexpr qint64 ReportPatienceSecs = 600;
// The daily rule is also run this often, so that a rule set up during the day is not a day late.
constexpr qint64 DailyRecheckSecs = 3600;

QString fmt(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The account set's setting smssend (系统设置): whether its queue is sent; on when missing.
bool sendingOn(Database &db)
{
    const QVariant v = db.scalar(QStringLiteral("select cfgvalues from xt_accountset where cfgkey = 'smssend' order by accountsetid limit 1"));
    if (v.isNull())
        return true;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return !ok || n != 0;
}

class SmsGateway final : public ServerTask {
public:
    explicit SmsGateway(AppServer &server)
        : catalog_(server.catalog()), clock_(server.config().clock), poll_(std::max<qint64>(10, server.config().smsPollInterval.count())),
          stall_(server.config().smsStallTime)
    {
        const ServerConfig &c = server.config();
        if (!c.smsDaemonConfig.isEmpty()) {
            smsd_ = readSmsdConfig(c.smsDaemonConfig);
            configured_ = true;
            if (!smsd_.problem.isEmpty())
                qCWarning(lcGateway, "SMS are not sent: %s", qUtf8Printable(smsd_.problem));
            else if (!c.smsDaemonIsService)
                daemon_ = std::make_unique<SmsDaemon>(c.smsDaemonProgram, smsd_.file,
                                                      QDir(catalog_.dataDir()).filePath(QStringLiteral("gammu-smsd.pid")));
            log_ = std::make_unique<DaemonLog>(smsd_.log);
        }
        thread_ = std::thread([this] { run(); });
    }
    ~SmsGateway() override
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

private:
    Catalog &catalog_;
    std::function<QDateTime()> clock_;
    std::chrono::milliseconds poll_;
    std::chrono::milliseconds stall_;
    bool configured_ = false;
    SmsdConfig smsd_;
    std::unique_ptr<SmsDaemon> daemon_; // started, watched and stopped by the gateway's thread
    std::unique_ptr<DaemonLog> log_;

    // The daemon's state as the log last told it: told once per change.
    bool daemonDownTold_ = false;
    int daemonFailures_ = 0;
    std::chrono::steady_clock::time_point nextStart_{};
    std::chrono::steady_clock::time_point startedAt_{};
    bool stallTold_ = false;
    QDateTime oldestWaiting_; // the oldest message of this round still in the outbox
    int waitingCount_ = 0;
    QString lastRoundError_;
    std::map<int, QString> setErrors_; // account set -> the trouble last said
    QString lastWriteError_;

    std::map<int, QDateTime> dailyRun_; // account set -> when the daily rule last ran
    QDateTime lastDaily_;
    QSet<QString> reportsSeen_;
    QList<DeliveryReport> reportsPending_;

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;

    QDateTime now() const { return clock_ ? clock_() : QDateTime::currentDateTime(); }
    bool sending() const { return configured_ && smsd_.problem.isEmpty(); }

    void run()
    {
        for (;;) {
            try {
                round();
                lastRoundError_.clear();
            } catch (const std::exception &e) {
                // A database busy or gone for a moment: the next round tries again; said once.
                const QString what = QString::fromUtf8(e.what());
                if (what != lastRoundError_)
                    qCWarning(lcGateway, "SMS round failed: %s", qUtf8Printable(what));
                lastRoundError_ = what;
            }
            std::unique_lock lock(mutex_);
            if (wake_.wait_for(lock, poll_, [this] { return stopping_; }))
                break;
        }
        daemon_.reset(); // stopped by the thread that started it
    }

    // True when the daily rule is due somewhere: the day changed, or an hour passed.
    bool dailyDue(const QDateTime &t) const
    {
        return !lastDaily_.isValid() || lastDaily_.date() != t.date() || lastDaily_.secsTo(t) >= DailyRecheckSecs || t < lastDaily_;
    }

    void round()
    {
        const QDateTime t = now();
        // Without a daemon only the daily rule has work, and only when it is due.
        if (!sending() && !dailyDue(t))
            return;
        if (dailyDue(t))
            lastDaily_ = t;
        if (sending()) {
            superviseDaemon();
            if (log_)
                log_->read();
        }
        oldestWaiting_ = QDateTime();
        waitingCount_ = 0;
        const DataSet sets = catalog_.accountSets();
        QList<int> ids;
        for (int r = 0; r < sets.rowCount(); ++r)
            ids << sets.value(r, QStringLiteral("sysinfoid")).toInt();
        for (const int id : ids) {
            // An account set that cannot be served this round (its file busy or broken) keeps
            // the others waiting for nothing; its trouble is said once.
            try {
                ConnectionLease lease = catalog_.connection(id);
                serve(*lease, id);
                setErrors_.erase(id);
            } catch (const std::exception &e) {
                const QString what = QString::fromUtf8(e.what());
                if (setErrors_[id] != what)
                    qCWarning(lcGateway, "SMS of account set %d wait: %s", id, qUtf8Printable(what));
                setErrors_[id] = what;
            }
        }
        if (sending()) {
            matchDeliveryReports(ids);
            tellStall();
        }
    }

    void superviseDaemon()
    {
        if (!daemon_)
            return;
        const auto steadyNow = std::chrono::steady_clock::now();
        if (daemon_->running()) {
            // Up long enough to count as started again.
            if (daemonDownTold_ && steadyNow - startedAt_ > std::chrono::seconds(10)) {
                qCInfo(lcGateway, "the SMS daemon runs again");
                daemonDownTold_ = false;
                daemonFailures_ = 0;
            }
            return;
        }
        if (startedAt_ != std::chrono::steady_clock::time_point{} && !daemon_->why().isEmpty()) {
            tellDaemonDown(daemon_->why());
            startedAt_ = {};
        }
        if (steadyNow < nextStart_)
            return;
        if (daemon_->start()) {
            startedAt_ = steadyNow;
            // A daemon that ends at once is started again later and later (at most a minute).
            nextStart_ = steadyNow + std::chrono::seconds(std::min(60, 1 << std::min(daemonFailures_, 6)));
            return;
        }
        tellDaemonDown(daemon_->why());
        nextStart_ = steadyNow + std::chrono::seconds(std::min(60, 1 << std::min(daemonFailures_, 6)));
    }

    void tellDaemonDown(const QString &why)
    {
        ++daemonFailures_;
        if (!daemonDownTold_)
            qCWarning(lcGateway, "SMS wait in the queue: %s", qUtf8Printable(why));
        daemonDownTold_ = true;
    }

    void tellStall()
    {
        const bool stalled = oldestWaiting_.isValid() && oldestWaiting_.msecsTo(QDateTime::currentDateTime()) > stall_.count();
        if (stalled && !stallTold_)
            qCWarning(lcGateway, "the SMS daemon is not sending: %d message(s) wait in its outbox %s, the oldest since %s", waitingCount_,
                      qUtf8Printable(smsd_.outbox), qUtf8Printable(fmt(oldestWaiting_)));
        else if (!stalled && stallTold_)
            qCInfo(lcGateway, "the SMS daemon sends again");
        stallTold_ = stalled;
    }

    void serve(Database &db, int accountSet)
    {
        const QDateTime t = now();
        auto it = dailyRun_.find(accountSet);
        if (it == dailyRun_.end() || it->second.date() != t.date() || it->second.secsTo(t) >= DailyRecheckSecs || t < it->second) {
            queueDueReceivables(db, t);
            dailyRun_[accountSet] = t;
        }
        if (!sending())
            return;
        const bool on = sendingOn(db);
        if (on)
            claim(db, accountSet, t);
        follow(db, on);
    }

    // Waiting rows get the name of their file; rows the daemon must not be given fail here.
    void claim(Database &db, int accountSet, const QDateTime &t)
    {
        const DataSet rows = db.query(QStringLiteral("select smsid, mobile, createdate, content from oa_sms "
                                                     "where state = 0 and gatewayfile is null order by smsid limit %1")
                                          .arg(ClaimedPerRound));
        if (rows.rows.isEmpty())
            return;
        Transaction tx(db);
        for (const QVariantList &r : rows.rows) {
            const qint64 id = r.value(0).toLongLong();
            const QString mobile = r.value(1).toString().trimmed();
            QString refusal;
            if (!isSendableNumber(mobile))
                refusal = QStringLiteral("接收号码格式不正确，短信未发送");
            else if (r.value(3).toString().trimmed().isEmpty())
                refusal = QStringLiteral("发送内容为空，短信未发送");
            if (!refusal.isEmpty()) {
                db.exec(QStringLiteral("update oa_sms set state = 2, errortext = ?2 where smsid = ?1 and state = 0 and gatewayfile is null"),
                        {id, refusal});
                continue;
            }
            QDateTime queued = QDateTime::fromString(r.value(2).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (!queued.isValid())
                queued = t;
            db.exec(QStringLiteral("update oa_sms set gatewayfile = ?2 where smsid = ?1 and state = 0 and gatewayfile is null"),
                    {id, outboxFileName(accountSet, id, queued, mobile)});
        }
        tx.commit();
    }

    // What became of the rows claimed: written now when never written (and sending is on).
    void follow(Database &db, bool on)
    {
        const DataSet rows = db.query(QStringLiteral("select smsid, gatewayfile, content from oa_sms "
                                                     "where state = 0 and gatewayfile is not null order by smsid limit %1")
                                          .arg(FollowedPerRound));
        struct Finished {
            qint64 id;
            QString name;
            Place place;
            QDateTime at;
            DaemonLog::Outcome outcome;
        };
        QList<Finished> finished;
        for (const QVariantList &r : rows.rows) {
            const QString name = r.value(1).toString();
            QDateTime at;
            const Place place = locate(smsd_, name, &at);
            if (place == Place::Outbox) {
                ++waitingCount_;
                if (!oldestWaiting_.isValid() || at < oldestWaiting_)
                    oldestWaiting_ = at;
                continue;
            }
            if (place == Place::Nowhere) {
                if (on)
                    handOver(name, r.value(2).toString());
                continue;
            }
            // The daemon logs a message's outcome before it moves its file.
            std::optional<DaemonLog::Outcome> o = log_ ? log_->outcome(name) : std::nullopt;
            if (!o && log_) {
                log_->read();
                o = log_->outcome(name);
            }
            finished << Finished{r.value(0).toLongLong(), name, place, at, o.value_or(DaemonLog::Outcome{})};
        }
        if (finished.isEmpty())
            return;
        Transaction tx(db);
        for (const Finished &f : finished) {
            if (f.place == Place::Sent)
                db.exec(QStringLiteral("update oa_sms set state = 1, senddate = ?2, devicetype = ?3, msgref = ?4 where smsid = ?1 and state = 0"),
                        {f.id, fmt(f.at), smsd_.device, f.outcome.reference >= 0 ? QVariant(f.outcome.reference) : QVariant()});
            else
                db.exec(QStringLiteral("update oa_sms set state = 2, devicetype = ?3, errortext = ?2 where smsid = ?1 and state = 0"),
                        {f.id,
                         (QStringLiteral("短信猫发送失败：") +
                          (f.outcome.failure.isEmpty() ? QStringLiteral("已移入失败目录") : f.outcome.failure))
                             .left(ReasonLength),
                         smsd_.device});
        }
        tx.commit();
        if (log_)
            for (const Finished &f : finished)
                log_->forget(f.name);
    }

    void handOver(const QString &name, const QString &content)
    {
        QString why;
        if (writeOutboxFile(smsd_.outbox, name, content, &why)) {
            lastWriteError_.clear();
            return;
        }
        if (why != lastWriteError_)
            qCWarning(lcGateway, "an SMS could not be handed to the daemon (%s): %s", qUtf8Printable(smsd_.outbox), qUtf8Printable(why));
        lastWriteError_ = why;
    }

    // Reports the daemon stored: a delivered one gives its sent row the time of receipt, a
    // failed one makes it 发送失败; either is then removed from the inbox.
    void matchDeliveryReports(const QList<int> &accountSets)
    {
        if (smsd_.inbox.isEmpty())
            return;
        reportsPending_ << readDeliveryReports(smsd_.inbox, reportsSeen_);
        if (reportsPending_.isEmpty())
            return;
        const QDateTime wallNow = QDateTime::currentDateTime();
        QList<DeliveryReport> keep;
        for (const DeliveryReport &r : reportsPending_) {
            if (r.status.compare(QLatin1String("Delivered"), Qt::CaseInsensitive) != 0
                && r.status.compare(QLatin1String("Failed"), Qt::CaseInsensitive) != 0) {
                continue; // pending or unknown: the final report follows
            }
            bool matched = false;
            for (const int id : accountSets) {
                ConnectionLease lease = catalog_.connection(id);
                if ((matched = matchReport(*lease, r)))
                    break;
            }
            if (matched)
                QFile::remove(r.file);
            else if (r.storedAt.secsTo(wallNow) < ReportPatienceSecs)
                keep << r;
        }
        reportsPending_ = keep;
    }

    static bool matchReport(Database &db, const DeliveryReport &r)
    {
        const DataSet rows = db.query(QStringLiteral("select smsid, mobile from oa_sms where state = 1 and recdate is null "
                                                     "and (?1 < 0 or msgref is null or msgref = ?1) and senddate <= ?2 "
                                                     "order by senddate desc, smsid desc limit 50"),
                                      {r.reference, fmt(r.storedAt)});
        for (const QVariantList &row : rows.rows) {
            if (!sameNumber(row.value(1).toString(), r.number))
                continue;
            if (r.delivered)
                db.exec(QStringLiteral("update oa_sms set recdate = ?2 where smsid = ?1"), {row.value(0), fmt(r.storedAt)});
            else
                db.exec(QStringLiteral("update oa_sms set state = 2, errortext = ?2 where smsid = ?1"),
                        {row.value(0), QStringLiteral("短信未送达（%1）").arg(r.status)});
            return true;
        }
        return false;
    }
};

} // namespace

std::unique_ptr<ServerTask> makeSmsGateway(AppServer &server)
{
    return std::make_unique<SmsGateway>(server);
}

} // namespace xh::server::sms
