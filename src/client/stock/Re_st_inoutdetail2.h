// 出入库明细 of one product (TForm_RE_ST_InOutDetail2): its stock movements as the books
// posted them (v_st_movedetail: the bill, its kind, the warehouse, quantity in or out, price,
// amount, the cost price after the move), oldest first, with the totals bar. Opened modally
// by the stock inquiries with ReportCode 9 (every kind of movement) and Condition1, the
// product (" and a.goodsid=5") or the product in one warehouse (" and a.storeid=3 and
// a.goodsid=5"); the movement reports will open it the same way.
#pragma once

#include "client/frames/ListFrame.h"

namespace xh::client {

ListFrameConfig StockMovesConfig();

class TForm_RE_ST_InOutDetail2 : public ListFrame {
    Q_OBJECT
public:
    explicit TForm_RE_ST_InOutDetail2(QWidget *parent = nullptr);

    int ReportCode = 9;  // 9: every kind of movement
    QString Condition1;  // appended to "1=1"

protected:
    QString ShowCondition() const override;
};

} // namespace xh::client
