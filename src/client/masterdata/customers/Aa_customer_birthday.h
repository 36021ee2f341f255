// 客户生日提醒: the customers in use whose birthday falls within the next days (the
// account-set setting birthdayahead), so that the operator can greet them or export the
// list. An unpaged, modal configuration of the list frame with ticks; the navigation page
// opens it by its link "ShowForm_KHSR" (ShowCustomerBirthdays), no right tested.
#pragma once

#include "client/frames/ListFrame.h"

#include <functional>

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

    // The bulk SMS window (发送短信) of the office subsystem, given the customers to write
    // to (the ticked rows, else the selected one). Until one is set, 发送短信 stays disabled.
    using SmsSender = std::function<void(QWidget *owner, const QList<qint64> &companyIds)>;
    static void SetSmsSender(SmsSender sender);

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
