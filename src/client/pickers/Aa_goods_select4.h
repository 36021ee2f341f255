// 选择项目和配件: the modal picker with which the order and quote forms and the outsourcing
// bills choose the projects and parts of new lines. Pages of v_aa_goodslist (projects and
// parts in use) by category and keyword; each chosen row enters the basket with quantity 1
// and the offered price: the list price of the opener's price caption times the customer's
// discount, or, with the account-set setting usenewprice, the price this customer was last
// charged for the product. 新增/修改 through the product editor; the product it saved is
// read again with this picker's price column. The outsourcing bills, whose lines take the
// outsourcer's price (outprice), set OutsourcerPrice: the basket's 单价 then shows that price and
// takes no typing, so that no price typed there is thrown away.
#pragma once

#include "client/pickers/ProductPicker.h"

#include <QHash>

namespace xh::client {

class TForm_AA_Goods_Select4 : public PricedGoodsPicker {
    Q_OBJECT
public:
    static inline const QString GridName = QStringLiteral("产品目录");

    explicit TForm_AA_Goods_Select4(QWidget *parent = nullptr);

    // Set by the opener before showing (and PriceCaption: "参考售价" for orders and quotes,
    // "成本单价" for outsourcing, or empty).
    int CustomerId = 0;    // the bill's customer; 0 for none
    bool OutsourcerPrice = false; // 单价 of the basket: the outsourcer's price, shown only
    // Worked out at show.
    double CustomerDisc = 1; // the customer's discount factor; 1 without one

protected:
    QString PageCondition(const QString &listWhere) const override;
    void FillBasket(const QList<int> &shownRows) override;
    void PricedFirstShow() override;

private:
    void ReadCustomerDiscount();
    // The customer's last prices of these products (one request for all of them); a
    // product without an earlier line, or any product after a failed read, has none.
    QHash<int, double> LastPrices(const QList<int> &goodsIds) const;
};

} // namespace xh::client
