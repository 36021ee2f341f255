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
#include <QSet>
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
// A delivery report that names no sent message yet is tried again this long (by the server's
// clock, from when the gateway first read it), then removed.
constexpr qint64 ReportPatienceSecs = 600;
const QString TimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// The daily rule is also run this often, so that a rule set up during the day is not a day late.
constexpr qint64 DailyRecheckSecs = 3600;

QString fmt(const QDateTime &t)
{
    return t.toString(TimeFormat);
}

class SmsGateway;

// The gateways of the servers of this process, for their figures.
std::mutex registryMutex;
std::map<const AppServer *, SmsGateway *> registry;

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
        : server_(server), catalog_(server.catalog()), clock_(server.config().clock),
          poll_(std::max<qint64>(10, server.config().smsPollInterval.count())), stall_(server.config().smsStallTime)
    {
        const ServerConfig &c = server.config();
        if (!c.smsDaemonConfig.isEmpty()) {
            smsd_ = readSmsdConfig(c.smsDaemonConfig);
            configured_ = true;
            if (!smsd_.problem.isEmpty())
                qCWarning(lcGateway, "短信不会发送：%s", qUtf8Printable(smsd_.problem));
            else if (!c.smsDaemonIsService)
                daemon_ = std::make_unique<SmsDaemon>(c.smsDaemonProgram, smsd_.file,
                                                      QDir(catalog_.dataDir()).filePath(QStringLiteral("gammu-smsd.pid")));
            log_ = std::make_unique<DaemonLog>(smsd_.log);
        }
        {
            std::lock_guard lock(registryMutex);
            registry[&server_] = this;
        }
        thread_ = std::thread([this] { run(); });
    }
    ~SmsGateway() override
    {
        {
            std::lock_guard lock(registryMutex);
            registry.erase(&server_);
        }
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    SmsGatewayFigures figures()
    {
        std::lock_guard lock(mutex_);
        return figures_;
    }

private:
    const AppServer &server_;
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
    QDateTime oldestWaiting_; // since when the oldest message of this round still in the outbox waits
    int waitingCount_ = 0;
    bool unfinishedRemoved_ = false; // the hidden files an earlier run left in the outbox
    QString lastRoundError_;
    std::map<int, QString> setErrors_; // account set -> the trouble last said
    QString lastWriteError_;

    std::map<int, QDateTime> dailyRun_; // account set -> when the daily rule last ran
    QDateTime lastDaily_;
    InboxFilesRead inboxRead_;
    QList<DeliveryReport> reportsWaiting_; // reports that tied no message yet
    // A message was recorded sent since the waiting reports were last tried: nothing else can
    // give one of them its message.
    bool newlySent_ = true;

    std::mutex mutex_; // stopping_ and figures_
    std::condition_variable wake_;
    bool stopping_ = false;
    SmsGatewayFigures figures_;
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
                    qCWarning(lcGateway, "本轮短信处理失败：%s", qUtf8Printable(what));
                lastRoundError_ = what;
            }
            std::unique_lock lock(mutex_);
            ++figures_.rounds;
            figures_.inboxNamesKept = inboxRead_.size();
            figures_.reportsWaiting = reportsWaiting_.size();
            figures_.logOutcomesKept = log_ ? log_->kept() : 0;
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
            if (!unfinishedRemoved_) {
                // Written by no one now: the gateway writes from this thread alone.
                if (const int n = removeUnfinishedOutboxFiles(smsd_.outbox))
                    qCInfo(lcGateway, "已删除上次运行留下的%d个未写完的短信文件（在%s中）", n, qUtf8Printable(smsd_.outbox));
                unfinishedRemoved_ = true;
            }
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
                    qCWarning(lcGateway, "帐套%d的短信暂不发送：%s", id, qUtf8Printable(what));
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
                qCInfo(lcGateway, "短信服务程序已重新运行");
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
            qCWarning(lcGateway, "短信在队列中等待：%s", qUtf8Printable(why));
        daemonDownTold_ = true;
    }

    void tellStall()
    {
        const bool stalled = oldestWaiting_.isValid() && oldestWaiting_.msecsTo(now()) > stall_.count();
        if (stalled && !stallTold_)
            qCWarning(lcGateway, "短信服务程序没有发送：%d条短信在其发件目录%s中等待，最早的始于%s", waitingCount_,
                      qUtf8Printable(smsd_.outbox), qUtf8Printable(fmt(oldestWaiting_)));
        else if (!stalled && stallTold_)
            qCInfo(lcGateway, "短信服务程序已恢复发送");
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

    // What the daemon's log says of a message; read on when it says nothing yet (the daemon logs
    // an outcome before it moves the file).
    std::optional<DaemonLog::Outcome> logged(const QString &name)
    {
        if (!log_)
            return std::nullopt;
        std::optional<DaemonLog::Outcome> o = log_->outcome(name);
        if (!o) {
            log_->read();
            o = log_->outcome(name);
        }
        return o;
    }

    // A claimed row's end: sent (at the time given, null when unknown), failed with the reason.
    struct Finished {
        qint64 id;
        QString name;
        bool sent;
        QVariant at;
        int reference;
        QString failure;
    };

    static Finished sentOrFailed(qint64 id, const QString &name, Place place, const QDateTime &movedAt, const DaemonLog::Outcome &o)
    {
        if (place == Place::Sent)
            return {id, name, true, fmt(movedAt), o.reference, {}};
        return {id, name, false, {}, -1,
                QStringLiteral("短信猫发送失败：") + (o.failure.isEmpty() ? QStringLiteral("已移入失败目录") : o.failure)};
    }

    // A row handed over whose file is in none of the daemon's folders (taken out by hand): what
    // the log says became of it, else that no one can tell. It is never written again.
    Finished gone(qint64 id, const QString &name, const std::optional<DaemonLog::Outcome> &o)
    {
        if (o && o->failure.isEmpty() && o->reference >= 0)
            return {id, name, true, o->sentAt.isValid() ? QVariant(fmt(o->sentAt)) : QVariant(), o->reference, {}};
        if (o && !o->failure.isEmpty())
            return sentOrFailed(id, name, Place::Failed, {}, *o);
        qCWarning(lcGateway, "短信%s已交给短信服务程序，但不在它的任何目录中，其日志也没有记载其下落：不再重发",
                  qUtf8Printable(name));
        return {id, name, false, {}, -1, QStringLiteral("短信已交给短信猫，但其文件已不在短信猫的目录中，日志也未记载结果：是否已发出无法确认，未再发送，请核实")};
    }

    // What became of the rows claimed: written now when never written (and sending is on).
    void follow(Database &db, bool on)
    {
        const DataSet rows = db.query(QStringLiteral("select smsid, gatewayfile, content, handedover from oa_sms "
                                                     "where state = 0 and gatewayfile is not null order by smsid limit %1")
                                          .arg(FollowedPerRound));
        const QDateTime t = now();
        QList<qint64> handedOver; // written now, or found in the daemon's folders unmarked
        QList<Finished> finished;
        for (const QVariantList &r : rows.rows) {
            const qint64 id = r.value(0).toLongLong();
            const QString name = r.value(1).toString();
            const bool marked = !r.value(3).isNull();
            QDateTime at;
            const Place place = locate(smsd_, name, &at);
            if (place == Place::Outbox) {
                // Waiting since it was handed over, by the server's clock.
                const QDateTime since = marked ? QDateTime::fromString(r.value(3).toString(), TimeFormat) : t;
                if (!marked)
                    handedOver << id;
                ++waitingCount_;
                if (!oldestWaiting_.isValid() || since < oldestWaiting_)
                    oldestWaiting_ = since;
                continue;
            }
            if (place == Place::Nowhere) {
                const std::optional<DaemonLog::Outcome> o = logged(name);
                if (marked || o)
                    finished << gone(id, name, o);
                else if (on && handOver(name, r.value(2).toString()))
                    handedOver << id;
                continue;
            }
            if (!marked)
                handedOver << id;
            finished << sentOrFailed(id, name, place, at, logged(name).value_or(DaemonLog::Outcome{}));
        }
        if (finished.isEmpty() && handedOver.isEmpty())
            return;
        Transaction tx(db);
        for (const qint64 id : handedOver)
            db.exec(QStringLiteral("update oa_sms set handedover = ?2 where smsid = ?1 and handedover is null"), {id, fmt(t)});
        for (const Finished &f : finished) {
            if (f.sent)
                db.exec(QStringLiteral("update oa_sms set state = 1, senddate = ?2, devicetype = ?3, msgref = ?4 where smsid = ?1 and state = 0"),
                        {f.id, f.at, smsd_.device, f.reference >= 0 ? QVariant(f.reference) : QVariant()});
            else
                db.exec(QStringLiteral("update oa_sms set state = 2, devicetype = ?3, errortext = ?2 where smsid = ?1 and state = 0"),
                        {f.id, f.failure.left(ReasonLength), smsd_.device});
        }
        tx.commit();
        for (const Finished &f : finished) {
            newlySent_ = newlySent_ || f.sent;
            if (log_)
                log_->forget(f.name);
        }
    }

    // True when the message is in the outbox now, under its name.
    bool handOver(const QString &name, const QString &content)
    {
        QString why;
        if (writeOutboxFile(smsd_.outbox, name, content, &why)) {
            lastWriteError_.clear();
            return true;
        }
        if (why != lastWriteError_)
            qCWarning(lcGateway, "短信无法交给短信服务程序（%s）：%s", qUtf8Printable(smsd_.outbox), qUtf8Printable(why));
        lastWriteError_ = why;
        return false;
    }

    // Reports the daemon stored: one that names exactly one sent message gives it its time of
    // receipt (delivered) or makes it 发送失败 (failed), and is removed. One that names none, or
    // more than one, or cannot name one (no reference; a report on the way, not of the end)
    // waits ReportPatienceSecs from its reading, in case its message is recorded sent later
    // (or the daemon was still writing it), and is then removed.
    void matchDeliveryReports(const QList<int> &accountSets)
    {
        if (smsd_.inbox.isEmpty())
            return;
        const QDateTime t = now();
        QList<DeliveryReport> fresh = readDeliveryReports(smsd_.inbox, inboxRead_);
        if (!fresh.isEmpty()) {
            // A file read again (it changed since): the newer reading stands.
            QSet<QString> files;
            for (DeliveryReport &r : fresh) {
                r.readAt = t;
                files.insert(r.file);
            }
            reportsWaiting_.removeIf([&files](const DeliveryReport &w) { return files.contains(w.file); });
        }
        // The new reports are tried, the waiting ones again once a message was recorded sent
        // (nothing else can give one its message); a round cut short tries them all again.
        const qsizetype firstTried = newlySent_ ? 0 : reportsWaiting_.size();
        reportsWaiting_ << fresh;
        newlySent_ = true;
        const QList<DeliveryReport> tried = reportsWaiting_.mid(firstTried);
        const QList<std::optional<Named>> named = namedMessages(tried, accountSets);
        QSet<QString> used;
        for (qsizetype i = 0; i < tried.size(); ++i) {
            if (!named[i])
                continue;
            ConnectionLease lease = catalog_.connection(named[i]->accountSet);
            record(*lease, named[i]->smsId, tried[i]);
            QFile::remove(tried[i].file);
            used.insert(tried[i].file);
        }
        newlySent_ = false;
        reportsWaiting_.removeIf([&](const DeliveryReport &r) {
            if (used.contains(r.file))
                return true;
            if (r.readAt.secsTo(t) < ReportPatienceSecs)
                return false;
            QFile::remove(r.file);
            return true;
        });
    }

    struct Named {
        int accountSet;
        qint64 smsId;
    };

    // The one message each report names: sent, without a report yet, to the report's number (a
    // country code allowed), with its message reference, sent no later than the report came,
    // in any account set. Nothing for a report that names none, or more than one, or that is
    // not final or has no reference: a message whose reference the daemon's log did not give is
    // named by no report.
    QList<std::optional<Named>> namedMessages(const QList<DeliveryReport> &reports, const QList<int> &accountSets)
    {
        QList<std::optional<Named>> named(reports.size());
        if (reports.isEmpty())
            return named;
        QList<int> count(reports.size(), 0);
        for (const int id : accountSets) {
            ConnectionLease lease = catalog_.connection(id);
            for (qsizetype i = 0; i < reports.size(); ++i) {
                const DeliveryReport &r = reports[i];
                if (!r.isFinal() || r.reference < 0)
                    continue;
                const DataSet rows = lease->query(QStringLiteral("select smsid, mobile from oa_sms where state = 1 and recdate is null "
                                                                 "and msgref = ?1 and senddate <= ?2"),
                                                  {r.reference, fmt(r.storedAt)});
                for (const QVariantList &row : rows.rows)
                    if (sameNumber(row.value(1).toString(), r.number) && ++count[i] == 1)
                        named[i] = Named{id, row.value(0).toLongLong()};
            }
        }
        for (qsizetype i = 0; i < reports.size(); ++i)
            if (count[i] != 1)
                named[i].reset();
        return named;
    }

    static void record(Database &db, qint64 smsId, const DeliveryReport &r)
    {
        if (r.delivered)
            db.exec(QStringLiteral("update oa_sms set recdate = ?2 where smsid = ?1 and state = 1 and recdate is null"), {smsId, fmt(r.storedAt)});
        else
            db.exec(QStringLiteral("update oa_sms set state = 2, errortext = ?2 where smsid = ?1 and state = 1 and recdate is null"),
                    {smsId, QStringLiteral("短信未送达（%1）").arg(r.status)});
    }
};

} // namespace

std::unique_ptr<ServerTask> makeSmsGateway(AppServer &server)
{
    return std::make_unique<SmsGateway>(server);
}

std::optional<SmsGatewayFigures> smsGatewayFigures(const AppServer &server)
{
    std::lock_guard lock(registryMutex);
    const auto it = registry.find(&server);
    if (it == registry.end())
        return std::nullopt;
    return it->second->figures();
}

} // namespace xh::server::sms
