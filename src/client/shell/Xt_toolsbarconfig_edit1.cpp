/*
 * Lets the user pick one of the given pictures, or none, from a combo box. The caller sets
 * PickImages and PickCurrent before exec, since FormShow reads them when the dialog is shown, and
 * takes the choice from PickResult afterwards. The combo box has "no picture" in front, so picture
 * n stands at index n + 1.
 */
#include "Xt_toolsbarconfig_edit1.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace xh::client {

TForm_XT_Toolsbarconfig_Edit1::TForm_XT_Toolsbarconfig_Edit1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_XT_Toolsbarconfig_Edit1"));
    setWindowTitle(QStringLiteral("修改图片"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(347, 165);

    auto *label = new QLabel(QStringLiteral("图片样式："), this);
    ComboBoxEx1 = new QComboBox(this);
    ComboBoxEx1->setObjectName(QStringLiteral("ComboBoxEx1"));
    ComboBoxEx1->setIconSize(QSize(16, 16));
    BitBtn1 = new QPushButton(QStringLiteral("确定(&O)"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("取消(&C)"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(ComboBoxEx1);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &TForm_XT_Toolsbarconfig_Edit1::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_XT_Toolsbarconfig_Edit1::BitBtn2Click);
}

void TForm_XT_Toolsbarconfig_Edit1::showEvent(QShowEvent *e)
{
    // Runs at every show; FormShow clears the combo box first, so the pictures are not listed
    // twice.
    FormShow();
    QDialog::showEvent(e);
}

void TForm_XT_Toolsbarconfig_Edit1::FormShow()
{
    ComboBoxEx1->clear();
    ComboBoxEx1->addItem(QStringLiteral("(无图片)"));
    for (int i = 0; i < PickImages.size(); ++i)
        ComboBoxEx1->addItem(PickImages.at(i), QStringLiteral("图片 %1").arg(i));
    // Turns the picture number into an index: -1 becomes 0, "no picture". A number without a
    // picture falls back there too: with 4 pictures there are 5 lines, and 7 would give index 8.
    const int current = PickCurrent + 1;
    ComboBoxEx1->setCurrentIndex(current >= 0 && current < ComboBoxEx1->count() ? current : 0);
}

void TForm_XT_Toolsbarconfig_Edit1::BitBtn1Click()
{
    // The index is handed over as it is, so the caller has to subtract 1 to get the picture
    // number.
    PickResult = ComboBoxEx1->currentIndex();
    accept();
}

// PickResult is left alone, so the caller sees the value it had before the dialog opened.
void TForm_XT_Toolsbarconfig_Edit1::BitBtn2Click() { reject(); }

} // namespace xh::client
