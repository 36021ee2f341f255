// 引用采购订单 (TForm_PP_Order_Select1): the open purchase order lines (v_pp_order_select1) on
// the paged bill list as a modal picker; the receipt windows read the chosen rows with
// ChosenSourceLines (PpTakeLines.h).
#pragma once

#include "client/frames/BillListWindow.h"

namespace xh::client {

// The settings of the picker: every open line, a keyword over eight columns, no state.
BillListDescriptor PpOrderSelectDescriptor();

class TForm_PP_Order_Select1 : public BillListWindow {
    Q_OBJECT
public:
    explicit TForm_PP_Order_Select1(QWidget *parent = nullptr);
};

} // namespace xh::client
