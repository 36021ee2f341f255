// 采购订单查询 (TForm_PP_Order_Query1): the purchase orders on the paged bill list, configured by
// PpOrderQueryDescriptor; 修改单据 opens the order in the editor its kind registers
// (TForm_PP_Order in its editor mode, RegisterPurchasingForms).
#pragma once

#include "client/frames/BillListWindow.h"

namespace xh::client {

class TForm_PP_Order_Query1 : public BillListWindow {
    Q_OBJECT
public:
    explicit TForm_PP_Order_Query1(QWidget *parent = nullptr);
};

} // namespace xh::client
