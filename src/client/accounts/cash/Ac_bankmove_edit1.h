// 修改单据 of an account transfer (账户转账单): the editor twin of 账户转账开单, opened modally by
// 账户转账查询 (editable) and, view-only (caption 单据明细), through the catalogue of bill kinds
// (ac_bankmove). The stored transfer is read from v_ac_bankmove (its operator shown as 开单人);
// 保存 (1600705) sends the fields that differ from it (AcBankmoveChangedSet), nothing at all when
// nothing changed; 审核 (1600708) sends the same with the audit, even when nothing changed. The
// checks are the entry form's. A stored save sets Saved and closes the window; a refusal keeps
// everything typed. A viewer, an audited transfer and one that cannot be read keep 保存 and 审核
// disabled.
#pragma once

#include "client/accounts/cash/Ac_bankmove.h"

namespace xh::client {

class TForm_AC_Bankmove_Edit1 : public TForm_AC_Bankmove {
    Q_OBJECT
public:
    explicit TForm_AC_Bankmove_Edit1(QWidget *parent = nullptr);

    bool BillLoaded = false; // the stored transfer is shown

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

} // namespace xh::client
