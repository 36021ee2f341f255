/*
 * Sends a password change or a reset to empty for one operator as the same server call, told apart
 * by an operation code. Showing the dialog settles which operator is meant and which fields are
 * visible; the buttons then read the fields and call the server. A refusal comes back as text and
 * a failed call as an exception, and both leave the dialog open. Only an accepted change ends it
 * with Accepted, the result that the login dialog waits for.
 */
#include "client/foundation/forms/Xt_userchangepwd.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>
#include <stdexcept>

namespace xh::client {

namespace {

// XT_LoginPWD: [operation "2" change / "0" reset to empty, old password, new password,
// acting operator, operator whose password changes, acting operator's name]. Gives the
// server's refusal text, empty when it accepted; raises when the call fails.
QString callLoginPwd(int operatorId, const QString &operatorName, const QString &operation, const QString &oldPassword,
                     const QString &newPassword)
{
    // Raised rather than returned, so that the catch blocks of both callers report it like any
    // failed call and it cannot be taken for a refusal text.
    if (!ShareDM1)
        throw std::runtime_error("no data module");
    const QString self = QString::number(operatorId);
    // The id goes in twice because the acting operator and the one being changed are the same
    // here: a change by operator 7 sends "2", old, new, "7", "7", name.
    const QJsonArray ArgArray1 = xh::transport::textArray({operation, oldPassword, newPassword, self, self, operatorName});
    const QJsonArray ReplyArray = ShareDM1->ServerProxy().XT_LoginPWD(ArgArray1);
    return xh::transport::replyText(ReplyArray, 0);
}

QLineEdit *passwordEdit(const char *name)
{
    auto *e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setEchoMode(QLineEdit::Password);
    // The limit is the same for all three fields, so an overlong text pasted into both
    // new-password fields is cut at the same 50 characters and still compares equal.
    e->setMaxLength(50);
    return e;
}

} // namespace

// FirstPassword is set only after construction, so everything is built for the ordinary change and
// FormShow switches rows and size later.
TForm_XT_UserChangePWD::TForm_XT_UserChangePWD(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_XT_UserChangePWD"));
    setWindowTitle(QStringLiteral("更改登陆密码"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    ComboBox1 = new QLineEdit;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setReadOnly(true);
    QPalette grey = ComboBox1->palette();
    grey.setColor(QPalette::Text, Qt::gray);
    ComboBox1->setPalette(grey);
    MaskEdit1 = passwordEdit("MaskEdit1");
    MaskEdit2 = passwordEdit("MaskEdit2");
    MaskEdit3 = passwordEdit("MaskEdit3");

    BitBtn1 = new QPushButton(QStringLiteral("保存(&S)"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("退出(&C)"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Push buttons in a dialog are auto-default unless told otherwise; with this off, Enter in a
    // password field does not press 保存 or 退出.
    for (QPushButton *b : {BitBtn1, BitBtn2})
        b->setAutoDefault(false);
    SpeedButton1 = new QToolButton;
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("重置密码为空"));
    SpeedButton1->setAutoRaise(true);
    QPalette red = SpeedButton1->palette();
    red.setColor(QPalette::ButtonText, Qt::red);
    SpeedButton1->setPalette(red);

    LB_FirstPassword = new QLabel(QStringLiteral("您的登录密码为空，请先设置登录密码，再进入系统。"));
    LB_FirstPassword->setObjectName(QStringLiteral("LB_FirstPassword"));
    LB_FirstPassword->setWordWrap(true);
    QPalette maroon = LB_FirstPassword->palette();
    maroon.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    LB_FirstPassword->setPalette(maroon);
    LB_FirstPassword->hide();

    form_ = new QFormLayout;
    form_->addRow(QStringLiteral("姓名："), ComboBox1);
    form_->addRow(QStringLiteral("旧密码："), MaskEdit1);
    form_->addRow(QStringLiteral("新密码："), MaskEdit2);
    form_->addRow(QStringLiteral("重复新密码："), MaskEdit3);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton1);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LB_FirstPassword);
    layout->addLayout(form_);
    layout->addLayout(buttons);
    // The width is at least 320 and the height follows the layout: a hint of 280 x 170 gives 320 x
    // 170. The hidden notice does not count yet.
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));

    connect(BitBtn1, &QPushButton::clicked, this, &TForm_XT_UserChangePWD::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_XT_UserChangePWD::BitBtn2Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_XT_UserChangePWD::SpeedButton1Click);
}

void TForm_XT_UserChangePWD::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for instance on restoring a minimized
    // window; they must not move the focus again.
    if (!e->spontaneous())
        FormShow();
}

// Id and name are filled in together, so they belong to the same operator. An id above 0 is kept,
// which lets an opener name someone who is not in the sign-in state.
void TForm_XT_UserChangePWD::resolveOperator()
{
    if (OperatorId <= 0) {
        OperatorId = signIn().CurrentOperatorId;
        OperatorName = signIn().CurrentOperatorName;
    }
}

void TForm_XT_UserChangePWD::FormShow()
{
    resolveOperator();
    ComboBox1->setText(OperatorName);
    LB_FirstPassword->setVisible(FirstPassword);
    form_->setRowVisible(MaskEdit1, !FirstPassword);
    SpeedButton1->setVisible(!FirstPassword);
    if (FirstPassword) {
        // The save button sends this field even while its row is hidden, so it has to be empty to
        // stand for the empty old password.
        MaskEdit1->clear();
        // The notice has appeared and a row has gone since the constructor fixed the size, so it
        // is measured again.
        setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
        MaskEdit2->setFocus();
    } else {
        MaskEdit1->setFocus();
    }
}

void TForm_XT_UserChangePWD::BitBtn1Click()
{
    // Outside the first-password form an empty new password is not stopped here; the server
    // decides on it.
    if (FirstPassword && MaskEdit2->text().isEmpty()) {
        ShowInfo(QStringLiteral("新密码不能为空，请重新输入！"));
        MaskEdit2->setFocus();
        return;
    }
    if (MaskEdit3->text() != MaskEdit2->text()) {
        ShowInfo(QStringLiteral("两次新密码不一致，请重新输入！"));
        MaskEdit2->setFocus();
        return;
    }
    resolveOperator();
    QString refusal;
    try {
        refusal = callLoginPwd(OperatorId, OperatorName, QStringLiteral("2"), MaskEdit1->text(), MaskEdit2->text());
    } catch (const std::exception &e) {
        reportCallFailure(QStringLiteral("修改密码失败！"), e);
        MaskEdit1->setFocus();
        return;
    }
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        MaskEdit1->setFocus();
        return;
    }
    accept();
}

void TForm_XT_UserChangePWD::BitBtn2Click()
{
    reject();
}

// Needs no old password: operation "0" goes out with both password elements empty, whatever the
// fields hold. The dialog stays open whether the reset succeeds or not.
void TForm_XT_UserChangePWD::SpeedButton1Click()
{
    if (!AskQuestion(QStringLiteral("是否确定重置登陆密码为空？")))
        return;
    resolveOperator();
    QString refusal;
    try {
        refusal = callLoginPwd(OperatorId, OperatorName, QStringLiteral("0"), QString(), QString());
    } catch (const std::exception &e) {
        reportCallFailure(QStringLiteral("重置密码失败！"), e);
        return;
    }
    ShowInfo(refusal.isEmpty() ? QStringLiteral("重置密码成功！") : refusal);
}

} // namespace xh::client
