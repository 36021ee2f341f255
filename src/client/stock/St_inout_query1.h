// 出入库查询 (TForm_ST_Inout_Query1): the stock in/out bills on the paged bill list, configured
// from the kind's row (InOutListKind, StockListDescriptor); 修改单据 opens the bill in the editor
// its kind registers (TForm_ST_Inout in OpenMode::Edit; RegisterStockForms).
#pragma once

#include "client/frames/BillListWindow.h"

namespace xh::client {

class TForm_ST_Inout_Query1 : public BillListWindow {
    Q_OBJECT
public:
    explicit TForm_ST_Inout_Query1(QWidget *parent = nullptr);
};

} // namespace xh::client
