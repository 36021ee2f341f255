// 调拨开单: a new transfer bill, the transfer configuration of the stock bill form
// (StockBillForm). Header: 单据类型 (正常调拨 only), 调出仓库 and 调入仓库 (warehouses in use),
// 业务部门, 业务员, 备注. Lines: products of the out warehouse from 选择配件和材料 of one
// warehouse (TForm_AA_Goods_Select2) at its cost price; a product picked again adds to its
// line; only 数量 and 备注 are typed (the price and amount are kept, not shown). The lines
// carry no warehouse: the bill moves them from 调出仓库 to 调入仓库 when the server audits it,
// which refuses, as the form does first, a bill whose two warehouses are the same.
//
// Made in OpenMode::Edit it is 修改单据 of a stored transfer bill (title 调拨单), opened
// modally by 调拨查询 (editable) and, in OpenMode::ViewOnly (caption 单据明细), by the movement
// reports, with the bill's id in BillId. 保存 (调拨开单's 修改) sends the header fields that changed
// (日期, 调出仓库, 调入仓库, 业务部门, 业务员, 备注) with the line changes, 审核 (调拨开单's 审核) the
// same with the audit; the bill type is shown and never changed.
#pragma once

#include "client/stock/StockBillForm.h"
#include "client/stock/StockBillTexts.h"

namespace xh::client {

class TForm_ST_Allot : public StockBillForm {
    Q_OBJECT
public:
    explicit TForm_ST_Allot(QWidget *parent = nullptr);
    // The entry form (OpenMode::New), or the editor or viewer of the stored bill BillId.
    explicit TForm_ST_Allot(OpenMode mode, QWidget *parent = nullptr);
    ~TForm_ST_Allot() override;

    static BillFormConfig Config();
    static const BillKind &Kind() { return TransferBillKind(); }

    QComboBox *BoxBillType; // 单据类型: 正常调拨 (0)
    QComboBox *BoxOutStore; // 调出仓库
    QComboBox *BoxInStore;  // 调入仓库

    int OutStoreId = 0;
    int InStoreId = 0;

    StAllotFields Fields() const;
    // A basket row of the picker (goodsid, tablecode, name, goodsmodal, goodsunit, qty, price,
    // remark) as a line: added to the line of the same product, else a new line.
    bool AddBasketRow(const QVariantMap &row);

public slots:
    // 单据类型 chosen: both warehouses are emptied, the lines stay.
    void BoxBillTypeChange();

protected:
    BillHeaderLists NewLists() const override;
    BillHeaderLists ChangedSet(const QVariantHash &loaded) const override;
    bool HeaderChecks() override;
    void ResetKindFields() override;
    void ShowStoredKindFields(const QVariantHash &row) override;
    QWidget *FailureFocus() const override;
    QWidget *StartFocus() const override;
    void AddLines() override;
    void LinePosting(xh::data::ClientDataSet &lines) override;
};

} // namespace xh::client
