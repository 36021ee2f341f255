// The requests and rules of 收款开单 / 付款开单 without widgets: the new bill's column and value
// lists (AA_EditBill module 3, kind 0 receipt or 1 payment, ChargeKinds.h), the lookup
// conditions of 结算项目 (the items of the bill's side), the text the amount boxes and the
// lines are compared by, and 自动分配, the allocation of the bill's amount over its lines.
// Pure, tested against the exact texts and numbers.
#pragma once

#include "client/frames/bill/BillCalls.h"
#include "common/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace xh::client {

// The header of a receipt or payment as the form holds it.
struct AcChargeFields {
    int chargeKind = 0;      // 0 receipt, 1 payment: billtype
    int chargeType = 0;      // 0 应收款, 1 预收款, 2 应付款, 3 预付款
    QDate billDate;          // 开单日期
    QString amount;          // 应收款 / 应付款 (Edit3), as the box holds it
    QString discount;        // 优惠金额 (Edit5)
    QString actual;          // 实收款 / 实付款 (Edit4)
    int companyId = 0;       // 往来单位
    int chargeTypeId = 0;    // 结算方式
    int chargeAccountId = 0; // 结算账户
    int invoiceId = 0;       // 发票类别
    QString invoiceNo;       // 发票号码
    QString docNo;           // 凭证号码
    int chargeItemId = 0;    // 结算项目
    int departmentId = 0;    // 业务部门
    int salesmanId = 0;      // 业务员
    QString remark;          // 备注
};

// The new bill's lists: "billtype,chargetype,billdate,aramt,discamt,factaramt,opid" (a payment:
// apamt and factapamt), then companyid, chargetypeid, chargeaccountid, invoiceid, invoiceno,
// docno, chargeitemid, departmentid, salesmanid, remark, each when it holds something. A
// receipt of partner 3 into account 1 of 100 less 10 gives "billtype,chargetype,billdate,aramt,
// discamt,factaramt,opid,companyid,chargeaccountid" and "0,0,'2026-05-02',100,10,90,1,3,1".
BillHeaderLists AcChargeNewLists(const AcChargeFields &form, int operatorId);

// The editor's SET list: the header fields that differ from the loaded row of v_ac_charge, in
// this order: billdate (by the day), aramt, discamt, factaramt (a payment: apamt, discamt,
// factapamt; the box's text against the stored number as the boxes show it, so "100.0" over a
// stored 100 is a change), chargetypeid, chargeaccountid, invoiceid (an id, or null for none),
// invoiceno, docno (quoted), chargeitemid, departmentid, salesmanid, remark. The partner, the
// kind and the sort (应收款 / 预收款) are never sent: the editor cannot change them. An
// untouched bill gives an empty list; only the remark "O'Neil" changed gives "remark='O''Neil'".
BillHeaderLists AcChargeChangedSet(const AcChargeFields &form, const QVariantHash &loaded);

// The save calls of a receipt (kind 0) or payment (kind 1): a new one (billId 0: the column
// and value lists) or, in the editor, the changes of the stored bill billId; audit: save and
// audit.
class AcChargeCalls : public KindSaveCalls {
public:
    AcChargeCalls(int chargeKind, std::function<AcChargeFields()> fields, bool audit, int operatorId, qint64 billId = 0);
};

// 结算项目 of the bill's side (typeflag 0 for a receipt, 1 for a payment). Opening:
// "useflag=0 and typeflag=0", or "useflag=0 and chargeitemid=5 and typeflag=0" with one chosen;
// typing: "useflag=0 and (name like '%t%' or namecode like '%t%') and typeflag=0".
QString ChargeItemOpenCondition(qint64 chosenId, int typeFlag);
QString ChargeItemSearchCondition(const QString &typed, int typeFlag);

// 自动分配 over lines in their order, each with what is still open of its item (by_shouldamt)
// and what it settles now (amt); amount: the number in 应收款.
struct ChargeAllocation {
    QList<xh::Money> amounts; // what each line settles afterwards
    xh::Money billAmount;     // what 应收款 shows afterwards
};
// Nothing allocated yet: the amount when it is not 0 and below what is open, else all that is
// open, taken line by line (each line at most its open amount); lines above what is open:
// each line its open amount; otherwise the typed lines stay and the bill shows their sum.
ChargeAllocation AllocateCharge(const QList<xh::Money> &open, const QList<xh::Money> &settled, xh::Money amount);

} // namespace xh::client
