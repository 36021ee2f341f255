// 修改单据 of an offset bill (TForm_AC_Income_Edit1, title 应收应付对冲单): the editor twin of
// 应收应付对冲开单 (TForm_AC_Income), opened modally by 应收应付对冲查询's 修改单据 and, view-only
// (caption 单据明细), through the catalogue of bill kinds (ac_income). The same header, the two
// grids with their line rules, the open-item picker of the bill's partner, 自动分配 and the
// checks of the entry form.
//
// Its own: the bill BillId is read from v_ac_income and its lines from v_ac_incomedetail, the
// receivable lines (typeflag 0) into the upper grid and the payable lines (typeflag 1) into the
// lower one; 往来单位 stays as stored (no "...", no quick add), no 新单 and no print controls.
// 保存 (修改, 1601205) sends the header fields that differ from the loaded row
// (OffsetChangedSet) with the inserts, updates and deletes of the lines of both grids, nothing
// at all when nothing changed; 审核 (1601208) the same with the audit, sent even when nothing
// changed. A stored save sets Saved and closes the window; a refusal keeps everything typed
// (the server changed nothing). A viewer, an audited bill and a bill that cannot be read keep
// 保存, 审核 and 自动分配 disabled: whatever is changed on the screen is never sent.
#pragma once

#include "client/accounts/offsets/Ac_income.h"

namespace xh::client {

class TForm_AC_Income_Edit1 : public TForm_AC_Income {
    Q_OBJECT
public:
    explicit TForm_AC_Income_Edit1(QWidget *parent = nullptr);

    bool BillLoaded = false; // the stored bill is shown

    // Saves (audit false) or saves and audits the changes; true when stored (or nothing to send).
    bool SaveChangedBill(bool audit);

public slots:
    void SaveClick();  // 保存
    void AuditClick(); // 审核

protected:
    void FormShow() override;

private:
    // The stored lines came in one set: the payable ones go to their own grid.
    void splitStoredLines();
    void saveClick(bool audit);
};

} // namespace xh::client
