// 修改单据 of a purchase receipt or return (title 采购单): the editor twin of 采购开单
// (TForm_PP_Purchase), opened modally by 采购查询 (editable) and, view-only (caption 单据明细),
// from the stock, money and report windows (through the catalogue of bill kinds, pp_purchase).
// It reads the bill PurchaseId and its lines; 保存 sends the header fields that differ from the
// loaded row (PpPurchaseChangedSet) with the line changes, 审核 the same with the audit (sent
// even when nothing changed); the rights 1400305 (修改) and 1400308 (审核) of 采购开单 are tested
// first. Both stay disabled for a viewer, an audited bill and a bill that is gone. The bill
// type is the stored one and cannot be changed here; 引用采购订单 serves a receipt, 引用采购入库单
// a return. Saved turns 1 on a stored save.
#pragma once

#include "client/purchasing/Pp_purchase.h"

namespace xh::client {

class TForm_PP_Purchase_Edit1 : public TForm_PP_Purchase {
    Q_OBJECT
public:
    explicit TForm_PP_Purchase_Edit1(QWidget *parent = nullptr);

    qint64 PurchaseId = 0; // set by the caller before the run

    // Saves (audit false) or saves and audits the changes; true when stored (or nothing changed).
    bool SaveChangedBill(bool audit);

protected:
    void FormShow() override;

private:
    void saveClick(bool audit);
};

} // namespace xh::client
