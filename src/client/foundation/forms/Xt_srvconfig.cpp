/*
 * Lets the operator enter the server address, port and verification code, and stores them once a
 * connection with them has succeeded. Showing the dialog fills the fields from the stored
 * settings, or from the sign-in state when nothing is stored. Confirming checks the fields, copies
 * them into the shared sign-in state, connects and then writes the settings. The trial button
 * fills the fields and takes the same path. What cancelling does depends on SrvConfigMode.
 */
#include "client/foundation/forms/Xt_srvconfig.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/FigureBoxes.h"
#include "client/foundation/helpers/LocalSettings.h"
#include "client/foundation/helpers/Program.h"
#include "client/foundation/forms/ServerLink.h"
#include "client/foundation/helpers/SignInState.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace xh::client {

namespace {
// Puts a grey note to the right of a field and returns the box that holds both. The field takes
// the spare width and becomes a child of the box, so it is freed with the form.
QWidget *withNote(QWidget *field, const QString &note)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(field, 1);
    auto *label = new QLabel(note);
    label->setStyleSheet(QStringLiteral("color: gray"));
    row->addWidget(label);
    return box;
}
} // namespace

TForm_XT_SrvConfig::TForm_XT_SrvConfig(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_XT_SrvConfig"));
    setWindowTitle(QStringLiteral("服务器配置"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The position in this list is what gets stored as the connection type, so changing the order
    // would change the meaning of saved settings.
    ComboBox1->addItems({QStringLiteral("IP"), QStringLiteral("域名"), QStringLiteral("帐号")});
    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit;
    Edit2->setObjectName(QStringLiteral("Edit2"));
    // A port is a whole number below 65536 (0 and an empty box are refused at 确定).
    MakeFigureBox(Edit2, QStringLiteral("端口号"), FigureRule::wholeNumber().below(xh::Money::whole(65536)));
    Edit3 = new QLineEdit;
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setEchoMode(QLineEdit::Password);
    BitBtn1 = new QPushButton(QStringLiteral("确定(&O)"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("取消(&C)"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    SpeedButton1 = new QToolButton;
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("点击试用"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("连接方式："), withNote(ComboBox1, QStringLiteral("*选择一种连接到服务器的方式")));
    form->addRow(QStringLiteral("IP/域名/帐号："), withNote(Edit1, QStringLiteral("*服务器IP或域名或解析帐号")));
    form->addRow(QStringLiteral("端口号："), withNote(Edit2, QStringLiteral("*在服务器中设置，默认8106")));
    form->addRow(QStringLiteral("验证码："), withNote(Edit3, QStringLiteral("*在服务器中设置，默认为空")));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton1);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // The filter sees the keys of these four fields before the fields do. The buttons are left
    // out, so Enter still presses them.
    for (QWidget *w : {static_cast<QWidget *>(ComboBox1), static_cast<QWidget *>(Edit1), static_cast<QWidget *>(Edit2),
                       static_cast<QWidget *>(Edit3)})
        w->installEventFilter(this);
    // Enter on a button presses it (the fields move on by Enter themselves).
    BitBtn1->setAutoDefault(true);
    BitBtn2->setAutoDefault(true);
    // The qualified name is needed: inside the class the bare name finds the string member, not
    // the function.
    DemoServerAddress = xh::client::DemoServerAddress();
    SpeedButton1->setVisible(!DemoServerAddress.isEmpty());
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_XT_SrvConfig::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_XT_SrvConfig::BitBtn2Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_XT_SrvConfig::SpeedButton1Click);
}

void TForm_XT_SrvConfig::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormShow();
}

void TForm_XT_SrvConfig::FormShow()
{
    const ServerSettings s = ReadServerSettings();
    if (!s.stored) {
        // Nothing stored yet: the address the start-up tried, to be corrected.
        ComboBox1->setCurrentIndex(0);
        Edit1->setText(signIn().ServerAddress);
        // An unknown port leaves the box empty instead of showing 0, which would be refused on
        // confirming.
        Edit2->setText(signIn().ServerPort > 0 ? QString::number(signIn().ServerPort) : QString());
    } else {
        // A stored type outside the list is pulled to its nearest end, so 7 becomes 2 and -1
        // becomes 0. A combo box given an index out of range would show no choice at all.
        ComboBox1->setCurrentIndex(qBound(0, s.conType, 2));
        Edit1->setText(s.serverIp);
        Edit2->setText(QString::number(s.port));
        Edit3->setText(s.verifyCode);
    }
    Edit1->setFocus();
}

// Enter walks 连接方式 → address → port → code → 确定.
bool TForm_XT_SrvConfig::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (o == ComboBox1)
                Edit1->setFocus();
            else if (o == Edit1)
                Edit2->setFocus();
            else if (o == Edit2)
                Edit3->setFocus();
            else if (o == Edit3)
                BitBtn1->setFocus();
            // Enter is consumed here. Passed on, it would reach the dialog, which presses its
            // default button, and the form would be confirmed from the middle of the fields.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TForm_XT_SrvConfig::BitBtn1Click()
{
    if (Edit1->text().isEmpty()) {
        ShowInfo(QStringLiteral("请重新输入服务器IP/域名/解析号！"));
        Edit1->setFocus();
        return;
    }
    // The port is checked before anything changes: a text that is no port refused in its
    // caption, none or 0 in the dialog's words.
    if (!FigureBoxHoldsFigure(Edit2))
        return;
    // An empty box gives no value and is read as zero, so empty and 0 share the refusal below.
    const xh::Money portRead = FigureValue(Edit2).value_or(xh::Money());
    if (portRead.isZero()) {
        RefuseAt(QStringLiteral("端口号必须是1到65535之间的整数，请重新输入！"), Edit2);
        return;
    }
    // Dividing by kUnit turns the units of the amount into a whole number: 8106 is held as 8106
    // times kUnit and comes back as 8106. The limit set on the box keeps it within an int.
    const int port = int(portRead.units() / xh::Money::kUnit);
    SignInState &s = signIn();
    // ConnectToServer takes no arguments, so the sign-in state must hold the new values before the
    // call. When it fails, the dialog stays open with the fields as typed and nothing is written
    // to the settings.
    s.ConnectionType = ComboBox1->currentIndex();
    s.ServerAddress = Edit1->text();
    s.ServerPort = port;
    s.ServerVerifyCode = Edit3->text();
    if (!ConnectToServer())
        return;
    // Writing comes after the connection, so an address that did not work never replaces the
    // stored one. A failed write is told to the operator, but the connection stands and the dialog
    // is still accepted.
    const QString error = WriteServerSettings({true, s.ConnectionType, s.ServerAddress, s.ServerPort, s.ServerVerifyCode});
    if (!error.isEmpty())
        ShowInfo(error);
    s.Connected = true;
    accept();
}

void TForm_XT_SrvConfig::BitBtn2Click()
{
    // When opened from the main window, cancelling means leaving the program, so it asks first; a
    // no keeps the dialog open. At start-up it marks the client as not connected and rejects.
    if (SrvConfigMode == 2) {
        if (AskQuestion(QStringLiteral("是否确定退出？")))
            EndProgram();
        return;
    }
    signIn().Connected = false;
    reject();
}

void TForm_XT_SrvConfig::SpeedButton1Click()
{
    if (DemoServerAddress.isEmpty())
        return;
    ComboBox1->setCurrentIndex(0);
    Edit1->setText(DemoServerAddress);
    Edit2->setText(QStringLiteral("8106"));
    Edit3->clear();
    // This runs the full confirm path, so a successful trial connection is also stored as the
    // server to use next time.
    BitBtn1Click();
}

} // namespace xh::client
