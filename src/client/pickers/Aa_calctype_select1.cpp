/*
 * Lets the operator choose how the amount of a line is calculated. CalcTypeRows holds the fixed
 * choices, FormShow lists them with the code as the hidden value of each row, and SelectedCalcType
 * reads that code back. The button and the double click both end in BitBtn4Click, which closes the
 * dialog only when a row is selected; the caller then finds Accepted set and asks for the code.
 */
#include "client/pickers/Aa_calctype_select1.h"

#include "client/foundation/forms/SharedForms.h"
#include "client/foundation/forms/Xt_sharecontrol.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/frames/lists/SortedListView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace xh::client {

// Built once on the first call and kept until the program ends, so the returned reference stays
// valid. For code 2, 1000 by 500 mm counts as 0.5 ㎡.
const QList<CalcTypeRow> &CalcTypeRows()
{
    static const QList<CalcTypeRow> rows{
        {0, QStringLiteral("数量x单价"), QString()},
        {1, QStringLiteral("份数x单价"), QString()},
        {2, QStringLiteral("面积x数量x单价"), QStringLiteral("宽和高单位为毫米(mm)，面积换算为平方米(㎡)")},
        {3, QStringLiteral("长边x数量x单价"), QStringLiteral("长边以实际单位为准")},
    };
    return rows;
}

TForm_AA_Calctype_Select1::TForm_AA_Calctype_Select1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_AA_Calctype_Select1"));
    setWindowTitle(QStringLiteral("选择计算方式"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(455, 431);

    ListView1 = new SortedListView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setToolTip(QStringLiteral("双击选择"));
    ListView1->setListColumns({{QStringLiteral("计算方式"), 150}, {QStringLiteral("说明"), 290}});
    // The list also works without the shared form, just without its image list.
    if (Form_XT_ShareControl)
        Form_XT_ShareControl->useImageList(ListView1, Form_XT_ShareControl->ImgBasicGrid_20);

    auto *bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("Panel1"));
    bottom->setFixedHeight(50);
    BitBtn4 = DialogButton(QStringLiteral("BitBtn4"), QStringLiteral("确定(&O)"), bottom);
    BitBtn1 = DialogButton(QStringLiteral("BitBtn1"), QStringLiteral("取消(&C)"), bottom);
    auto *buttons = RightAlignedButtons({BitBtn4, BitBtn1});
    bottom->setLayout(buttons);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(ListView1, 1);
    root->addWidget(bottom);

    connect(BitBtn4, &QPushButton::clicked, this, &TForm_AA_Calctype_Select1::BitBtn4Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_AA_Calctype_Select1::BitBtn1Click);
    connect(ListView1, &SortedListView::rowDoubleClicked, this, &TForm_AA_Calctype_Select1::ListView1DblClick);
}

void TForm_AA_Calctype_Select1::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance after minimising; refilling
    // then would lose the selection.
    if (!event->spontaneous())
        FormShow();
}

void TForm_AA_Calctype_Select1::FormShow()
{
    ListView1->clearRows();
    for (const CalcTypeRow &row : CalcTypeRows())
        ListView1->addRow({row.caption, row.explanation}, row.code);
    // Nothing is preselected, so 确定 cannot return a type the operator did not choose.
    ListView1->setCurrentIndex(QModelIndex());
    ListView1->clearSelection();
}

int TForm_AA_Calctype_Select1::SelectedCalcType() const
{
    const int row = ListView1->selectedRow();
    // The code comes from the row and not from its position, which need not match in a sorted
    // list. No selection is -1 because 0 is a valid code.
    return row < 0 ? -1 : ListView1->hiddenAt(row).toInt();
}

void TForm_AA_Calctype_Select1::BitBtn4Click()
{
    // Without a selection the dialog simply stays open.
    if (SelectedCalcType() < 0)
        return;
    // Set before accept, which closes the dialog.
    Accepted = true;
    accept();
}

void TForm_AA_Calctype_Select1::ListView1DblClick()
{
    BitBtn4Click();
}

void TForm_AA_Calctype_Select1::BitBtn1Click()
{
    reject();
}

} // namespace xh::client
