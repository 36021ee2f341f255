/*
 * Lets the signed-in operator change the minutes in 离开锁定时间. FormShow fills the box from the
 * sign-in state, CheckEdit1 turns its text back into a number, and BitBtn1Click sends that number
 * to the operator's aa_staff row. The sign-in state is updated only after the server call
 * succeeded, so a failed save leaves the old minutes in force and the dialog open.
 */
#include "Xt_myconfig.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/SetList.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/FigureBoxes.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/ServerCalls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace xh::client {

// The limit itself is excluded, so the largest entry is 999,999,999. That fits a 32-bit int, which
// the cast in CheckEdit1 depends on.
FigureRule LockMinutesRule()
{
    return FigureRule::field().whole().below(xh::Money::whole(1'000'000'000));
}

// For operator 7 and 15 minutes the request sets idlemin to 15 in aa_staff where staffid is 7.
QJsonArray LockMinutesRequest(int operatorId, int minutes)
{
    const QString staff = Equals(QStringLiteral("staffid"), operatorId);
    return xh::transport::textArray({QStringLiteral("aa_staff"), SetList().number(QStringLiteral("idlemin"), minutes).text(), staff,
                                     Equals(QStringLiteral("staffid"), 0), staff});
}

TForm_XT_MyConfig::TForm_XT_MyConfig(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_XT_MyConfig"));
    setWindowTitle(QStringLiteral("我的配置"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Label1 = new QLabel(QStringLiteral("离开锁定时间："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    BitBtn1 = new QPushButton(QStringLiteral("保存(&S)"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("退出(&C)"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Enter in the box saves through its own handler, never through a default button.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);

    auto *layout = LayOutOneLineDialog(this, Label1, Edit1, BitBtn1, BitBtn2);
    // Keeps the dialog at the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // CheckEdit1 later passes only the box to FigureIn and FigureBoxRefusal, so the name and the
    // rule have to be tied to it here.
    MakeFigureBox(Edit1, QStringLiteral("离开锁定时间"), LockMinutesRule());
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm_XT_MyConfig::BitBtn1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_XT_MyConfig::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_XT_MyConfig::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A show event from the window system, such as a restore, must not overwrite what is being
    // typed.
    if (!e->spontaneous())
        FormShow();
}

void TForm_XT_MyConfig::FormShow()
{
    Edit1->setText(QString::number(signIn().AutoLockMinutes));
}

// The refusal is already shown when this returns no value, so the caller only has to stop.
std::optional<int> TForm_XT_MyConfig::CheckEdit1()
{
    const TypedFigure figure = FigureIn(Edit1);
    if (figure.taken())
        return int(figure.whole());
    // An empty box holds no minutes either.
    RefuseAt(figure.verdict == TypedFigure::Verdict::Empty ? LockMinutesRefusedText : FigureBoxRefusal(Edit1), Edit1);
    return std::nullopt;
}

void TForm_XT_MyConfig::BitBtn1Click()
{
    const std::optional<int> n = CheckEdit1();
    if (!n)
        return;
    const QString minutes = QString::number(*n);
    if (!CallDone(QStringLiteral("保存失败！"),
                  [&](auto &proxy) { return proxy.AA_Update1(LockMinutesRequest(signIn().CurrentOperatorId, *n)); }))
        return;
    signIn().AutoLockMinutes = *n;
    // Shows the number as it was read, so "015" becomes "15".
    Edit1->setText(minutes);
    accept();
}

} // namespace xh::client
