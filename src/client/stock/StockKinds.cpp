/*
 * Defines the four stock bill kinds, each built once on first use from a literal row and the
 * function that gives its list. The returned references stay valid until the program ends, so
 * forms and lists can keep them.
 */
#include "client/stock/StockKinds.h"
#include "common/rightcodes.h"

#include "client/foundation/helpers/Rights.h"
#include "client/stock/StockListKinds.h"

namespace xh::client {

namespace {

// A stock kind of 仓库管理 (group 15), print kind 2, with the list of its query window.
BillKind stockKind(const BillKindRow &row, const StockListKind &(*list)())
{
    // The list function is stored, not called. The list kinds call the bill kind functions while
    // they are built, so calling it here would re-enter a static whose initialization is still
    // running.
    BillKind k = MakeBillKind(row);
    k.listDescriptor = [list] { return StockListDescriptor(list()); };
    return k;
}

} // namespace

const BillKind &InOutBillKind()
{
    // The one kind here with two print styles, 0 and 1; its list therefore has a print style query
    // of its own.
    static const BillKind kind = stockKind({"st", "inout", "出入库单", BillMethod::EditBill, 2, 0, 19, rights::function("出入库开单"), rights::function("出入库查询"), 2, {0, 1}, 8, "N30"},
                                           InOutListKind);
    return kind;
}

const BillKind &TransferBillKind()
{
    static const BillKind kind = stockKind({"st", "allot", "调拨单", BillMethod::EditBill, 2, 1, 20, rights::function("调拨开单"), rights::function("调拨查询"), 2, {2}, 9, "N41"},
                                           TransferListKind);
    return kind;
}

const BillKind &StocktakingBillKind()
{
    static const BillKind kind = stockKind({"st", "bal", "盘点单", BillMethod::EditBill, 2, 2, 23, rights::function("盘点开单"), rights::function("盘点查询"), 2, {3}, 4, "N48"},
                                           StocktakingListKind);
    return kind;
}

const BillKind &AdjustmentBillKind()
{
    static const BillKind kind = stockKind({"st", "adjust", "调价单", BillMethod::EditBill, 2, 5, 26, rights::function("调价开单"), rights::function("调价查询"), 2, {4}, 16, "N37"},
                                           AdjustmentListKind);
    return kind;
}

QString StockWindowRefusal(const QString &window, const QString &action)
{
    return RightToAddText(QStringLiteral("仓库管理->") + window, action);
}

} // namespace xh::client
