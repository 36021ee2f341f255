// The requests that save a purchase receipt or return (AA_EditBill module 0 kind 1,
// PurchaseBillKind): the column and value lists of a new bill, the SET list of the header
// fields the editor changed and the refusal of a paid-now amount above the total, sent with
// the line changes as every kind of the catalogue sends its save (KindSaveCalls). The lists
// are pure texts, tested against the exact texts.
#pragma once

#include "client/frames/bill/BillCalls.h"

#include <QDate>
#include <QString>
#include <QVariantHash>
#include <functional>

namespace xh::client {

// The header of a purchase bill as the form holds it.
struct PpPurchaseFields {
    QDate billDate;       // 开单日期
    int billType = 0;     // 0 采购入库, 1 采购退货
    int providerId = 0;   // 厂商名称
    int departmentId = 0; // 业务部门
    int salesmanId = 0;   // 业务员
    int invoiceId = 0;    // 发票类别
    QString invoiceNo;    // 发票号码
    QString payAmt;       // 本次现结, as the box holds it
    int chargeTypeId = 0; // 结算方式
    // 结算日期: the date the picker holds, and whether it shows it (blank: no settlement date).
    QDate chargeDate;
    bool chargeDateSet = false;
    QString remark;       // 备注
    double totalQty = 0;
    double totalAmt = 0;
};

// A new bill's lists: billtype, billdate, opid, providerid, then invoiceid, invoiceno, payamt
// (a text other than "0", as typed; a text that is no amount of the books is refused in the
// caption 本次现结 and no lists are made), totalamt, totalqty, chargetypeid, chargedate, departmentid,
// salesmanid, remark, each when it holds something. A receipt of supplier 7 with one line
// 2 x 3.5 and nothing paid gives "billtype,billdate,opid,providerid,totalamt,totalqty" and
// "0,'2026-05-02',1,7,7,2".
BillHeaderLists PpPurchaseNewLists(const PpPurchaseFields &form, int operatorId);

// The editor's SET list: billdate, providerid, invoiceid, invoiceno, payamt, totalqty,
// totalamt, chargetypeid, chargedate, departmentid, salesmanid, remark, each only when it
// differs from the loaded row. A cleared id is "=null"; a blanked settlement date is
// "chargedate=null" (whatever day the blank picker still holds).
BillHeaderLists PpPurchaseChangedSet(const PpPurchaseFields &form, const QVariantHash &loaded);

// The refusal of a paid-now amount above the bill's total ("本次现结金额(50)大于总金额(40)！"),
// empty when it is not above (equal passes).
QString PpPaidNowRefusal(const QString &payAmt, double totalAmt);

// The save calls of the purchase bill forms: a new bill (mode "1") or the editor's changes of
// the stored bill purchaseId (mode "2" with a SET list, else "0"); audit: save and audit.
class PpPurchaseCalls : public KindSaveCalls {
public:
    PpPurchaseCalls(std::function<PpPurchaseFields()> fields, bool audit, qint64 purchaseId, int operatorId);
};

} // namespace xh::client
