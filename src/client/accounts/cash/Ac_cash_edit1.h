// 修改单据 of an income (其它收入单) or expense (费用开支单) bill: the editor twin of 其它收入 /
// 费用开支 (TForm_AC_Cash), opened modally by 收入费用查询 (editable) and, view-only, through the
// catalogue of bill kinds (ac_cash): the cash reports and the account ledger. The window is made
// for the stored bill's kind (OpenCashBill reads its billtype first): the same header, lines,
// item picker and amount rules.
//
// Its own: the bill BillId and its lines are read; 保存 (修改 of the bill's window, 1600405 /
// 1600505) sends the header fields that differ from the loaded row (AcCashChangedSet, 总金额
// among them whenever a line's amount changed) with the inserts, updates and deletes of the
// lines, nothing at all when nothing changed; 审核 (1600408 / 1600508) the same with the audit,
// sent even when nothing changed (the server also wants 修改 when 审核 carries changes). A
// stored save sets Saved and closes the window; a refusal keeps everything typed. A viewer, an
// audited bill and a bill that cannot be read keep 保存 and 审核 disabled: whatever is changed
// on the screen is never sent. Captions: 修改单据 (单据明细 to view) for an income, 费用开支 for an
// expense either way.
#pragma once

#include "client/accounts/cash/Ac_cash.h"

#include <optional>

namespace xh::client {

struct OpenRequest;

class TForm_AC_Cash_Edit1 : public TForm_AC_Cash {
    Q_OBJECT
public:
    // cashKind: the stored bill's billtype (0 income, 1 expense).
    explicit TForm_AC_Cash_Edit1(int cashKind, QWidget *parent = nullptr);

    bool BillLoaded = false; // the stored bill is shown and may be saved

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

// The bill's kind as stored (billtype of v_ac_cash), nothing when it cannot be read.
std::optional<int> StoredCashKind(qint64 cashId);
// The catalogue's opener of ac_cash: the editor of the stored bill's kind (view-only for
// OpenMode::ViewOnly); gives Saved. A bill that cannot be read opens nothing (0).
int OpenCashBill(const OpenRequest &request);

} // namespace xh::client
