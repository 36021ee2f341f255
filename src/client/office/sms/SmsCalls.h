// What the SMS windows share of their requests: the queue request OA_Mysms (the header and the
// recipients), the kinds of message, the mobile-number rule, the cleaning of the content, the
// placeholders of the templates and the lookups of the order and open-item dialog. Pure
// functions from the windows' values to the requests' texts, tested against the exact texts.
//
// The client never talks to an SMS gateway: OA_Mysms places a message in the server's send
// queue, one row per recipient, and the server's part ends there.
#pragma once

#include "common/mobilenumbers.h"

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace xh::client {

// The kind of a queued message (element 6 of the header): who the recipients are.
namespace SmsKind {
constexpr int OrderCustomer = 5;    // the customer of a business order
constexpr int OrderDesigners = 6;   // the designers of an order
constexpr int OrderDelivery = 7;    // its delivery staff
constexpr int OrderInstallers = 8;  // its installers
constexpr int Production = 9;       // every production staff member who receives SMS
constexpr int OpenItemReminder = 10; // the partner of an open receivable (payment reminder)
constexpr int CustomerList = 11;    // customers ticked in a customer list
constexpr int StaffList = 12;       // staff ticked in a staff list
constexpr int HandTyped = 13;       // one number typed by hand
} // namespace SmsKind

// The recipients of the order and open-item dialog: target 0 the order's customer; target 1
// with sub-kind 0 designers, 3 the open item's partner, 4 delivery staff, 5 installers, 6
// production staff. The kind sent, or 0 for a combination no window passes.
int SmsKindOf(int target, int subKind);

struct SmsRecipient {
    qint64 id = 0;  // companyid, staffid, serviceid or counteractid; 0 for a typed number
    QString mobile;
    QString name;
    bool operator==(const SmsRecipient &) const = default;
};

// The mobile-number rule (common/mobilenumbers.h), which the server applies too.
using xh::FilterMobileNumber;
using xh::MobileNumbersOf;

// The content as it is queued: every CR and LF removed, nothing else changed.
QString CleanSmsContent(const QString &text);

// The two arrays of OA_Mysms: the header ["0", "0", count, content, operator, "1", kind] (the
// content cleaned, its quotes doubled) and three texts per recipient [id, mobile, name], quotes
// doubled.
QJsonArray SmsQueueHeader(int recipientCount, const QString &content, int operatorId, int kind);
QJsonArray SmsRecipientArray(const QList<SmsRecipient> &recipients);

// The fixed hint beside every character counter.
inline const QString SmsChargeHint = QStringLiteral("提示：超过70个字符系统将按67个字符/条计费。");

// --- Templates -------------------------------------------------------------------------

// The values a template is filled with, by slot (22 slots; 6 and 9 have no placeholder).
constexpr int SmsSlotCount = 22;

// The placeholders with their slots, in the order FillSmsTemplate looks for them.
struct SmsPlaceholder {
    QString text; // "<客户名称>"
    int slot;
};
const QList<SmsPlaceholder> &SmsPlaceholders();

// The captions of the template editor's 20 placeholder buttons, row by row: each row's
// buttons from the left.
const QList<QStringList> &SmsPlaceholderRows();

// The template with every placeholder replaced by its slot's value. The text is read once from
// the start: a value put in is not read again, so a value that holds a placeholder keeps it as
// it is; every other text, other words in angle brackets included, stays.
QString FillSmsTemplate(const QString &text, const QStringList &values);

// The condition on "aa_staff a" of the staff of order serviceId a staff dialog writes to
// (sub-kind 0 designers, 4 delivery staff, 5 installers, 6 production staff), those who
// receive SMS; "" for any other sub-kind.
QString SmsStaffCondition(int subKind, qint64 serviceId);
// The staff member of an order whose name and phone a customer message may carry
// (replacesms): the first designer, production staff member and delivery staff member.
enum class SmsStandIn { Designer, Production, Delivery };
QString SmsStandInCondition(SmsStandIn role, qint64 serviceId);

} // namespace xh::client
