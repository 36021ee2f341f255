// 发送短信 to one number typed by hand (TForm_OA_Sms_Send1, kind 13): the menu's 发送短信 and
// 短信查询's 新增 and 回复 (which presets the number). The number is queued as typed, without
// the mobile-number rule of the lists.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace xh::client {

class TForm_OA_Sms_Send1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm_OA_Sms_Send1(QWidget *owner);

    QLineEdit *Edit5;    // 手机号码
    QLineEdit *Edit2;    // 接收人
    QTextEdit *Memo1;    // 发送内容
    QLabel *Label3;      // the character count
    QPushButton *BitBtn2; // 发送(&S)
    QPushButton *BitBtn1; // 退出(&C)

public slots:
    void BitBtn2Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace xh::client
