// The data sets of the print kinds whose data the server already keeps. Each bill kind
// adds its own with the bill (flag1 module, flag2 kind, data set number).
//
// 应收应付清单 (7/1): one data set, the trading partners of the open-items list with what
// they owe and are owed. The text of the request is the list's condition on aa_company a;
// it runs as any client fragment, read-only under the guard. Design and an empty text
// give every partner in use.
#include "print_kinds.h"

#include "core/fragments.h"
#include "core/registries.h"

namespace xh::server {

namespace {

DataSet openItemsList(DatasetRequest &req)
{
    const QString condition = req.args.value(4).trimmed();
    const QString where = condition.isEmpty() ? QStringLiteral("a.useflag=0") : condition;
    DataSet ds = runRead(req.db, QStringLiteral("select a.tablecode, a.name, a.linkman, a.phone, a.adr, a.ar, a.ap, a.balance "
                                                "from aa_company a where (%1) order by a.companyid asc")
                                     .arg(where));
    // The templates address the columns by these names.
    static const char *const names[] = {"编号", "名称", "联系人", "电话", "地址", "应收款", "应付款", "往来余款"};
    for (int i = 0; i < ds.columns.size() && i < int(std::size(names)); ++i)
        ds.columns[i].name = QString::fromUtf8(names[i]);
    return ds;
}

} // namespace

void registerPrintKinds(Registries &r)
{
    r.datasets.addPrint(7, 1, 0, openItemsList);
}

} // namespace xh::server
