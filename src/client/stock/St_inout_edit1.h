// 修改单据 of a stock in/out bill (title 出入库单): the editor twin of 出入库开单 (TForm_ST_Inout),
// opened modally by 出入库查询 (editable) and by the movement reports (ViewOnly, caption
// 单据明细). It reads the bill InoutId and its lines; 保存 sends the header fields that differ
// from the loaded row (StInoutChangedSet) with the line changes, 审核 the same with the audit
// (sent even when nothing changed); the rights 1500305 (修改) and 1500308 (审核) of 出入库开单
// are tested first. Both stay disabled for a viewer, an audited bill, a bill the server made
// from another bill (引用类型, referbilltype not 0) and a bill that is gone. The bill type is
// the stored one and cannot be changed here (the in/out types follow it). 查看引用的原始单据>>
// shows the purchase bill a server-made bill came from, view-only, through the catalogue of
// bill kinds.
// Saved turns 1 on a stored save.
#pragma once

#include "client/stock/St_inout.h"

namespace xh::client {

class TForm_ST_Inout_Edit1 : public TForm_ST_Inout {
    Q_OBJECT
public:
    explicit TForm_ST_Inout_Edit1(QWidget *parent = nullptr);

    qint64 InoutId = 0; // set by the caller before the run

    QLineEdit *Edit5;          // 引用类型 (by_referbilltype)
    QToolButton *SpeedButton2; // 查看引用的原始单据>>

    // Saves (audit false) or saves and audits the changes; true when stored (or nothing changed).
    bool SaveChangedBill(bool audit);

public slots:
    void SpeedButton2Click();

protected:
    void FormShow() override;

private:
    void saveClick(bool audit);
};

} // namespace xh::client
