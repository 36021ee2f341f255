// The saves of an offset bill (应收应付对冲开单 and its editor 修改单据) without widgets: the new
// bill's column and value lists, the editor's SET list of what differs from the stored row,
// and the save calls that send the lines of both grids as the one line set of the bill
// (AA_EditBill module 3 kind 7, OffsetKinds.h). The lists are pure texts, tested against the
// exact texts.
#pragma once

#include "client/frames/bill/BillCalls.h"

#include <QDate>
#include <QString>
#include <QVariantHash>
#include <functional>

namespace xh::data {
class ClientDataSet;
}

namespace xh::client {

// The header of an offset bill as the form holds it.
struct OffsetFields {
    QDate billDate;    // 开单日期
    QString amount;    // 对冲金额 as the box holds it
    int companyId = 0; // 往来单位
    QString docNo;     // 凭证号码
    int departmentId = 0;
    int salesmanId = 0;
    QString remark;
};

// The new bill's lists: "billdate,opid,amt,companyid", then docno, departmentid, salesmanid and
// remark, each when it holds something; 对冲金额 goes in unquoted as typed once it reads as a
// number ("0" when it does not). Partner 3, 100 on 2026-05-02 by operator 1 gives
// "billdate,opid,amt,companyid" and "'2026-05-02',1,100,3".
BillHeaderLists OffsetNewLists(const OffsetFields &form, int operatorId);

// The editor's SET list: the header fields that differ from the loaded row of v_ac_income, in
// this order: billdate (by the day), amt (the box's text against the stored number as the box
// shows it, so "100.0" over a stored 100 is a change), docno (an emptied one as ''),
// departmentid and salesmanid (null for none), remark. The partner is never sent: the editor
// cannot change him. An untouched bill gives an empty list.
BillHeaderLists OffsetChangedSet(const OffsetFields &form, const QVariantHash &loaded);

// The receivable lines' changes (the layer's line set) and the payable lines' after them, as
// the one line set of the bill: the statements in that order, each count array one sum.
DetailChanges JoinOffsetLines(const DetailChanges &receivables, const DetailChanges &payables);

// The save calls of an offset bill: a new one (billId 0) or, in the editor, the changes of the
// stored bill billId; audit: save and audit. The layer collects the receivable lines; the
// payable lines (payables, posted by the form's checks) join them when the save is sent, and a
// change of a payable line alone is a change to send.
class OffsetSaveCalls : public KindSaveCalls {
public:
    OffsetSaveCalls(std::function<OffsetFields()> fields, const xh::data::ClientDataSet *payables, bool audit, int operatorId,
                    qint64 billId = 0);
    bool sendsWhenUnchanged() const override;
    BillSaveReply send(bool newBill, const BillHeaderLists &header, const DetailChanges &lines) const override;

private:
    DetailChanges payableChanges() const;

    const xh::data::ClientDataSet *payables_;
    bool audit_;
};

} // namespace xh::client
