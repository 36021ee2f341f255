// 收款开单 / 付款开单: a new receipt (money received from a trading partner) or payment (money
// paid to one), one configuration of the bill layer (BillForm) for both; the window knows its
// kind when it is made (0 receipt, 1 payment: captions, amount columns, code series, rights,
// print styles, the side of the open items and of 结算项目, ChargeKinds.h).
//
// Header: 开单日期, 单据编号 (a preview), 开单人, 收款类型 (应收款: a settling bill whose lines are
// the partner's open items, or 预收款: an advance without lines; a payment's 应付款 / 预付款),
// 往来单位 (any partner: his department, salesman and 往来余款 come with him; "..." 选择往来单位;
// a name never taken offers 新增资料), 凭证号码, 业务部门, 业务员, 备注. Below the lines
// 应收款 − 优惠金额 = 实收款 (a box typed into moves the other side, reckoned from the figures the
// boxes take, left empty while one holds a text that is no amount), 结算方式 (bringing
// its account), 结算账户, 发票类别, 发票号码, 结算项目 and the sums of the lines: 总金额,
// 未结算金额, 本次结算.
//
// Lines: one open item each, added only by 新增 (the open-item picker) or the import from the
// open-items query; 本次结算 (amt) is typed, an amount not below 0 and not above what is open of
// the line's item, read by its column's rule (a text the column refuses, or a figure above what is
// open, is refused at the cell, never cut); 自动分配 spreads 应收款 over the lines in their order
// and 清除分配 undoes it;
// 删除 and 全部删除 ask first; 业务明细 opens the line's source document.
//
// 保存新增 and 审核 (rights xx04 / xx08) check the partner, the amount, the account and, for a
// settling bill, that the lines are there and that 应收款 reads exactly as the lines' sum; then
// one AA_EditBill (AcChargeCalls) stores the bill, audited at once with 审核; the server
// settles the open items and moves the account at the audit (docs/BOOKS.md). A stored bill is
// printed when 打印单据 is ticked and the window starts the next one; a refused bill keeps
// everything typed, and the next 保存 sends the whole bill as it then stands.
//
// Made in OpenMode::Edit it is 修改单据 of a stored receipt or payment, opened modally by
// 收付款查询 (editable) and, view-only (caption 单据明细), through the catalogue of bill kinds
// (ac_charge): the open-item router, the receipts of a business order, the ledgers. OpenChargeBill
// reads the stored bill's billtype first and makes the window of that kind: the same header,
// lines, picker, amount rules and 自动分配. The bill BillId and its lines are read (the stored
// amounts shown as stored, not recomputed); 往来单位 and the sort (应收款 / 预收款) stay as stored;
// 保存 (修改 of the bill's window, 收款开单's 修改 / 付款开单's 修改) sends the header fields that differ from the
// loaded row (AcChargeChangedSet) with the inserts, updates and deletes of the lines, nothing at
// all when nothing changed; 审核 (收款开单's 审核 / 付款开单's 审核) the same with the audit, sent even when
// nothing changed. A stored save sets Saved and closes the window; a refusal keeps everything
// typed. A viewer, an audited bill, a bill of the other kind and a bill that cannot be read keep
// 保存, 审核 and 自动分配 disabled: whatever is changed on the screen is never sent.
#pragma once

#include <optional>

#include "client/accounts/receipts/AcChargeCalls.h"
#include "client/foundation/forms/OpenItemImport.h"
#include "client/frames/bill/EntryBillForm.h"

#include "common/money.h"

#include <QList>

class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace xh::client {

class PartnerHeader;

class TForm_AC_Charge : public EntryBillForm, public OpenItemImporter {
    Q_OBJECT
public:
    // chargeKind: 0 receipt (收款开单), 1 payment (付款开单).
    explicit TForm_AC_Charge(int chargeKind, QWidget *parent = nullptr);
    // The entry form (OpenMode::New), or the editor or viewer of the stored bill BillId.
    TForm_AC_Charge(int chargeKind, OpenMode mode, QWidget *parent = nullptr);
    ~TForm_AC_Charge() override;

    static BillFormConfig Config(int chargeKind);
    static QString Caption(int chargeKind);

