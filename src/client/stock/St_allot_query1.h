// 调拨查询 (TForm_ST_Allot_Query1): the 调拨单 bills on the paged bill list, configured from the
// kind's row (TransferListKind, StockListDescriptor); 修改单据 opens the bill in the editor
// its kind registers (TForm_ST_Allot in OpenMode::Edit; RegisterStockForms).
#pragma once

#include "client/frames/BillListWindow.h"

namespace xh::client {

class TForm_ST_Allot_Query1 : public BillListWindow {
    Q_OBJECT
public:
    explicit TForm_ST_Allot_Query1(QWidget *parent = nullptr);
};

} // namespace xh::client
