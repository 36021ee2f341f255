// 出入库开单: a new stock in/out bill, the stock configuration of the bill layer (BillForm).
// Header: 开单日期, 单据编号 (a preview of the next code), 开单人, 单据类型 (入库单 or 出库单),
// 出入库类型 (only the types of the chosen direction), 业务部门, 业务员 (taking one brings
// his department), 备注. Lines: products from 选择配件和材料 at their cost price with the
// warehouse the basket names for each; 仓库 through its ellipsis (选择仓库) or for every line at
// once (批量修改仓库); 数量 and 单价 typed, 金额 = 数量 × 单价 rounded to the amount decimals.
// A product picked again for the same warehouse adds to its line; for another warehouse it
// is a line of its own. 保存新增 and 审核 send one AA_EditBill (KindSaveCalls) after the
// rights 出入库开单's 新增 / 出入库开单's 审核; every line needs its warehouse; a stored bill is printed when
// 打印单据 is ticked and the window starts the next one. The server posts the stock at the
// audit (docs/BOOKS.md).
//
// Made in OpenMode::Edit it is 修改单据 of a stored bill (title 出入库单), opened modally by
// 出入库查询 (editable) and, in OpenMode::ViewOnly (caption 单据明细), by the movement reports. It
// reads the bill BillId and its lines; 保存 sends the header fields that differ from the loaded
// row (StInoutChangedSet) with the line changes, 审核 the same with the audit (sent even when
// nothing changed); the rights 修改 and 审核 of 出入库开单 are tested first.
// Both stay disabled for a viewer, an audited bill, a bill the server made from another bill
// (引用类型, referbilltype not 0) and a bill that is gone. The bill type is the stored one and
// cannot be changed here (the in/out types follow it). 查看引用的原始单据>> shows the purchase
// bill a server-made bill came from, view-only, through the catalogue of bill kinds. Saved
// turns 1 on a stored save.
#pragma once

#include "client/frames/bill/BillForm.h"
#include "client/frames/bill/PlainBills.h"
#include "client/frames/bill/BillLineStores.h"

#include "client/stock/StInoutCalls.h"
#include "client/stock/StockKinds.h"

class QAction;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace xh::client {

class TForm_ST_Inout : public BillForm, public PlainTitleStrip {
    Q_OBJECT
public:
    explicit TForm_ST_Inout(QWidget *parent = nullptr);
    // The entry form (OpenMode::New), or the editor or viewer of the stored bill BillId.
    explicit TForm_ST_Inout(OpenMode mode, QWidget *parent = nullptr);

    static const BillKind &Kind() { return InOutBillKind(); }

    // 开单日期, 单据编号, 开单人: PlainTitleStrip
    QComboBox *BoxBillType;     // 单据类型: 入库单 (0), 出库单 (1)
    QComboBox *BoxInouttype;    // 出入库类型
    QComboBox *BoxDepartment;   // 业务部门
    QComboBox *BoxSalesman;     // 业务员
    QLineEdit *Edit2;           // 备注
    QToolButton *SpeedButton1;  // 新增 (product picker)
    QToolButton *SpeedButton3;  // 删除
    QAction *N2;                // 批量修改仓库
    QPushButton *BitBtn4;       // 新单(&N)
    QPushButton *BitBtn1;       // 保存新增(&S) (the editor: 保存(&S))
    QPushButton *BitBtn2;       // 审核(&O)
    QPushButton *BitBtn3;       // 退出(&C)
    QLineEdit *Edit5 = nullptr;          // the editor: 引用类型 (by_referbilltype)
    QToolButton *SpeedButton2 = nullptr; // the editor: 查看引用的原始单据>>

    int InoutTypeId = 0;
    int DepartmentId = 0;
    int SalesmanId = 0;

    // The bill type chosen (0 入库单, 1 出库单).
    int BillType() const;
    // The header as the save sends it.
    StInoutFields Fields() const;
    // Empty header, 入库单, today, the next code, an empty line set, the print tick.
    void ResetBill();
    // Saves (audit false) or saves and audits the new bill; true when stored.
    bool SaveBill(bool audit);
    // The checks before a save: at least one line, a warehouse on every line (the first line
    // without one is made current); each shows its refusal.
    bool StockChecks();
    // A basket row (goodsid, storeid, store, tablecode, name, goodsmodal, goodsunit, qty,
    // price) as a line: added to the line of the same product and warehouse, else a new line;
    // false when the line was refused.
    bool AddBasketRow(const QVariantMap &row);
    // The warehouse of the current line / of every line (the current line stays).
    void SetLineStore(int storeId, const QString &name);
    void SetAllLinesStore(int storeId, const QString &name);

public slots:
    void SpeedButton1Click();
    // The editor: the purchase bill a server-made bill came from, view-only.
    void SpeedButton2Click();

    // The editor: saves (audit false) or saves and audits the changes; true when stored (or
    // nothing changed).
    bool SaveChangedBill(bool audit) override;

protected:
    void FormShow() override;
    void ShowStoredBill() override;
    void LinePosting(xh::data::ClientDataSet &lines) override;

private:
    // 保存新增 (audit false) and 审核.
    void saveAndReset(bool audit);
    // 选择仓库 for the lines' warehouses.
    BillLineStores::StorePicker pickStore();
};

} // namespace xh::client
