// 修改单据 of an outsourcing bill (外协单): the modal twin of 外协开单 (TForm_OT_Reg), opened by
// 外协查询 (editable) and by the reports and reminders (ViewOnly, caption 单据明细). It reads the
// bill OutId with its lines and shows the stored amounts; 关联客户 shows the customer of the
// related order (a double click shows that order in the order viewer). While the bill is pending and the caller allows it, 保存 (right 1300105)
// sends the header fields that differ from the loaded row (OtOutChangedSet) with the line
// changes in one SO_EditBill kind 1 action 0, nothing at all when nothing changed; Saved turns
// 1 and the window closes. An audited or received bill, or a viewer, keeps 保存 and the
// related-order button disabled: whatever is changed on the screen is never sent.
#pragma once

#include "client/outsourcing/Ot_reg.h"

namespace xh::client {

class TForm_OT_Edit1 : public TForm_OT_Reg {
    Q_OBJECT
public:
    explicit TForm_OT_Edit1(QWidget *parent = nullptr);

    qint64 OutId = 0;  // set by the caller before the run
    bool ShowDone = false; // the stored bill is shown

    QLineEdit *Edit5;  // 关联客户

    // Saves the changes; true when stored (or nothing changed).
    bool SaveChangedBill();

public slots:
    void SaveClick(); // 保存

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // 关联客户's double click: the related business order in the order viewer.
    void Edit5DblClick();
};

} // namespace xh::client
