#include "client/accounts/receipts/Ac_charge_groupcondition.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLineEdit>
#include <QStringList>

namespace xh::client {

TForm_AC_Charge_GroupCondition::TForm_AC_Charge_GroupCondition(QWidget *parent) : ConditionDialog(parent)
{
    setObjectName(QStringLiteral("Form_AC_Charge_GroupCondition"));

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    CheckBox1 = ConditionBox(panel, "CheckBox1", "开单日期");
    CheckBox2 = ConditionBox(panel, "CheckBox2", "审核日期");
    CheckBox3 = ConditionBox(panel, "CheckBox3", "单据编号");
    CheckBox4 = ConditionBox(panel, "CheckBox4", "单据状态");
    CheckBox15 = ConditionBox(panel, "CheckBox15", "单据类别");
    CheckBox6 = ConditionBox(panel, "CheckBox6", "账款类别");
    CheckBox7 = ConditionBox(panel, "CheckBox7", "往来单位");
    CheckBox19 = ConditionBox(panel, "CheckBox19", "实收金额");
    CheckBox17 = ConditionBox(panel, "CheckBox17", "实付金额");
    CheckBox18 = ConditionBox(panel, "CheckBox18", "结算方式");
    CheckBox5 = ConditionBox(panel, "CheckBox5", "结算账户");
    CheckBox12 = ConditionBox(panel, "CheckBox12", "发票类别");
    CheckBox13 = ConditionBox(panel, "CheckBox13", "发票号码");
    CheckBox9 = ConditionBox(panel, "CheckBox9", "结算项目");
    CheckBox16 = ConditionBox(panel, "CheckBox16", "开单人");
    CheckBox23 = ConditionBox(panel, "CheckBox23", "审核人");
    CheckBox11 = ConditionBox(panel, "CheckBox11", "业务部门");
    CheckBox14 = ConditionBox(panel, "CheckBox14", "业务员");
    CheckBox8 = ConditionBox(panel, "CheckBox8", "单据备注");
    CheckBox1->setChecked(true);
    DateTimePicker1 = ConditionDate(panel, "DateTimePicker1");
    DateTimePicker2 = ConditionDate(panel, "DateTimePicker2");
    DateTimePicker3 = ConditionDate(panel, "DateTimePicker3");
    DateTimePicker4 = ConditionDate(panel, "DateTimePicker4");
    Edit2 = ConditionEdit(panel, "Edit2");
    Edit1 = ConditionEdit(panel, "Edit1");
    Edit5 = ConditionEdit(panel, "Edit5", QStringLiteral("0"));
    Edit4 = ConditionEdit(panel, "Edit4", QStringLiteral("0"));
    Edit9 = ConditionEdit(panel, "Edit9", QStringLiteral("0"));
    Edit10 = ConditionEdit(panel, "Edit10", QStringLiteral("0"));
    Edit8 = ConditionEdit(panel, "Edit8");
    Edit6 = ConditionEdit(panel, "Edit6");
    setNumberFields({Edit5, Edit4, Edit9, Edit10});
    BoxBillState = ConditionCodes(panel, "BoxBillState", {QStringLiteral("待审核"), QStringLiteral("已审核")});
    BoxTypeflag = ConditionCodes(panel, "BoxTypeflag", {QStringLiteral("收款单"), QStringLiteral("付款单")});
    BoxBillType = ConditionCodes(panel, "BoxBillType",
                                       {QStringLiteral("应收款"), QStringLiteral("预收款"), QStringLiteral("应付款"), QStringLiteral("预付款")});
    BoxChargetype = ConditionList(panel, "BoxChargetype", "aa_chargetype", "chargetypeid", "useflag=0");
    BoxChargeaccount = ConditionList(panel, "BoxChargeaccount", "aa_chargeaccount", "chargeaccountid", "useflag=0");
    BoxInvoice = ConditionList(panel, "BoxInvoice", "aa_invoice", "invoiceid", "useflag=0");
    BoxChargeitem = ConditionList(panel, "BoxChargeitem", "aa_chargeitem", "chargeitemid", "useflag=0");
    BoxOP = ConditionList(panel, "BoxOP", "aa_staff", "staffid", "useflag=0 and loginflag=1");
    BoxEMP = ConditionList(panel, "BoxEMP", "aa_staff", "staffid", "useflag=0 and loginflag=1");
    BoxDepartment = ConditionList(panel, "BoxDepartment", "aa_department", "departmentid", "useflag=0");
    BoxSalesman = ConditionList(panel, "BoxSalesman", "aa_staff", "staffid", "useflag=0 and salesman=1");

    LayOutConditionRows(panel, {{CheckBox1, ConditionRange(panel, DateTimePicker1, DateTimePicker2, "Label1")},
                                {CheckBox2, ConditionRange(panel, DateTimePicker3, DateTimePicker4, "Label2")},
                                {CheckBox3, Edit2, CheckBox4, BoxBillState},
                                {CheckBox15, BoxTypeflag, CheckBox6, BoxBillType},
                                {CheckBox7, Edit1, CheckBox19, ConditionRange(panel, Edit5, Edit4, "Label3")},
                                {CheckBox17, ConditionRange(panel, Edit9, Edit10, "Label4"), CheckBox18, BoxChargetype},
                                {CheckBox5, BoxChargeaccount, CheckBox12, BoxInvoice},
                                {CheckBox13, Edit8, CheckBox9, BoxChargeitem},
                                {CheckBox16, BoxOP, CheckBox23, BoxEMP},
                                {CheckBox11, BoxDepartment, CheckBox14, BoxSalesman},
                                {CheckBox8, Edit6}});
    placeBesideButtons(panel);
    resize(680, 380);
    FlattenDatePickers(this);
}

void TForm_AC_Charge_GroupCondition::FormShow()
{
    showThisMonth(DateTimePicker1, DateTimePicker2);
    showThisMonth(DateTimePicker3, DateTimePicker4);
}

QString TForm_AC_Charge_GroupCondition::BuildCondition()
{
    ConditionBuilder c(QStringLiteral("1=1"));
    addDays(c, CheckBox1->isChecked(), DateTimePicker1, DateTimePicker2, "billdate");
    addDays(c, CheckBox2->isChecked(), DateTimePicker3, DateTimePicker4, "empdate");
    addLike(c, CheckBox3->isChecked(), Edit2, "billcode");
    addCode(c, CheckBox4->isChecked(), BoxBillState, "billstate");
    addCode(c, CheckBox15->isChecked(), BoxTypeflag, "billtype");
    addCode(c, CheckBox6->isChecked(), BoxBillType, "chargetype");
    if (CheckBox7->isChecked() && !Edit1->text().isEmpty())
        c.andClause(AnyLike({QStringLiteral("a.by_company"), QStringLiteral("a.by_companycode")}, Edit1->text()));
    addRange(c, CheckBox19->isChecked(), Edit5, Edit4, "factaramt");
    addRange(c, CheckBox17->isChecked(), Edit9, Edit10, "factapamt");
    addChosen(c, CheckBox18->isChecked(), BoxChargetype, "chargetypeid");
    addChosen(c, CheckBox5->isChecked(), BoxChargeaccount, "chargeaccountid");
    addChosen(c, CheckBox12->isChecked(), BoxInvoice, "invoiceid");
    addLike(c, CheckBox13->isChecked(), Edit8, "invoiceno");
    addChosen(c, CheckBox9->isChecked(), BoxChargeitem, "chargeitemid");
    addChosen(c, CheckBox16->isChecked(), BoxOP, "opid");
    addChosen(c, CheckBox23->isChecked(), BoxEMP, "empid");
    addChosen(c, CheckBox11->isChecked(), BoxDepartment, "departmentid");
    addChosen(c, CheckBox14->isChecked(), BoxSalesman, "salesmanid");
    addLike(c, CheckBox8->isChecked(), Edit6, "remark");
    return c.text();
}

} // namespace xh::client
