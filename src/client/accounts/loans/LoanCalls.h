// The requests of the staff loan bills (员工借款单: ac_loan, AA_EditBill module 3 kind 8) and of the
// supplementary receivables and payables (补充应收应付单: ac_rebate, kind 5) without widgets: their
// rows of the catalogue of bill kinds, the new bill's column and value lists, the editors' SET
// lists, the save calls (a bill of a header only: no line sets, the six change arrays null)
// and the staff lookup of the loan forms. Pure texts, tested against the exact texts.
//
// An amount goes into a list as the number read from the box, written again in the C locale
// ("500", "12.5"): nothing typed around it reaches the server, and a text that is no number
// stops the save with the form's message before anything is sent. So the editors compare the
// number, not the text: "500.00" over a stored 500 is no change.
#pragma once

#include "client/frames/bill/BillCalls.h"
#include "client/frames/lookups/LookupBoxes.h"
#include "common/money.h"

#include <QDate>
#include <optional>
#include <QString>
#include <functional>

namespace xh::client {

// 员工借款单: ac_loan by loanid, series 39, print kinds 3/8 借款单 and 3/9 还款单, log kind 33, the
// rights of 账款管理->员工借款开单 (16015) and 账款管理->员工借款查询 (16016); no lines.
const BillKind &LoanBillKind();
// 补充应收应付单: ac_rebate by rebateid, series 31, print kinds 3/5 补充应收单 and 3/6 补充应付单,
// log kind 24, the rights of 补充应收应付开单 (16010) and 补充应收应付查询 (16011); no lines.
const BillKind &RebateBillKind();

// A loan bill as its form holds it.
struct LoanFields {
    int billType = 1;        // 1 借款, 0 还款
    QDate billDate;          // 开单日期
    QString amount;          // 金额 (Edit4), as typed
    int chargeTypeId = 0;    // 结算方式
    int chargeAccountId = 0; // 结算账户
    int departmentId = 0;    // 业务部门
    int salesmanId = 0;      // 员工姓名
    QString docNo;           // 凭证号码
    QString remark;          // 备注
};
// "billtype,billdate,lamt,ramt,opid" then chargetypeid, chargeaccountid, departmentid,
// salesmanid, docno, remark where they hold something: a 借款 of 500 by employee 7 from account
// 2 gives "billtype,billdate,lamt,ramt,opid,chargeaccountid,salesmanid" and
// "1,'2017-08-04',500,0,12,2,7". An amount that is no number, or is below 0, is refused.
BillHeaderLists LoanNewLists(const LoanFields &form, int operatorId);
// The changed fields in this order: billdate, chargeaccountid, lamt (借款) or ramt (还款),
// chargetypeid, departmentid, salesmanid (an id, or null for none), docno, remark (quoted).
BillHeaderLists LoanChangedSet(const LoanFields &form, const QVariantHash &loaded);

// A supplementary bill as its form holds it.
struct RebateFields {
    int side = 0;          // 0 计应收, 1 计应付
    int chargeType = 19;   // 19 期初应收, 20 其它应收, 119 期初应付, 120 其它应付
    QDate billDate;
    QString amount;        // 总金额 (Edit7), as typed
    int companyId = 0;     // 往来单位
    int departmentId = 0;
    int salesmanId = 0;
    QString remark;
};
// "chargetype,billdate,amt,opid,companyid", then departmentid, salesmanid, remark where they
// hold something, and billtype 1 on the payable side; an amount that is no number above 0 is
// refused.
BillHeaderLists RebateNewLists(const RebateFields &form, int operatorId);
// billdate, chargetype, companyid, amt, departmentid, salesmanid, remark that differ; the side
// (billtype) of a stored bill is never sent.
BillHeaderLists RebateChangedSet(const RebateFields &form, const QVariantHash &loaded);

// The save of a bill that has a header only: AA_EditBill with the header (mode "1" and the
// lists of a new bill, "2" with a SET list or "0" for the audit of a stored bill as it is; the
// last element "0": no line sets) and the six change arrays null.
class HeaderOnlySaveCalls : public KindSaveCalls {
public:
    using KindSaveCalls::KindSaveCalls;
    BillSaveReply send(bool newBill, const BillHeaderLists &header, const DetailChanges &lines) const override;
    QJsonArray headerOnly(bool newBill, const BillHeaderLists &lists) const;
};

// 员工姓名 of the loan forms (v_aa_staff_select1, code and name): any staff member. Opening: the
// one chosen ("staffid=7"), else the department's staff ("departmentid=3"), else every row
// (an empty condition); typing: "(name like '%t%' or namecode like '%t%' or tablecode like '%t%')
// and staffid>0" ("staffid>0" for no text), then " and departmentid=3" with a department chosen.
// A taken employee brings his department (none included).
LookupBox EmployeeLookup(QComboBox *box, int *id, const int *departmentId, QComboBox *departmentBox, QWidget *next);
// 结算方式 (v_aa_chargetype in use), bringing its account (none included) into accountBox, and
// 结算账户 (aa_chargeaccount in use).
LookupBox ChargeTypeLookup(QComboBox *box, int *id, QComboBox *accountBox, QWidget *next);
LookupBox ChargeAccountLookup(QComboBox *box, int *id, QWidget *next);

} // namespace xh::client
