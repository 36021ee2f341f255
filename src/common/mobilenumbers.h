// The mobile-number rule of the SMS windows, shared by the client (which lists the numbers a
// record holds) and the server (which queues a message only to a number the record holds).
#pragma once

#include <QString>
#include <QStringList>

namespace xh {

// A mobile number as the lists take it from a stored phone field: more than ten characters
// whose first two are 13, 15, 17 or 18 and whose third to eleventh are decimal digits; the
// first eleven characters, or "" for anything else. The text is taken as it is (no trimming).
QString FilterMobileNumber(const QString &text);

// The mobile numbers of an order's phone field: blanks removed, cut into pieces of eleven
// characters (a shorter rest dropped), each piece through FilterMobileNumber.
QStringList MobileNumbersOf(const QString &phone);

} // namespace xh
