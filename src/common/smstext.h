// What the SMS dialogs of the client and the server's sending rules share: the mobile-number
// rule, the template placeholders and the values a business order, a quote or an open item
// fills them with. The client queues what an operator writes; the server queues by the sending
// rules on their occasions; both fill a template alike.
#pragma once

#include "dataset.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace xh {

// A mobile number as the lists take it from a stored phone field: more than ten characters
// whose first two are 13, 15, 17 or 18 and whose third to eleventh are decimal digits; the
// first eleven characters, or "" for anything else. The text is taken as it is (no trimming).
QString filterMobileNumber(const QString &text);

// The mobile numbers of an order's phone field: blanks removed, cut into pieces of eleven
// characters (a shorter rest dropped), each piece through filterMobileNumber.
QStringList mobileNumbersOf(const QString &phone);

// The values a template is filled with, by slot (22 slots; 6 and 9 have no placeholder).
constexpr int SmsSlotCount = 22;

// The placeholders with their slots, in the order fillSmsTemplate looks for them.
struct SmsPlaceholder {
    QString text; // "<客户名称>"
    int slot;
};
const QList<SmsPlaceholder> &smsPlaceholders();

// The template with every placeholder replaced by its slot's value. The text is read once from
// the start: a value put in is not read again, so a value that holds a placeholder keeps it as
// it is; every other text, other words in angle brackets included, stays.
QString fillSmsTemplate(const QString &text, const QStringList &values);

// Slots 0 to 15 of a business order or a quote, from the first row of its view (v_ss_service,
// v_ss_quote): customer, contact, phone, address, delivery and installation, code, amount,
// date, the part not yet paid (the amount less payamt2 while billstate is 0, else less
// by_referpayamt) and the remark; the other slots empty. Every slot empty without a row.
QStringList smsBillSlots(const DataSet &bill);

// Slots 10 to 15 of an open item, from the first row of ac_counteract (code, amount, date, the
// part not yet settled, the reminder date, the remark), and slots 0 to 3 from the first row of
// its partner (aa_company: name, linkman, phone, adr); the other slots empty.
QStringList smsOpenItemSlots(const DataSet &item, const DataSet &partner);

} // namespace xh
