#include "Xt_authority_select1.h"

#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/Rights.h"
#include "client/frames/lists/SortedListView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace xh::client {

TForm_XT_Authority_Select1::TForm_XT_Authority_Select1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_XT_Authority_Select1"));
    setWindowTitle(QStringLiteral("选择权限组"));
    setMinimumSize(353, 500);
    ListView1 = new SortedListView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setToolTip(QStringLiteral("请勾选您要选择的权限组"));
    ListView1->setListColumns({{QStringLiteral("权限组"), 200}, {QStringLiteral("说明"), 120}});
    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("刷新"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn3 = new QPushButton(QStringLiteral("退出"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_XT_Authority_Select1::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_XT_Authority_Select1::LoadPickerGroups);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(ListView1, 1);
    lay->addLayout(buttons);
}

QString TForm_XT_Authority_Select1::GroupFilter()
{
    return IsAdministrator() ? QString() : QStringLiteral("authorityid>1");
}

void TForm_XT_Authority_Select1::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        LoadPickerGroups();
}

void TForm_XT_Authority_Select1::LoadPickerGroups()
{
    const auto rows = FetchDataSet(0, QStringLiteral("xt_authority"), QStringLiteral("*"), QStringLiteral("authorityid asc"), 1,
                                   GroupFilter());
    if (!rows)
        return;
    ListView1->clearRows();
    for (int r = 0; r < rows->rowCount(); ++r) {
        const QString id = rows->value(r, QStringLiteral("authorityid")).toString();
        ListView1->addRow({rows->value(r, QStringLiteral("name")).toString(),
                           id == QLatin1String("1") ? QStringLiteral("拥有所有权限") : QStringLiteral("自定义权限")},
                          id);
    }
    ListView1->selectFirst();
}

void TForm_XT_Authority_Select1::BitBtn1Click()
{
    if (ListView1->rowCountShown() > 0)
        Accepted = true;
    close();
}

std::optional<QList<PickedRecord>> PickPermissionGroups(QWidget *owner)
{
    TForm_XT_Authority_Select1 picker(owner);
    picker.exec();
    if (!picker.Accepted)
        return std::nullopt;
    QList<PickedRecord> groups;
    const int row = picker.ListView1->selectedRow();
    if (row >= 0)
        groups.append({picker.ListView1->hiddenAt(row).toLongLong(), QString(), picker.ListView1->textAt(row, 0)});
    return groups;
}

} // namespace xh::client
