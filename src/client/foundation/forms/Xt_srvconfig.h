// 服务器配置: the server address, port and verification code; connects and stores them.
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace xh::client {

class TForm_XT_SrvConfig : public QDialog {
    Q_OBJECT
public:
    explicit TForm_XT_SrvConfig(QWidget *parent = nullptr);

    int SrvConfigMode = 1; // 1 at start-up, 2 from the main window
    // The address "点击试用" fills in: config.ini [Server] DemoAddress at construction;
    // without one the button is not shown.
    QString DemoServerAddress;

    QComboBox *ComboBox1;
    QLineEdit *Edit1;
    QLineEdit *Edit2;
    QLineEdit *Edit3;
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
    bool eventFilter(QObject *o, QEvent *e) override;
};

} // namespace xh::client
