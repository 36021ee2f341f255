// The requests every bill form makes, the calls a bill kind gives the layer for its save, and
// the requests of the bill query windows' list actions.
//
// A kind's save calls (BillSaveCalls) build the header of the request from the form's fields
// (the column and value lists of a new bill, the SET list of an editor) and send it with the
// line changes the layer collected (DetailChanges); the reply is [error text, bill id] for
// every kind. The lists are pure texts, tested against the exact texts in each kind's calls
// unit; only send() talks to the server.
#pragma once

#include "client/foundation/helpers/DetailChanges.h"
#include "client/frames/BillListDescriptor.h"
#include "client/frames/bill/BillKinds.h"

#include <QJsonArray>
#include <QString>
#include <QVariantHash>
#include <functional>

namespace xh::client {

// The read of a bill's empty line set: ["0", view, "*", "<key> asc", "1", "<parent key>=0"].
QJsonArray EmptyLinesRequest(const QString &view, const QString &keyColumn, const QString &parentKeyColumn);

// The header texts of a save, or the message that stops it.
struct BillHeaderLists {
    QString columns; // new bill: the column list
    QString values;  // new bill: the value list; editors: the SET list
    QString error;   // not empty: shown, nothing sent
    QString field;   // the caption of the header field the error names ("金额"); empty: none
    bool ok() const { return error.isEmpty(); }
    // No lists: the refusal, naming the header field it is of.
    static BillHeaderLists refused(const QString &error, const QString &field)
    {
        BillHeaderLists l;
        l.error = error;
        l.field = field;
        return l;
    }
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

// The eight texts of an SO_EditBill header: kind, header operation ("1" insert, "2" change
// the header, "0" lines only), column list, value or SET list, action, bill id, "1" (one
// detail slot), operator.
QJsonArray SoBillHeader(int kind, int headerOp, const QString &columns, const QString &values, int action, qint64 billId,
                        int operatorId);
// Sends SO_EditBill with its seven parameters (as EditBillParams makes them) and reads the
// reply; a failed call throws.
BillSaveReply SendSoEditBill(const QJsonArray &params);

// --- The list actions of the bill query windows ----------------------------------------
//
// 审核, 反审核, 删除 and the other actions of a bill query window (BillListWindow.h) send one
// request per bill (a line action: per line) with its key, by the operator signed in; element
// 0 of the reply is the server's error text ("" on success). Three methods carry them:
enum class BillListMethod {
    ListAudit, // AA_EditBill: [module, kind, "0", key, keyColumn, "", "", operator, "1", "0", "0"], the six change arrays null
    NoPassDel, // AA_NoPassDelBill: [module, op, kind, key, operator]
    SoAction,  // SO_EditBill: [kind, "0", "", "", op (the action), key, "0", operator], the six change arrays null
};
struct BillListRequest {
    BillListMethod method = BillListMethod::ListAudit;
    int module = 0;    // AA_EditBill / AA_NoPassDelBill: 0 purchasing, 2 stock
    int kind = 0;      // the bill kind
    int op = 0;        // AA_NoPassDelBill: 0 unaudit (and the state kinds), 1 delete; SO_EditBill: the action
    QString keyColumn; // ListAudit: the bill's key column
};
// The request's one header array for the key by the operator.
QJsonArray BillListRequestHead(const BillListRequest &request, qint64 key, int operatorId);
// Sends the request for the key by the operator signed in; the server's error text; a failed
// call throws.
QString SendBillListRequest(const BillListRequest &request, qint64 key);
// An action of a bill query window that sends request for every bill (line) it acts on: asked
// "是否确定<caption>？", a failed call listed as "<caption>失败！"; removesRows for 删除.
BillListAction MakeBillListAction(const char *name, const QString &caption, BillListAction::Place place, const QString &right,
                                  const QString &refusal, int requiredState, const BillListRequest &request, bool removesRows = false);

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

// The save of a kind of the catalogue through its method, with the line changes: AA_EditBill
// (module and kind, mode "1" and the lists of a new bill; an editor's SET list with mode "2",
// "0" when only lines change or the bill is audited as it is; the key; audit "1" for 审核) or
// SO_EditBill (kind, the same header operations, action 1 for 审核). The lists come from the
// kind's form, read when the layer asks for them (after the form's checks).
class KindSaveCalls : public BillSaveCalls {
public:
    using NewLists = std::function<BillHeaderLists()>;
    using ChangedSet = std::function<BillHeaderLists(const QVariantHash &loaded)>;
    KindSaveCalls(const BillKind &kind, NewLists newLists, ChangedSet changedSet, bool audit, qint64 billId, int operatorId);
    // The lists of the kind's calls unit from the form's fields, read when they are asked for:
    // newLists(fields, operator), changedSet(fields, loaded row).
    template <class Fields>
    KindSaveCalls(const BillKind &kind, std::function<Fields()> fields, BillHeaderLists (*newLists)(const Fields &, int),
                  BillHeaderLists (*changedSet)(const Fields &, const QVariantHash &), bool audit, qint64 billId, int operatorId)
        : KindSaveCalls(
              kind, [fields, newLists, operatorId] { return newLists(fields(), operatorId); },
              [fields, changedSet](const QVariantHash &loaded) { return changedSet(fields(), loaded); }, audit, billId, operatorId)
    {
    }

    QString lineKey() const override { return kind_.lineKey; }
    BillHeaderLists newBillLists() const override { return newLists_(); }
    BillHeaderLists changedSetList(const QVariantHash &loaded) const override { return changedSet_(loaded); }
    // 审核 in an editor goes out even when nothing changed.
    bool sendsWhenUnchanged() const override { return audit_; }
    BillSaveReply send(bool newBill, const BillHeaderLists &header, const DetailChanges &lines) const override;

    // The header this save sends.
    QJsonArray header(bool newBill, const BillHeaderLists &lists) const;

private:
    BillKind kind_;
    NewLists newLists_;
    ChangedSet changedSet_;
    bool audit_;
    qint64 billId_;
    int operatorId_;
};

} // namespace xh::client
