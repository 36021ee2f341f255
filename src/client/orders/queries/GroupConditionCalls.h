// The combined order conditions (高级查询 of the order lists) as a condition panel: thirty
// conditions, numbered 1 to 30 in the order their texts join (seven date ranges: 开单日期,
// 预计送货, 预计安装, 结算日期, 送货日期, 安装日期, 审核日期; 单据编号, 单据状态, 业务类别, 客户名称,
// 联系人, 联系电话, 开单人, 审核人, 业务部门, 业务员, 设计员, 制作员, 送货员, 安装员, 单据来源, 优先级,
// 单据备注, 项目编号, 项目名称, 制作内容, 材料类型, 项目备注, 未收款业务), each giving a text for the
// order fragment (alias a for the order, order lines and staff lines only inside exists
// sub-queries) and one for the line fragment (a the order, b the order line, c the line's
// product). Both fragments start "1=1".
//
// Values enter as read: a typed text through QuoteSql between the % of a like (the LIKE
// wildcards % and _ keep their meaning), a chosen record as its id in decimal, a date range
// as its two dates "yyyy-mm-dd" compared with the column's date text (both ends included).
#pragma once

#include "client/frames/conditions/ConditionPanel.h"

#include <QList>
#include <QString>

namespace xh::client {

// The dialog's panel (Form_SS_GroupCondition): its conditions over the orders, laid out four
// rows of date ranges two to a row, then three to a row.
ConditionPanel OrderConditionPanel();
// The same conditions over the orders' lines: those of a line's designer, product, content,
// material and remark test the line itself.
QList<PanelCondition> OrderLineConditions();

struct OrderConditionTexts {
    QString order;
    QString line;
};

// The two texts condition number adds with the value (the dates of a range, a typed text, a
// record id or stage), each with its leading " and "; empty texts for a number outside 1..30.
OrderConditionTexts OrderConditionFragment(int number, const ConditionValue &value);

} // namespace xh::client
