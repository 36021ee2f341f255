// The requests every bill form makes, and the calls a bill kind gives the layer for its save.
//
// A kind's save calls (BillSaveCalls) build the header of the request from the form's fields
// (the column and value lists of a new bill, the SET list of an editor) and send it with the
// line changes the layer collected (DetailChanges); the reply is [error text, bill id] for
// every kind. The lists are pure texts, tested against the exact texts in each kind's calls
// unit; only send() talks to the server.
#pragma once

#include "client/foundation/helpers/DetailChanges.h"

#include <QJsonArray>
#include <QString>
#include <QVariantHash>

namespace xh::client {

// The read of a bill's empty line set: ["0", view, "*", "<key> asc", "1", "<parent key>=0"].
QJsonArray EmptyLinesRequest(const QString &view, const QString &keyColumn, const QString &parentKeyColumn);

// The header texts of a save, or the message that stops it.
struct BillHeaderLists {
    QString columns; // new bill: the column list
    QString values;  // new bill: the value list; editors: the SET list
    QString error;   // not empty: shown, nothing sent
    bool ok() const { return error.isEmpty(); }
};

// The reply of a bill save: the error text (element 0) and, on success only, the bill's id
// (element 1). A success whose element 1 is no positive integer is a malformed reply (id 0).
struct BillSaveReply {
    QString error;
    qint64 billId = 0;
    bool malformed = false;
};
BillSaveReply ReadBillSaveReply(const QJsonArray &reply);

// Nothing to send: an editor's save with no header change and no line change.
bool NothingToSave(const BillHeaderLists &header, const DetailChanges &lines);

// The eleven texts of an AA_EditBill header: module, kind, mode ("1" new, "2" header
// changed, "0" lines only or an audit alone), the bill's id, its key column, the column
// list, the value or SET list, the operator, audit "0"/"1", "0", the number of line sets
// ("1" for a save, "0" for a list's audit).
QJsonArray EditBillHeader(int module, int kind, int mode, qint64 billId, const QString &keyColumn, const QString &columns,
                          const QString &values, int operatorId, bool audit, int lineDatasets = 1);
// The seven parameters of an AA_EditBill save: the header, then the line changes; a new bill
// sends its inserts with JSON null for the update and delete statements (their counts still go).
QJsonArray EditBillParams(bool newBill, const QJsonArray &header, const DetailChanges &lines);
// Sends AA_EditBill with these seven parameters (a null one as JSON null) and reads the reply;
// a failed call throws.
BillSaveReply SendEditBill(const QJsonArray &params);

// What the saves of one bill kind send.
class BillSaveCalls {
public:
    virtual ~BillSaveCalls() = default;

    // The key column of the line set (the collector's key).
    virtual QString lineKey() const = 0;
    // A new bill's column and value lists.
    virtual BillHeaderLists newBillLists() const = 0;
    // An editor's SET list: the header fields that differ from the loaded row.
    virtual BillHeaderLists changedSetList(const QVariantHash &loaded) const = 0;
    // An editor's save that is sent even when nothing changed (审核 of the bill as it is).
    virtual bool sendsWhenUnchanged() const { return false; }
    // Sends the save (newBill: the lists of newBillLists, else the SET list) with the line
    // changes and gives the reply; a failed call throws.
    virtual BillSaveReply send(bool newBill, const BillHeaderLists &header, const DetailChanges &lines) const = 0;
};

} // namespace xh::client
