// The data sets of the print kinds whose data the server already keeps. Each bill kind
// adds its own with the bill (flag1 module, flag2 kind, data set number).
//
// 产品标签 (7/0): one data set, the products of the product list under its condition (the
// text of the request, on "v_aa_goodslist a"; empty: every product), one row per label. The
// barcode is the product's own, else its code.
//
// 应收应付清单 (7/1): one data set, the trading partners of the open-items list with what
// they owe and are owed. The text of the request is the list's condition on
// v_ac_counteract_company a; it runs as any client fragment, read-only under the guard and
// the caller's row scopes (no outsourcer for an operator held by 查看未结应收应付中外协明细). Design and an
// empty text give every partner in use.
#include "print_kinds.h"
#include "common/rightcodes.h"

#include "core/fragments.h"
#include "bills/registries.h"

namespace xh::server {

namespace {

DataSet openItemsList(DatasetRequest &req)
{
    const QString condition = req.args.value(4).trimmed();
    const QString where = condition.isEmpty() ? QStringLiteral("a.useflag=0") : condition;
    DataSet ds = runRead(req.db, QStringLiteral("select a.tablecode, a.name, a.linkman, a.phone, a.adr, a.ar, a.ap, a.balance "
                                                "from v_ac_counteract_company a where (%1) order by a.companyid asc")
                                     .arg(where));
    // The templates address the columns by these names.
    static const char *const names[] = {"编号", "名称", "联系人", "电话", "地址", "应收款", "应付款", "往来余款"};
    for (int i = 0; i < ds.columns.size() && i < int(std::size(names)); ++i)
        ds.columns[i].name = QString::fromUtf8(names[i]);
    return ds;
}

DataSet goodsLabels(DatasetRequest &req)
{
    const QString condition = req.args.value(4).trimmed();
    const QString where = condition.isEmpty() ? QString() : QStringLiteral(" where ") + bracketed(condition);
    DataSet ds = runRead(req.db, QStringLiteral("select a.tablecode, a.name, a.goodsmodal, a.by_goodsunit, a.by_goodsbrand, a.by_goodscolor, "
                                                "a.producingarea, a.providerno, a.by_goodstype, coalesce(nullif(a.barcode, ''), a.tablecode), "
                                                "a.sprice, a.remark from v_aa_goodslist a%1 order by a.goodsid asc")
                                     .arg(where));
    static const char *const names[] = {"编号", "名称", "规格型号", "单位", "品牌", "颜色", "产地", "原厂编号", "类别", "条码", "售价", "备注"};
    for (int i = 0; i < ds.columns.size() && i < int(std::size(names)); ++i)
        ds.columns[i].name = QString::fromUtf8(names[i]);
    return ds;
}

} // namespace

void registerPrintKinds(Registries &r)
{
    r.datasets.addPrint(7, 0, 0, goodsLabels);
    r.datasets.addPrint(7, 1, 0, openItemsList);
    // List prints: every request needs the right, bill 0 or not. The product list prints its
    // labels under its 导出 right; 未结应收应付 its list under its 打印.
    r.rights.addPrint(7, 0, menuRightRule("基础数据", {rights::right("产品目录", "导出")}, "产品目录", "导出"), true);
    r.rights.addPrint(7, 1, menuRightRule("账款管理", {rights::right("未结应收应付", "打印")}, "未结应收应付", "打印"), true);
}

} // namespace xh::server
