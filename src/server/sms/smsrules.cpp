/*
 * Turns a business event into rows of oa_sms. The occasion's name finds the rule and its template,
 * the record supplies the placeholder values and the recipients, and one row is inserted for each
 * number with the same text. Single events run on the caller's transaction through queueByRule;
 * the receivables run selects its own items and commits them together with the marks that keep
 * them from being selected again. Both go through queue, which decides whether a message is sent,
 * skipped silently or skipped with a line in xt_log.
 */
#include "smsrules.h"

#include "common/smstext.h"
#include "core/database.h"

#include <QLoggingCategory>

namespace xh::server::sms {

namespace {

Q_LOGGING_CATEGORY(lcRules, "xh.server.sms")

// What the server queues at most of one message (as OA_Mysms takes from a client).
constexpr qsizetype MaxContentLength = 1000;

// These values go into oa_sms.smskind beside those of SmsKindByRule; a new one must differ from
// both sets.
constexpr int OrderCustomer = 5;
constexpr int OrderDesigners = 6;
constexpr int OpenItemReminder = 10;

struct Recipient {
    // Stored as oa_sms.recid. It is the staff id for designers and the id of the bill or open item
    // in the other cases, so it can only be read together with the kind.
    qint64 id = 0;
    QString mobile;
    QString name;
};

// What one occasion is about: the values of the placeholders, who gets the message and how
// the record is named in the system log.
struct Message {
    // Placeholder values by position: the order of the list is what ties a value to its place in
    // the template.
    QStringList fills;
    QList<Recipient> recipients;
    int kind = 0;
    QString record; // "业务单YW20261216001"
    // Stays false when the record does not exist; queue then stops without a log line, having no
    // record to name.
    bool found = false;
};

QString timeText(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The template of the occasion's rule: the rule in use naming a template in use; empty when
// there is none.
QString ruleTemplate(Database &db, Occasion occasion)
{
    // A null useflag counts as in use, as 0 does. Should several rules carry the name, the one
    // with the lowest id is taken.
    return db.scalar(QStringLiteral("select c.content from oa_smsrule r join oa_smscase c on c.smscaseid = r.smscaseid "
                                    "where r.name = ?1 and coalesce(r.useflag, 0) = 0 and coalesce(c.useflag, 0) = 0 "
                                    "order by r.smsruleid limit 1"),
                     {occasionName(occasion)})
        .toString();
}

QString signature(Database &db)
{
    // Without such a setting the result is empty and nothing is added to the text.
    return db.scalar(QStringLiteral("select cfgvalues from xt_accountset where cfgkey = 'signature' order by accountsetid limit 1"))
        .toString();
}

// The first staff member of the order whose name and phone a customer message may carry.
void standIn(Database &db, QStringList &fills, int nameSlot, const QString &condition, qint64 serviceId)
{
    // The condition is put into the SQL text and must be a fixed string of this code using ?1 for
    // the order; the order's id itself is bound. Only staff marked with replacesms qualify.
    const DataSet s = db.query(QStringLiteral("select name, phone from aa_staff a where %1 and a.replacesms = 1 order by a.staffid limit 1")
                                   .arg(condition),
                               {serviceId});
    if (s.rows.isEmpty())
        return;
    // Writes two neighbouring slots, name and phone, so the list must reach nameSlot + 1. When
    // nobody qualifies, both keep the values the bill gave them.
    fills[nameSlot] = s.rows[0].value(0).toString();
    fills[nameSlot + 1] = s.rows[0].value(1).toString();
}

// Builds both messages of an order from the same view row. They differ in the recipients, in the
// kind and in the staff put into the slots, which is done for the customer alone.
Message orderMessage(Database &db, qint64 serviceId, bool toCustomer)
{
    Message m;
    const DataSet o = db.query(QStringLiteral("select * from v_ss_service where serviceid = ?1"), {serviceId});
    if (o.rows.isEmpty())
        return m;
    m.found = true;
    m.fills = smsBillSlots(o);
    m.record = QStringLiteral("业务单") + o.value(0, QStringLiteral("billcode")).toString();
    if (toCustomer) {
        m.kind = OrderCustomer;
        // Slots 18 and 19 take a designer of the order's lines, 20 and 21 staff of typeflag 2, 16
        // and 17 staff of typeflag 0. These must stay in step with the positions smsBillSlots
        // fills.
        standIn(db, m.fills, 18, QStringLiteral("exists(select 1 from ss_servicedetail b where a.staffid = b.designid and b.serviceid = ?1)"),
                serviceId);
        standIn(db, m.fills, 20,
                QStringLiteral("exists(select 1 from ss_staffdetail b where a.staffid = b.staffid and b.typeflag = 2 and b.serviceid = ?1)"),
                serviceId);
        standIn(db, m.fills, 16,
                QStringLiteral("exists(select 1 from ss_staffdetail b where a.staffid = b.staffid and b.typeflag = 0 and b.serviceid = ?1)"),
                serviceId);
        const QString linkman = o.value(0, QStringLiteral("linkman")).toString();
        // The phone field may hold several numbers; each becomes a recipient of its own under the
        // same contact name.
        for (const QString &mobile : mobileNumbersOf(o.value(0, QStringLiteral("phone")).toString()))
            m.recipients << Recipient{serviceId, mobile, linkman};
        return m;
    }
    m.kind = OrderDesigners;
    // exists() yields a designer once, however many lines of the order are his; only those with
    // rcvsms set are asked for.
    const DataSet staff = db.query(QStringLiteral("select staffid, name, phone from aa_staff a where exists(select 1 from ss_servicedetail b "
                                                  "where a.staffid = b.designid and b.serviceid = ?1) and a.rcvsms = 1 order by a.staffid"),
                                   {serviceId});
    for (const QVariantList &s : staff.rows)
        if (const QString mobile = filterMobileNumber(s.value(2).toString()); !mobile.isEmpty())
            m.recipients << Recipient{s.value(0).toLongLong(), mobile, s.value(1).toString()};
    return m;
}

Message quoteMessage(Database &db, qint64 quoteId)
{
    Message m;
    const DataSet q = db.query(QStringLiteral("select * from v_ss_quote where quoteid = ?1"), {quoteId});
    if (q.rows.isEmpty())
        return m;
    m.found = true;
    m.kind = SmsKindByRule::QuoteCustomer;
    m.fills = smsBillSlots(q);
    m.record = QStringLiteral("报价单") + q.value(0, QStringLiteral("billcode")).toString();
    const QString linkman = q.value(0, QStringLiteral("linkman")).toString();
    for (const QString &mobile : mobileNumbersOf(q.value(0, QStringLiteral("phone")).toString()))
        m.recipients << Recipient{quoteId, mobile, linkman};
    return m;
}

// The outsourcing bill in the columns of an order's view: its outsourcer as the customer, the
// amount not yet paid as for an order not yet settled.
Message outsourcingMessage(Database &db, qint64 outId)
{
    Message m;
    // The aliases give the bill the column names smsBillSlots reads from an order. The left join
    // keeps a bill whose outsourcer is missing, so that it ends in the log as one without a number
    // instead of vanishing.
    const DataSet b = db.query(QStringLiteral("select c.name as by_customer, c.linkman, c.phone, c.adr, a.billcode, a.billdate, a.factamt, "
                                              "a.payamt as payamt2, 0 as billstate, a.remark "
                                              "from ot_out a left join aa_company c on c.companyid = a.providerid where a.outid = ?1"),
                               {outId});
    if (b.rows.isEmpty())
        return m;
    m.found = true;
    m.kind = SmsKindByRule::Outsourcer;
    m.fills = smsBillSlots(b);
    m.record = QStringLiteral("外协单") + b.value(0, QStringLiteral("billcode")).toString();
    if (const QString mobile = filterMobileNumber(b.value(0, QStringLiteral("phone")).toString()); !mobile.isEmpty())
        m.recipients << Recipient{outId, mobile, b.value(0, QStringLiteral("linkman")).toString()};
    return m;
}

Message openItemMessage(Database &db, qint64 counteractId)
{
    Message m;
    const DataSet item = db.query(QStringLiteral("select * from ac_counteract where counteractid = ?1"), {counteractId});
    if (item.rows.isEmpty())
        return m;
    // The open item holds only the partner's id; name, contact and phone come from this second
    // query.
    const DataSet partner = db.query(QStringLiteral("select name, linkman, phone, adr from aa_company where companyid = ?1"),
                                     {item.value(0, QStringLiteral("companyid"))});
    m.found = true;
    m.kind = OpenItemReminder;
    m.fills = smsOpenItemSlots(item, partner);
    m.record = QStringLiteral("应收款") + item.value(0, QStringLiteral("billcode")).toString();
    if (const QString mobile = filterMobileNumber(partner.value(0, QStringLiteral("phone")).toString()); !mobile.isEmpty())
        m.recipients << Recipient{counteractId, mobile, partner.value(0, QStringLiteral("linkman")).toString()};
    return m;
}

// Picks the builder, and with it the table that the id belongs to: an order, an outsourcing bill,
// a quote or an open item. The caller must pass the id that fits the occasion.
Message messageOf(Database &db, Occasion occasion, qint64 id)
{
    switch (occasion) {
    case Occasion::OrderEntered:
        return orderMessage(db, id, true);
    case Occasion::DesignDispatched:
        return orderMessage(db, id, false);
    case Occasion::OutsourcingEntered:
        return outsourcingMessage(db, id);
    case Occasion::QuoteEntered:
        return quoteMessage(db, id);
    case Occasion::ReceivableDue:
        return openItemMessage(db, id);
    }
    return {};
}

// Runs on the same connection as the inserts into oa_sms, so inside a transaction the log line is
// kept or undone with them.
void systemLog(Database &db, qint64 operatorId, const QDateTime &now, const QString &record, const QString &content)
{
    db.exec(QStringLiteral("insert into xt_log (opid, opdate, billcode, opcontent) values (?1, ?2, ?3, ?4)"),
            {operatorId, timeText(now), record, content});
}

// Queues the message of the rule with this template; returns how many rows.
int queue(Database &db, Occasion occasion, const QString &templ, qint64 recordId, qint64 operatorId, const QDateTime &now)
{
    const Message m = messageOf(db, occasion, recordId);
    if (!m.found)
        return 0;
    const QString what = QStringLiteral("发送策略【%1】：").arg(occasionName(occasion));
    // Tested before the text is made: a record that nobody can be reached for is logged whatever
    // its template holds.
    if (m.recipients.isEmpty()) {
        qCInfo(lcRules, "发送策略%s：%s没有手机号码，短信未发送", qUtf8Printable(occasionName(occasion)),
               qUtf8Printable(m.record));
        systemLog(db, operatorId, now, m.record, what + m.record + QStringLiteral("没有手机号码，短信未发送"));
        return 0;
    }
    // The signature is added before the checks below, so it counts towards the length.
    QString content = fillSmsTemplate(templ, m.fills) + signature(db);
    // Line breaks are removed, not replaced by spaces: a template of two lines "A" and "B" is sent
    // as "AB".
    content.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    if (content.trimmed().isEmpty())
        return 0;
    // Counts UTF-16 units: a text of 1000 is queued, one of 1001 is logged and not sent. It is
    // never cut short.
    if (content.size() > MaxContentLength) {
        systemLog(db, operatorId, now, m.record,
                  what + m.record + QStringLiteral("的短信超过%1个字符，未发送").arg(MaxContentLength));
        return 0;
    }
    for (const Recipient &r : m.recipients)
        db.exec(QStringLiteral("insert into oa_sms (content, mobile, linkman, recid, smskind, createdate, opid, state) "
                               "values (?1, ?2, ?3, ?4, ?5, ?6, ?7, 0)"),
                {content, r.mobile, r.name, r.id, m.kind, timeText(now), operatorId});
    // Counts rows, not records: an order with two customer numbers returns 2.
    return int(m.recipients.size());
}

} // namespace

// The text is also the key by which ruleTemplate finds oa_smsrule.name; changing it here alone
// would leave the stored rules without effect.
QString occasionName(Occasion occasion)
{
    switch (occasion) {
    case Occasion::OrderEntered:
        return QStringLiteral("业务开单");
    case Occasion::DesignDispatched:
        return QStringLiteral("设计派工");
    case Occasion::OutsourcingEntered:
        return QStringLiteral("外协开单");
    case Occasion::QuoteEntered:
        return QStringLiteral("报价开单");
    case Occasion::ReceivableDue:
        return QStringLiteral("到/过期应收款");
    }
    return {};
}

// Opens no transaction, so the messages stand or fall with the change that caused them if the
// caller holds one.
int queueByRule(Database &db, Occasion occasion, qint64 recordId, qint64 operatorId, const QDateTime &now)
{
    const QString templ = ruleTemplate(db, occasion);
    if (templ.isEmpty())
        return 0;
    return queue(db, occasion, templ, recordId, operatorId, now);
}

int queueDueReceivables(Database &db, const QDateTime &now)
{
    const QString templ = ruleTemplate(db, Occasion::ReceivableDue);
    // Left before any item is marked: while the rule is off nothing is noted as reminded, and the
    // items are still eligible once it is in use.
    if (templ.isEmpty())
        return 0;
    bool ok = false;
    qint64 ahead = db.scalar(QStringLiteral("select cfgvalues from xt_accountset where cfgkey = 'chargeahead' order by accountsetid limit 1"))
                       .toString()
                       .trimmed()
                       .toLongLong(&ok);
    // A missing, unreadable or negative setting means 3 days. A setting of 0 is valid and takes
    // what is due today or overdue.
    if (!ok || ahead < 0)
        ahead = 3;
    // The open receivables (v_ac_counteract lists the items still to be settled) whose reminder
    // date is at most `ahead` days away, never reminded by the rule: read and marked in one
    // transaction, so that no item is reminded twice.
    Transaction tx(db);
    // With today 2026-12-16 and ahead 3, a warndate of 12-19 gives 3 and is taken, 12-20 gives 4
    // and is not; an overdue 12-01 gives -15 and is taken. Both sides are whole dates, so the time
    // of day plays no part.
    const DataSet due = db.query(QStringLiteral("select a.counteractid from v_ac_counteract a "
                                                "where a.billtype = 0 and a.warndate is not null "
                                                "and julianday(date(a.warndate)) - julianday(?1) <= ?2 "
                                                "and not exists(select 1 from oa_smsreminded r where r.counteractid = a.counteractid) "
                                                "order by a.counteractid"),
                                 {now.date().toString(QStringLiteral("yyyy-MM-dd")), ahead});
    if (due.rows.isEmpty())
        return 0;
    int queued = 0;
    for (const QVariantList &row : due.rows) {
        const qint64 id = row.value(0).toLongLong();
        const int n = queue(db, Occasion::ReceivableDue, templ, id, 0, now);
        // smsflag is set only when a message was really queued, unlike the entry in oa_smsreminded
        // below.
        if (n > 0)
            db.exec(QStringLiteral("update ac_counteract set smsflag = 1 where counteractid = ?1"), {id});
        // Noted even when n is 0: an item whose partner has no number is logged once, not again on
        // every daily run.
        db.exec(QStringLiteral("insert or ignore into oa_smsreminded (counteractid, smsdate) values (?1, ?2)"), {id, timeText(now)});
        queued += n;
    }
    // Messages, log lines and marks become final together; committing them apart could leave an
    // item queued but unmarked, to be reminded again.
    tx.commit();
    return queued;
}

} // namespace xh::server::sms
