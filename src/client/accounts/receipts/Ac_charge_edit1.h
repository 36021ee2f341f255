// 修改单据 of a receipt (收款单) or payment (付款单): the editor twin of 收款开单 / 付款开单
// (TForm_AC_Charge), opened modally by 收付款查询 (editable) and, view-only (caption 单据明细),
// through the catalogue of bill kinds (ac_charge): the open-item router, the receipts of a
// business order, the ledgers. The window is made for the stored bill's kind (OpenChargeBill
// reads its billtype first): the same header, lines, picker, amount rules and 自动分配.
//
// Its own: the bill BillId and its lines are read (the stored amounts shown as stored, not
// recomputed); 往来单位 and the sort (应收款 / 预收款) stay as stored; 保存 (修改 of the bill's
// window, 1600105 / 1600205) sends the header fields that differ from the loaded row
// (AcChargeChangedSet) with the inserts, updates and deletes of the lines, nothing at all when
// nothing changed; 审核 (1600108 / 1600208) the same with the audit, sent even when nothing
// changed (the server also wants 修改 when 审核 carries changes). A stored save sets Saved and
// closes the window; a refusal keeps everything typed. A viewer, an audited bill and a bill
// that cannot be read keep 保存, 审核 and 自动分配 disabled: whatever is changed on the screen is
// never sent.
#pragma once

#include "client/accounts/receipts/Ac_charge.h"

namespace xh::client {

struct OpenRequest;

class TForm_AC_Charge_Edit1 : public TForm_AC_Charge {
    Q_OBJECT
public:
    // chargeKind: the stored bill's billtype (0 receipt, 1 payment).
    explicit TForm_AC_Charge_Edit1(int chargeKind, QWidget *parent = nullptr);

    bool BillLoaded = false; // the stored bill is shown

    // Saves (audit false) or saves and audits the changes; true when stored (or nothing to send).
    bool SaveChangedBill(bool audit);

public slots:
    void SaveClick();  // 保存
    void AuditClick(); // 审核

protected:
    void FormShow() override;

private:
    void saveClick(bool audit);
};

// The bill's kind as stored (billtype of v_ac_charge), nothing when it cannot be read.
std::optional<int> StoredChargeKind(qint64 chargeId);
// The catalogue's opener of ac_charge: the editor of the stored bill's kind (view-only for
// OpenMode::ViewOnly); gives Saved. A bill that cannot be read opens nothing (0).
int OpenChargeBill(const OpenRequest &request);

} // namespace xh::client
