// 业务确认: the stage window of the orders waiting to be confirmed (stage 0). 修改 (and a
// double click) opens the order editor; 删除 and 通过 send their moves over the ticked
// orders (else the selected one) and list what the server refused; the lower tabs are 项目
// and 图文 with all its buttons.
#pragma once

#include "client/orders/common/OrderListWindow.h"

class QPushButton;

namespace xh::client {

class OrderDocsTab;

class TForm_SS_Pass : public OrderListWindow {
    Q_OBJECT
public:
    static OrderListDescriptor Descriptor();
    explicit TForm_SS_Pass(QWidget *parent = nullptr);

    QPushButton *BitBtn1; // 修改
    OrderDocsTab *Docs;   // 图文

public slots:
    void BitBtn1Click();
    void ListView1DblClick() override;
};

} // namespace xh::client
