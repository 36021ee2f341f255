// 修改单据 of a supplementary bill (TForm_AC_Rebate_Edit1, title 补充单): the editor twin of
// 补充应收应付开单, opened modally by 补充应收应付查询 (editable) and, view-only (caption 单据明细),
// through the catalogue of bill kinds (ac_rebate): the open-item router's viewer of the sources
// 19, 20, 119 and 120 (OpenSourceBill). The bill BillId is read from v_ac_rebate; 账款类别 offers
// the two types of its stored side, which cannot change (the side buttons are not shown); "..."
// picks another partner as in the entry form, and a name never taken is emptied (no quick add).
// 保存 (1601005) sends the fields that differ from the loaded row (RebateChangedSet), nothing at
// all when nothing changed; 审核 (1601008) the same with the audit, sent even when nothing
// changed. A stored save sets Saved and closes the window; a refusal keeps everything typed. A
// viewer, an audited bill and a bill that cannot be read keep 保存 and 审核 disabled.
#pragma once

#include "client/accounts/loans/Ac_rebate.h"

namespace xh::client {

class TForm_AC_Rebate_Edit1 : public TForm_AC_Rebate {
    Q_OBJECT
public:
    explicit TForm_AC_Rebate_Edit1(QWidget *parent = nullptr);

    bool BillLoaded = false;

    bool SaveChangedBill(bool audit);

public slots:
    void SaveClick();
    void AuditClick();

protected:
    void FormShow() override;

private:
    void saveClick(bool audit);
};

} // namespace xh::client
