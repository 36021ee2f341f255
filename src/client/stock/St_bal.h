// 盘点开单: a new stocktaking bill, the stocktaking configuration of the stock bill form
// (StockBillForm). Header: 盘点仓库 (a warehouse in use), 业务部门, 经办人 (any staff member;
// the operator and his department when the account set says so), 备注. Lines: products of the
// counted warehouse with 帐面数量 (the book quantity), 盘点数量 (the count, typed), 盈亏数量
// = 盘点数量 − 帐面数量 and its value at the line's price, as the books reckon them (22.9
// against 23 is −0.1, its value to four places); lines come from 选择配件和材料 of the
// warehouse (a new line counts what the book says) and from the two imports of 导入: 从盘点机导入
// (a collector's text file) and 从Excel导入 (a sheet), whose rows replace the
// count of a product already counted. Picking again a product whose count was typed asks
// before the count is replaced. The server posts the differences into the warehouse at the
// audit.
//
// Made in OpenMode::Edit it is 修改单据 of a stored stocktaking bill (title 盘点单), opened
// modally by 盘点查询 (editable) and, in OpenMode::ViewOnly (caption 单据明细), wherever a bill of
// the kind is looked at, with the bill's id in BillId: the counted warehouse is kept and nothing is imported.
#pragma once

#include "client/stock/StockBillForm.h"
#include "client/stock/StockBillTexts.h"

class QMenu;

namespace xh::data {
class ClientDataSet;
}

namespace xh::client {

class TForm_ST_Bal : public StockBillForm {
    Q_OBJECT
public:
    explicit TForm_ST_Bal(QWidget *parent = nullptr);
    // The entry form (OpenMode::New), or the editor or viewer of the stored bill BillId.
    explicit TForm_ST_Bal(OpenMode mode, QWidget *parent = nullptr);
    ~TForm_ST_Bal() override;

    static BillFormConfig Config();
    static const BillKind &Kind() { return StocktakingBillKind(); }

    QComboBox *BoxOutStore;    // 盘点仓库
    QToolButton *SpeedButton2; // 导入
    QMenu *PMInToData;         // 从盘点机导入 (N6), 从Excel导入 (Excel2)
    QAction *N6;
    QAction *Excel2;
    QAction *N5;     // the line menu's 从盘点机导入
    QAction *Excel1; // the line menu's 从Excel导入

    int StoreId = 0;

    StBalFields Fields() const;
    // A basket row of the picker (goodsid, tablecode, name, goodsmodal, goodsunit, stock, price,
    // remark): a new line counting the stock; for a product that is a line already its count
    // becomes the stock, after a question when a count other than the stock was typed (no:
    // the line stays). False when the line was refused.
    bool AddBasketRow(const QVariantMap &row);
    // The lines an import collected (goodsid, by_goodsno, by_goodsname, by_goodsmodal,
    // by_goodsunit, price, accqty, qty, accamt, amt): a product counted already takes the
    // imported count, another becomes a line (an empty number as 0). Gives the lines added.
    int MergeImportedLines(const xh::data::ClientDataSet &rows);

public slots:
    void N6Click();     // 从盘点机导入
    void Excel2Click(); // 从Excel导入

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
    // Before 新增 or an import: a counted warehouse, else "请先选择盘点仓库！".
    bool storeChosen();
};

} // namespace xh::client
