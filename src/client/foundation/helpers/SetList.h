// SET texts of AA_Update1 and the master and category saves: "column=value" pairs joined by
// commas, in the order they are added. Texts are quoted by the one quoting helper, numbers
// written from parsed values in the C locale; a form never pastes a SET text together in a
// slot.
//
//     SetList set;
//     set.idOrNull(QStringLiteral("customertypeid"), id)      // customertypeid=5 (customertypeid=null for 0)
//        .text(QStringLiteral("name"), name)                  // name='O''Neil'
//        .number(QStringLiteral("disc"), 0.85)                 // disc=0.85
//        .dateTime(QStringLiteral("updatetime"), now);         // updatetime='2017-08-04 10:00:00'
//     set.text(); // "customertypeid=5,name='O''Neil',disc=0.85,updatetime='2017-08-04 10:00:00'"
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace xh::client {

class SetList {
public:
    SetList &number(const QString &column, qint64 value);
    SetList &number(const QString &column, double value);
    SetList &number(const QString &column, int value) { return number(column, qint64(value)); }
    SetList &text(const QString &column, const QString &value);
    // column=id, or column=null when the id is 0 or below (no record chosen).
    SetList &idOrNull(const QString &column, qint64 id);
    SetList &null(const QString &column);
    // column=NULL: the spelling of the windows that write "no record" so (结算方式's account).
    SetList &nullUpper(const QString &column);
    // column=1 or column=0.
    SetList &flag(const QString &column, bool on);
    // column='yyyy-mm-dd hh:mm:ss'
    SetList &dateTime(const QString &column, const QDateTime &at);
    // The pairs of another list after this one's.
    SetList &append(const SetList &other);

    QString text() const { return pairs_.join(QLatin1Char(',')); }
    bool isEmpty() const { return pairs_.isEmpty(); }
    int count() const { return int(pairs_.size()); }

private:
    SetList &pair(const QString &column, const QString &value);
    QStringList pairs_;
};

} // namespace xh::client
