#include "client/accounts/cash/Ac_cash_groupcondition.h"

namespace xh::client {

ConditionPanel AcCashGroupConditions()
{
    const char *const operators = "useflag=0 and loginflag=1";
    // A bill with a line of the settlement item.
    PanelCondition settlementItem = RecordCondition("CheckBox9", "结算项目", "BoxChargeitem", "", "aa_chargeitem", "chargeitemid", "useflag=0");
    settlementItem.pattern = QStringLiteral("exists(select 1 from ac_cashdetail x where a.cashid=x.cashid and x.chargeitemid=%1)");
    ConditionPanel p;
    p.objectName = QStringLiteral("Form_AC_Cash_GroupCondition");
    p.conditions = BillHeadConditions() + QList<PanelCondition>{
        CodeCondition("CheckBox15", "单据类别", "BoxTypeflag", "a.billtype", {QStringLiteral("其它收入"), QStringLiteral("费用开支")}),
        TextCondition("CheckBox7", "往来单位", "Edit1", {"a.by_company", "a.by_companycode"}),
        AmountCondition("CheckBox19", "总金额", "a.amt", "Edit5", "Edit4", "Label3"),
        RecordCondition("CheckBox18", "结算方式", "BoxChargetype", "a.chargetypeid", "aa_chargetype", "chargetypeid", "useflag=0"),
        RecordCondition("CheckBox5", "结算账户", "BoxChargeaccount", "a.chargeaccountid", "aa_chargeaccount", "chargeaccountid", "useflag=0"),
        settlementItem,
        RecordCondition("CheckBox16", "制单人", "BoxOP", "a.opid", "aa_staff", "staffid", operators),
        RecordCondition("CheckBox23", "审核人", "BoxEMP", "a.empid", "aa_staff", "staffid", operators),
        RecordCondition("CheckBox11", "业务部门", "BoxDepartment", "a.departmentid", "aa_department", "departmentid", "useflag=0"),
        RecordCondition("CheckBox14", "员工姓名", "BoxSalesman", "a.salesmanid", "aa_staff", "staffid", "useflag=0"),
        TextCondition("CheckBox8", "单据备注", "Edit6", {"a.remark"}),
    };
    p.rows = {{"CheckBox1"}, {"CheckBox2"}, {"CheckBox3", "CheckBox4"}, {"CheckBox15", "CheckBox7"}, {"CheckBox19", "CheckBox18"},
              {"CheckBox5", "CheckBox9"}, {"CheckBox16", "CheckBox23"}, {"CheckBox11", "CheckBox14"}, {"CheckBox8"}};
    p.size = QSize(556, 356);
    return p;
}

} // namespace xh::client
