// 选择外协厂商 (price): an order or quote line's choice of one outsourcer of its product
// with his price, from the outsourcer prices kept with the product. The caller sets
// GoodsId, shows it with ExecModal() and, when Accepted, reads SelectedId, SelectedName and
// SelectedPrice. An operator under the restriction 查看外协价格 who is no administrator gets
// no price: "0" is shown and SelectedPrice is 0, and no price is fetched for him.
#pragma once

#include "client/pickers/OutsourcerPicker.h"

namespace xh::client {

// The frame's settings of the outsourcer price picker.
ListFrameConfig ProviderSelect3Config();

class TForm_AA_Provider_Select3 : public OutsourcerPicker {
    Q_OBJECT
public:
    explicit TForm_AA_Provider_Select3(QWidget *parent = nullptr);

    // Set by the caller before showing.
    int GoodsId = 0;
    // Results, set by 确定 and the double click.
    int SelectedId = 0;
    QString SelectedName;
    double SelectedPrice = 0;
    // Whether the operator sees the prices.
    bool ShowPrices = true;


public slots:
    // 确定: a keyword typed and not searched, with no row chosen since, is searched first among
    // the product's outsourcers (the one found taken, none refused, several listed for the pick);
    // else, as a double click, the selected row is the choice, and without one the picker closes.
    void ToolButton1Click();
    void ListView1DblClick() override;

protected:
    QString ShowCondition() const override;
    std::optional<QString> QueryCondition() const override;

private:
    void takeSelected();
};

} // namespace xh::client
