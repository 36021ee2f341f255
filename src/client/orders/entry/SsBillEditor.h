// 修改单据: the editors of a stored order (TForm_SS_Edit2) and quote (TForm_SS_Edit1), modal
// windows on the order family's form. Shown, the editor loads the bill once: its header row
// (ClientDataSet1, never edited) and its lines (ClientDataSet2, whose change log then holds
// every later change), and the staff for 开单人. 保存 sends only what differs from the loaded
// row and the line changes (nothing changed: no call), sets Saved and closes; 退出 and
// Escape close without saving. A load that failed, or a bill that is gone, is told, and
// 保存 stays disabled; a confirmed quote opens with 保存 disabled, and so does a bill opened
// only to be looked at (ViewOnly, caption 单据明细).
#pragma once

#include "client/orders/entry/SsBillForm.h"
#include "client/orders/entry/SsFormKinds.h"

#include <QVariantHash>

namespace xh::transport {
class CallAhead;
}

namespace xh::client {

class SsBillEditor : public SsBillForm {
    Q_OBJECT
public:
    // The editor of the kind's stored bills (业务单 or 报价单).
    SsBillEditor(const SsFormKind &kind, QWidget *parent);
    ~SsBillEditor() override;

    QComboBox *EditOPList;    // 开单人 (objectName EditOP): the staff, ids as item data
    QPushButton *BitBtn1;     // 保存(&S)
    QPushButton *BitBtn3;     // 退出(&C)

    // Other windows open it through the catalogue of bill kinds (OpenBill of ss_service,
    // ss_quote), its ViewOnly (caption 单据明细) and exec() the bill layer's.
    // The loaded header row, field by field (empty when the bill was not found).
    const QVariantHash &loadedRow() const { return LoadedHeader; }

public slots:
    void BitBtn1Click(); // 保存
    void BitBtn3Click(); // 退出
    // Closes without saving (as 退出), for code that handles the editor as a dialog.
    void reject() { BitBtn3Click(); }

protected:
    void FormShow() override;

private:
    // 开单人's list from the staff read sent ahead, or read now without one.
    void loadStaff(xh::transport::CallAhead *ahead);
    void fillHeader();

    const SsFormKind &kind_;
};

} // namespace xh::client
