// 提成奖惩明细 (TForm_OA_Dispatchdetail2): the commission and reward/penalty lines of a condition
// its opener gives (ReportWhere: the audited lines of one staff member in a period,
// CommissionDrillCondition), all in one list with their totals under it, in the columns of
// 员工提成奖惩; the second column green for a commission, purple for a reward or penalty. 单据
// (and a double click) opens the line's source bill through the router where it has one; 导出
// needs no right. Modal, unpaged, no search and no pop-up menu.
//
//     ShowCommissionDrillDown(this, CommissionDrillCondition(staffId, from, to));
#pragma once

#include "client/frames/ListFrame.h"

class QToolButton;

namespace xh::client {

ListFrameConfig CommissionDrillConfig();

class TForm_OA_Dispatchdetail2 : public ListFrame {
    Q_OBJECT
public:
    explicit TForm_OA_Dispatchdetail2(QWidget *parent = nullptr);

    QString ReportWhere;       // the whole condition; set before the window is shown
    QToolButton *SpeedButton1; // 单据
    QToolButton *SpeedButton2; // 导出

public slots:
    void SpeedButton1Click();
    void ListView1DblClick() override;

protected:
    QString ShowCondition() const override;
};

// Shows the drill-down of the condition modally over owner.
void ShowCommissionDrillDown(QWidget *owner, const QString &reportWhere);

} // namespace xh::client
