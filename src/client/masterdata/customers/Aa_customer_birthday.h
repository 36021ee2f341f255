// 客户生日提醒: the customers in use whose birthday falls within the next days (the
// account-set setting birthdayahead), so that the operator can greet them or export the
// list. An unpaged, modal configuration of the list frame with ticks; the navigation page
// opens it by its link "ShowForm_KHSR" (ShowCustomerBirthdays), no right tested. 发送短信 opens
// the bulk SMS window of the office subsystem on the customers to write to (the ticked rows,
// else the selected one: Openable::CustomerMessages); while none is registered it stays
// disabled.
#pragma once

#include "client/frames/ListFrame.h"

namespace xh::client {

class TForm_AA_Customer_Birthday : public ListFrame {
    Q_OBJECT
public:
    explicit TForm_AA_Customer_Birthday(QWidget *parent = nullptr);

    // 发送短信 on the left (the frame's hidden 查询 button is not this one), 导出 beside 退出.
    QToolButton *SpeedButton3; // 发送短信
    QToolButton *SpeedButton2; // 导出
    QAction *N6;  // 刷新
    QAction *N16; // 全选
    QAction *N18; // 全清
    QAction *N4;  // 反选

    // The days ahead of this opening, read once when the window is first shown.
    qint64 AheadDays() const { return aheadDays_; }

public slots:
    void SpeedButton3Click();

protected:
    QString ShowCondition() const override;

private:
    mutable qint64 aheadDays_ = 0;
};

// Opens the birthday list modally (maximized) and frees it.
void ShowCustomerBirthdays(QWidget *owner);

} // namespace xh::client
