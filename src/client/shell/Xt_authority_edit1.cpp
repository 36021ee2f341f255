#include "Xt_authority_edit1.h"

#include "client/foundation/helpers/StoredText.h"

#include "AuthorityCalls.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "common/pinyin.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace xh::client {

TForm_XT_Authority_Edit1::TForm_XT_Authority_Edit1(const QString &initialName, int groupId, int mode, QWidget *parent)
    : QDialog(parent), InitialName(initialName), GroupId(groupId), Mode(mode)
{
    setObjectName(QStringLiteral("TForm_XT_Authority_Edit1"));
    setWindowTitle(QStringLiteral("编辑权限"));

    Label1 = new QLabel(QStringLiteral("名称："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(50);
    BitBtn1 = new QPushButton(QStringLiteral("确定(&O)"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("退出(&C)"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);

    LayOutOneLineDialog(this, Label1, Edit1, BitBtn1, BitBtn2);

    // Enter in the name box moves on to 确定(&O).
    connect(Edit1, &QLineEdit::returnPressed, BitBtn1, [this] { BitBtn1->setFocus(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_XT_Authority_Edit1::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_XT_Authority_Edit1::BitBtn2Click);
}

void TForm_XT_Authority_Edit1::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    Edit1->setText(InitialName);
    Edit1->setFocus();
    Edit1->end(false);
}

bool TForm_XT_Authority_Edit1::SaveGroupName()
{
    const QString name = Edit1->text();
    if (name.isEmpty()) {
        ShowInfo(QStringLiteral("权限名称不能为空！"));
        Edit1->setFocus();
        return false;
    }
    const QString code = PinyinCode(name);
    if (Mode == 1 && name == InitialName)
        return true;
    const std::optional<QJsonArray> reply = CallAccepted(QStringLiteral("保存失败！"), [&](auto &proxy) {
        return Mode == 1 ? proxy.AA_Update1(GroupRenameRequest(GroupId, name, code)) : proxy.AA_Insert1(GroupInsertRequest(name, code));
    });
    if (!reply) {
        Edit1->setFocus();
        return false;
    }
    if (Mode != 1)
        GroupId = int(StoredWhole(xh::transport::replyText(*reply, 1)).value_or(0));
    InitialName = name;
    return true;
}

void TForm_XT_Authority_Edit1::BitBtn1Click()
{
    if (!SaveGroupName())
        return;
    Accepted = true;
    QDialog::done(QDialog::Accepted);
}

void TForm_XT_Authority_Edit1::BitBtn2Click()
{
    Cancelled = true;
    QDialog::done(QDialog::Rejected);
}

void TForm_XT_Authority_Edit1::done(int r)
{
    // Esc or the window's close button with an unsaved name.
    if (!Cancelled && !Accepted && Edit1->text() != InitialName) {
        switch (AskYesNoCancel(QStringLiteral("当前数据已更改，是否保存？"))) {
        case DialogAnswer::Yes:
            if (!SaveGroupName())
                return;
            Accepted = true;
            QDialog::done(QDialog::Accepted);
            return;
        case DialogAnswer::No:
            break;
        case DialogAnswer::Cancel:
            return;
        }
    }
    QDialog::done(r);
}

} // namespace xh::client
