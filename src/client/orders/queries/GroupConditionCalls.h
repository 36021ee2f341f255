// The texts of the combined order conditions (高级查询 of the order lists): thirty
// conditions, each giving a text for the order fragment (alias a for the order, order lines
// and staff lines only inside exists sub-queries) and one for the line fragment (a the
// order, b the order line, c the line's product). Both fragments start "1=1" and take the
// text of every condition applied, in the order of the numbers below.
//
// Values enter as read: a typed text through QuoteSql between the % of a like (the LIKE
// wildcards % and _ keep their meaning), a chosen record as its id in decimal, a date range
// as its two dates "yyyy-mm-dd" compared with the column's date text (both ends included).
#pragma once

#include <QDate>
#include <QString>

namespace xh::client {

namespace OrderCondition {
enum Number {
    // Date ranges over a.<column>.
    BillDate = 1,      // 开单日期 billdate
    ExOrderDate,       // 预计送货 ex_orderdate
    IsOrderDate,       // 预计安装 is_orderdate
    ChargeDate,        // 结算日期 chargedate
    ExSendDate,        // 送货日期 ex_senddate
    IsInstallDate,     // 安装日期 is_installdate
    EmpDate,           // 审核日期 empdate
    // Texts and chosen records.
    BillCode,          // 单据编号 (text)
    BillState,         // 单据状态 (stage 0..6)
    ServiceType,       // 业务类别
    Customer,          // 客户名称 (text: name or code)
    Linkman,           // 联系人 (text)
    Phone,             // 联系电话 (text)
    Operator,          // 开单人
    Auditor,           // 审核人
    Department,        // 业务部门
    Salesman,          // 业务员
    Designer,          // 设计员: a line of the order designed by him
    Maker,             // 制作员: production staff (type 2) of the order
    Deliverer,         // 送货员 (type 0)
    Installer,         // 安装员 (type 1)
    Source,            // 单据来源
    Priority,          // 优先级
    Remark,            // 单据备注 (text)
    GoodsCode,         // 项目编号 (text): a line's product code
    GoodsName,         // 项目名称 (text): a line's product name or its pinyin initials
    Content,           // 制作内容 (text) of a line
    Texture,           // 材料类型 (text) of a line
    LineRemark,        // 项目备注 (text) of a line
    Unpaid,            // 未收款业务: the amount differs from the money received
};
inline constexpr int Count = 30;
} // namespace OrderCondition

// The value a condition is applied with: the dates of a range, a typed text, or a record id.
struct OrderConditionValue {
    QDate from;
    QDate to;
    QString text;
    qint64 id = 0;
};

struct OrderConditionTexts {
    QString order;
    QString line;
};

// The two texts condition number adds (each with its leading " and "); empty texts for a
// number outside 1..30.
OrderConditionTexts OrderConditionFragment(int number, const OrderConditionValue &value);

// The column of a date range (1..7): "billdate", ...; empty for another number.
QString OrderConditionDateColumn(int number);

} // namespace xh::client
