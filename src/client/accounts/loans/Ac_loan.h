// 员工借款开单 (TForm_AC_Loan): a staff member borrows money from the company (借款) or pays a
// loan back (还款), a bill of a header only on the bill layer (BillForm, no lines): 开单日期,
// 单据编号 (a preview of series 39), 开单人; 单据类型 (借款 / 还款), 业务部门, 员工姓名 (any staff
// member; a taken one brings his department); 金额, 结算方式 (bringing its account), 结算账户;
// 凭证号码 and 备注. 保存新增 (员工借款开单's 新增) and 审核 (员工借款开单's 审核) need an employee and an account and an
// amount that is a number of at least 0 (leaving 金额, and starting a save, makes any other text
// "0"); one AA_EditBill (LoanCalls.h) stores the bill, audited at once with 审核: the server moves
// the account at the audit (docs/BOOKS.md). A stored bill is printed when 打印单据 is ticked (the
// styles of 借款单 and 还款单 alike) and the window starts the next one; a refused bill keeps
// everything typed, and the next save sends the bill as it then stands.
//
// Made in OpenMode::Edit it is 修改单据 of a stored loan bill (title 员工借款单), opened modally by
// 员工借款查询 (editable) and, view-only (caption 单据明细), by the reports through the catalogue of
// bill kinds (ac_loan). The bill BillId is read from v_ac_loan; 单据类型 stays as stored. 保存
// (员工借款开单's 修改) sends the fields that differ from the loaded row (LoanChangedSet: the amount as the
// number read, an amount that is no number of at least 0 refused before anything is sent),
// nothing at all when nothing changed; 审核 (员工借款开单's 审核) the same with the audit, sent even when
// nothing changed. A stored save sets Saved and closes the window; a refusal keeps everything
// typed. A viewer, an audited bill and a bill that cannot be read keep 保存 and 审核 disabled.
#pragma once

#include "client/accounts/loans/LoanCalls.h"
#include "client/frames/bill/EntryBillForm.h"

class QPushButton;

namespace xh::client {

class TForm_AC_Loan : public EntryBillForm {
    Q_OBJECT
public:
    explicit TForm_AC_Loan(QWidget *parent = nullptr);
    // The entry form (OpenMode::New), or the editor or viewer of the stored bill BillId.
    explicit TForm_AC_Loan(OpenMode mode, QWidget *parent = nullptr);

    QComboBox *BoxBillType;      // 单据类型 (item data: billtype, 借款 1, 还款 0)
    QComboBox *BoxDepartment;    // 业务部门
    QComboBox *BoxSalesman;      // 员工姓名
    QLineEdit *Edit4;            // 金额
    QComboBox *BoxChargetype;    // 结算方式
    QComboBox *BoxChargeaccount; // 结算账户
    QLineEdit *Edit9;            // 凭证号码
    QLineEdit *Edit2;            // 备注

    int SalesmanId = 0;
    int DepartmentId = 0;
    int ChargetypeId = 0;
    int ChargeaccountId = 0;

    LoanFields Fields() const;
    void ResetBill() override;
    // The checks before a save, each with its message and focus.
    bool LoanChecks();
    // Saves (audit false) or saves and audits the new bill; true when stored.
    bool SaveBill(bool audit) override;
    // The editor: saves (audit false) or saves and audits the changes; true when stored (or
    // nothing to send).
    bool SaveChangedBill(bool audit) override;

protected:
    void FormShow() override;
    void ShowStoredBill() override;

private:
    BillRights entryRights() const override;
};

// The menu's 员工借款开单: the window shown modally over owner until it is closed.
void RunLoanEntry(QWidget *owner);

} // namespace xh::client
