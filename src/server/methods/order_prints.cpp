// The print data sets of business orders and quotes, under the captions the templates address:
// 业务单 (5/0) and the stage sheets 设计单 (5/1), 制作单 (5/2), 送货单 (5/3), 安装单 (5/4) and
// 结算单 (5/5) of an order, 报价单 (5/6) of a quote. Data set 0 is the bill's header, 1 its lines;
// the 制作单 has the materials the order uses as data set 2. A print job asks for data set 0
// first: that request counts the print in the kind's own counter of the bill.
#include "order_kinds.h"
#include "common/rightcodes.h"

#include "bills/registries.h"
#include "order_scopes.h"

#include <QList>

namespace xh::server::orderprints {

struct Field {
    const char *expression;
    const char *caption;
};

constexpr Field headerFields[] = {
    {"a.billcode", "单据编号"},        {"a.billdate", "开单日期"},          {"a.by_customercode", "客户编号"},
    {"a.by_customer", "客户名称"},     {"a.linkman", "联系人"},             {"a.phone", "联系电话"},
    {"a.adr", "联系地址"},             {"a.by_servicetype", "业务类别"},    {"a.by_chargetype", "结算方式"},
    {"a.by_source", "业务来源"},       {"a.by_priority", "优先级"},         {"a.by_department", "部门"},
    {"a.by_salesman", "业务员"},       {"a.by_op", "开单人"},               {"a.ex_adr", "送货地址"},
    {"a.ex_orderdate", "预计送货"},    {"a.is_adr", "安装地址"},            {"a.is_orderdate", "预计安装"},
    {"a.remark", "备注"},              {"a.totalqty", "总数量"},            {"a.totalamt", "项目金额"},
    {"a.examt", "送货费用"},           {"a.otheramt", "安装费用"},          {"a.discamt", "优惠金额"},
    {"a.factamt", "实际金额"},         {"a.payamt2", "预收金额"},           {"a.taxamt", "应交税额"},
    {"a.printqty1", "打印次数"},
};

// What the stage sheets print of an order beyond what it shares with a quote: the delivery and
// installation as dispatched, the people of each stage, the settlement.
constexpr Field orderHeaderFields[] = {
    {"a.ex_senddate", "送货日期"},
    {"a.ex_rcver", "收货人"},
    {"a.ex_info", "送货说明"},
    {"a.is_installdate", "安装日期"},
    {"(select group_concat(n, '、') from (select s.by_staffname as n from v_ss_staffdetail s "
     "where s.serviceid = a.serviceid and s.typeflag in (2, 3) order by s.staffdetailid))",
     "制作员"},
    {"(select group_concat(n, '、') from (select s.by_staffname as n from v_ss_staffdetail s "
     "where s.serviceid = a.serviceid and s.typeflag = 0 order by s.staffdetailid))",
     "送货员"},
    {"(select group_concat(n, '、') from (select s.by_staffname as n from v_ss_staffdetail s "
     "where s.serviceid = a.serviceid and s.typeflag = 1 order by s.staffdetailid))",
     "安装员"},
    {"a.chargedate", "结算日期"},
    {"a.payamt", "本次收款"},
    {"a.by_referpayamt", "已收金额"},
    {"a.factamt - a.by_referpayamt", "未收金额"},
    {"a.by_invoice", "发票类型"},
    {"a.invoiceno", "发票号码"},
};

constexpr Field lineFields[] = {
    {"a.by_goodsno", "产品编号"}, {"a.by_goodsname", "产品名称"}, {"a.by_goodsmodal", "规格型号"}, {"a.by_goodsunit", "单位"},
    {"a.content", "内容"},        {"a.width", "宽"},              {"a.height", "高"},              {"a.number", "份数"},
    {"a.qty", "数量"},            {"a.price", "单价"},            {"a.amt", "金额"},               {"a.acreage", "面积"},
    {"a.texture", "材质"},        {"a.by_design", "设计师"},      {"a.remark", "备注"},
};

constexpr Field orderLineFields[] = {{"a.by_expresser", "送货员"}, {"a.by_installer", "安装员"}};

constexpr Field materialFields[] = {
    {"a.by_goodsno", "产品编号"}, {"a.by_goodsname", "产品名称"}, {"a.by_goodsmodal", "规格型号"}, {"a.by_goodsunit", "单位"},
    {"a.by_goodsstore", "仓库"},  {"a.qty", "数量"},             {"a.remark", "备注"},
};

using Fields = QList<Field>;

template <std::size_t N>
Fields fieldsOf(const Field (&fields)[N])
{
    return Fields(std::begin(fields), std::end(fields));
}

DataSet captioned(Database &db, const Fields &fields, const QString &from, qint64 id)
{
    QStringList cols;
    for (const Field &f : fields)
        cols << QString::fromUtf8(f.expression);
    DataSet ds = db.query(QStringLiteral("select %1 from %2").arg(cols.join(QLatin1Char(',')), from), {id});
    qsizetype i = 0;
    for (const Field &f : fields)
        ds.columns[i++].name = QString::fromUtf8(f.caption);
    return ds;
}

struct Bill {
    QString table, key, view, lineView, lineKey;
    bool quote;
};

// The bill the job prints; 0 (no rows, nothing counted) for one the operator may not see.
qint64 billIdOf(DatasetRequest &req, const Bill &b)
{
    const qint64 id = req.args.value(3).trimmed().toLongLong();
    return (b.quote ? quoteVisible(req.db, id) : orderVisible(req.db, id)) ? id : 0;
}

DataSet header(DatasetRequest &req, const Bill &b, const QString &counter)
{
    const qint64 id = billIdOf(req, b);
    // One job, one print.
    req.db.exec(QStringLiteral("update %1 set %2=%2+1 where %3=?1").arg(b.table, counter, b.key), {id});
    Fields fields = fieldsOf(headerFields);
    if (b.quote) {
        fields << Field{"case a.billstate when 0 then '待确认' else '已确认' end", "状态"};
    } else {
        fields << Field{"case a.billstate when 0 then '业务确认' when 1 then '设计样图' when 2 then '加工制作' when 3 then '送货安装' "
                        "when 4 then '业务结算' when 5 then '业务审核' else '业务结束' end",
                        "业务阶段"}
               << fieldsOf(orderHeaderFields);
    }
    return captioned(req.db, fields, QStringLiteral("%1 a where a.%2=?1").arg(b.view, b.key), id);
}

DataSet lines(DatasetRequest &req, const Bill &b)
{
    Fields fields = fieldsOf(lineFields);
    if (!b.quote)
        fields << fieldsOf(orderLineFields);
    return captioned(req.db, fields, QStringLiteral("%1 a where a.%2=?1 order by a.%3 asc").arg(b.lineView, b.key, b.lineKey),
                     billIdOf(req, b));
}

DataSet materials(DatasetRequest &req, const Bill &b)
{
    return captioned(req.db, fieldsOf(materialFields), QStringLiteral("v_ss_goodsdetail a where a.serviceid=?1 order by a.goodsdetailid asc"),
                     billIdOf(req, b));
}

} // namespace xh::server::orderprints

