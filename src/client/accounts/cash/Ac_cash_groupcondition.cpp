/*
 * Describes the advanced search over income and expense bills as data for the condition panel.
 * Conditions shared with other bill queries stand before and after the ones special to these
 * bills, and all are written against the alias a, which the list's query must give to its bill
 * view.
 */
#include "client/accounts/cash/Ac_cash_groupcondition.h"

namespace xh::client {

ConditionPanel AcCashGroupConditions()
{
    // A bill with a line of the settlement item.
    PanelCondition settlementItem = RecordCondition("CheckBox9", "结算项目", "BoxChargeitem", "", "aa_chargeitem", "chargeitemid", "useflag=0");
    // Uses exists instead of a join, so a bill with two lines of the item is still listed once.
    // With item 12 chosen, %1 becomes 12.
    settlementItem.pattern = QStringLiteral("exists(select 1 from ac_cashdetail x where a.cashid=x.cashid and x.chargeitemid=%1)");
    const QList<PanelCondition> own{
        CodeCondition("CheckBox15", "单据类别", "BoxTypeflag", "a.billtype", {QStringLiteral("其它收入"), QStringLiteral("费用开支")}),
        TextCondition("CheckBox7", "往来单位", "Edit1", {"a.by_company", "a.by_companycode"}),
        // The sum of the lines, each not below 0.
        NumberCondition("CheckBox19", "总金额", "a.amt", FigureRule::amount(), "Edit5", "Edit4", "Label3"),
        RecordCondition("CheckBox18", "结算方式", "BoxChargetype", "a.chargetypeid", "aa_chargetype", "chargetypeid", "useflag=0"),
        RecordCondition("CheckBox5", "结算账户", "BoxChargeaccount", "a.chargeaccountid", "aa_chargeaccount", "chargeaccountid", "useflag=0"),
        settlementItem,
    };
    // The row lists repeat the check box names given in own, so a check box renamed there has to
    // be renamed here too.
    return {QStringLiteral("Form_AC_Cash_GroupCondition"), BillHeadConditions() + own + BillHandlerConditions("制单人", "员工姓名", "useflag=0"),
            {{"CheckBox1"}, {"CheckBox2"}, {"CheckBox3", "CheckBox4"}, {"CheckBox15", "CheckBox7"}, {"CheckBox19", "CheckBox18"},
             {"CheckBox5", "CheckBox9"}, {"CheckBox16", "CheckBox23"}, {"CheckBox11", "CheckBox14"}, {"CheckBox8"}},
            QSize(556, 356)};
}

} // namespace xh::client
