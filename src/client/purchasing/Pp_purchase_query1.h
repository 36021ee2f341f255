// 采购查询 (TForm_PP_Purchase_Query1): the purchase receipts and returns on the paged bill list,
// configured by PpPurchaseQueryDescriptor, with the lines of the selected bill below and the
// second column coloured by the kind of bill. 审核, 反审核 and 删除 act on the ticked bills in
// their state (else the selected one) through the server, which posts and reverses the stock
// and the payable; 高级查询 replaces the condition by the combined conditions
// (PpPurchaseGroupConditions); 修改单据 opens the bill's editor.
#pragma once

#include "client/frames/BillListWindow.h"

class QToolButton;

namespace xh::client {

class TForm_PP_Purchase_Query1 : public BillListWindow {
    Q_OBJECT
public:
    explicit TForm_PP_Purchase_Query1(QWidget *parent = nullptr);

    QToolButton *SpeedButton4 = nullptr; // 高级查询

public slots:
    // 高级查询: a non-empty ConditionText becomes the condition (page 1); an empty one changes
    // nothing and reads nothing.
    void SpeedButton4Click();
};

} // namespace xh::client
