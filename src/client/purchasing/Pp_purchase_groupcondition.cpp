#include "client/purchasing/Pp_purchase_groupcondition.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLineEdit>
#include <QStringList>

namespace xh::client {

TForm_PP_Purchase_GroupCondition::TForm_PP_Purchase_GroupCondition(QWidget *parent) : ConditionDialog(parent)
{
    setObjectName(QStringLiteral("Form_PP_Purchase_GroupCondition"));

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    CheckBox1 = ConditionBox(panel, "CheckBox1", "开单日期");
    CheckBox2 = ConditionBox(panel, "CheckBox2", "审核日期");
    CheckBox3 = ConditionBox(panel, "CheckBox3", "单据编号");
    CheckBox4 = ConditionBox(panel, "CheckBox4", "单据状态");
    CheckBox6 = ConditionBox(panel, "CheckBox6", "单据类别");
    CheckBox7 = ConditionBox(panel, "CheckBox7", "厂商名称");
    CheckBox12 = ConditionBox(panel, "CheckBox12", "产品编号");
    CheckBox13 = ConditionBox(panel, "CheckBox13", "产品名称");
    CheckBox16 = ConditionBox(panel, "CheckBox16", "开单人");
    CheckBox23 = ConditionBox(panel, "CheckBox23", "审核人");
    CheckBox8 = ConditionBox(panel, "CheckBox8", "单据备注");
    CheckBox11 = ConditionBox(panel, "CheckBox11", "业务部门");
    CheckBox14 = ConditionBox(panel, "CheckBox14", "业务员");
    CheckBox5 = ConditionBox(panel, "CheckBox5", "仓库名称");
    CheckBox9 = ConditionBox(panel, "CheckBox9", "规格型号");
    CheckBox1->setChecked(true);
    DateTimePicker1 = ConditionDate(panel, "DateTimePicker1");
    DateTimePicker2 = ConditionDate(panel, "DateTimePicker2");
    DateTimePicker3 = ConditionDate(panel, "DateTimePicker3");
    DateTimePicker4 = ConditionDate(panel, "DateTimePicker4");
    Edit2 = ConditionEdit(panel, "Edit2");
    Edit1 = ConditionEdit(panel, "Edit1");
    Edit7 = ConditionEdit(panel, "Edit7");
    Edit8 = ConditionEdit(panel, "Edit8");
    Edit6 = ConditionEdit(panel, "Edit6");
    Edit3 = ConditionEdit(panel, "Edit3");
    BoxBillState = ConditionCodes(panel, "BoxBillState", {QStringLiteral("待审核"), QStringLiteral("已审核")});
    BoxBillType = ConditionCodes(panel, "BoxBillType", {QStringLiteral("采购入库"), QStringLiteral("采购退货")});
    BoxOP = ConditionList(panel, "BoxOP", "aa_staff", "staffid", "useflag=0 and loginflag=1");
    BoxEMP = ConditionList(panel, "BoxEMP", "aa_staff", "staffid", "useflag=0 and loginflag=1");
    BoxDepartment = ConditionList(panel, "BoxDepartment", "aa_department", "departmentid", "useflag=0");
    BoxSalesman = ConditionList(panel, "BoxSalesman", "aa_staff", "staffid", "useflag=0 and salesman=1");
    BoxStore = ConditionList(panel, "BoxStore", "aa_store", "storeid", "useflag=0");

    LayOutConditionRows(panel, {{CheckBox1, ConditionRange(panel, DateTimePicker1, DateTimePicker2, "Label1"), CheckBox2,
                                 ConditionRange(panel, DateTimePicker3, DateTimePicker4, "Label2")},
                                {CheckBox3, Edit2, CheckBox4, BoxBillState},
                                {CheckBox6, BoxBillType, CheckBox7, Edit1},
                                {CheckBox12, Edit7, CheckBox13, Edit8},
                                {CheckBox16, BoxOP, CheckBox23, BoxEMP},
                                {CheckBox11, BoxDepartment, CheckBox14, BoxSalesman},
                                {CheckBox5, BoxStore, CheckBox9, Edit3},
                                {CheckBox8, Edit6}});
    placeBesideButtons(panel);
    resize(640, 320);
    FlattenDatePickers(this);
}

void TForm_PP_Purchase_GroupCondition::FormShow()
{
    showThisMonth(DateTimePicker1, DateTimePicker2);
    showThisMonth(DateTimePicker3, DateTimePicker4);
}

QString TForm_PP_Purchase_GroupCondition::BuildCondition()
{
    ConditionBuilder c(QStringLiteral("1=1"));
    addDays(c, CheckBox1->isChecked(), DateTimePicker1, DateTimePicker2, "billdate");
    addDays(c, CheckBox2->isChecked(), DateTimePicker3, DateTimePicker4, "empdate");
    addLike(c, CheckBox3->isChecked(), Edit2, "billcode");
    addCode(c, CheckBox4->isChecked(), BoxBillState, "billstate");
    addCode(c, CheckBox6->isChecked(), BoxBillType, "billtype");
    if (CheckBox7->isChecked() && !Edit1->text().isEmpty())
        c.andClause(AnyLike({QStringLiteral("a.by_provider"), QStringLiteral("a.by_providercode")}, Edit1->text()));
    // The lines' conditions, any one of them on any one line.
    QStringList lineTerms;
    if (CheckBox5->isChecked())
        if (const std::optional<qint64> store = ChosenRecordId(BoxStore))
            lineTerms << Equals(QStringLiteral("x.storeid"), *store);
    if (CheckBox12->isChecked() && !Edit7->text().isEmpty())
        lineTerms << Like(QStringLiteral("y.tablecode"), Edit7->text());
    if (CheckBox13->isChecked() && !Edit8->text().isEmpty())
        lineTerms << AnyLike({QStringLiteral("y.name"), QStringLiteral("y.namecode")}, Edit8->text());
    if (CheckBox9->isChecked() && !Edit3->text().isEmpty())
        lineTerms << Like(QStringLiteral("y.goodsmodal"), Edit3->text());
    addChosen(c, CheckBox16->isChecked(), BoxOP, "opid");
    addChosen(c, CheckBox23->isChecked(), BoxEMP, "empid");
    addChosen(c, CheckBox11->isChecked(), BoxDepartment, "departmentid");
    addChosen(c, CheckBox14->isChecked(), BoxSalesman, "salesmanid");
    addLike(c, CheckBox8->isChecked(), Edit6, "remark");
    if (!lineTerms.isEmpty())
        c.andClause(QStringLiteral("exists(select 1 from pp_purchasedetail x left join aa_goods y on x.goodsid=y.goodsid "
                                   "where a.purchaseid=x.purchaseid and ( ") +
                    lineTerms.join(QStringLiteral(" or ")) + QStringLiteral(" ))"));
    return c.text();
}

} // namespace xh::client