namespace xh::server {

void registerOrderPrints(Registries &r)
{
    using namespace orderprints;
    static const Bill order{QStringLiteral("ss_service"), QStringLiteral("serviceid"), QStringLiteral("v_ss_service"),
                            QStringLiteral("v_ss_servicedetail"), QStringLiteral("servicedetailid"), false};
    static const Bill quote{QStringLiteral("ss_quote"), QStringLiteral("quoteid"), QStringLiteral("v_ss_quote"),
                            QStringLiteral("v_ss_quotedetail"), QStringLiteral("quotedetailid"), true};
    // The kinds of an order and the counter each prints into: 业务单, 设计单, 制作单, 送货单,
    // 安装单, 结算单.
    static const std::pair<int, const char *> orderKinds[] = {{0, "printqty1"}, {1, "printqty2"}, {2, "printqty3"},
                                                               {3, "printqty5"}, {4, "printqty6"}, {5, "printqty7"}};
    for (const auto &[flag2, column] : orderKinds) {
        const QString counter = QString::fromLatin1(column);
        r.datasets.addPrint(5, flag2, 0, [counter](DatasetRequest &req) { return header(req, order, counter); });
        r.datasets.addPrint(5, flag2, 1, [](DatasetRequest &req) { return lines(req, order); });
    }
    r.datasets.addPrint(5, 2, 2, [](DatasetRequest &req) { return materials(req, order); });
    r.datasets.addPrint(5, 6, 0, [](DatasetRequest &req) { return header(req, quote, QStringLiteral("printqty1")); });
    r.datasets.addPrint(5, 6, 1, [](DatasetRequest &req) { return lines(req, quote); });
    // 打印 of every window that prints orders (业务开单 after a save, the stage windows, the
    // settlement, 业务查询), whatever the order's print kind; quotes: 报价开单 and 报价查询.
    r.rights.addPrint(5, AnyRightKey,
                      windowRightRule({rights::right("业务开单", "打印"), rights::right("业务确认", "打印"), rights::right("设计样图", "打印"), rights::right("加工制作", "打印"), rights::right("送货安装", "打印"), rights::right("业务结算", "打印"), rights::right("业务查询", "打印")}, "业务查询", "打印"));
    r.rights.addPrint(5, 6, windowRightRule({rights::right("报价开单", "打印"), rights::right("报价查询", "打印")}, "报价查询", "打印"));
}

} // namespace xh::server
