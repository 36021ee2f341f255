#include "client/pickers/Aa_customergroupcondition.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/frames/conditions/ConditionControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace xh::client {

TForm_AA_CustomerGroupCondition::TForm_AA_CustomerGroupCondition(QWidget *parent) : ConditionDialog(parent)
{
    setObjectName(QStringLiteral("Form_AA_CustomerGroupCondition"));

    CheckBox1 = ConditionBox(this, "CheckBox1", "新增日期");
    CheckBox2 = ConditionBox(this, "CheckBox2", "更新日期");
    CheckBox3 = ConditionBox(this, "CheckBox3", "客户编号");
    CheckBox7 = ConditionBox(this, "CheckBox7", "客户名称");
    CheckBox4 = ConditionBox(this, "CheckBox4", "联系人");
    CheckBox5 = ConditionBox(this, "CheckBox5", "联系电话");
    CheckBox6 = ConditionBox(this, "CheckBox6", "地址");
    CheckBox8 = ConditionBox(this, "CheckBox8", "业务员");
    CheckBox10 = ConditionBox(this, "CheckBox10", "区域");
    CheckBox9 = ConditionBox(this, "CheckBox9", "E_Mail");
    CheckBox11 = ConditionBox(this, "CheckBox11", "QQ");
    CheckBox12 = ConditionBox(this, "CheckBox12", "信用天数");
    CheckBox13 = ConditionBox(this, "CheckBox13", "应收款");
    CheckBox14 = ConditionBox(this, "CheckBox14", "应付款");
    CheckBox15 = ConditionBox(this, "CheckBox15", "往来余款");
    CheckBox23 = ConditionBox(this, "CheckBox23", "更新人");
    CheckBox22 = ConditionBox(this, "CheckBox22", "备注");
    CheckBox17 = ConditionBox(this, "CheckBox17", "同为厂商标志");
    CheckBox18 = ConditionBox(this, "CheckBox18", "同为外协标志");
    CheckBox21 = ConditionBox(this, "CheckBox21", "停用标志");
    DateTimePicker1 = ConditionDate(this, "DateTimePicker1");
    DateTimePicker2 = ConditionDate(this, "DateTimePicker2");
    DateTimePicker3 = ConditionDate(this, "DateTimePicker3");
    DateTimePicker4 = ConditionDate(this, "DateTimePicker4");
    Edit1 = ConditionEdit(this, "Edit1");
    Edit2 = ConditionEdit(this, "Edit2");
    Edit3 = ConditionEdit(this, "Edit3");
    Edit4 = ConditionEdit(this, "Edit4");
    Edit5 = ConditionEdit(this, "Edit5");
    Edit7 = ConditionEdit(this, "Edit7");
    Edit9 = ConditionEdit(this, "Edit9");
    Edit20 = ConditionEdit(this, "Edit20");
    const QString zero = QStringLiteral("0");
    Edit10 = ConditionEdit(this, "Edit10", zero);
    Edit11 = ConditionEdit(this, "Edit11", zero);
    Edit12 = ConditionEdit(this, "Edit12", zero);
    Edit13 = ConditionEdit(this, "Edit13", zero);
    Edit14 = ConditionEdit(this, "Edit14", zero);
    Edit15 = ConditionEdit(this, "Edit15", zero);
    Edit16 = ConditionEdit(this, "Edit16", zero);
    Edit17 = ConditionEdit(this, "Edit17", zero);
    BoxSalesman = ConditionList(this, "BoxSalesman", "aa_staff", "staffid", "useflag=0 and salesman=1");
    BoxArea = ConditionList(this, "BoxArea", "aa_area", "areaid", "useflag=0");
    BoxOP = ConditionList(this, "BoxOP", "aa_staff", "staffid", "useflag=0 and loginflag=1");

    auto *grid = new QGridLayout;
    int row = 0;
    auto range = [&](QCheckBox *box, QWidget *from, QWidget *to) {
        grid->addWidget(box, row, 0);
        grid->addWidget(from, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("至"), this), row, 2, Qt::AlignCenter);
        grid->addWidget(to, row, 3);
        ++row;
    };
    auto single = [&](QCheckBox *box, QWidget *input) {
        grid->addWidget(box, row, 0);
        if (input)
            grid->addWidget(input, row, 1, 1, 3);
        ++row;
    };
    range(CheckBox1, DateTimePicker1, DateTimePicker2);
    range(CheckBox2, DateTimePicker3, DateTimePicker4);
    single(CheckBox3, Edit2);
    single(CheckBox7, Edit1);
    single(CheckBox4, Edit3);
    single(CheckBox5, Edit4);
    single(CheckBox6, Edit5);
    single(CheckBox8, BoxSalesman);
    single(CheckBox10, BoxArea);
    single(CheckBox9, Edit7);
    single(CheckBox11, Edit9);
    range(CheckBox12, Edit11, Edit12);
    range(CheckBox13, Edit10, Edit13);
    range(CheckBox14, Edit14, Edit15);
    range(CheckBox15, Edit16, Edit17);
    single(CheckBox23, BoxOP);
    single(CheckBox22, Edit20);
    auto *flags = new QHBoxLayout;
    flags->addWidget(CheckBox17);
    flags->addWidget(CheckBox18);
    flags->addWidget(CheckBox21);
    flags->addStretch(1);
    grid->addLayout(flags, row++, 0, 1, 4);

    auto *root = new QVBoxLayout(this);
    root->addLayout(grid);
    makeButtons();
    root->addLayout(RightAlignedButtons({BitBtn2, BitBtn3}));

    setNumberFields({Edit10, Edit11, Edit12, Edit13, Edit14, Edit15, Edit16, Edit17});
    FlattenDatePickers(this);
}

