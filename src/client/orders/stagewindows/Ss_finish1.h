// 业务审核: the stage window of the settled orders waiting for their audit (stage 5). 审核通过
// ends the ticked orders (else the selected one: the server records the auditor and the
// date); 返回结算 sends them back to 业务结算, the server reversing the settlement's receipt
// and open item; 修改提成奖惩 edits the selected order's commission and reward/penalty lines
// (TForm_AA_Dispatchdetail_Edit1); 业务明细 and a double click open the order viewer. Lower
// tabs: 项目, 提成明细, 奖惩明细. Under them, in red, the server's note of the selected order's
// commission formulas that could not be reckoned (whose, and why). No printing.
#pragma once

#include "client/orders/common/OrderListWindow.h"

class QAction;
class QLabel;
class QPushButton;

namespace xh::client {

class TForm_SS_Finish1 : public OrderListWindow {
    Q_OBJECT
public:
    static OrderListDescriptor Descriptor();
    explicit TForm_SS_Finish1(QWidget *parent = nullptr);

    QPushButton *BitBtn3;    // 修改提成奖惩
    QAction *N10;            // 业务明细
    QLabel *CommissionNote;  // the selected order's commissionnote; hidden without one

public slots:
    void BitBtn3Click();
    void ListView1DblClick() override;

private:
    void showCommissionNote();
};

} // namespace xh::client
