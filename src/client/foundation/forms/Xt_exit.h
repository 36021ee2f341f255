// 在线升级: the client is older than the server. The form lives in the notification area
// (icon "客户端升级程序", menu 退出系统), checks the update information at the address of
// the settings, tells what is offered and runs a setup program only when its signature
// checks and the operator agrees. Without a notification area the form itself shows.
#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class QSystemTrayIcon;
class QTimer;

namespace xh::client {

class TForm_XT_Exit : public QWidget {
    Q_OBJECT
public:
    explicit TForm_XT_Exit(QWidget *parent = nullptr);
    ~TForm_XT_Exit() override;

    QSystemTrayIcon *TrayIcon1;
    QMenu *PopupMenu1;
    QAction *N4;
    QLabel *StatusLabel;
    QPushButton *ExitButton;

    // Starts a downloaded, checked setup program; the default starts it detached.
    static std::function<bool(const QString &path)> runSetup;

    // What the last check found, for the status line.
    QString statusText() const;

public slots:
    void FormCreate();
    void N4Click();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void setStatus(const QString &text);
    QTimer *animation_;
    int frame_ = 0;
};

} // namespace xh::client
