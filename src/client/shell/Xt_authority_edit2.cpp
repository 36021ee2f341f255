/*
 * Copies the rights of one permission group to another through a small modal dialog. The
 * constructor builds the widgets and has LoadGroups fill both combo boxes, each group carrying its
 * authorityid as item data. BitBtn1Click checks the two choices, sends the copy to the server and
 * accepts the dialog only when the call went through, so a refused choice or a failed call leaves
 * the dialog open with the choices as they were.
 */
#include "Xt_authority_edit2.h"

#include "AuthorityCalls.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/ServerCalls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace xh::client {

TForm_XT_Authority_Edit2::TForm_XT_Authority_Edit2(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_XT_Authority_Edit2"));
    setWindowTitle(QStringLiteral("复制权限"));

    Label1 = new QLabel(QStringLiteral("将源权限组："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("复制到目标权限组："), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    BitBtn1 = new QPushButton(QStringLiteral("确定(&O)"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("退出(&C)"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // QDialog treats its push buttons as auto-default, so without these two calls Enter could
    // press 确定 and start the copy.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);

    auto *grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(ComboBox1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(ComboBox2, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &TForm_XT_Authority_Edit2::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because it fills the combo boxes created above.
    LoadGroups();
}

void TForm_XT_Authority_Edit2::LoadGroups()
{
    ComboBox1->clear();
    ComboBox2->clear();
    // The empty item goes in before the read, so neither list starts with a group chosen. If the
    // read fails it is all the lists hold, and BitBtn1Click then refuses the choice as empty.
    ComboBox1->addItem(QString());
    ComboBox2->addItem(QString());
    const std::optional<xh::DataSet> rows =
        FetchDataSet(0, QStringLiteral("xt_authority"), QStringLiteral("*"), QStringLiteral("name asc"), 1,
                     QStringLiteral("sysflag=0"));
    if (!rows)
        return;
    for (int r = 0; r < rows->rowCount(); ++r) {
        const QString name = rows->value(r, QStringLiteral("name")).toString();
        const int id = rows->value(r, QStringLiteral("authorityid")).toInt();
        ComboBox1->addItem(name, id);
        ComboBox2->addItem(name, id);
    }
}

void TForm_XT_Authority_Edit2::BitBtn1Click()
{
    if (ComboBox1->currentText().isEmpty()) {
        ShowInfo(QStringLiteral("源权限组不能为空，请重新选择！"));
        ComboBox1->setFocus();
        return;
    }
    if (ComboBox2->currentText().isEmpty()) {
        ShowInfo(QStringLiteral("目标权限组不能为空，请重新选择！"));
        ComboBox2->setFocus();
        return;
    }
    // The empty items carry no id, which is why the text checks above come first. Ids are compared
    // rather than names, so two groups that share a name still count as different.
    const int source = ComboBox1->currentData().toInt(), target = ComboBox2->currentData().toInt();
    if (source == target) {
        ShowInfo(QStringLiteral("源权限组和目标权限组不能相同，请重新选择！"));
        ComboBox1->setFocus();
        return;
    }
    if (!CallDone(QStringLiteral("复制失败！"), [&](auto &proxy) {
            return proxy.XT_Authority1(GroupCopyRequest(source, target, signIn().CurrentOperatorId));
        })) {
        return;
    }
    ShowInfo(QStringLiteral("复制成功！"));
    accept();
}

} // namespace xh::client
