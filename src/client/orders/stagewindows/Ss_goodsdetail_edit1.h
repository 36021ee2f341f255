// 使用材料: the materials one business order used, its rows of ss_goodsdetail of one use type
// (the production window passes 0): products from the product picker (成本单价 proposed as
// 单价, with the warehouse choice), the warehouse through the ellipsis button of 使用仓库, 数量,
// 单价 (a cost price, at most the bound of prices; not to whom the cost price is hidden: 单价
// and 金额 show blank to him, and the server costs his lines) and 备注 typed,
// 金额 = 数量 × 单价 rounded by the amount setting whenever a row is posted. 保存(&S)
// refuses a row without warehouse ("使用仓库不能为空，请添加！"), else sends the changes as
// slot 1 of action 7 and closes; without a change it closes without a request.
//
//     TForm_SS_Goodsdetail_Edit1 editor(this);
//     editor.ServiceId = SelectedOrderId;
//     editor.exec();
//     if (editor.Saved)
//         reload();
#pragma once

#include "client/orders/stagewindows/OrderDetailEditor.h"

namespace xh::client {

class TForm_SS_Goodsdetail_Edit1 : public OrderDetailEditor {
    Q_OBJECT
public:
    explicit TForm_SS_Goodsdetail_Edit1(QWidget *parent = nullptr);

    // Set before showing.
    int UseType = 0;

public slots:
    void SpeedButton1Click() override;
    void BitBtn1Click() override;
    // The ellipsis button of 使用仓库: the warehouse picker, on a row with a product.
    void DBGridEh2EditButtonClick(const QString &field, int row);

protected:
    QJsonArray LoadRequest() const override;
};

} // namespace xh::client
