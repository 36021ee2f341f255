// 补充应收应付开单 (TForm_AC_Rebate, title 补充开单): an opening or other receivable (计应收: 期初应收
// 19, 其它应收 20) or payable (计应付: 期初应付 119, 其它应付 120) of one trading partner that no
// other bill produced; a bill of a header only on the bill layer (BillForm, no lines): 开单日期,
// 单据编号 (a preview of series 31), 开单人; the side, 账款类别, 往来单位 with "..." (选择往来单位)
// and the quick add of a name never taken (新增资料), 往来余款; 总金额, 业务部门, 业务员 (following
// the partner), 备注. 保存新增 (补充应收应付开单's 新增) and 审核 (补充应收应付开单's 审核) need a partner and 总金额 above 0 (leaving
// it, and starting a save, makes a text that is no number or is negative "0"); one AA_EditBill
// (LoanCalls.h) stores the bill, audited at once with 审核: the server makes it an open item of
// the partner at the audit (docs/BOOKS.md). The side and the type stay for the next bill.
//
// Made in OpenMode::Edit it is 修改单据 of a stored supplementary bill (title 补充单), opened
// modally by 补充应收应付查询 (editable) and, view-only (caption 单据明细), through the catalogue of
// bill kinds (ac_rebate): the open-item router's viewer of the sources 19, 20, 119 and 120
// (OpenSourceBill). The bill BillId is read from v_ac_rebate; 账款类别 offers the two types of its
// stored side, which cannot change (the side buttons are not shown); "..." picks another partner
// as in the entry form, and a name no partner has stays as typed for the save to refuse (no quick add). 保存 (补充应收应付开单's 修改) sends the
// fields that differ from the loaded row (RebateChangedSet), nothing at all when nothing changed;
// 审核 (补充应收应付开单's 审核) the same with the audit, sent even when nothing changed. A stored save sets Saved
// and closes the window; a refusal keeps everything typed. A viewer, an audited bill and a bill
// that cannot be read keep 保存 and 审核 disabled.
#pragma once

#include "client/accounts/loans/LoanCalls.h"
#include "client/frames/bill/EntryBillForm.h"

class QPushButton;
class QRadioButton;
class QToolButton;

namespace xh::client {

class PartnerHeader;

class TForm_AC_Rebate : public EntryBillForm {
    Q_OBJECT
public:
    explicit TForm_AC_Rebate(QWidget *parent = nullptr);
    // The entry form (OpenMode::New), or the editor or viewer of the stored bill BillId.
    explicit TForm_AC_Rebate(OpenMode mode, QWidget *parent = nullptr);

    QRadioButton *RadioButton1;  // 计应收
    QRadioButton *RadioButton2;  // 计应付
    QComboBox *BoxBillType;      // 账款类别 (item data: chargetype)
    PartnerHeader *Partner;      // the partner's fields:
    QComboBox *BoxCompany;       //   往来单位
    QToolButton *SpBCustomer1;   //   "..." 选择往来单位
    QLineEdit *Edit6;            //   往来余款 (shown only)
    QComboBox *BoxDepartment;    //   业务部门
    QComboBox *BoxSalesman;      //   业务员
    QLineEdit *Edit7;            // 总金额
    QLineEdit *Edit2;            // 备注

    int CompanyId = 0;
    int DepartmentId = 0;
    int SalesmanId = 0;

    // The side shown: 0 计应收, 1 计应付.
    int Side() const;
    // 账款类别 of the side: 期初应收 and 其它应收, or 期初应付 and 其它应付; the first selected.
    void FillSupplementTypes(int payable);
    RebateFields Fields() const;
    void ResetBill() override;
    bool RebateChecks();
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

// The menu's 补充应收应付开单: the window shown modally over owner until it is closed.
void RunRebateEntry(QWidget *owner);

} // namespace xh::client
