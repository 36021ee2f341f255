// The requests of 账户转账开单 and its editor and of 其它收入 / 费用开支 without widgets: the new
// bill's column and value lists, the editor's SET list, the save calls (AA_EditBill module 3:
// kind 4 a transfer, kinds 2 and 3 an income or expense bill), the lines' total and the text an
// amount is shown as. Pure, tested against the exact texts.
#pragma once

#include "client/frames/bill/BillCalls.h"
#include "common/money.h"

#include <QDate>
#include <QString>
#include <functional>

namespace xh::client {

// ---- 账户转账单 ----

// The transfer as the form holds it.
struct AcBankmoveFields {
    QDate billDate;         // 开单日期
    int outAccountId = 0;   // 付款账户
    int inAccountId = 0;    // 收款账户
    QString amount;         // 转账金额 (Edit4), as the box holds it
    QString docNo;          // 凭证号码
    int departmentId = 0;   // 业务部门
    int salesmanId = 0;     // 业务员
    QString remark;         // 用途
};

// "billdate,opid,outchargeaccountid,inchargeaccountid,amt" and "'2026-05-02',1,2,1,500", then
// docno, departmentid, salesmanid, remark, each when it holds something. The amount goes as the
// figure typed (ListAmountOf: an emptied box 0, which the server refuses; a text that is no
// amount makes the lists' error in 转账金额's words, nothing sent).
BillHeaderLists AcBankmoveNewLists(const AcBankmoveFields &form, int operatorId);
// The editor's SET list of what differs from the loaded row of v_ac_bankmove, in this order:
// billdate (by the day), outchargeaccountid, inchargeaccountid, docno, amt (the box's text
// against the stored number as the box shows it), departmentid, salesmanid (null for none),
// remark. Untouched: empty; only 用途 changed to O'Neil: "remark='O''Neil'".
BillHeaderLists AcBankmoveChangedSet(const AcBankmoveFields &form, const QVariantHash &loaded);

// The save of a transfer (billId 0: new; else the editor's changes of that bill); audit: save
// and audit in one call. A transfer has no lines: the header names no line set and the six
// change arrays go as null.
class AcBankmoveCalls : public KindSaveCalls {
public:
    AcBankmoveCalls(std::function<AcBankmoveFields()> fields, bool audit, int operatorId, qint64 billId = 0);
    BillSaveReply send(bool newBill, const BillHeaderLists &header, const DetailChanges &lines) const override;
};

// The checks of a transfer before it is saved, in the form's order: the message and the field
// (0 付款账户, 1 收款账户, 2 转账金额) of the first that fails; an empty message when all pass.
struct AcBankmoveCheck {
    QString message;
    int field = -1;
};
AcBankmoveCheck CheckBankmove(const AcBankmoveFields &form);

// ---- 其它收入单 / 费用开支单 ----

struct AcCashFields {
    int cashKind = 0;        // 0 income, 1 expense: billtype
    QDate billDate;          // 开单日期
    xh::Money total;         // the sum of the lines
    int companyId = 0;       // 往来单位
    int chargeTypeId = 0;    // 结算方式
    int chargeAccountId = 0; // 结算账户
    int departmentId = 0;    // 业务部门
    int salesmanId = 0;      // 员工姓名
    QString docNo;           // 凭证号码
    QString remark;          // 备注
};

// "billtype,billdate,amt,opid" and "1,'2026-05-02',150.5,1", then companyid, chargetypeid,
// chargeaccountid, departmentid, salesmanid, docno, remark, each when it holds something.
BillHeaderLists AcCashNewLists(const AcCashFields &form, int operatorId);
// The editor's SET list of what differs from the loaded row of v_ac_cash, in this order:
// billdate (by the day), companyid, chargeaccountid, amt (the lines' total against the stored
// number), chargetypeid, departmentid, salesmanid (ids null for none), docno, remark. A line
// of 40 made 50 on a bill of 100 and 备注 房租: "amt=110,remark='房租'".
BillHeaderLists AcCashChangedSet(const AcCashFields &form, const QVariantHash &loaded);

// The save of an income (cashKind 0, kind 2) or expense (1, kind 3) bill with its lines.
class AcCashCalls : public KindSaveCalls {
public:
    AcCashCalls(int cashKind, std::function<AcCashFields()> fields, bool audit, int operatorId, qint64 billId = 0);
};

} // namespace xh::client
