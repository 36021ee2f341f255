#include "client/accounts/cash/Ac_cash_groupcondition.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLineEdit>

namespace xh::client {

namespace {

// An amount bound as it is shown and sent: a number of 0 or more; a text that is none, or a
// negative number, is 0.
double amountBound(QLineEdit *edit)
{
    const double v = NumberFieldValue(edit);
    if (v < 0 || edit->text().trimmed().isEmpty()) {
        edit->setText(QStringLiteral("0"));
        return 0;
    }
    return v;
}

} // namespace

TForm_AC_Cash_GroupCondition::TForm_AC_Cash_GroupCondition(QWidget *parent) : ConditionDialog(parent)
{
    setObjectName(QStringLiteral("Form_AC_Cash_GroupCondition"));

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    CheckBox1 = ConditionBox(panel, "CheckBox1", "开单日期");
    CheckBox2 = ConditionBox(panel, "CheckBox2", "审核日期");
    CheckBox3 = ConditionBox(panel, "CheckBox3", "单据编号");
    CheckBox4 = ConditionBox(panel, "CheckBox4", "单据状态");
    CheckBox15 = ConditionBox(panel, "CheckBox15", "单据类别");
    CheckBox7 = ConditionBox(panel, "CheckBox7", "往来单位");
    CheckBox19 = ConditionBox(panel, "CheckBox19", "总金额");
    CheckBox18 = ConditionBox(panel, "CheckBox18", "结算方式");
    CheckBox5 = ConditionBox(panel, "CheckBox5", "结算账户");
    CheckBox9 = ConditionBox(panel, "CheckBox9", "结算项目");
    CheckBox16 = ConditionBox(panel, "CheckBox16", "制单人");
    CheckBox23 = ConditionBox(panel, "CheckBox23", "审核人");
    CheckBox11 = ConditionBox(panel, "CheckBox11", "业务部门");
    CheckBox14 = ConditionBox(panel, "CheckBox14", "员工姓名");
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
    Edit6 = ConditionEdit(panel, "Edit6");
    setNumberFields({Edit5, Edit4});
    // Leaving a bound: a negative number is 0 as well.
    for (QLineEdit *bound : {Edit5, Edit4})
        connect(bound, &QLineEdit::editingFinished, this, [bound] { amountBound(bound); });
    BoxBillState = ConditionCodes(panel, "BoxBillState", {QStringLiteral("待审核"), QStringLiteral("已审核")});
    BoxTypeflag = ConditionCodes(panel, "BoxTypeflag", {QStringLiteral("其它收入"), QStringLiteral("费用开支")});
    BoxChargetype = ConditionList(panel, "BoxChargetype", "aa_chargetype", "chargetypeid", "useflag=0");
    BoxChargeaccount = ConditionList(panel, "BoxChargeaccount", "aa_chargeaccount", "chargeaccountid", "useflag=0");
    BoxChargeitem = ConditionList(panel, "BoxChargeitem", "aa_chargeitem", "chargeitemid", "useflag=0");
    BoxOP = ConditionList(panel, "BoxOP", "aa_staff", "staffid", "useflag=0 and loginflag=1");
    BoxEMP = ConditionList(panel, "BoxEMP", "aa_staff", "staffid", "useflag=0 and loginflag=1");
    BoxDepartment = ConditionList(panel, "BoxDepartment", "aa_department", "departmentid", "useflag=0");
    BoxSalesman = ConditionList(panel, "BoxSalesman", "aa_staff", "staffid", "useflag=0");

    LayOutConditionRows(panel, {{CheckBox1, ConditionRange(panel, DateTimePicker1, DateTimePicker2, "Label1")},
                                {CheckBox2, ConditionRange(panel, DateTimePicker3, DateTimePicker4, "Label2")},
                                {CheckBox3, Edit2, CheckBox4, BoxBillState},
                                {CheckBox15, BoxTypeflag, CheckBox7, Edit1},
                                {CheckBox19, ConditionRange(panel, Edit5, Edit4, "Label3"), CheckBox18, BoxChargetype},
                                {CheckBox5, BoxChargeaccount, CheckBox9, BoxChargeitem},
                                {CheckBox16, BoxOP, CheckBox23, BoxEMP},
                                {CheckBox11, BoxDepartment, CheckBox14, BoxSalesman},
                                {CheckBox8, Edit6}});
    placeBesideButtons(panel);
    resize(556, 356);
    FlattenDatePickers(this);
}

void TForm_AC_Cash_GroupCondition::FormShow()
{
    showThisMonth(DateTimePicker1, DateTimePicker2);
    showThisMonth(DateTimePicker3, DateTimePicker4);
}

QString TForm_AC_Cash_GroupCondition::BuildCondition()
{
    ConditionBuilder c(QStringLiteral("1=1"));
    addDays(c, CheckBox1->isChecked(), DateTimePicker1, DateTimePicker2, "billdate");
    addDays(c, CheckBox2->isChecked(), DateTimePicker3, DateTimePicker4, "empdate");
    addLike(c, CheckBox3->isChecked(), Edit2, "billcode");
    addCode(c, CheckBox4->isChecked(), BoxBillState, "billstate");
    addCode(c, CheckBox15->isChecked(), BoxTypeflag, "billtype");
    if (CheckBox7->isChecked() && !Edit1->text().isEmpty())
        c.andClause(AnyLike({QStringLiteral("a.by_company"), QStringLiteral("a.by_companycode")}, Edit1->text()));
    if (CheckBox19->isChecked()) {
        const double from = amountBound(Edit5);
        const double to = amountBound(Edit4);
        c.andGrouped(Between(QStringLiteral("a.amt"), from, to));
    }
    addChosen(c, CheckBox18->isChecked(), BoxChargetype, "chargetypeid");
    addChosen(c, CheckBox5->isChecked(), BoxChargeaccount, "chargeaccountid");
    if (CheckBox9->isChecked())
        if (const std::optional<qint64> item = ChosenRecordId(BoxChargeitem))
            c.andClause(QStringLiteral("exists(select 1 from ac_cashdetail x where a.cashid=x.cashid and x.chargeitemid=%1)").arg(*item));
    addChosen(c, CheckBox16->isChecked(), BoxOP, "opid");
    addChosen(c, CheckBox23->isChecked(), BoxEMP, "empid");
    addChosen(c, CheckBox11->isChecked(), BoxDepartment, "departmentid");
    addChosen(c, CheckBox14->isChecked(), BoxSalesman, "salesmanid");
    addLike(c, CheckBox8->isChecked(), Edit6, "remark");
    return c.text();
}

} // namespace xh::client
