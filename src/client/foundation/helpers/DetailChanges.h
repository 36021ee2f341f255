// Turning the change log of a detail dataset into the statement texts a bill save sends:
// five texts per inserted row, four per modified row, one per deleted row (the positions
// of the single-record insert, update and delete requests after their table name).
//
//   insert: column list; value list; key + "=0"; ""; key
//   update: SET list; key + "=" + id; key + "=0"; key + "=" + id
//   delete: key + "=" + id
//
// Field 0 (the key) and display columns (a name containing "by_") are never written. An
// inserted row writes its non-null fields; a modified row writes the fields whose value
// changed, a field cleared to null as "name=null", and is left out when none of its written
// fields changed. Texts are quoted with their quotes doubled, date-times are
// 'yyyy-mm-dd hh:mm:ss', yes/no 1 or 0, numbers in the C locale. On order lines (key
// servicedetailid or quotedetailid) designid, expresserid, installerid and providerid 0
// are written as null.
#pragma once

#include "platform/dataset/ClientDataSet.h"

#include <QJsonArray>
#include <QList>
#include <QStringList>
#include <stdexcept>

namespace xh::client {

// A dataset whose changes cannot be collected (an unposted edit, a key that is not an
// integer, a field that cannot be written); the save reports it as its failure.
class DetailChangesError : public std::runtime_error {
public:
    explicit DetailChangesError(const QString &text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

struct DetailChanges {
    // Rows found by the last collection.
    int InsertRowCount = 0;
    int UpdateRowCount = 0;
    int DeleteRowCount = 0;
    // Texts of every collection since clear(), in collection order.
    QStringList InsertSqlList;
    QStringList UpdateSqlList;
    QStringList DeleteSqlList;
    // One count per collected dataset (or unused slot), in collection order.
    QList<int> InsertCounts;
    QList<int> UpdateCounts;
    QList<int> DeleteCounts;

    void clear() { *this = DetailChanges(); }
    // A detail slot the editor does not use: 0 in all three counts.
    void addUnusedSlot();

    // The six change arrays of a bill save, as decimal texts and statement texts.
    QJsonArray insertCountArray() const; // ArgArray6
    QJsonArray insertSqlArray() const;   // ArgArray7
    QJsonArray updateCountArray() const; // ArgArray8
    QJsonArray updateSqlArray() const;   // ArgArray9
    QJsonArray deleteCountArray() const; // ArgArray10
    QJsonArray deleteSqlArray() const;   // ArgArray11
};

// Collects the posted changes of the dataset (keyField: its integer key column) into
// changes: sets the three row counts, appends one entry to each count list and the texts
// to the statement lists. The dataset itself is not moved or changed. Raises
// DetailChangesError (and then appends nothing) when the dataset has an unposted edit, a
// key is not an integer, or a changed blob field would have to be written.
void CollectDetailChanges(const xh::data::ClientDataSet &dataSet, const QString &keyField, DetailChanges &changes);

} // namespace xh::client
