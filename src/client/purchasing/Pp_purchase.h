// 采购开单: a new purchase bill, the purchasing configuration of the bill layer (BillForm) for
// the two kinds of 单据类型: 采购入库 (billtype 0, goods received from a supplier) and 采购退货
// (billtype 1, goods sent back). Header: 开单日期, 单据编号 (a preview of the next code), 开单人,
// 单据类型, 厂商名称 (a supplier lookup or the picker "..."; taking one brings his department,
// salesman and 厂商欠款; a name that no supplier has offers 新增资料), 业务部门, 业务员, 备注; the settlement below the lines: 本次现结 (paid
// now), 结算方式, 结算日期 (blank until set), 发票类别, 发票号码, the totals.
// Lines: products from 选择配件和材料 at their reference purchase price, each basket row with
// its warehouse (a product picked again for the same warehouse adds to its line, for another
// warehouse it is a line of its own); 仓库 through its ellipsis or 批量修改仓库; 单价 through the
// purchase price history; 引用单据 takes the open lines of purchase orders into a receipt
// (引用采购订单) or the lines of receipts into a return (引用采购入库单), each with the quantity
// not yet taken of it (PpTakeLines); a supplier chosen before is replaced only after a question.
// 保存新增 and 审核 (rights 采购开单's 新增 / 采购开单's 审核) check the supplier, the paid-now amount against
// the total, its settlement type and date, the lines and their warehouses, then send one
// AA_EditBill (PpPurchaseCalls); a stored bill is printed with a style of its own kind when
// 打印单据 is ticked, and the window starts the next one. The server posts stock, the payable
// and the cash at the audit (docs/BOOKS.md).
//
// Made in OpenMode::Edit it is 修改单据 of a stored purchase receipt or return (title 采购单),
// opened modally by 采购查询 (editable) and, view-only (caption 单据明细), from the stock, money and
// report windows (through the catalogue of bill kinds, pp_purchase). It reads the bill BillId and
// its lines; 保存 sends the header fields that differ from the loaded row (PpPurchaseChangedSet)
// with the line changes, 审核 the same with the audit (sent even when nothing changed); the rights
// 修改 and 审核 of 采购开单 are tested first. Both stay disabled for a viewer,
// an audited bill and a bill that is gone. The bill type is the stored one and cannot be changed
// here; 引用采购订单 serves a receipt, 引用采购入库单 a return. Saved turns 1 on a stored save.
#pragma once

#include "client/frames/bill/BillForm.h"
#include "client/frames/bill/PlainBills.h"
#include "client/frames/bill/BillLineStores.h"
#include "client/frames/bill/SettlementFooter.h"

#include "client/purchasing/PpPurchaseCalls.h"
#include "client/purchasing/PpTakeLines.h"

#include <functional>

class QAction;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace xh::client {

class BlankableDateEdit;
class PartnerHeader;

class TForm_PP_Purchase : public BillForm, public PlainTitleStrip, public SettlementFooter {
    Q_OBJECT
public:
    explicit TForm_PP_Purchase(QWidget *parent = nullptr);
    // The entry form (OpenMode::New), or the editor or viewer of the stored bill BillId.
    explicit TForm_PP_Purchase(OpenMode mode, QWidget *parent = nullptr);
    ~TForm_PP_Purchase() override;


    // 开单日期, 单据编号, 开单人: PlainTitleStrip
    QComboBox *BoxBillType;       // 单据类型: 采购入库 (0), 采购退货 (1)
    PartnerHeader *Partner;       // the supplier's fields:
    QComboBox *BoxProvider;       //   厂商名称
    QToolButton *SpBCustomer1;    //   "..." 选择厂商
    QLineEdit *Edit6;             //   厂商欠款 (shown only)
    QComboBox *BoxDepartment;     //   业务部门
    QComboBox *BoxSalesman;       //   业务员
    QLineEdit *Edit2;             // 备注
    QToolButton *SpeedButton1;    // 新增 (product picker)
    QToolButton *SpeedButton3;    // 删除
    QToolButton *SpdOperator;     // 引用单据
    QMenu *PopupMenu1;            // its menu
    QAction *MenuItem1;           // 引用采购订单
    QAction *MenuItem2;           // 引用采购入库单
    QAction *N1;                  // 批量修改仓库
    // 本次现结, 结算方式, 结算日期, 发票类别, 发票号码 and the buttons: SettlementFooter

    int ProviderId = 0;
    int DepartmentId = 0;
    int SalesmanId = 0;

    // The bill type shown (0 采购入库, 1 采购退货).
    int BillType() const;
    // The header as the save sends it.
    PpPurchaseFields Fields() const;
    // Empty header, 采购入库, today, the next code, an empty line set, the print tick.
    void ResetBill();
    // Saves (audit false) or saves and audits the new bill, or an editor's changes; true when
    // stored (an editor with nothing changed: true).
    bool SaveBill(bool audit);
    // The checks before a save, in order, each with its message and focus: a supplier, the
    // paid-now amount not above the total, with it a settlement type and date, a line, a
    // warehouse on every line (the first line without one is made current).
    bool PurchaseChecks();
    // A basket row of 选择配件和材料 (goodsid, storeid, store, tablecode, name, goodsmodal,
    // goodsunit, goodsbrand, goodscolor, qty, price) as a line: added to the line of the same
    // product and warehouse, else a new line; false when the line was refused.
    bool AddBasketRow(const QVariantMap &row);
    // Takes source lines (kind 1 order lines, 2 receipt lines) into the bill: lines on the bill
    // already are skipped; when they name a supplier other than the one chosen, the operator is
    // asked first and a No takes nothing. Gives the number of lines added.
    int TakeChosenLines(const QList<PpSourceLine> &chosen, int kind);

public slots:
    void SpeedButton1Click();
    void MenuItem1Click(); // 引用采购订单
    void MenuItem2Click(); // 引用采购入库单
    void BoxBillTypeChange(int index);
    // The ellipsis of a line's 仓库 (选择仓库) or 单价 (the purchase price history).
    void DBGridEh2EditButtonClick(const QString &field, int row);

    // The editor: saves (audit false) or saves and audits the changes; true when stored (or
    // nothing changed).
    bool SaveChangedBill(bool audit) override;

protected:
    void FormShow() override;
    void ShowStoredBill() override;
    void LinePosting(xh::data::ClientDataSet &lines) override;
    // 引用采购订单 only for a receipt, 引用采购入库单 only for a return.
    void EnableTakeEntries();

private:
    void showLineColumns();
    // 保存新增 (audit false) and 审核.
    void saveAndReset(bool audit);
    // 选择仓库 for the lines' warehouses.
    BillLineStores::StorePicker pickStore();
    void fillPrintStyles();

    int linesBillType_ = 0; // the bill type the lines on screen are of
};

} // namespace xh::client
