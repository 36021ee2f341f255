// 客户目录: the customer list, an MDI child opened by the main menu after the browse right
// (客户目录's 浏览). The list frame set up with the customer view and category tree, plus
// 新增/修改 through the customer editor, 删除 of ticked customers, the batch updates of
// category, salesman, discount and flags, the customer's history and the combined query.
#pragma once

#include "client/foundation/helpers/SetList.h"
#include "client/masterdata/customers/PartnerList.h"

class QAction;

namespace xh::client {

// The frame's settings of the customer list.
ListFrameConfig CustomerListConfig();

class TForm_AA_Customer : public PartnerList {
    Q_OBJECT
public:
    explicit TForm_AA_Customer(QWidget *parent = nullptr);

    QToolButton *SpeedButton4; // 高级查询
    QAction *N11; // 发送短信 (shown where the SMS window is registered)
    QAction *N5;  // 历史业务
    QAction *N3;  // 更新业务员
    QAction *N21; // 更新客户类别
    QAction *N9;  // 更新优惠折扣 (present, not shown)
    QAction *N22; // 更新客户标志

public slots:
    void N11Click();
    void N5Click();
    void N21Click();
    void N9Click();
    void N22Click();
    void SpeedButton4Click();
};

} // namespace xh::client
