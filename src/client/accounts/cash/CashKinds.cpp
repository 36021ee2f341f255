/*
 * Supplies the catalogue rows of the three cash bills, each built on the first call and shared by
 * reference afterwards. Income and expense use the same table and differ in kind number, series,
 * entry rights and menu code.
 */
#include "client/accounts/cash/CashKinds.h"
#include "common/rightcodes.h"

namespace xh::client {

const BillKind &IncomeBillKind()
{
    static const BillKind kind = MakeBillKind({"ac", "cash", "其它收入单", BillMethod::EditBill, 3, 2, 34, rights::function("其它收入"), rights::function("收入费用查询"), 3, {2}, 28, "N79"});
    return kind;
}

const BillKind &ExpenseBillKind()
{
    static const BillKind kind = MakeBillKind({"ac", "cash", "费用开支单", BillMethod::EditBill, 3, 3, 35, rights::function("费用开支"), rights::function("收入费用查询"), 3, {3}, 28, "N80"});
    return kind;
}

const BillKind &BankmoveBillKind()
{
    // Built in a lambda so the line names can be emptied before the row becomes const.
    static const BillKind kind = [] {
        BillKind k = MakeBillKind({"ac", "bankmove", "账户转账单", BillMethod::EditBill, 3, 4, 32, rights::function("账户转账开单"), rights::function("账户转账查询"), 3, {4}, 29, "N83"});
        // A transfer has no lines.
        k.lineView.clear();
        k.lineKey.clear();
        k.lineTable.clear();
        return k;
    }();
    return kind;
}

} // namespace xh::client
