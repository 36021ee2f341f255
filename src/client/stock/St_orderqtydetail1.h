// 在途量明细 (TForm_ST_OrderqtyDetail1): what stands behind a product's quantity in transit
// (v_st_orderqtydetail of GoodsId, set by the opener: open lines of audited purchase orders,
// receipt lines not yet moved into stock), in the operator's layout of grid "在途量明细", all
// rows at once, with the totals bar under the list. A modal list opened by 总库存; 单据 (and
// a double click) shows the row's document read-only: a purchase order (by_referbilltype 1)
// through the installed order viewer, any other through the purchase bill viewer the
// purchasing unit installs for the stock windows (TForm_ST_Inout_Edit1). 导出 exports the
// rows (never the totals).
#pragma once

#include "client/frames/ListFrame.h"

#include <functional>

namespace xh::client {

class ListTotalsBar;

ListFrameConfig OrderqtyDetailConfig();

class TForm_ST_OrderqtyDetail1 : public ListFrame {
    Q_OBJECT
public:
    explicit TForm_ST_OrderqtyDetail1(QWidget *parent = nullptr);

    qint64 GoodsId = 0; // set by the opener before the window is shown
    QToolButton *SpeedButton1; // 单据
    QToolButton *SpeedButton2; // 导出
    ListTotalsBar *TotalsBar;

    // The viewer of a purchase order (its id, view-only); none: 单据 does nothing on an order.
    using PurchaseOrderViewer = std::function<void(QWidget *owner, int orderId)>;
    static void InstallPurchaseOrderViewer(PurchaseOrderViewer viewer);

public slots:
    void SpeedButton1Click();
    void ListView1DblClick() override;

protected:
    QString ShowCondition() const override;
};

} // namespace xh::client
