// The print data sets of business orders (5/0) and quotes (5/6): data set 0 the bill's header,
// data set 1 its lines, both under the captions the templates address. A print job asks for
// data set 0 first: that request counts the print in the bill's printqty1.
#include "order_kinds.h"

#include "bills/registries.h"
#include "order_scopes.h"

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

constexpr Field lineFields[] = {
    {"a.by_goodsno", "产品编号"}, {"a.by_goodsname", "产品名称"}, {"a.by_goodsmodal", "规格型号"}, {"a.by_goodsunit", "单位"},
    {"a.content", "内容"},        {"a.width", "宽"},              {"a.height", "高"},              {"a.number", "份数"},
    {"a.qty", "数量"},            {"a.price", "单价"},            {"a.amt", "金额"},               {"a.acreage", "面积"},
    {"a.texture", "材质"},        {"a.by_design", "设计师"},      {"a.remark", "备注"},
};

template <std::size_t N>
DataSet captioned(Database &db, const Field (&fields)[N], const QString &from, qint64 id, const QString &extra = QString())
{
    QStringList cols;
    for (const Field &f : fields)
        cols << QLatin1String(f.expression);
    if (!extra.isEmpty())
        cols << extra;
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

DataSet header(DatasetRequest &req, const Bill &b)
{
    const qint64 id = billIdOf(req, b);
    // One job, one print.
    req.db.exec(QStringLiteral("update %1 set printqty1=printqty1+1 where %2=?1").arg(b.table, b.key), {id});
    const QString state = b.quote ? QStringLiteral("case a.billstate when 0 then '待确认' else '已确认' end")
                                  : QStringLiteral("case a.billstate when 0 then '业务确认' when 1 then '设计样图' when 2 then '加工制作' "
                                                   "when 3 then '送货安装' when 4 then '业务结算' when 5 then '业务审核' else '业务结束' end");
    DataSet ds = captioned(req.db, headerFields, QStringLiteral("%1 a where a.%2=?1").arg(b.view, b.key), id, state);
    ds.columns.last().name = b.quote ? QStringLiteral("状态") : QStringLiteral("业务阶段");
    return ds;
}

DataSet lines(DatasetRequest &req, const Bill &b)
{
    return captioned(req.db, lineFields, QStringLiteral("%1 a where a.%2=?1 order by a.%3 asc").arg(b.lineView, b.key, b.lineKey),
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
    r.datasets.addPrint(5, 0, 0, [](DatasetRequest &req) { return header(req, order); });
    r.datasets.addPrint(5, 0, 1, [](DatasetRequest &req) { return lines(req, order); });
    r.datasets.addPrint(5, 6, 0, [](DatasetRequest &req) { return header(req, quote); });
    r.datasets.addPrint(5, 6, 1, [](DatasetRequest &req) { return lines(req, quote); });
    // 打印 of every window that prints orders (业务开单 after a save, the stage windows, the
    // settlement, 业务查询), whatever the order's print kind; quotes: 报价开单 and 报价查询.
    r.rights.addPrint(5, AnyRightKey,
                      windowRightRule({"0400106", "0500108", "0600110", "0700112", "0800111", "0900111", "1100106"}, "业务查询", "打印"));
    r.rights.addPrint(5, 6, windowRightRule({"0200105", "0300108"}, "报价查询", "打印"));
}

} // namespace xh::server
