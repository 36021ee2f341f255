/*
 * Restores a lost server connection from a dialog that holds the operator until there is an
 * outcome. The timer starts with the show, and when the countdown has run out one automatic
 * attempt is made. Success accepts the dialog; failure leads to a manual attempt or to the end of
 * the program. ReconnectResult stays 0 while nothing is decided, and the close and key handlers
 * refuse to act during that time.
 */
#include "client/foundation/forms/Xt_repeatlinksrv.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Program.h"
#include "client/foundation/forms/ServerLink.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/ServerCalls.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace xh::client {

TForm_XT_RepeatLinkSrv::TForm_XT_RepeatLinkSrv(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_XT_RepeatLinkSrv"));
    setWindowTitle(QStringLiteral("重新连接服务器"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);
    for (const QString &line : {QStringLiteral("客户端由于某些意外（如网络中断、服务器意外"), QStringLiteral("停止服务、服务器强制退出）而中断了与服务器的连"),
                                QStringLiteral("接，因此在使用系统功能前，您必须与服务器重新取"), QStringLiteral("得连接。")}) {
        auto *l = new QLabel(line);
        l->setStyleSheet(QStringLiteral("color: green; font-weight: bold"));
        layout->addWidget(l);
    }
    auto *countdown = new QHBoxLayout;
    Label2 = new QLabel(QStringLiteral("15"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    countdown->addWidget(Label2);
    countdown->addWidget(new QLabel(QStringLiteral("秒后系统将重新连接服务器，请耐心等候。")));
    countdown->addStretch();
    layout->addLayout(countdown);
    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("手动连接"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // The manual button stays disabled until the automatic attempt has failed and the operator has
    // asked for it.
    BitBtn1->setEnabled(false);
    BitBtn3 = new QPushButton(QStringLiteral("退出系统"));
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn3);
    layout->addLayout(buttons);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm_XT_RepeatLinkSrv::Timer1Timer);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_XT_RepeatLinkSrv::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm_XT_RepeatLinkSrv::BitBtn3Click);
}

void TForm_XT_RepeatLinkSrv::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    Timer1->start();
}

bool TForm_XT_RepeatLinkSrv::TryReconnect()
{
    setWindowTitle(QStringLiteral("正在重新连接，请稍候......"));
    // The account set can be reopened only over a working connection, so a failed connect ends the
    // attempt here.
    if (!ConnectToServer())
        return false;
    // The account set is reopened for the same SessionId; the server keeps the login.
    return CallDone(
        QStringLiteral("重新连接服务器失败！"), [](auto &proxy) { return proxy.XT_LoginAccout(signIn().CurrentAccountSetId); },
        CallFailureTold::Logged);
}

void TForm_XT_RepeatLinkSrv::Timer1Timer()
{
    // From 15 the ticks show 14 down to 0, and the sixteenth tick makes the value -1 and falls
    // through to the attempt. The 0 therefore stands for a full second.
    --ReconnectCountdown;
    if (ReconnectCountdown >= 0) {
        Label2->setText(QString::number(ReconnectCountdown));
        return;
    }
    // The timer stops before the attempt and the question, so no later tick can start a second
    // attempt while either is pending.
    Timer1->stop();
    if (TryReconnect()) {
        ReconnectResult = 1;
        accept();
        return;
    }
    // After a yes ReconnectResult is still 0, so the dialog stays up and the two buttons are the
    // ways on.
    if (AskQuestion(QStringLiteral("自动连接服务器失败！是否手动连接服务器？"))) {
        BitBtn1->setEnabled(true);
        BitBtn1->setFocus();
    } else {
        ReconnectResult = 2;
        EndProgram();
    }
}

void TForm_XT_RepeatLinkSrv::BitBtn1Click()
{
    if (TryReconnect()) {
        ReconnectResult = 1;
        accept();
        return;
    }
    // A failed manual attempt is final: there is no further question. The result is set first so
    // that a close event from here on is let through.
    ReconnectResult = 2;
    EndProgram();
}

void TForm_XT_RepeatLinkSrv::BitBtn3Click()
{
    // Choosing to exit gives the same value as a successful reconnect, but only success calls
    // accept().
    ReconnectResult = 1;
    EndProgram();
}

void TForm_XT_RepeatLinkSrv::closeEvent(QCloseEvent *e)
{
    if (ReconnectResult == 0)
        e->ignore();
    else
        QDialog::closeEvent(e);
}

// While nothing is decided, keys that reach the dialog are dropped, Enter included. A focused
// button handles its own keys before this.
void TForm_XT_RepeatLinkSrv::keyPressEvent(QKeyEvent *e)
{
    // Escape would reject the dialog before any attempt has ended.
    if (ReconnectResult == 0)
        return;
    QDialog::keyPressEvent(e);
}

} // namespace xh::client
