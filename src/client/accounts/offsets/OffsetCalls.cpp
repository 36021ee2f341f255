/*
 * Turns the form's fields and the changes of both grids into one save of the bill. KindSaveCalls
 * is given OffsetNewLists and OffsetChangedSet for the header; the receivable changes arrive
 * through send(), where the payable ones are collected and joined to them. The payable data set is
 * only pointed to, so it must outlive the calls, and its edits must be posted before they are
 * collected.
 */
#include "client/accounts/offsets/OffsetCalls.h"

#include "client/accounts/offsets/OffsetKinds.h"
#include "client/accounts/receipts/AcChargeCalls.h"
#include "client/frames/bill/BillHeaderWriters.h"

#include "common/sqltext.h"

#include "platform/dataset/ClientDataSet.h"

namespace xh::client {

namespace {

const QString OffsetLineKey = QStringLiteral("incomedetailid");

const QString OffsetAmountCaption = QStringLiteral("对冲金额");

// Folds all slots of both lists into one: {2} and {3} give {5}, and two empty lists give {0}.
QList<int> summedCounts(const QList<int> &a, const QList<int> &b)
{
    int n = 0;
    for (const int c : a + b)
        n += c;
    return {n};
}

} // namespace

BillHeaderLists OffsetNewLists(const OffsetFields &form, int operatorId)
{
    NewHeaderLists l;
    l.add("billdate", xh::sqlLiteral(BillDayText(form.billDate)));
    l.add("opid", QString::number(operatorId));
    l.addTypedAmount("amt", form.amount, OffsetAmountCaption);
    l.addId("companyid", form.companyId);
    l.addText("docno", form.docNo);
    l.addId("departmentid", form.departmentId);
    l.addId("salesmanid", form.salesmanId);
    l.addText("remark", form.remark);
    return l.lists();
}

BillHeaderLists OffsetChangedSet(const OffsetFields &form, const QVariantHash &loaded)
{
    // Fields are compared one by one with the loaded row, so the order of these calls is the order
    // of the SET list.
    ChangedHeaderSet s{loaded, {}};
    s.day("billdate", form.billDate);
    s.typedAmount("amt", form.amount, OffsetAmountCaption);
    s.text("docno", form.docNo);
    s.id("departmentid", form.departmentId);
    s.id("salesmanid", form.salesmanId);
    s.text("remark", form.remark);
    return s.lists();
}

// Row counts add up, while the count arrays are replaced by a single sum; appending them would
// present the grids as two line sets. Two receivable inserts and one payable insert give
// InsertRowCount 3 and InsertCounts {3}.
DetailChanges JoinOffsetLines(const DetailChanges &receivables, const DetailChanges &payables)
{
    DetailChanges all = receivables;
    all.InsertSqlList += payables.InsertSqlList;
    all.UpdateSqlList += payables.UpdateSqlList;
    all.DeleteSqlList += payables.DeleteSqlList;
    all.InsertRowCount += payables.InsertRowCount;
    all.UpdateRowCount += payables.UpdateRowCount;
    all.DeleteRowCount += payables.DeleteRowCount;
    all.InsertCounts = summedCounts(receivables.InsertCounts, payables.InsertCounts);
    all.UpdateCounts = summedCounts(receivables.UpdateCounts, payables.UpdateCounts);
    all.DeleteCounts = summedCounts(receivables.DeleteCounts, payables.DeleteCounts);
    return all;
}

OffsetSaveCalls::OffsetSaveCalls(std::function<OffsetFields()> fields, const xh::data::ClientDataSet *payables, bool audit,
                                 int operatorId, qint64 billId)
    : KindSaveCalls(OffsetBillKind(), fields, OffsetNewLists, OffsetChangedSet, audit, billId, operatorId),
      payables_(payables), audit_(audit)
{
}

// Collects afresh on every call, so the result follows the data set as it stands. A missing or
// closed set adds an unused slot and no statements.
DetailChanges OffsetSaveCalls::payableChanges() const
{
    DetailChanges changes;
    if (payables_ && payables_->isActive())
        CollectDetailChanges(*payables_, OffsetLineKey, changes);
    else
        changes.addUnusedSlot();
    return changes;
}

// The payable lines are outside what the layer collects, so without this answer an edit to them
// alone would pass for nothing to send. One changed payable line gives 0 + 1 + 0 > 0.
bool OffsetSaveCalls::sendsWhenUnchanged() const
{
    if (audit_)
        return true;
    try {
        const DetailChanges p = payableChanges();
        return p.InsertRowCount + p.UpdateRowCount + p.DeleteRowCount > 0;
    } catch (const DetailChangesError &) {
        // Answering false here would end the save quietly as unchanged and hide the fault.
        return true; // send() meets the same fault and reports it
    }
}

BillSaveReply OffsetSaveCalls::send(bool newBill, const BillHeaderLists &header, const DetailChanges &lines) const
{
    return KindSaveCalls::send(newBill, header, JoinOffsetLines(lines, payableChanges()));
}

} // namespace xh::client
