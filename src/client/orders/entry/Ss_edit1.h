// 修改单据 of a quote: the order editor's window over ss_quote (the quote's row, QuoteFormKind);
// 保存 only for a quote not yet confirmed (billstate 0).
#pragma once

#include "client/orders/entry/SsBillEditor.h"

namespace xh::client {

class TForm_SS_Edit1 : public SsBillEditor {
    Q_OBJECT
public:
    explicit TForm_SS_Edit1(QWidget *parent = nullptr);
};

} // namespace xh::client
