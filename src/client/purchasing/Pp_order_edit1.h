// 修改单据 of a purchase order (采购订单): the editor twin of 采购订单 (TForm_PP_Order), opened
// modally by 采购订单查询 (editable) and by reports and the stock windows (ViewOnly, caption
// 单据明细). It reads the order OrderId and its lines; while the order is pending and the caller
// allows it, 保存 sends the header fields that differ from the loaded row (PpOrderChangedSet)
// with the line changes, 审核 the same with the audit (sent even when nothing changed); the
// rights 1400205 (修改) and 1400208 (审核) are tested first. Saved turns 1 on a stored save.
// The supplier has no "..." here, and a name never taken is emptied (no quick add).
#pragma once

#include "client/purchasing/Pp_order.h"

namespace xh::client {

class TForm_PP_Order_Edit1 : public TForm_PP_Order {
    Q_OBJECT
public:
    explicit TForm_PP_Order_Edit1(QWidget *parent = nullptr);

    qint64 OrderId = 0; // set by the caller before the run

    // Saves (audit false) or saves and audits the changes; true when stored (or nothing changed).
    bool SaveChangedOrder(bool audit);

protected:
    void FormShow() override;

private:
    void saveClick(bool audit);
};

} // namespace xh::client
