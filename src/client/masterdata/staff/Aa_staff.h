// 员工目录: every staff member in one unpaged list whose columns follow the operator's layout
// of the grid 员工目录, with the department tree on the left and a one-field search above.
// From it staff are added and changed in the staff editor, deleted, their pictures managed,
// an SMS sent, a login password reset to empty, the list exported.
#pragma once

#include "client/frames/ListFrame.h"

namespace xh::client {

ListFrameConfig StaffListConfig();

class TForm_AA_Staff : public ListFrame {
    Q_OBJECT
public:
    explicit TForm_AA_Staff(QWidget *parent = nullptr);

    QToolButton *SpBtAdd;    // 新增
    QToolButton *SpBtEdit;   // 修改
    QToolButton *SpBtDelete; // 删除
    QAction *N13;            // 发送短信
    QAction *N15;            // 图片管理
    QAction *N11;            // 重置登陆密码为空

    // The staffid of the selected row; nothing when no row is selected.
    std::optional<qint64> SelectedStaffId() const;

public slots:
    void SpBtAddClick();
    void SpBtEditClick();
    void SpBtDeleteClick();
    void N13Click();
    void N15Click();
    void N11Click();
    void ListView1DblClick() override;

protected:
    QString TreeCondition(const NODEDATA &node, bool root) const override;
    std::optional<QString> QueryCondition() const override;
    QString ShowAllCondition() const override;

private:
    // The staff editor over this list's rows: 0 a new staff member (of the department, 0 for
    // none), 1 the staff member staffId.
    void openStaffEditor(int editMode, qint64 staffId, qint64 departmentId);
};

} // namespace xh::client
