/*
 * Describes the customer search panel as plain data, which ConditionPanelDialog turns into check
 * boxes, inputs and a condition text. Each entry ties one check box and its inputs to a column,
 * mostly written with the alias a, so the query using the text must give its view that alias.
 */
#include "client/pickers/Aa_customergroupcondition.h"

namespace xh::client {

ConditionPanel CustomerGroupConditions()
{
    ConditionPanel p;
    p.objectName = QStringLiteral("Form_AA_CustomerGroupCondition");
    p.layout = ConditionLayout::Column;
    // The object names are more than labels: the customer picker finds CheckBox21 by name to
    // disable it, so renaming that entry means changing the picker too. The numbers do not follow
    // the order of the entries. The two staff lookups read the same table with different filters,
    // the salesman entry asking for salesman=1 and the updating operator for loginflag=1.
    p.conditions = {
        DaysCondition("CheckBox1", "新增日期", "startdate", "DateTimePicker1", "DateTimePicker2"),
        DaysCondition("CheckBox2", "更新日期", "updatetime", "DateTimePicker3", "DateTimePicker4"),
        TextCondition("CheckBox3", "客户编号", "Edit2", {"a.tablecode"}),
        TextCondition("CheckBox7", "客户名称", "Edit1", {"a.name"}),
        TextCondition("CheckBox4", "联系人", "Edit3", {"a.linkman"}),
        TextCondition("CheckBox5", "联系电话", "Edit4", {"a.phone"}),
        TextCondition("CheckBox6", "地址", "Edit5", {"a.adr"}),
        RecordCondition("CheckBox8", "业务员", "BoxSalesman", "a.salesmanid", "aa_staff", "staffid", "useflag=0 and salesman=1"),
        RecordCondition("CheckBox10", "区域", "BoxArea", "a.areaid", "aa_area", "areaid", "useflag=0"),
        TextCondition("CheckBox9", "E_Mail", "Edit7", {"a.e_mail"}),
        TextCondition("CheckBox11", "QQ", "Edit9", {"a.qq"}),
        // Days are whole; what he owes and is owed are sums of open items, never below 0; the
        // balance (advances he paid less those paid him) is of either sign.
        NumberCondition("CheckBox12", "信用天数", "a.creditdays", FigureRule::wholeNumber(), "Edit11", "Edit12"),
        NumberCondition("CheckBox13", "应收款", "a.ar", FigureRule::amount(), "Edit10", "Edit13"),
        NumberCondition("CheckBox14", "应付款", "a.ap", FigureRule::amount(), "Edit14", "Edit15"),
        NumberCondition("CheckBox15", "往来余款", "a.balance", FigureRule::amount().signedFigures(), "Edit16", "Edit17"),
        RecordCondition("CheckBox23", "更新人", "BoxOP", "a.updateopid", "aa_staff", "staffid", "useflag=0 and loginflag=1"),
        TextCondition("CheckBox22", "备注", "Edit20", {"a.remark"}),
        FlagCondition("CheckBox17", "同为厂商标志", "a.provider"),
        FlagCondition("CheckBox18", "同为外协标志", "a.outflag"),
        FlagCondition("CheckBox21", "停用标志", "a.useflag"),
    };
    return p;
}

} // namespace xh::client
