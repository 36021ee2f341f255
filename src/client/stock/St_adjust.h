// 调价开单: a new cost price adjustment bill, the adjustment configuration of the stock bill
// form (StockBillForm). Header: 调价比率 (the bill's ratio, "1" to start), 业务部门, 业务员,
// 备注. Lines: products in stock from 选择配件和材料 (cost prices, no warehouse) with 帐面数量,
// 调前单价 (the cost price), 调价比率 and 调后单价 (typed, each following the other by the line's
// price rule, AdjustLineRule) and 盈亏金额 = (调后单价 − 调前单价) × 帐面数量, each to four places
// as the books reckon them (12 by 1.2 is 14.4, the price the server keeps). A ratio
// typed into the header box re-prices every line as each figure it takes is typed; a text that
// is no ratio (not below 0, four places: "95%", "-5", "1.23456") puts the lines back at the
// ratio the box held before it was typed into and is refused in the box's caption when it is
// left or the bill saved, the text kept; an emptied box holds 1 once left.
// The server sets each product's cost price to 调后单价 at the audit.
//
// Made in OpenMode::Edit it is 修改单据 of a stored adjustment bill (title 调价单), opened
// modally by 调价查询 (editable) and, in OpenMode::ViewOnly (caption 单据明细), wherever a bill of
// the kind is looked at, with the bill's id in BillId.
#pragma once

#include "client/stock/StockBillForm.h"
#include "client/stock/StockBillTexts.h"

namespace xh::client {

class TForm_ST_Adjust : public StockBillForm {
    Q_OBJECT
public:
    explicit TForm_ST_Adjust(QWidget *parent = nullptr);
    // The entry form (OpenMode::New), or the editor or viewer of the stored bill BillId.
    explicit TForm_ST_Adjust(OpenMode mode, QWidget *parent = nullptr);
    ~TForm_ST_Adjust() override;

    static BillFormConfig Config();
    static const BillKind &Kind() { return AdjustmentBillKind(); }

    QLineEdit *Edit8; // 调价比率

    StAdjustFields Fields() const;
    // A basket row of the picker (goodsid, tablecode, name, goodsmodal, goodsunit, stock, price,
    // remark): none when its stock is not above 0; a product that is a line already takes the
    // stock as its book quantity; else a new line at the cost price with the box's ratio.
    bool AddBasketRow(const QVariantMap &row);
    // Every line takes the ratio (the price rule re-prices it); the current line stays.
    void ApplyRatio(double ratio);

public slots:
    void Edit8Change();

protected:
    BillHeaderLists NewLists() const override;
    BillHeaderLists ChangedSet(const QVariantHash &loaded) const override;
    void ResetKindFields() override;
    void ShowStoredKindFields(const QVariantHash &row) override;
    QWidget *FailureFocus() const override;
    void AddLines() override;
    void LinePosting(xh::data::ClientDataSet &lines) override;

private:
    void rememberLine(xh::data::ClientDataSet &lines);
    // The box left with a ratio it takes: that ratio is the lines' from now on.
    void keepTypedRatio();
    AdjustLinePrices remembered_;
    bool showingStored_ = false;
    // The ratio the box held when it was last left (or set by the form), and whether what was
    // typed since has re-priced the lines.
    double keptRatio_ = 1.0;
    bool repriced_ = false;
    QMetaObject::Connection ratioLeft_;
};

} // namespace xh::client
