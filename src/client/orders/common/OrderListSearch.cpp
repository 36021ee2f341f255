// The quick search of the order lists: 17 fields over v_ss_service (alias a) and, for the
// production content and the designer, over the order's lines.
#include "client/orders/common/OrderListWindow.h"

#include "client/foundation/helpers/ConditionBuilder.h"

namespace xh::client {

namespace {

// A field whose condition is one text made of the typed text; " 1=1" when nothing is typed.
ListSearchField orderSearchField(const char *caption, std::function<QString(const QString &typed)> make)
{
    // The maker is moved into the field's own function, so the field stays usable after this
    // helper has returned.
    return {QString::fromUtf8(caption), [make = std::move(make)](const QString &typed) {
                // The neutral condition keeps the text valid when it is joined to others with and.
                // An empty entry sent on to make would ask for like '%%', which passes over the
                // rows whose column is null.
                return typed.isEmpty() ? QStringLiteral(" 1=1") : make(typed);
            }};
}

// " (c1 like '%t%' or c2 like '%t%')": a name and its code.
ListSearchField orderNameAndCodeField(const char *caption, const QString &name, const QString &code)
{
    // One hit is enough: for the customer, the typed text may stand in by_customer or in
    // by_customercode.
    return orderSearchField(caption, [name, code](const QString &t) { return QLatin1Char(' ') + AnyLike({name, code}, t); });
}

// " c like '%t%'".
ListSearchField orderColumnField(const char *caption, const QString &column)
{
    return orderSearchField(caption, [column](const QString &t) { return QLatin1Char(' ') + Like(column, t); });
}

} // namespace

// Built afresh at each call; orderListConfig takes it for a descriptor that has the search line
// but no fields of its own. The columns are written with a., so the view searched must carry that
// alias, as "v_ss_service a" does.
QList<ListSearchField> OrderSearchFields()
{
    return {
        orderNameAndCodeField("按开单人查询", QStringLiteral("a.by_op"), QStringLiteral("a.by_opcode")),
        orderNameAndCodeField("按业务类别查询", QStringLiteral("a.by_servicetype"), QStringLiteral("a.by_servicetypecode")),
        orderColumnField("按单据编号查询", QStringLiteral("a.billcode")),
        orderNameAndCodeField("按客户名称查询", QStringLiteral("a.by_customer"), QStringLiteral("a.by_customercode")),
        orderColumnField("按联系人查询", QStringLiteral("a.linkman")),
        orderColumnField("按联系电话查询", QStringLiteral("a.phone")),
        orderColumnField("按联系地址查询", QStringLiteral("a.adr")),
        orderNameAndCodeField("按单据来源查询", QStringLiteral("a.by_source"), QStringLiteral("a.by_sourcecode")),
        orderNameAndCodeField("按优先级查询", QStringLiteral("a.by_priority"), QStringLiteral("a.by_prioritycode")),
        orderNameAndCodeField("按业务部门查询", QStringLiteral("a.by_department"), QStringLiteral("a.by_departmentcode")),
        orderNameAndCodeField("按业务员查询", QStringLiteral("a.by_salesman"), QStringLiteral("a.by_salesmancode")),
        orderNameAndCodeField("按审核人查询", QStringLiteral("a.by_emp"), QStringLiteral("a.by_empcode")),
        // This one ends with a blank.
        orderSearchField("按单据备注查询", [](const QString &t) { return QLatin1Char(' ') + Like(QStringLiteral("a.remark"), t) + QLatin1Char(' '); }),
        orderSearchField("按制作内容查询",
                         [](const QString &t) {
                             // An order matches when at least one of its lines holds the text.
                             // With exists it appears once; a join to the lines would show an
                             // order with three matching lines three times.
                             return QStringLiteral(" exists (select 1 from ss_servicedetail x where a.serviceid=x.serviceid and (")
                                 + Like(QStringLiteral("x.content"), t) + QStringLiteral("))");
                         }),
        orderSearchField("按设计员查询",
                         [](const QString &t) {
                             // The line holds the designer's id, so aa_staff supplies the name and
                             // code to compare. A line without a designer gets nulls from the left
                             // join, and since like does not hold on null, it does not make its
                             // order match.
                             return QStringLiteral(" exists (select 1 from ss_servicedetail x left join aa_staff y on x.designid=y.staffid "
                                                   "where a.serviceid=x.serviceid and ")
                                 + AnyLike({QStringLiteral("y.name"), QStringLiteral("y.namecode")}, t) + QLatin1Char(')');
                         }),
        // Code, customer, contact, phone, address, source, priority and remark at once.
        orderSearchField("模糊查询",
                         [](const QString &t) {
                             // The pieces are joined by or inside one outer pair of brackets.
                             // Without the brackets, a condition added with and would bind to the
                             // remark alone and the other columns would match unrestricted.
                             const QString o = QStringLiteral(" or ");
                             return QStringLiteral(" (") + Like(QStringLiteral("billcode"), t) + o
                                 + AnyLike({QStringLiteral("by_customer"), QStringLiteral("by_customercode")}, t) + o
                                 + Like(QStringLiteral("linkman"), t) + o + Like(QStringLiteral("phone"), t) + o
                                 + Like(QStringLiteral("adr"), t) + o
                                 + AnyLike({QStringLiteral("by_source"), QStringLiteral("by_sourcecode")}, t) + o
                                 + AnyLike({QStringLiteral("by_priority"), QStringLiteral("by_prioritycode")}, t) + o
                                 + Like(QStringLiteral("a.remark"), t) + QLatin1Char(')');
                         }),
        ShowAllSearchField(),
    };
}

} // namespace xh::client
