// 员工提成奖惩 (TForm_OA_Dispatchdetail): the staff's commission lines and reward/penalty lines
// on the paged list frame, chosen by the staff tree 员工, the business dates and the audit state
// (at opening: the audited lines of this month up to today), with the totals of the page under
// the list; unaudited lines in red with the pending mark. 新增 (员工提成奖惩's 新增) and 修改 (员工提成奖惩's 修改) open
// the lines editor for reward/penalty lines of the list's own (source 20), 删除 (员工提成奖惩's 删除) deletes
// such a line; 业务明细 (and a double click) opens the line's source bill through the router,
// offered only for a line whose source is a bill (a business order); 导出Excel needs 员工提成奖惩's 导出.
#pragma once

#include "client/frames/ListFrame.h"

class QComboBox;
class QDateEdit;
class QToolButton;

namespace xh::client {

// The frame's settings; the staff tree holds every staff member in use, by name.
ListFrameConfig CommissionListConfig();

class TForm_OA_Dispatchdetail : public ListFrame {
    Q_OBJECT
public:
    explicit TForm_OA_Dispatchdetail(QWidget *parent = nullptr);

    QComboBox *ComboBox2;         // 待审核, 已审核, 全部状态
    QDateEdit *DateTimePicker1;   // from: the first day of this month at opening
    QDateEdit *DateTimePicker2;   // to: today
    QToolButton *SpeedButton5;    // 查询
    QToolButton *SpdOperator;     // 其它操作: the pop-up under the button
    QAction *N2;                  // 新增
    QAction *N3;                  // 修改
    QAction *N4;                  // 删除
    QAction *N9;                  // 业务明细

    // The line of the selected row (0 for none).
    qint64 SelectedLineId() const;

public slots:
    void SpeedButton5Click();
    void N2Click();
    void N3Click();
    void N4Click();
    void N9Click();
    void ListView1DblClick() override;

protected:
    QString ShowCondition() const override;
    QString TreeCondition(const NODEDATA &node, bool root) const override;

private:
    // The selected row when it is a line of the list's own (source 20); -1 otherwise.
    int ownLineRow() const;
    // The line editor of the list's own lines (line 0: a new one); the page again after a save.
    void openEditor(qint64 lineId);
    void updateActions();
};

} // namespace xh::client
