// 系统登陆: signs an operator into an account set. LoginMode 1 start-up, 2 change operator,
// 3 unlock, 4 change account set.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace xh::client {

class TForm_XT_UserLogin : public QDialog {
    Q_OBJECT
public:
    explicit TForm_XT_UserLogin(QWidget *parent = nullptr);

    int LoginMode = 1;

    QLabel *LB_Ver;
    QComboBox *BoxAccount;
    QToolButton *SpeedButton1;
    QComboBox *BoxOp;
    QToolButton *SpeedButton2;
    QLineEdit *MaskEdit1;
    QCheckBox *CheckBox1;
    QLabel *Label4;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    QLabel *Label5;

    // Opens the chosen account set and lists its operators.
    bool LoadOperators();
    // The operator signed in with an empty password sets his own (更改登陆密码 in its
    // first-password form); false when he left it without.
    bool SetFirstPassword(int operatorId, const QString &operatorName);

public slots:
    void FormShow();
    void BoxAccountChange();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void selectByObject(QComboBox *box, int id);
    void focusAfterRefusal();
    bool closingByButton_ = false;
    bool loading_ = false;
};

} // namespace xh::client
