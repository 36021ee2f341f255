// The requests of 客户生日提醒 (the customer birthday list): the days ahead it reminds of
// (the account-set setting birthdayahead) and the condition of its rows. Pure functions,
// tested against the exact texts.
#pragma once

#include "common/dataset.h"

#include <QJsonArray>
#include <QString>
#include <optional>

namespace xh::client {

inline const QString CustomerBirthdayGrid = QStringLiteral("系统提醒-客户生日提醒");

// The days ahead when the setting is missing, unreadable or no whole number of at least 0.
inline constexpr qint64 DefaultBirthdayAheadDays = 3;

// The request of the setting, all rows (mode 0, page 1) of: "xt_accountset",
// "cfgvalues", "accountsetid asc", "cfgkey='birthdayahead'".
struct BirthdayAheadRequest {
    QString table;
    QString fields;
    QString orderBy;
    QString where;
    // The six texts of the table query.
    QJsonArray request() const;
};
BirthdayAheadRequest BirthdayAheadQuery();
// The days of a cfgvalues text: a whole number of at least 0 (blanks around it allowed);
// anything else counts as DefaultBirthdayAheadDays, as the navigation page's count reads it.
qint64 BirthdayAheadDays(const QString &cfgvalues);
// The days of the first row of the setting's rows; DefaultBirthdayAheadDays when the
// request failed (nothing) or gave no row.
qint64 BirthdayAheadDays(const std::optional<xh::DataSet> &rows);

// The customers in use whose birthday, taken in this year or in the year of the day
// `days` ahead, falls between the server's today and today + days, both included.
QString CustomerBirthdayCondition(qint64 days);

} // namespace xh::client
