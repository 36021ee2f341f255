// 送货安装: the stage window of the orders waiting for delivery and installation (stage 3).
// 送货安装完工 moves the ticked orders (else the selected one) on to 业务结算; 送货安装派工
// dispatches the selected order (TForm_SS_Express_Edit3) and keeps its row, read again;
// 返回业务确认/设计样图/加工制作 send orders back, each failure told by the order's code;
// 修改单据 opens the order editor. Lower tabs: 项目, 送货员, 安装员.
#pragma once

#include "client/orders/common/OrderListWindow.h"

class QAction;
class QPushButton;

namespace xh::client {

class TForm_SS_Express : public OrderListWindow {
    Q_OBJECT
public:
    static OrderListDescriptor Descriptor();
    explicit TForm_SS_Express(QWidget *parent = nullptr);

    QPushButton *BitBtn3; // 送货安装派工
    QAction *N17;         // 修改单据

public slots:
    void BitBtn3Click();
    void N17Click();
};

} // namespace xh::client
