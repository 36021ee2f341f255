// 采购订单: a new purchase order to a supplier, the purchasing configuration of the bill
// layer (BillForm). Header: 开单日期, 单据编号 (a preview of the next code), 开单人, 厂商名称
// (a supplier lookup with "..." 选择厂商; taking one brings his department and salesman, a name
// never taken offers the quick add), 预计到货 (blank until set), 业务部门, 业务员, 备注; under
// the lines 总数量 and 总金额. Lines: products from 选择配件和材料 (a product already a line
// adds the picked quantity to it), 数量 and 单价 typed, 金额 = 单价 × 数量 rounded to the amount
// decimals, the open quantity equal to the quantity. 保存新增 and 审核 send one AA_EditBill
// (PpOrderCalls) after the rights 采购订单's 新增 / 采购订单's 审核; a stored order resets the window.
//
// Made in OpenMode::Edit it is 修改单据 of a stored purchase order, opened modally by 采购订单查询
// (editable) and by reports and the stock windows (view-only, caption 单据明细). It reads the order
// BillId and its lines; while the order is pending, 保存 sends the header fields that differ from
// the loaded row (PpOrderChangedSet) with the line changes, 审核 the same with the audit (sent
// even when nothing changed); the rights 修改 and 审核 of 采购订单查询 are
// tested first, refused in the words of the order's entry form. Saved turns 1 on a stored save.
// The supplier has no "..." here and no quick add: a name no supplier has stays as typed and
// the save refuses it.
#pragma once

#include "client/frames/bill/BillForm.h"
#include "client/frames/bill/PlainBills.h"

#include "client/purchasing/PpOrderCalls.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace xh::client {

class BlankableDateEdit;
class PartnerHeader;

class TForm_PP_Order : public BillForm, public PlainTitleStrip {
    Q_OBJECT
public:
    explicit TForm_PP_Order(QWidget *parent = nullptr);
    // The entry form (OpenMode::New), or the editor or viewer of the stored order BillId.
    explicit TForm_PP_Order(OpenMode mode, QWidget *parent = nullptr);


    // 开单日期, 单据编号, 开单人: PlainTitleStrip
    PartnerHeader *Partner;       // the supplier's fields:
    QComboBox *BoxProvider;       //   厂商名称
    QToolButton *SpBCustomer1;    //   "..." 选择厂商
    QComboBox *BoxDepartment;     //   业务部门
    QComboBox *BoxSalesman;       //   业务员
    BlankableDateEdit *MaskEdit1; // 预计到货
    QLineEdit *Edit2;             // 备注
    QToolButton *SpeedButton1;    // 新增 (product picker)
    QToolButton *SpBtDelete;      // 删除
    QPushButton *BitBtn4;         // 新单(&N)
    QPushButton *BitBtn1;         // 保存新增(&S)
    QPushButton *BitBtn2;         // 审核(&O)
    QPushButton *BitBtn3;         // 退出(&C)

    int ProviderId = 0;
    int DepartmentId = 0;
    int SalesmanId = 0;

    // The header as the save sends it.
    PpOrderFields Fields() const;
    // Empty header, today's dates, the next code, an empty line set.
    void ResetBill();
    // Saves (audit false) or saves and audits the new bill, or an editor's changes; true when
    // stored (an editor with nothing changed: true).
    bool SaveBill(bool audit);
    // The checks before a save: a supplier, at least one line (each shows its refusal).
    bool OrderChecks();
    // Appends a product as a line, or adds the quantity to its line (goodsid, the product's
    // display columns, qty, price); false when the line was refused.
    bool AddProductLine(const QVariantMap &product);

public slots:
    void BitBtn1Click(); // 保存新增
    void BitBtn2Click(); // 审核
    void SpeedButton1Click();
    // The ellipsis of the 单价 cell: the last 50 prices of the line's product on purchase
    // orders; the price chosen goes into the line (amount and totals follow). Other columns,
    // or a line without a product, do nothing.
    void DBGridEh2EditButtonClick(const QString &field);

    // The editor: saves (audit false) or saves and audits the changes; true when stored (or
    // nothing changed).
    bool SaveChangedBill(bool audit) override;

protected:
    void FormShow() override;
    void ShowStoredBill() override;
    void LinePosting(xh::data::ClientDataSet &lines) override;

private:
    void saveAndReset(bool audit);
};

} // namespace xh::client
