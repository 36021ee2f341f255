// 更改登陆密码: the signed-in operator changes his own login password, or sets it to
// empty. The client only checks that the new password was typed the same way twice; the
// server checks the old one and its refusal is shown as it comes.
//
// FirstPassword: an operator who signed in with an empty password sets his own before he
// goes on (the login dialog opens it so): the old password is the empty one and is not
// asked for, the new one must not be empty, and there is no reset to empty.
#pragma once

#include <QDialog>

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace xh::client {

class TForm_XT_UserChangePWD : public QDialog {
    Q_OBJECT
public:
    explicit TForm_XT_UserChangePWD(QWidget *parent = nullptr);

    // Set before showing. The operator whose password changes: 0 the signed-in one; the
    // login dialog names the operator signing in, not yet in the sign-in state.
    int OperatorId = 0;
    QString OperatorName;
    bool FirstPassword = false;

    QLineEdit *ComboBox1;
    QLineEdit *MaskEdit1;
    QLineEdit *MaskEdit2;
    QLineEdit *MaskEdit3;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    QToolButton *SpeedButton1;
    QLabel *LB_FirstPassword;

public slots:
    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void resolveOperator();
    QFormLayout *form_;
};

} // namespace xh::client
