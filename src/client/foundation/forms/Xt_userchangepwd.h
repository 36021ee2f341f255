// 更改登陆密码: the signed-in operator changes his own login password, or sets it to
// empty. The client only checks that the new password was typed the same way twice; the
// server checks the old one and its refusal is shown as it comes.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace xh::client {

class TForm_XT_UserChangePWD : public QDialog {
    Q_OBJECT
public:
    explicit TForm_XT_UserChangePWD(QWidget *parent = nullptr);

    QLineEdit *ComboBox1;
    QLineEdit *MaskEdit1;
    QLineEdit *MaskEdit2;
    QLineEdit *MaskEdit3;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    QToolButton *SpeedButton1;

public slots:
    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent *e) override;
};

} // namespace xh::client
