// 其它收入 / 费用开支: a bill of other income (money received into a settlement account that
// settles no receivable) or of expenses (money paid out of one), one configuration of the bill
// layer (BillForm) for both; the window knows its kind when it is made (0 income, 1 expense:
// captions, billtype, code series, rights, print styles, the settlement items offered).
//
// Header: 开单日期, 单据编号 (a preview), 开单人; 结算方式 (bringing its account), 结算账户, 往来单位
// (any partner, bringing his department and staff member; "..." 选择往来单位; a name never taken
// offers 新增资料), 凭证号码; 业务部门, 员工姓名 (any staff member, of the department chosen; a
// taken one brings his department), 备注.
//
// Lines (v_ac_cashdetail, key cashdetailid): one settlement item each, added only by 新增 through
// 选择结算项目 (the items of the bill's kind, each ticked one a line at 0, an item already there
// added again); 结算金额 is an amount not below 0 (a figure the column does not take is refused at
// the cell in its title, the text kept, and by the save); 删除 and 全部删除 ask first. 总金额 is the lines' sum,
// reckoned exactly, and is the amount the bill is saved with.
//
// 保存新增 (xx04) and 审核 (xx08) check 结算账户 and that there are lines; one AA_EditBill
// (AcCashCalls) stores the bill with its lines, audited at once with 审核; the server checks the
// amount against the lines and moves the account at the audit (docs/BOOKS.md). A stored bill is
// printed when 打印单据 is ticked and the window starts the next one.
//
// Made in OpenMode::Edit it is 修改单据 of a stored bill of its kind, opened modally by 收入费用查询
// (editable) and, view-only, through the catalogue of bill kinds (ac_cash): the cash reports and
// the account ledger; OpenCashBill reads the stored bill's billtype first and makes the window of
// that kind. The bill BillId and its lines are read; 保存 (修改 of the bill's window, 其它收入's 修改 /
// 费用开支's 修改) sends the header fields that differ from the loaded row (AcCashChangedSet, 总金额 among
// them whenever a line's amount changed) with the inserts, updates and deletes of the lines,
// nothing at all when nothing changed; 审核 (其它收入's 审核 / 费用开支's 审核) the same with the audit, sent even
// when nothing changed. A stored save sets Saved and closes the window; a refusal keeps
// everything typed. A viewer, an audited bill, a bill of the other kind and a bill that cannot be
// read keep 保存 and 审核 disabled. The partner is looked up by his name (no "..." and no quick
// add). Captions: 修改单据 (单据明细 to view) for an income, 费用开支 for an expense either way.
#pragma once

#include "client/accounts/cash/AcCashCalls.h"
#include "client/frames/bill/EntryBillForm.h"

#include "common/money.h"

#include <optional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace xh::client {

class PartnerHeader;

class TForm_AC_Cash : public EntryBillForm {
    Q_OBJECT
public:
    // cashKind: 0 other income (其它收入), 1 expense (费用开支).
    explicit TForm_AC_Cash(int cashKind, QWidget *parent = nullptr);
    // The entry form (OpenMode::New), or the editor or viewer of the stored bill BillId.
    TForm_AC_Cash(int cashKind, OpenMode mode, QWidget *parent = nullptr);

    static QString Caption(int cashKind);

    const int CashKind;

    QComboBox *BoxChargetype;      // 结算方式
    QComboBox *BoxChargeaccount;   // 结算账户
    PartnerHeader *Partner;        // the partner's fields:
    QComboBox *BoxCompany;         //   往来单位
    QToolButton *SpBCustomer1;     //   "..." 选择往来单位
    QComboBox *BoxDepartment;      //   业务部门
    QComboBox *BoxSalesman;        //   员工姓名
    QLineEdit *Edit9;              // 凭证号码
    QLineEdit *Edit2;              // 备注
    QToolButton *SpeedButton1;     // 新增
    QToolButton *SpeedButton2;     // 删除
    QLabel *LB_Totalamt;           // 总金额：

    int ChargeTypeId = 0;
    int ChargeAccountId = 0;
    int CompanyId = 0;
    int DepartmentId = 0;
    int SalesmanId = 0;
    xh::Money BillTotal; // the sum of the lines' amounts

    // The header as the save sends it.
    AcCashFields Fields() const;
    void ResetBill() override;
    // An empty line set and its total.
    void ClearCashLines();
    // Appends one line at 0 per item (id, name), in this order; the number added.
    int AddChargeItems(const QList<QPair<qint64, QString>> &items);
    // The checks of a save, each refusal with its message and focus.
    bool CashChecks();
    // Saves (audit false) or saves and audits the new bill; true when stored.
    bool SaveBill(bool audit) override;

public slots:
    void SpeedButton1Click(); // 新增: 选择结算项目

    // The editor: saves (audit false) or saves and audits the changes; true when stored (or
    // nothing to send).
    bool SaveChangedBill(bool audit) override;

protected:
    void FormShow() override;
    void ShowStoredBill() override;
    void ShowTotals() override;

private:
    BillRights entryRights() const override;
};

struct OpenRequest;

// The bill's kind as stored (billtype of v_ac_cash), nothing when it cannot be read.
std::optional<int> StoredCashKind(qint64 cashId);
// The catalogue's opener of ac_cash: the editor of the stored bill's kind (view-only for
// OpenMode::ViewOnly); gives Saved. A bill that cannot be read opens nothing (0).
int OpenCashBill(const OpenRequest &request);

} // namespace xh::client
