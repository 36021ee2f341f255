// 账户转账开单: money moved from one settlement account (付款账户) to another (收款账户), one
// configuration of the bill layer (BillForm) without lines. Header: 开单日期, 单据编号 (a
// preview), 开单人; 付款账户, 收款账户, 转账金额; 凭证号码, 业务部门, 业务员 (of the department
// chosen; a taken salesman brings his department); 用途. The menu opens it modally.
//
// 保存新增 (账户转账开单's 新增) and 审核 (账户转账开单's 审核) check, in this order, 付款账户, 收款账户, that they differ
// and that 转账金额 is above 0, each with its message and focus; one AA_EditBill (AcCashCalls)
// stores the bill, audited at once with 审核; the server moves the amount between the accounts
// at the audit (docs/BOOKS.md). A stored bill is printed when 打印单据 is ticked (账户转账开单's 打印) and
// the window starts the next one; a refused bill keeps everything typed.
//
// Made in OpenMode::Edit it is 修改单据 of a stored transfer (title 账户转账单), opened modally by
// 账户转账查询 (editable) and, view-only (caption 单据明细), through the catalogue of bill kinds
// (ac_bankmove). The stored transfer is read from v_ac_bankmove (its operator shown as 开单人);
// 保存 (账户转账开单's 修改) sends the fields that differ from it (AcBankmoveChangedSet), nothing at all when
// nothing changed; 审核 (账户转账开单's 审核) sends the same with the audit, even when nothing changed. The
// checks are the entry form's. A stored save sets Saved and closes the window; a refusal keeps
// everything typed. A viewer, an audited transfer and one that cannot be read keep 保存 and 审核
// disabled.
#pragma once

#include "client/accounts/cash/AcCashCalls.h"
#include "client/frames/bill/EntryBillForm.h"

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace xh::client {

class TForm_AC_Bankmove : public EntryBillForm {
    Q_OBJECT
public:
    explicit TForm_AC_Bankmove(QWidget *parent = nullptr);
    // The entry form (OpenMode::New), or the editor or viewer of the stored bill BillId.
    explicit TForm_AC_Bankmove(OpenMode mode, QWidget *parent = nullptr);

    QComboBox *BoxOutChargeaccount;      // 付款账户
    QComboBox *BoxInChargeaccount;       // 收款账户
    QLineEdit *Edit4;                    // 转账金额
    QLineEdit *Edit9;                    // 凭证号码
    QComboBox *BoxDepartment;            // 业务部门
    QComboBox *BoxSalesman;              // 业务员
    QLineEdit *Edit2;                    // 用途

    int OutAccountId = 0;
    int InAccountId = 0;
    int DepartmentId = 0;
    int SalesmanId = 0;

    // The transfer as the save sends it.
    AcBankmoveFields Fields() const;
    void ResetBill() override;
    // The checks of a save, each refusal with its message and focus.
    bool BankmoveChecks();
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

// The menu's 账户转账开单: the window shown modally over owner until it is closed.
void RunBankmoveEntry(QWidget *owner);

} // namespace xh::client
