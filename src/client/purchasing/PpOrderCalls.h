// The requests that save a purchase order (AA_EditBill module 0 kind 0): the column and value
// lists of a new order, the SET list of the header fields the editor changed, the eleven texts
// of the request header and the six change arrays of the lines. The lists are pure texts,
// tested against the exact texts; only PpOrderCalls::send talks to the server.
#pragma once

#include "client/frames/bill/BillCalls.h"

#include <QDate>
#include <QJsonArray>
#include <QString>
#include <QVariantHash>
#include <functional>

namespace xh::client {

// The header of a purchase order as the form holds it.
struct PpOrderFields {
    QDate billDate;     // 开单日期
    int providerId = 0; // 厂商名称
    int departmentId = 0;
    int salesmanId = 0;
    QString remark;     // 备注
    // 预计到货: the date the picker holds, and whether it shows it (a blank picker holds a date too).
    QDate revDate;
    bool revDateSet = false;
    double totalQty = 0;
    double totalAmt = 0;
};

// A new order's lists: billdate, opid, totalamt, totalqty, providerid, then departmentid and
// salesmanid when chosen, remark when typed, revdate when set. A new order with supplier 7
// and one line 2 x 3.5 gives "billdate,opid,totalamt,totalqty,providerid" and
// "'2026-05-02',1,7,2,7".
BillHeaderLists PpOrderNewLists(const PpOrderFields &form, int operatorId);

// The editor's SET list: billdate, providerid, revdate, departmentid, salesmanid, remark,
// totalqty, totalamt, each only when it differs from the loaded row (field -> value). A
// cleared id is "=null"; an emptied remark "remark=''"; the expected date is "revdate=null"
// once blanked (the stored one is gone), the quoted date when it was set to another day.
BillHeaderLists PpOrderChangedSet(const PpOrderFields &form, const QVariantHash &loaded);

// The eleven texts of the header: "0" (purchasing), "0" (purchase order), mode ("1" new, "2"
// header changed, "0" lines only or 审核 alone), the order's id, "orderid", column list, value
// or SET list, operator, audit "0"/"1", "0", line datasets ("1" saves; "0" the list's 审核).
QJsonArray PpOrderSaveHeader(int mode, qint64 orderId, const QString &columns, const QString &values, int operatorId, bool audit,
                             int lineDatasets = 1);

// The seven parameters of a save: a new order sends its inserts with null update and delete
// statements; the editor sends all six arrays.
QJsonArray PpOrderSaveParams(bool newOrder, const QJsonArray &header, const DetailChanges &lines);

// The save calls of the purchase order forms: the lists above from the form's fields, sent by
// the operator signed in. audit: save and audit (审核); orderId: the stored order (editor).
class PpOrderCalls : public BillSaveCalls {
public:
    PpOrderCalls(std::function<PpOrderFields()> fields, bool audit, qint64 orderId, int operatorId);

    QString lineKey() const override { return QStringLiteral("orderdetailid"); }
    BillHeaderLists newBillLists() const override;
    BillHeaderLists changedSetList(const QVariantHash &loaded) const override;
    // 审核 in the editor is sent even when nothing changed (mode "0", audit "1").
    bool sendsWhenUnchanged() const override { return audit_; }
    BillSaveReply send(bool newBill, const BillHeaderLists &header, const DetailChanges &lines) const override;

private:
    std::function<PpOrderFields()> fields_;
    bool audit_;
    qint64 orderId_;
    int operatorId_;
};

} // namespace xh::client
