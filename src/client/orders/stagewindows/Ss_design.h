// 设计样图: the stage window of the orders waiting for their design (stage 1). 设计完工 moves
// the ticked orders (else the selected one) on to their next stage, 返回业务确认 sends them
// back; 修改单据 opens the order editor; the lower tabs are 项目 and 图文, whose editing needs
// 编辑图文 and whose download needs 下载图文. No double-click action.
#pragma once

#include "client/orders/common/OrderListWindow.h"

class QAction;

namespace xh::client {

class OrderDocsTab;

class TForm_SS_Design : public OrderListWindow {
    Q_OBJECT
public:
    static OrderListDescriptor Descriptor();
    explicit TForm_SS_Design(QWidget *parent = nullptr);

    QAction *N13;       // 修改单据
    OrderDocsTab *Docs; // 图文

public slots:
    void N13Click();
};

} // namespace xh::client
