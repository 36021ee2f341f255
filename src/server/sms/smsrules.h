// The sending rules (发送策略, oa_smsrule): each ties an occasion to a template. When the
// occasion happens, the server queues the rule's template, filled from the bill or the open item
// and followed by the account set's signature, to the numbers the record holds, as the operator
// who caused it. A rule that is disabled, or has no template in use, queues nothing; a record
// without a mobile number is skipped and written to the system log (xt_log).
#pragma once

#include <QDateTime>
#include <QString>

namespace xh::server {
class Database;
}

namespace xh::server::sms {

enum class Occasion {
    OrderEntered,       // 业务开单: a business order saved for the first time (its customer)
    DesignDispatched,   // 设计派工: an order confirmed into 设计样图 (the designers of its lines who receive SMS)
    OutsourcingEntered, // 外协开单: an outsourcing bill saved for the first time (its outsourcer)
    QuoteEntered,       // 报价开单: a quote saved for the first time (its customer)
    ReceivableDue,      // 到/过期应收款: an open receivable due within the look-ahead days or overdue (its partner)
};

// The occasion as the rule editor names it ("业务开单", ...).
QString occasionName(Occasion occasion);

// The kinds of queued message the rules add to those of OA_Mysms (oa_sms.smskind).
namespace SmsKindByRule {
constexpr int Outsourcer = 14;    // the outsourcer of an outsourcing bill (recid: outid)
constexpr int QuoteCustomer = 15; // the customer of a quote (recid: quoteid)
} // namespace SmsKindByRule

// Queues the messages of the occasion's rule about the record (serviceid, outid, quoteid or
// counteractid) on the caller's connection and transaction; operator 0 is the server itself.
// Returns how many were queued.
int queueByRule(Database &db, Occasion occasion, qint64 recordId, qint64 operatorId, const QDateTime &now);

// The daily occasion: every open receivable due within the look-ahead days (chargeahead) of
// `now`'s day or overdue, that the rule has not reminded before, gets its message (once ever:
// oa_smsreminded keeps the items reminded) as from the server. Runs in a transaction of its
// own; returns how many were queued.
int queueDueReceivables(Database &db, const QDateTime &now);

} // namespace xh::server::sms
