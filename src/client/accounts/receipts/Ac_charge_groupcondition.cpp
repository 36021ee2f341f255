/*
 * Describes the advanced query over receipts and payments as data for the shared condition panel:
 * each entry ties a check box and its inputs to columns of the alias a, and a separate table lays
 * the check boxes out in rows.
 */
#include "client/accounts/receipts/Ac_charge_groupcondition.h"

namespace xh::client {

ConditionPanel AcChargeGroupConditions()
{
    // The option lists follow the stored codes, 收款单 0 and 付款单 1, 应收款 0 to 预付款 3; 应付款 stands third
    // because its chargetype is 2. Keep that order.
    const QList<PanelCondition> own{
        CodeCondition("CheckBox15", "单据类别", "BoxTypeflag", "a.billtype", {QStringLiteral("收款单"), QStringLiteral("付款单")}),
        CodeCondition("CheckBox6", "账款类别", "BoxBillType", "a.chargetype",
                      {QStringLiteral("应收款"), QStringLiteral("预收款"), QStringLiteral("应付款"), QStringLiteral("预付款")}),
        TextCondition("CheckBox7", "往来单位", "Edit1", {"a.by_company", "a.by_companycode"}),
        // What a receipt received and a payment paid: never below 0.
        NumberCondition("CheckBox19", "实收金额", "a.factaramt", FigureRule::amount(), "Edit5", "Edit4", "Label3"),
        NumberCondition("CheckBox17", "实付金额", "a.factapamt", FigureRule::amount(), "Edit9", "Edit10", "Label4"),
        RecordCondition("CheckBox18", "结算方式", "BoxChargetype", "a.chargetypeid", "aa_chargetype", "chargetypeid", "useflag=0"),
        RecordCondition("CheckBox5", "结算账户", "BoxChargeaccount", "a.chargeaccountid", "aa_chargeaccount", "chargeaccountid", "useflag=0"),
        RecordCondition("CheckBox12", "发票类别", "BoxInvoice", "a.invoiceid", "aa_invoice", "invoiceid", "useflag=0"),
        TextCondition("CheckBox13", "发票号码", "Edit8", {"a.invoiceno"}),
        RecordCondition("CheckBox9", "结算项目", "BoxChargeitem", "a.chargeitemid", "aa_chargeitem", "chargeitemid", "useflag=0"),
    };
    // The rows refer to check boxes by name, both those in own and those of the shared head and
    // handler lists, so renaming or adding a condition means changing this table too.
    return {QStringLiteral("Form_AC_Charge_GroupCondition"),
            BillHeadConditions() + own + BillHandlerConditions("开单人", "业务员", "useflag=0 and salesman=1"),
            {{"CheckBox1"}, {"CheckBox2"}, {"CheckBox3", "CheckBox4"}, {"CheckBox15", "CheckBox6"}, {"CheckBox7", "CheckBox19"},
             {"CheckBox17", "CheckBox18"}, {"CheckBox5", "CheckBox12"}, {"CheckBox13", "CheckBox9"}, {"CheckBox16", "CheckBox23"},
             {"CheckBox11", "CheckBox14"}, {"CheckBox8"}},
            QSize(680, 380)};
}

} // namespace xh::client
