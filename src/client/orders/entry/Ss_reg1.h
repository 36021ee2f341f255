// 报价开单: the quote entry window. The order entry window's frame, header, lines and save
// with the quote's row (QuoteFormKind): lines of v_ss_quotedetail, codes of series 9, the 报价单
// print styles, saved as quotes (kind 2) with no message, and no 确认.
#pragma once

#include "client/orders/entry/Ss_reg2.h"

namespace xh::client {

class TForm_SS_Reg1 : public TForm_SS_Reg2 {
    Q_OBJECT
public:
    // The bill form's configuration of 报价开单.
    static SsBillConfig Config();

    explicit TForm_SS_Reg1(QWidget *parent = nullptr);
};

} // namespace xh::client
