// 选择配件和材料: the modal picker with which the purchase, stock and cost-price bills
// choose parts and materials (no projects). Pages of v_aa_goodslist by category and
// keyword, 隐藏零库存 (taken at the next load), the operator's columns of 选择产品1; a
// product chosen again raises the quantity of its basket row. The tab 分仓库存 shows the
// stock of the product selected in the list per warehouse; a double click there sets that
// warehouse on that product's basket row (openers that choose a warehouse only).
#pragma once

#include "client/pickers/ProductPicker.h"

class QCheckBox;
class QTableWidget;

namespace xh::client {

class BillForm;

class TForm_AA_Goods_Select1 : public PricedGoodsPicker {
    Q_OBJECT
public:
    static inline const QString GridName = QStringLiteral("选择产品1");

    explicit TForm_AA_Goods_Select1(QWidget *parent = nullptr);

    // Set by the opener before showing (and PriceCaption: "参考进价" for purchasing, "成本单价"
    // for the stock and cost bills).
    int ChooseWarehouse = 0;  // nonzero: the basket shows 仓库 and 分仓库存 sets it
    int SelectedGoodsId = 0;  // the product whose selection changed last
    int StockGoodsId = 0;     // the product whose stock 分仓库存 shows (0: none)

    QCheckBox *CheckBox1;     // 隐藏零库存
    QWidget *TabSheet3;       // 分仓库存
    QTableWidget *ListView2;  // the stock per warehouse

    // The stock of SelectedGoodsId per warehouse into 分仓库存.
    void LoadStoreStock();

public slots:
    void ListView2DblClick();

protected:
    QString PageCondition(const QString &listWhere) const override;
    void FillBasket(const QList<int> &shownRows) override;
    void PricedFirstShow() override;

private:
    void ClearStoreStock();
};

// 新增 of a bill of products: 选择配件和材料 over the form with the price caption ("参考进价",
// "成本单价"; with chooseWarehouse the basket names a warehouse per row); once confirmed, each
// basket row goes to add, the lines appended in one run (BillForm::LineAppendScope). False when
// the picker was closed without a choice.
bool PickProductLines(BillForm &form, const QString &priceCaption, bool chooseWarehouse,
                      const std::function<bool(const QVariantMap &)> &add);

} // namespace xh::client
