// 员工生日提醒: the staff in service whose birthday falls within the next days (the account
// set's setting birthdayahead, 3 when it is missing), opened modally from the navigation
// page's link ShowForm_YGSR. Columns by the operator's layout of 系统提醒-员工生日提醒; rows
// are ticked, counted (the ticks themselves), exported and handed to the SMS window.
#pragma once

#include "client/frames/ListFrame.h"

namespace xh::client {

class TForm_AA_Staff_Birthday : public ListFrame {
    Q_OBJECT
public:
    explicit TForm_AA_Staff_Birthday(QWidget *parent = nullptr);

    QToolButton *SpeedButton3; // 发送短信
    QToolButton *SpeedButton2; // 导出

    // The staff an SMS goes to: the ticked rows in list order, else the selected row.
    QList<qint64> SmsStaffIds() const;

public slots:
    void SpeedButton3Click();
    void SpeedButton2Click();

protected:
    // The birthday condition with the days of the setting, read when the list opens.
    QString ShowCondition() const override;
};

// Opens the list modally over the owner and frees it when it closes.
void ShowStaffBirthdayList(QWidget *owner);

} // namespace xh::client
