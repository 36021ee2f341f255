/*
 * Builds the parameter arrays for saving, auditing and deleting bills, sends them through the data
 * module's server proxy and reads the replies. A save runs from KindSaveCalls::send through the
 * header and the seven parameters to one of two server methods, chosen by the bill kind, and ends
 * in ReadBillSaveReply. Actions on a list take a shorter path: MakeBillListAction wraps a request,
 * and SendBillListRequest sends it for one key. The arrays are positional and their numbers travel
 * as strings, so the order of elements is part of the contract with the server.
 */
#include "client/frames/bill/BillCalls.h"

#include "client/foundation/helpers/StoredText.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"

#include "platform/transport/ServerProxy.h"

#include <stdexcept>

namespace xh::client {

// Selects lines whose parent key is 0. ReadBillSaveReply accepts only ids above 0, so no bill
// saved through it has lines that match.
QJsonArray EmptyLinesRequest(const QString &view, const QString &keyColumn, const QString &parentKeyColumn)
{
    return TableQuery(0, view, QStringLiteral("*"), keyColumn + QStringLiteral(" asc"), 1, Equals(parentKeyColumn, 0));
}

// Element 0 is an error text and element 1 the bill's id. A non-empty error ends the reading, so
// billId is not set from such a reply.
BillSaveReply ReadBillSaveReply(const QJsonArray &reply)
{
    BillSaveReply out;
    out.error = xh::transport::replyText(reply, 0);
    if (!out.error.isEmpty())
        return out;
    // An unreadable id becomes 0 and falls into the same branch as a zero or negative one. So ["",
    // "57"] gives billId 57, while ["", "0"] is marked malformed: no error was reported, yet there
    // is no usable id.
    const qint64 id = StoredWhole(xh::transport::replyText(reply, 1)).value_or(0);
    if (id <= 0)
        out.malformed = true;
    else
        out.billId = id;
    return out;
}

// Both halves must be unchanged. A header without values but with one deleted line still has to be
// sent, and goes out as mode 0 from KindSaveCalls::header.
bool NothingToSave(const BillHeaderLists &header, const DetailChanges &lines)
{
    return header.values.isEmpty() && lines.InsertRowCount == 0 && lines.UpdateRowCount == 0 && lines.DeleteRowCount == 0;
}

// Eleven strings, with the audit flag at index 8 and the number of line datasets last.
// SoBillHeader uses another order, so the two heads can't be exchanged.
QJsonArray EditBillHeader(int module, int kind, int mode, qint64 billId, const QString &keyColumn, const QString &columns,
                          const QString &values, int operatorId, bool audit, int lineDatasets)
{
    return QJsonArray{QString::number(module),     QString::number(kind),
                      QString::number(mode),       QString::number(billId),
                      keyColumn,                   columns,
                      values,                      QString::number(operatorId),
                      audit ? QStringLiteral("1") : QStringLiteral("0"),
                      QStringLiteral("0"),         QString::number(lineDatasets)};
}

// The header comes first, followed by a count array and an SQL array each for inserts, updates and
// deletes. A new bill sends null for the update and delete SQL, at indexes 4 and 6, but still
// sends their counts.
QJsonArray EditBillParams(bool newBill, const QJsonArray &header, const DetailChanges &lines)
{
    const QJsonValue none(QJsonValue::Null);
    return QJsonArray{header,
                      lines.insertCountArray(),
                      lines.insertSqlArray(),
                      lines.updateCountArray(),
                      newBill ? none : QJsonValue(lines.updateSqlArray()),
                      lines.deleteCountArray(),
                      newBill ? none : QJsonValue(lines.deleteSqlArray())};
}

namespace {

// The seven parameters of a bill save (a null one as JSON null), sent through the method.
template <class Send>
BillSaveReply sendBillSave(const QJsonArray &p, Send send)
{
    // Checked before the proxy is touched; callers get an exception here, not a BillSaveReply with
    // an error.
    if (!ShareDM1)
        throw std::runtime_error("no data module");
    const auto arg = [&p](int i) {
        // An index past the end counts as null, so a short array is filled up to seven parameters
        // instead of failing.
        return i >= p.size() || p[i].isNull() ? xh::transport::RequestArray() : xh::transport::RequestArray(p[i].toArray());
    };
    return ReadBillSaveReply(send(ShareDM1->ServerProxy(), arg(0), arg(1), arg(2), arg(3), arg(4), arg(5), arg(6)));
}

} // namespace

BillSaveReply SendEditBill(const QJsonArray &p)
{
    // The generic lambda only names the server method; the checks, unpacking and reply reading
    // stay shared with SendSoEditBill.
    return sendBillSave(p, [](xh::transport::TServerMethods1Client &proxy, auto... a) { return proxy.AA_EditBill(a...); });
}

BillSaveReply SendSoEditBill(const QJsonArray &p)
{
    return sendBillSave(p, [](xh::transport::TServerMethods1Client &proxy, auto... a) { return proxy.SO_EditBill(a...); });
}

// Eight strings: the kind comes first, the header operation second and the operator last. The
// fixed "1" at index 6 differs from the "0" that the list action sends there.
QJsonArray SoBillHeader(int kind, int headerOp, const QString &columns, const QString &values, int action, qint64 billId,
                        int operatorId)
{
    return QJsonArray{QString::number(kind),   QString::number(headerOp), columns,
                      values,                  QString::number(action),   QString::number(billId),
                      QStringLiteral("1"),     QString::number(operatorId)};
}

// Only stores what the later calls need; nothing is built or sent yet. The callables are taken by
// value and moved in to avoid a second copy.
KindSaveCalls::KindSaveCalls(const BillKind &kind, NewLists newLists, ChangedSet changedSet, bool audit, qint64 billId, int operatorId)
    : kind_(kind), newLists_(std::move(newLists)), changedSet_(std::move(changedSet)), audit_(audit), billId_(billId),
      operatorId_(operatorId)
{
}

QJsonArray KindSaveCalls::header(bool newBill, const BillHeaderLists &lists) const
{
    // Mode 1 is a new bill, 2 a changed header and 0 an untouched header where only lines or the
    // audit matter. For bill 57 with only lines changed, the mode is 0, the id 57, and columns and
    // values are empty.
    const int mode = newBill ? 1 : (lists.values.isEmpty() ? 0 : 2);
    // A new bill goes out with id 0 whatever billId_ holds.
    const qint64 id = newBill ? 0 : billId_;
    // Columns travel only with a new bill; an edit puts its whole header change into values.
    const QString columns = newBill ? lists.columns : QString();
    if (kind_.method == BillMethod::SoEditBill)
        return SoBillHeader(kind_.kind, mode, columns, lists.values, audit_ ? 1 : 0, id, operatorId_);
    return EditBillHeader(kind_.module, kind_.kind, mode, id, kind_.headerKey, columns, lists.values, operatorId_, audit_);
}

// The same newBill goes to the header and to the parameters. If they disagreed, a mode 1 header
// could travel with update and delete SQL, or an edit could lose them.
BillSaveReply KindSaveCalls::send(bool newBill, const BillHeaderLists &lists, const DetailChanges &lines) const
{
    const QJsonArray params = EditBillParams(newBill, header(newBill, lists), lines);
    return kind_.method == BillMethod::SoEditBill ? SendSoEditBill(params) : SendEditBill(params);
}

QJsonArray BillListRequestHead(const BillListRequest &r, qint64 key, int operatorId)
{
    switch (r.method) {
    case BillListMethod::ListAudit:
        // An audit from a list is a bill edit with mode 0, no header values, the audit flag set
        // and no line datasets, so nothing but the audit is asked for.
        return EditBillHeader(r.module, r.kind, 0, key, r.keyColumn, QString(), QString(), operatorId, true, 0);
    case BillListMethod::NoPassDel:
        // The operation stands before the kind here, unlike in the SO head, where the kind leads.
        return QJsonArray{QString::number(r.module), QString::number(r.op), QString::number(r.kind), QString::number(key),
                          QString::number(operatorId)};
    case BillListMethod::SoAction:
        return QJsonArray{QString::number(r.kind), QStringLiteral("0"), QString(), QString(), QString::number(r.op),
                          QString::number(key), QStringLiteral("0"), QString::number(operatorId)};
    }
    // Reached only with a value outside the three methods; the head is then empty.
    return {};
}

// Returns the first text of the reply, the place where ReadBillSaveReply finds its error.
// Exceptions from the proxy pass through to the caller.
QString SendBillListRequest(const BillListRequest &r, qint64 key)
{
    if (!ShareDM1)
        throw std::runtime_error("no data module");
    // The operator is read at the time of sending, so an action made earlier uses whoever is
    // signed in by then.
    const QJsonArray head = BillListRequestHead(r, key, signIn().CurrentOperatorId);
    // The bill methods' six change arrays go as null: the action alone.
    const xh::transport::RequestArray none;
    xh::transport::ServerProxy &proxy = ShareDM1->ServerProxy();
    QJsonArray reply;
    // Must stay in step with the switch in BillListRequestHead: each server method expects the
    // head built for it there, so a new method needs a case in both.
    switch (r.method) {
    case BillListMethod::ListAudit:
        reply = proxy.AA_EditBill(head, none, none, none, none, none, none);
        break;
    case BillListMethod::NoPassDel:
        reply = proxy.AA_NoPassDelBill(head);
        break;
    case BillListMethod::SoAction:
        reply = proxy.SO_EditBill(head, none, none, none, none, none, none);
        break;
    }
    return xh::transport::replyText(reply, 0);
}

BillListAction MakeBillListAction(const char *name, const QString &caption, BillListAction::Place place, const QString &right,
                                  const QString &refusal, int requiredState, const BillListRequest &request, bool removesRows)
{
    BillListAction a;
    a.name = QString::fromLatin1(name);
    a.caption = caption;
    a.place = place;
    a.right = right;
    a.refusal = refusal;
    a.requiredState = requiredState;
    // Question and failure text both derive from the caption: "审核" gives "是否确定审核？" and "审核失败！".
    a.question = QStringLiteral("是否确定%1？").arg(caption);
    a.failedCallText = caption + QStringLiteral("失败！");
    a.removesRows = removesRows;
    // The request is captured by value because the action outlives this call; a captured reference
    // could dangle by the time the action is used.
    a.send = [request](qint64 key) { return SendBillListRequest(request, key); };
    return a;
}

} // namespace xh::client