    const int ChargeKind;

    QComboBox *BoxBillType;       // 收款类型 / 付款类型 (item data: chargetype)
    PartnerHeader *Partner;       // the partner's fields:
    QComboBox *BoxCompany;        //   往来单位
    QToolButton *SpBCustomer1;    //   "..." 选择往来单位
    QLineEdit *Edit6;             //   往来余款 (shown only)
    QComboBox *BoxDepartment;     //   业务部门
    QComboBox *BoxSalesman;       //   业务员
    QLineEdit *Edit9;             // 凭证号码
    QLineEdit *Edit2;             // 备注
    QToolButton *SpeedButton1;    // 新增
    QToolButton *SpeedButton2;    // 删除
    QToolButton *BitBtn5;         // 自动分配 / 清除分配
    QAction *N5;                  // 业务明细 (line menu)
    QLineEdit *Edit3;             // 应收款 / 应付款
    QLineEdit *Edit5;             // 优惠金额
    QLineEdit *Edit4;             // 实收款 / 实付款
    QComboBox *BoxChargetype;     // 结算方式
    QComboBox *BoxChargeaccount;  // 结算账户
    QComboBox *BoxInvoice;        // 发票类别
    QLineEdit *Edit7;             // 发票号码
    QComboBox *BoxChargeitem;     // 结算项目
    QLabel *LB_Totalamt;          // 总金额：
    QLabel *LB_Shouldamt;         // 未结算金额：
    QLabel *LB_Amt;               // 本次结算：

    int CompanyId = 0;
    int SalesmanId = 0;
    int DepartmentId = 0;
    int ChargeTypeId = 0;
    int ChargeAccountId = 0;
    int InvoiceId = 0;
    int ChargeItemId = 0;
    // Sums of the lines' by_totalamt, by_shouldamt and amt (UpdateSettlementTotals).
    xh::Money TotalAmtSum, ShouldAmtSum, SettleAmtSum;

    // The sort shown: 0 应收款 / 2 应付款 (settling), 1 预收款 / 3 预付款 (advance).
    int ChargeType() const;
    bool Settling() const { return BoxBillType->currentIndex() == 0; }
    // The header as the save sends it.
    AcChargeFields Fields() const;

    void ResetBill() override;
    // An empty line set and its totals.
    void ClearChargeLines();
    void UpdateSettlementTotals();
    // Saves (audit false) or saves and audits the new bill; true when stored.
    bool SaveBill(bool audit) override;
    // The checks before a save, in order, each with its message and focus.
    bool ChargeChecks();
    // Appends a line (at 0) for each open item of these ids not among the lines yet, read
    // again from v_ac_counteract in one read, in this order; an item the server does not give
    // is skipped, a failed read adds none. Gives the number of lines added.
    int AddOpenItems(const QList<qint64> &counteractIds);
    // The import of the open-items query: a new bill of the partner with his open items of the
    // bill's side (or the one item), every line at 0.
    void importOpenItems(const OpenItemImport &import) override;

public slots:
    void BitBtn5Click(); // 自动分配 / 清除分配
    void SpeedButton1Click(); // 新增
    void N5Click();      // 业务明细 (and a double click on a line)
    void BoxBillTypeChange(int index);

    // The editor: saves (audit false) or saves and audits the changes; true when stored (or
    // nothing to send).
    bool SaveChangedBill(bool audit) override;

protected:
    void FormShow() override;
    void ShowStoredBill() override;
    void LinePosting(xh::data::ClientDataSet &lines) override;
    void ShowTotals() override;

private:
    BillRights entryRights() const override;
    void followAmount(QLineEdit *changed);
    QString amountWord() const; // 收款 / 付款
};

struct OpenRequest;

// The bill's kind as stored (billtype of v_ac_charge), nothing when it cannot be read.
std::optional<int> StoredChargeKind(qint64 chargeId);
// The catalogue's opener of ac_charge: the editor of the stored bill's kind (view-only for
// OpenMode::ViewOnly); gives Saved. A bill that cannot be read opens nothing (0).
int OpenChargeBill(const OpenRequest &request);

} // namespace xh::client
