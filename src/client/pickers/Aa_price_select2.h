// The price history popup: the latest 50 prices at which one product was ordered from
// suppliers (kind 0), bought (1), sold (2), outsourced (3) or quoted (4), narrowed to one
// customer or outsourcer for kinds 2 to 4, newest line first. A bill line's price cell
// opens it; 确定 or a double click takes the selected row's price.
//
// The opener sets GoodsId, SelectMode and PartnerId, calls ExecModal() and, when it
// returns true (Accepted), reads SelectedPrice.
#pragma once

#include "client/frames/ListFrame.h"

namespace xh::client {

class TForm_AA_Price_Select2 : public ListFrame {
    Q_OBJECT
public:
    explicit TForm_AA_Price_Select2(QWidget *parent = nullptr);

    // Set by the opener before showing.
    int GoodsId = 0;
    int SelectMode = 0;  // the history kind (PriceHistoryKind)
    int PartnerId = 0;   // the customer (kinds 2, 4) or outsourcer (3); 0: every one
    // Read by the opener when Accepted.
    double SelectedPrice = 0;

    QToolButton *ToolButton1; // 确定
    QToolButton *ToolButton4; // 退出

public slots:
    void ToolButton1Click();
    void ListView1DblClick() override;

protected:
    QString ShowCondition() const override;
    void showEvent(QShowEvent *event) override;

private:
    QString priceField_;
    QString where_;
    bool prepared_ = false;
};

} // namespace xh::client
