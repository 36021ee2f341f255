// 修改单据 of a business order (the order's row, OrderFormKind), and EditBusinessOrder, the way
// the stage windows open it.
#pragma once

#include "client/orders/entry/SsBillEditor.h"

namespace xh::client {

class TForm_SS_Edit2 : public SsBillEditor {
    Q_OBJECT
public:
    explicit TForm_SS_Edit2(QWidget *parent = nullptr);
};

// Opens the order editor on the order (serviceid) modally; 1 when it was saved, else 0.
int EditBusinessOrder(qint64 serviceId);

} // namespace xh::client
