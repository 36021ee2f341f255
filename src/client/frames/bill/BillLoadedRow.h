// Reading the header row a bill editor loaded, to compare the form's fields with it: a field
// that is missing, null or empty reads as none (0, empty text).
#pragma once

#include "common/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantHash>
#include <optional>

namespace xh::client {

// A calendar day as the bills send it: "yyyy-mm-dd".
QString BillDayText(const QDate &day);

bool LoadedNone(const QVariantHash &row, const char *field);
qint64 LoadedInt(const QVariantHash &row, const char *field);
double LoadedNumber(const QVariantHash &row, const char *field);
QString LoadedText(const QVariantHash &row, const char *field);
// An amount or a quantity, exactly as stored (a number or its text); 0 for none or one beyond
// the books' rule.
xh::Money LoadedMoney(const QVariantHash &row, const char *field);
// A yes/no field: set for true, a number other than 0 (-1 as the editors write it) or a text
// other than "0" and "false"; none is no.
bool LoadedFlag(const QVariantHash &row, const char *field);
// A stored date and time: a date-time, a date (at midnight) or its text ("yyyy-mm-dd",
// "yyyy-mm-dd hh:mm:ss", "T" between them too); nothing for none or a text that is none.
std::optional<QDateTime> LoadedDateTime(const QVariantHash &row, const char *field);
// The day of a stored date or date-time ("2026-05-02", "2026-05-02 10:11:12", a QDate...).
QString LoadedDay(const QVariantHash &row, const char *field);


// An id as a list writes it: "null" for none (0).
QString IdOrNull(qint64 id);
// The SET item of an optional day (a date picker that may be blank) whose value differs from
// the loaded row: "column='yyyy-mm-dd'", or "column=null" where a blanked picker stands over a
// stored day (whatever day the picker still holds); empty when nothing changed.
QString ChangedOptionalDay(const QVariantHash &row, const char *column, bool shown, const QDate &day);
// The SET items of the header fields every purchase bill's editor carries (业务部门, 业务员,
// 备注) whose values differ from the loaded row, appended to set.
void AddChangedDepartmentSalesmanRemark(QStringList &set, const QVariantHash &row, qint64 departmentId, qint64 salesmanId,
                                        const QString &remark);

} // namespace xh::client
