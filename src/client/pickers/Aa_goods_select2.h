// 选择配件和材料 of one warehouse: the modal picker of the transfer and stocktaking bills.
// Pages of the stock rows of WarehouseId (v_aa_partstore_stock1) by category and keyword,
// never outside that warehouse; 隐藏零库存; the operator's columns of 选择产品2. A chosen
// product enters the basket once, at the warehouse's cost price and stock; chosen again,
// its quantity rises.
#pragma once

#include "client/pickers/ProductPicker.h"

class QCheckBox;

namespace xh::client {

class TForm_AA_Goods_Select2 : public ProductPicker {
    Q_OBJECT
public:
    static inline const QString GridName = QStringLiteral("选择产品2");

    explicit TForm_AA_Goods_Select2(QWidget *parent = nullptr);

    int WarehouseId = 0; // set by the opener: the warehouse whose stock rows are listed

    QCheckBox *CheckBox1; // 隐藏零库存

protected:
    QString TreeWhere(const QString &levelCode) const override;
    QString KeywordWhere(const QString &levelCode, const QString &typed) const override;
    QString FirstWhere() const override;
    QString PageCondition(const QString &listWhere) const override;
    void FillBasket(const QList<int> &shownRows) override;
    void FirstShow() override;
};

} // namespace xh::client
