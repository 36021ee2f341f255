/*
 * Defines the order search conditions once and derives two SQL texts from each, one for lists of
 * orders and one for lists of order lines. OrderConditionPanel holds the conditions and their
 * places in the dialog; OrderLineConditions takes that list and swaps in the conditions that can
 * test a line directly. OrderConditionFragment picks the same number from both lists, so their
 * order and length must agree.
 */
#include "client/orders/queries/GroupConditionCalls.h"

#include "client/orders/stages/OrderStages.h"

namespace xh::client {

namespace {

// A line of the order (x), or a line with its product (xx), meeting the clause at %1.
const char *const OrderLineMeets = "exists(select 1 from ss_servicedetail x where x.serviceid=a.serviceid and %1)";
// An order with several matching lines still counts once, because exists only asks whether there
// is one. A line without a product stays in the left join with empty xx columns, which a like on
// them does not match.
const char *const OrderGoodsMeets = "exists(select 1 from ss_servicedetail x left join aa_goods xx on x.goodsid=xx.goodsid "
                                    "where x.serviceid=a.serviceid and %1)";

// The staff of one type on the order (制作员 2, 送货员 0, 安装员 1), among the staff of a skill.
PanelCondition orderStaff(const char *box, const char *caption, const char *list, const char *pattern, const char *rows)
{
    // The pattern becomes the condition's text, with the chosen staff id at %1. The rows text only
    // limits which staff the box offers, for example "useflag=0 and make=1" for 制作员.
    return Patterned(RecordCondition(box, caption, list, "y.staffid", "aa_staff", "staffid", rows), pattern);
}

} // namespace

// The position in the conditions list is the number OrderConditionFragment takes, so a new entry
// in the middle shifts the numbers after it. The place in the dialog is set apart from this, in
// rows: CheckBox29 is condition 5 but stands in the second row.
ConditionPanel OrderConditionPanel()
{
    // Shared by 开单人 and 审核人, the two boxes that offer only staff with loginflag 1.
    const char *const operators = "useflag=0 and loginflag=1";
    ConditionPanel p;
    p.objectName = QStringLiteral("Form_SS_GroupCondition");
    p.layout = ConditionLayout::Grid;
    // Conditions wrapped in exists are tested one by one: with 制作内容 and 材料类型 both ticked, an order
    // qualifies when one of its lines has the content and another the material. The line
    // conditions put both on the same line b.
    p.conditions = {
        Ticked(DaysCondition("CheckBox1", "开单日期", "billdate", "DateTimePicker1", "DateTimePicker2")),
        DaysCondition("CheckBox31", "预计送货", "ex_orderdate", "DateTimePicker17", "DateTimePicker18"),
        DaysCondition("CheckBox32", "预计安装", "is_orderdate", "DateTimePicker19", "DateTimePicker20"),
        DaysCondition("CheckBox21", "结算日期", "chargedate", "DateTimePicker7", "DateTimePicker8"),
        DaysCondition("CheckBox29", "送货日期", "ex_senddate", "DateTimePicker13", "DateTimePicker14"),
        DaysCondition("CheckBox30", "安装日期", "is_installdate", "DateTimePicker15", "DateTimePicker16"),
        DaysCondition("CheckBox2", "审核日期", "empdate", "DateTimePicker3", "DateTimePicker4"),
        TextCondition("CheckBox3", "单据编号", "Edit2", {"a.billcode"}),
        CodeCondition("CheckBox4", "单据状态", "BoxBillState", "a.billstate", OrderStageCaptions()),
        RecordCondition("CheckBox5", "业务类别", "BoxServicetype", "a.servicetypeid", "aa_servicetype", "servicetypeid", "useflag=0"),
        TextCondition("CheckBox7", "客户名称", "Edit1", {"a.by_customer", "a.by_customercode"}),
        TextCondition("CheckBox18", "联系人", "Edit4", {"a.linkman"}),
        TextCondition("CheckBox19", "联系电话", "Edit5", {"a.phone"}),
        RecordCondition("CheckBox16", "开单人", "BoxOP", "a.opid", "aa_staff", "staffid", operators),
        RecordCondition("CheckBox23", "审核人", "BoxEMP", "a.empid", "aa_staff", "staffid", operators),
        RecordCondition("CheckBox11", "业务部门", "BoxDepartment", "a.departmentid", "aa_department", "departmentid", "useflag=0"),
        RecordCondition("CheckBox14", "业务员", "BoxSalesman", "a.salesmanid", "aa_staff", "staffid", "useflag=0 and salesman=1"),
        Patterned(RecordCondition("CheckBox22", "设计员", "BoxTechnician", "x.designid", "aa_staff", "staffid", "useflag=0 and design=1"),
                  "exists(select 1 from ss_servicedetail x where x.serviceid=a.serviceid and x.designid=%1)"),
        orderStaff("CheckBox6", "制作员", "BoxWork",
                   "exists(select 1 from ss_staffdetail y where y.serviceid=a.serviceid and typeflag=2 and y.staffid=%1)",
                   "useflag=0 and make=1"),
        orderStaff("CheckBox24", "送货员", "BoxExpress",
                   "exists(select 1 from ss_staffdetail y where y.serviceid=a.serviceid and typeflag=0 and y.staffid=%1)",
                   "useflag=0 and express=1"),
        orderStaff("CheckBox25", "安装员", "BoxInstall",
                   "exists(select 1 from ss_staffdetail y where y.serviceid=a.serviceid and typeflag=1 and y.staffid=%1)",
                   "useflag=0 and install=1"),
        RecordCondition("CheckBox10", "单据来源", "BoxSource", "a.sourceid", "aa_source", "sourceid", "useflag=0"),
        RecordCondition("CheckBox9", "优先级", "BoxPriority", "a.priorityid", "aa_priority", "priorityid", "useflag=0"),
        TextCondition("CheckBox8", "单据备注", "Edit6", {"a.remark"}),
        Wrapped(TextCondition("CheckBox15", "项目编号", "Edit9", {"xx.tablecode"}), OrderGoodsMeets),
        Wrapped(TextCondition("CheckBox17", "项目名称", "Edit10", {"xx.name", "xx.namecode"}), OrderGoodsMeets),
        Wrapped(TextCondition("CheckBox12", "制作内容", "Edit3", {"x.content"}), OrderLineMeets),
        Wrapped(TextCondition("CheckBox20", "材料类型", "Edit7", {"x.texture"}), OrderLineMeets),
        Wrapped(TextCondition("CheckBox26", "项目备注", "Edit8", {"x.remark"}), OrderLineMeets),
        // The amount differs from the money received.
        Patterned(FlagCondition("CheckBox13", "未收款业务", ""), "(a.factamt<>a.by_referpayamt)"),
    };
    // Rows name the conditions by their check box, so a renamed box must be changed here too. Each
    // of the thirty boxes appears once; an empty name holds a place free, as between CheckBox26
    // and CheckBox13.
    p.rows = {{"CheckBox1", "CheckBox31"},  {"CheckBox29", "CheckBox32"}, {"CheckBox30", "CheckBox21"}, {"CheckBox2", ""},
              {"CheckBox3", "CheckBox4", "CheckBox5"},    {"CheckBox7", "CheckBox18", "CheckBox19"},
              {"CheckBox16", "CheckBox23", "CheckBox11"}, {"CheckBox14", "CheckBox22", "CheckBox6"},
              {"CheckBox24", "CheckBox25", "CheckBox10"}, {"CheckBox9", "CheckBox8", "CheckBox15"},
              {"CheckBox17", "CheckBox12", "CheckBox20"}, {"CheckBox26", "", "CheckBox13"}};
    p.size = QSize(666, 440);
    return p;
}

// Works on a copy of the panel's list. Conditions not replaced, such as the dates or the staff of
// ss_staffdetail, keep their order text, which also works beside a line because it refers only to
// alias a outside its sub-queries.
QList<PanelCondition> OrderLineConditions()
{
    QList<PanelCondition> conditions = OrderConditionPanel().conditions;
    const QList<PanelCondition> onTheLine = {
        RecordCondition("CheckBox22", "设计员", "BoxTechnician", "b.designid", "aa_staff", "staffid", "useflag=0 and design=1"),
        TextCondition("CheckBox15", "项目编号", "Edit9", {"c.tablecode"}),
        TextCondition("CheckBox17", "项目名称", "Edit10", {"c.name", "c.namecode"}),
        TextCondition("CheckBox12", "制作内容", "Edit3", {"b.content"}),
        TextCondition("CheckBox20", "材料类型", "Edit7", {"b.texture"}),
        TextCondition("CheckBox26", "项目备注", "Edit8", {"b.remark"}),
    };
    // Matched by box name and replaced in place, so every condition keeps its number. An entry
    // whose box is not in the panel would have no effect.
    for (PanelCondition &c : conditions)
        for (const PanelCondition &line : onTheLine)
            if (c.box == line.box)
                c = line;
    return conditions;
}

// Number 18 (设计员), for example, takes index 17 of both lists: the order text looks for a line with
// that designer through exists, the line text compares b.designid itself.
OrderConditionTexts OrderConditionFragment(int number, const ConditionValue &value)
{
    const QList<PanelCondition> order = OrderConditionPanel().conditions;
    // Numbers count from 1, so 0 and 31 both return empty texts before the lists are indexed.
    if (number < 1 || number > order.size())
        return {};
    return {ConditionTermOf(order[number - 1], value).text(), ConditionTermOf(OrderLineConditions()[number - 1], value).text()};
}

} // namespace xh::client
