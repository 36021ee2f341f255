// 业务结算: the stage window of the orders waiting for their settlement (stage 4). 结算收款
// settles the selected order through the receipt dialog (TForm_SS_Charge_Customer);
// 批量结算收款 settles the ticked orders (else the selected one) with today's settlement date
// and the amounts they carry; 返回业务确认/设计样图/加工制作/送货安装 send them back; 修改单据
// opens the order editor; 业务明细 and a double click open the order viewer (a double click
// never settles). The 项目 tab exports to Excel.
#pragma once

#include "client/orders/common/OrderListWindow.h"

class QAction;
class QPushButton;

namespace xh::client {

class TForm_SS_Charge : public OrderListWindow {
    Q_OBJECT
public:
    static OrderListDescriptor Descriptor();
    explicit TForm_SS_Charge(QWidget *parent = nullptr);

    QPushButton *BitBtn1; // 结算收款
    QAction *N18;         // 修改单据
    QAction *N12;         // 业务明细

    // The SET list of the batch settle: the settlement date, today.
    static QString BatchSettleSet();

public slots:
    void BitBtn1Click();
    void N18Click();
    void ListView1DblClick() override;
};

} // namespace xh::client
