// 在途量明细 (TForm_ST_OrderqtyDetail1): what stands behind a product's quantity in transit
// (v_st_orderqtydetail of GoodsId, set by the opener: open lines of audited purchase orders,
// receipt lines not yet moved into stock), in the operator's layout of grid "在途量明细", all
// rows at once, with the totals bar under the list. A modal list opened by 总库存; 单据 (and
// a double click) shows the row's document read-only through the catalogue of bill kinds: a
// purchase order (by_referbilltype 1), else a purchase bill. 导出 exports the rows (never the
// totals).
#pragma once

#include "client/frames/ListFrame.h"

namespace xh::client {

ListFrameConfig OrderqtyDetailConfig();

class TForm_ST_OrderqtyDetail1 : public ListFrame {
    Q_OBJECT
public:
    explicit TForm_ST_OrderqtyDetail1(QWidget *parent = nullptr);

    qint64 GoodsId = 0; // set by the opener before the window is shown
    QToolButton *SpeedButton1; // 单据
    QToolButton *SpeedButton2; // 导出

public slots:
    void SpeedButton1Click();
    void ListView1DblClick() override;

protected:
    QString ShowCondition() const override;
};

} // namespace xh::client
