// The requests that save a purchase order (AA_EditBill module 0 kind 0, PurchaseOrderKind): the
// column and value lists of a new order and the SET list of the header fields the editor
// changed, sent with the line changes as every kind of the catalogue sends its save
// (KindSaveCalls). The lists are pure texts, tested against the exact texts.
#pragma once

#include "client/frames/bill/BillCalls.h"

#include <QDate>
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

// The save calls of the purchase order forms: the lists above from the form's fields, sent by
// the operator signed in. audit: save and audit (审核); orderId: the stored order (editor).
class PpOrderCalls : public KindSaveCalls {
public:
    PpOrderCalls(std::function<PpOrderFields()> fields, bool audit, qint64 orderId, int operatorId);
};

} // namespace xh::client
