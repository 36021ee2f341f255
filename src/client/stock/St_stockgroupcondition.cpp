#include "client/stock/St_stockgroupcondition.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/frames/conditions/ConditionControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFrame>
#include <QLineEdit>
#include <QShowEvent>

namespace xh::client {

namespace {

// A condition counts when its box is ticked and the opener left it enabled.
bool stockConditionOn(const QCheckBox *box)
{
    return box->isChecked() && box->isEnabled();
}

} // namespace

TForm_ST_StockGroupCondition::TForm_ST_StockGroupCondition(QWidget *parent) : ConditionDialog(parent)
{
    setObjectName(QStringLiteral("Form_ST_StockGroupCondition"));

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    CheckBox10 = ConditionBox(panel, "CheckBox10", "更新日期");
    CheckBox3 = ConditionBox(panel, "CheckBox3", "产品编号");
    CheckBox7 = ConditionBox(panel, "CheckBox7", "产品名称");
    CheckBox4 = ConditionBox(panel, "CheckBox4", "产品属性");
    CheckBox11 = ConditionBox(panel, "CheckBox11", "产地");
    CheckBox1 = ConditionBox(panel, "CheckBox1", "规格型号");
    CheckBox13 = ConditionBox(panel, "CheckBox13", "单位");
    CheckBox15 = ConditionBox(panel, "CheckBox15", "品牌");
    CheckBox12 = ConditionBox(panel, "CheckBox12", "颜色");
    CheckBox19 = ConditionBox(panel, "CheckBox19", "库存");
    CheckBox6 = ConditionBox(panel, "CheckBox6", "在途量");
    CheckBox16 = ConditionBox(panel, "CheckBox16", "更新人");
    CheckBox14 = ConditionBox(panel, "CheckBox14", "条码");
    CheckBox9 = ConditionBox(panel, "CheckBox9", "备注");
    CheckBox22 = ConditionBox(panel, "CheckBox22", "允许负库存标志");
    CheckBox24 = ConditionBox(panel, "CheckBox24", "停用标志");
    DateTimePicker1 = ConditionDate(panel, "DateTimePicker1");
    DateTimePicker2 = ConditionDate(panel, "DateTimePicker2");
    Edit2 = ConditionEdit(panel, "Edit2");
    Edit1 = ConditionEdit(panel, "Edit1");
    Edit14 = ConditionEdit(panel, "Edit14");
    Edit3 = ConditionEdit(panel, "Edit3");
    Edit15 = ConditionEdit(panel, "Edit15");
    Edit13 = ConditionEdit(panel, "Edit13");
    const QString zero = QStringLiteral("0");
    Edit5 = ConditionEdit(panel, "Edit5", zero);
    Edit4 = ConditionEdit(panel, "Edit4", zero);
    Edit11 = ConditionEdit(panel, "Edit11", zero);
    Edit12 = ConditionEdit(panel, "Edit12", zero);

    // The kinds are fixed; nothing is chosen at first.
    BoxGoodsFlag = new QComboBox(panel);
    BoxGoodsFlag->setObjectName(QStringLiteral("BoxGoodsFlag"));
    BoxGoodsFlag->setMaxVisibleItems(20);
    BoxGoodsFlag->addItem(QStringLiteral("配件"), 0);
    BoxGoodsFlag->addItem(QStringLiteral("项目"), 1);
    BoxGoodsFlag->addItem(QStringLiteral("材料"), 2);
    BoxGoodsFlag->addItem(QStringLiteral("工具"), 3);
    BoxGoodsFlag->setCurrentIndex(-1);
    BoxOP = ConditionList(panel, "BoxOP", "aa_staff", "staffid", "useflag=0 and loginflag=1");
    BoxUnit = ConditionList(panel, "BoxUnit", "aa_unit", "unitid", "useflag=0");
    BoxBand = ConditionList(panel, "BoxBand", "aa_brand", "brandid", "useflag=0");
    BoxColor = ConditionList(panel, "BoxColor", "aa_color", "colorid", "useflag=0");

    LayOutConditionRows(panel, {{CheckBox10, ConditionRange(panel, DateTimePicker1, DateTimePicker2, "Label5")},
                                {CheckBox3, Edit2, CheckBox7, Edit1},
                                {CheckBox4, BoxGoodsFlag, CheckBox11, Edit14},
                                {CheckBox1, Edit3, CheckBox13, BoxUnit},
                                {CheckBox15, BoxBand, CheckBox12, BoxColor},
                                {CheckBox19, ConditionRange(panel, Edit5, Edit4, "Label3"), CheckBox6, ConditionRange(panel, Edit11, Edit12, "Label4")},
                                {CheckBox16, BoxOP, CheckBox14, Edit15},
                                {CheckBox9, Edit13},
                                {CheckBox22, nullptr, CheckBox24, nullptr}});
    placeBesideButtons(panel);
    resize(556, 356);

    setNumberFields({Edit5, Edit4, Edit11, Edit12});
    FlattenDatePickers(this);
}

QString TForm_ST_StockGroupCondition::BuildCondition()
{
    ConditionBuilder c(QStringLiteral("1=1"));
    if (stockConditionOn(CheckBox10))
        c.andGrouped(Between(QStringLiteral("convert(nvarchar,a.updatetime,23)"), DateTimePicker1->date(), DateTimePicker2->date()));
    addLike(c, stockConditionOn(CheckBox3), Edit2, "tablecode");
    addLike(c, stockConditionOn(CheckBox7), Edit1, "name");
    // 配件 has the id 0: any kind shown counts.
    if (stockConditionOn(CheckBox4) && BoxGoodsFlag->currentIndex() >= 0 && !BoxGoodsFlag->currentText().isEmpty())
        c.andGrouped(Equals(QStringLiteral("a.goodsflag"), BoxGoodsFlag->currentData().toLongLong()));
    addLike(c, stockConditionOn(CheckBox11), Edit14, "producingarea");
    addLike(c, stockConditionOn(CheckBox1), Edit3, "goodsmodal");
    addChosen(c, stockConditionOn(CheckBox13), BoxUnit, "unitid");
    addChosen(c, stockConditionOn(CheckBox15), BoxBand, "brandid");
    addChosen(c, stockConditionOn(CheckBox12), BoxColor, "colorid");
    addRange(c, stockConditionOn(CheckBox19), Edit5, Edit4, "stock");
    addRange(c, stockConditionOn(CheckBox6), Edit11, Edit12, "by_orderstock");
    addChosen(c, stockConditionOn(CheckBox16), BoxOP, "updateopid");
    addLike(c, stockConditionOn(CheckBox14), Edit15, "barcode");
    addLike(c, stockConditionOn(CheckBox9), Edit13, "remark");
    addFlag(c, stockConditionOn(CheckBox22), "losestock");
    addFlag(c, stockConditionOn(CheckBox24), "useflag");
    return c.text();
}

} // namespace xh::client
