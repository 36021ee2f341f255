// Bill codes made from the numbering rules of xt_billconfig:
// billmark + separator + date part + separator + running number (width of startno);
// without a date part: billmark + separator + running number.
#pragma once

#include <QDate>
#include <QString>

namespace xh::server {

class Database;

struct BillRule {
    QString billmark;
    QString codetype;   // 年, 年月, 月年, 年月日, 月日年, 自定义
    QString separator;
    QString startno;    // 01 .. 00000001
    bool dateseparator = false;
    bool departmentlimit = false;
    QString tablename;
};

// The date part of a code for a day ("" for 自定义 or an unknown code type).
QString billDatePart(const BillRule &rule, const QDate &day);
// Everything before the running number.
QString billPrefix(const BillRule &rule, const QDate &day);
QString formatBillCode(const BillRule &rule, const QDate &day, qint64 number);

// The next code of a series for the day: one above the highest running number of the
// same prefix among the bill table's codes and the numbers handed out, at least startno.
// Empty when the series has no rule.
QString nextBillCode(Database &db, int series, const QDate &day, qint64 departmentId);

// The next code of the series, handed out: its running number is noted as used (xt_billno), so
// that no later code of the series is the same, even once the bill that holds it is gone.
QString takeBillCode(Database &db, int series, const QDate &day, qint64 departmentId);
// Notes the running number of a code a bill of the series holds (one typed, or taken earlier) as
// used; a code of another prefix, or without a running number, is left alone.
void noteBillCode(Database &db, int series, const QDate &day, qint64 departmentId, const QString &code);

} // namespace xh::server
