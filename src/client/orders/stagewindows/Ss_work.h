// 加工制作: the stage window of the orders in production (stage 2). Beside the list 制作员
// and 使用材料 open the order's editors, 生成出库单 asks the server for the stock-out bill of
// each ticked order's materials (rows and ticks stay; the server refuses a second one) and
// 加工制作完工 moves the ticked orders (else the selected one) on; the list menu sends them back
// to 业务确认 or 设计样图, opens the order editor and adds production staff to every ticked
// order. Lower tabs: 项目, 图文 (download only), 使用材料, 关联出库单 (the stock-out bills made
// from the order, 待审核 in red), 制作员. No double-click action.
#pragma once

#include "client/orders/common/OrderListWindow.h"

class QAction;
class QTableWidget;

namespace xh::client {

class OrderDocsTab;

class TForm_SS_Work : public OrderListWindow {
    Q_OBJECT
public:
    static OrderListDescriptor Descriptor();
    explicit TForm_SS_Work(QWidget *parent = nullptr);

    // The lower pages, by index.
    static constexpr int LinesPage = 0, DocsPage = 1, MaterialsPage = 2, StockOutPage = 3, StaffPage = 4;

    QPushButton *BitBtn4;   // 制作员
    QPushButton *BitBtn2;   // 使用材料
    QPushButton *BitBtn1;   // 生成出库单
    QAction *N14;           // 修改单据
    QAction *N11;           // 批量添加制作员
    OrderDocsTab *Docs;     // 图文
    QTableWidget *ListView4; // 关联出库单

    // Lists the stock-out bills made from the order (0 clears the list); a failed read
    // leaves the rows as they were.
    void LoadStockOutBills(qint64 orderId);

public slots:
    void BitBtn4Click();
    void BitBtn2Click();
    void BitBtn1Click();
    void N14Click();
    void N11Click();
};

} // namespace xh::client
