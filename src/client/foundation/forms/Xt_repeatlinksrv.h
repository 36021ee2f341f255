// 重新连接服务器: counts down 15 seconds, reconnects, reopens the account set and lets
// the work go on, or ends the program.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace xh::client {

class TForm_XT_RepeatLinkSrv : public QDialog {
    Q_OBJECT
public:
    explicit TForm_XT_RepeatLinkSrv(QWidget *parent = nullptr);

    int ReconnectCountdown = 15;
    int ReconnectResult = 0; // 1 reconnected or exit chosen, 2 reconnection failed

    QLabel *Label2;
    QPushButton *BitBtn1;
    QPushButton *BitBtn3;
    QTimer *Timer1;

public slots:
    void Timer1Timer();
    void BitBtn1Click();
    void BitBtn3Click();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    bool TryReconnect();
};

} // namespace xh::client