void TForm_AA_CustomerGroupCondition::FormShow()
{
    showThisMonth(DateTimePicker1, DateTimePicker2);
    showThisMonth(DateTimePicker3, DateTimePicker4);
}

QString TForm_AA_CustomerGroupCondition::BuildCondition()
{
    ConditionBuilder c(QStringLiteral("1=1"));
    if (CheckBox1->isChecked())
        c.andGrouped(Between(QStringLiteral("a.startdate"), DateTimePicker1->date(), DateTimePicker2->date()));
    if (CheckBox2->isChecked())
        c.andGrouped(Between(QStringLiteral("convert(nvarchar,a.updatetime,23)"), DateTimePicker3->date(), DateTimePicker4->date()));
    addLike(c, CheckBox3->isChecked(), Edit2, "tablecode");
    addLike(c, CheckBox7->isChecked(), Edit1, "name");
    addLike(c, CheckBox4->isChecked(), Edit3, "linkman");
    addLike(c, CheckBox5->isChecked(), Edit4, "phone");
    addLike(c, CheckBox6->isChecked(), Edit5, "adr");
    addChosen(c, CheckBox8->isChecked(), BoxSalesman, "salesmanid");
    addChosen(c, CheckBox10->isChecked(), BoxArea, "areaid");
    addLike(c, CheckBox9->isChecked(), Edit7, "e_mail");
    addLike(c, CheckBox11->isChecked(), Edit9, "qq");
    addRange(c, CheckBox12->isChecked(), Edit11, Edit12, "creditdays");
    addRange(c, CheckBox13->isChecked(), Edit10, Edit13, "ar");
    addRange(c, CheckBox14->isChecked(), Edit14, Edit15, "ap");
    addRange(c, CheckBox15->isChecked(), Edit16, Edit17, "balance");
    addChosen(c, CheckBox23->isChecked(), BoxOP, "updateopid");
    addLike(c, CheckBox22->isChecked(), Edit20, "remark");
    // A flag the opener disabled asks for nothing.
    addFlag(c, CheckBox17->isChecked() && CheckBox17->isEnabled(), "provider");
    addFlag(c, CheckBox18->isChecked() && CheckBox18->isEnabled(), "outflag");
    addFlag(c, CheckBox21->isChecked() && CheckBox21->isEnabled(), "useflag");
    return c.text();
}

} // namespace xh::client
