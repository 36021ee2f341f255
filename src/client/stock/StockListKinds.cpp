/*
 * Describes the query windows of the stock bills. Each kind's StockListKind is built once: the
 * in/out list is spelled out, the other three come from stockListRow, which derives names and keys
 * from the bill kind. StockListDescriptor then lays these values over the descriptor common to all
 * bill kinds and adds the type colours where a type field is named.
 */
#include "client/stock/StockListKinds.h"

#include "client/frames/bill/BillQueries.h"
#include "client/stock/StockKinds.h"
#include "client/frames/lists/ListRowsModel.h"

#include <QColor>

namespace xh::client {

// The order of the calls is the order of the fields: the kind's own come after the opening ones
// and before handler, audit and remark. Kind 0, the in/out bill, also gets the store fields of its
// lines.
QList<BillQueryField> StockQueryFields(const BillKind &kind, const QList<StockOwnField> &own)
{
    BillQueryFields f(kind);
    f.opened();
    for (const StockOwnField &o : own)
        f.nameOrCode(o.caption, o.field);
    f.handledBy().audited().remark();
    if (kind.kind == 0)
        f.lineStores();
    return f.products(QStringLiteral("按产品编号查询"), QStringLiteral("按产品名称查询"), QStringLiteral("按产品规格查询")).fields();
}

const StockListKind &InOutListKind()
{
    static const StockListKind kind = [] {
        StockListKind k;
        k.bill = &InOutBillKind();
        k.caption = QStringLiteral("出入库查询");
        k.linesCaption = QStringLiteral("出入库明细");
        // The alias a is needed, since the conditions in StockListDescriptor name their columns as
        // a.billdate and a. with the header key.
        k.view = QStringLiteral("v_st_inout a");
        k.ownFields = QStringLiteral("billstate,inoutid,printqty,billcode,billtype");
        k.gridName = QStringLiteral("出入库查询主项");
        k.linesGridName = QStringLiteral("出入库查询明细");
        k.linesOwnFields = QStringLiteral("inoutid,inoutdetailid");
        k.typeField = QStringLiteral("billtype");
        k.queryFields = StockQueryFields(*k.bill, {{QStringLiteral("按出入库类型查询"), "by_inouttype"}});
        // The styles of both kinds, whichever the selected bill is (the server prints any stock
        // bill of the list under either kind's template).
        k.printStyles = QStringLiteral("select RecID,stylename,flag2 from PrintConfig where flag1=2 and (flag2=0 or flag2=1) "
                                       "order by defaultstyle asc,flag2 asc");
        return k;
    }();
    return kind;
}

namespace {

// From the caption 调拨查询 the grids are named 调拨查询主项 and 调拨查询明细. The address of the bill kind is
// kept, so bill must be one of the static kinds, not a temporary.
StockListKind stockListRow(const BillKind &bill, const QString &caption, const QString &linesCaption, const QString &ownFields,
                           const QString &typeField, const QList<StockOwnField> &own)
{
    StockListKind k;
    k.bill = &bill;
    k.caption = caption;
    k.linesCaption = linesCaption;
    k.view = bill.headerView + QStringLiteral(" a");
    k.ownFields = ownFields;
    k.gridName = caption + QStringLiteral("主项");
    k.linesGridName = caption + QStringLiteral("明细");
    k.linesOwnFields = bill.headerKey + QLatin1Char(',') + bill.lineKey;
    k.typeField = typeField;
    k.queryFields = StockQueryFields(bill, own);
    // Only the first print style is queried, so the transfer bill, with style 2, reads flag2=2; a
    // kind without styles would fall back to 0.
    k.printStyles = QStringLiteral("select RecID,stylename,flag2 from PrintConfig where flag1=2 and flag2=%1 "
                                   "order by defaultstyle asc,flag2 asc")
                        .arg(bill.printStyles.value(0));
    return k;
}

} // namespace

const StockListKind &TransferListKind()
{
    static const StockListKind kind =
        stockListRow(TransferBillKind(), QStringLiteral("调拨查询"), QStringLiteral("调拨明细"),
                     QStringLiteral("billstate,allotid,printqty,billcode,billtype"), QStringLiteral("billtype"),
                     {{QStringLiteral("按调出仓库查询"), "by_outstore"}, {QStringLiteral("按调入仓库查询"), "by_instore"}});
    return kind;
}

const StockListKind &StocktakingListKind()
{
    static const StockListKind kind = [] {
        // The type field is left empty, so this list gets no type colours although billtype is
        // among its fields. The renaming below finds the field by its caption and changes the
        // caption alone, so what it searches stays the same; a different caption set by the shared
        // builder would go unmatched.
        StockListKind k = stockListRow(StocktakingBillKind(), QStringLiteral("盘点查询"), QStringLiteral("盘点明细"),
                                       QStringLiteral("billstate,balid,printqty,billcode,billtype"), QString(),
                                       {{QStringLiteral("按盘点仓库查询"), "by_store"}});
        // The salesman of a stocktaking bill is its handler (经办人).
        for (BillQueryField &f : k.queryFields)
            if (f.caption == QStringLiteral("按业务员查询"))
                f.caption = QStringLiteral("按经办人查询");
        return k;
    }();
    return kind;
}

const StockListKind &AdjustmentListKind()
{
    static const StockListKind kind = stockListRow(AdjustmentBillKind(), QStringLiteral("调价查询"), QStringLiteral("调价明细"),
                                                   QStringLiteral("billstate,adjustid,printqty,billcode"), QString(), {});
    return kind;
}

// Type 0 is green and any other type purple. A null type converts to 0 and is shown green.
// StockTypeTextColour must split the types the same way, or the text becomes hard to read on its
// background.
QColor StockTypeColour(int billType)
{
    return billType == 0 ? QColor(112, 175, 112) : QColor(109, 73, 129);
}

QColor StockTypeTextColour(int billType)
{
    return billType == 0 ? QColor(Qt::black) : QColor(Qt::white);
}

// Starts from the common descriptor, so whatever is not assigned here keeps the value
// KindListDescriptor gave it. k.bill must be set.
BillListDescriptor StockListDescriptor(const StockListKind &k)
{
    BillListDescriptor d = KindListDescriptor(*k.bill);
    d.caption = k.caption;
    d.view = k.view;
    d.ownFields = k.ownFields;
    d.gridName = k.gridName;
    // Style 23 writes a date as yyyy-mm-dd, so both sides are cut to the day: bills dated today by
    // the database server's clock match, whatever their time.
    d.showCondition = QStringLiteral("convert(nvarchar,a.billdate,23)=convert(nvarchar,getdate(),23)");
    // The same test on the header key in two forms: one stands alone, the other begins with " and
    // a." to be appended to a condition on the aliased view.
    d.scopes = StandardBillScopes(k.bill->headerKey + QStringLiteral(">0"), QStringLiteral(" and a.") + k.bill->headerKey + QStringLiteral(">0"));
    d.queryFields = k.queryFields;
    d.lines.caption = k.linesCaption;
    d.lines.gridName = k.linesGridName;
    d.lines.ownFields = k.linesOwnFields;
    d.printStyles = k.printStyles;
    d.actions = KindListActions(*k.bill);
    if (!k.typeField.isEmpty())
        d.cellBackground = [field = k.typeField](const ListRowsModel &rows, int row, int column) {
            // The cell is chosen by position, so the type has to stay in column 1 of the grid; an
            // invalid colour leaves the other cells as they are. The text colour below uses the
            // same column test. Both functions hold their own copy of the field name and do not
            // depend on k afterwards.
            return column == 1 ? StockTypeColour(rows.value(row, field).toInt()) : QColor();
        };
    if (!k.typeField.isEmpty())
        // The type's colour keeps its own text colour: a pending bill's red is for the other
        // columns, and would not read on the purple.
        d.cellTextColour = [field = k.typeField](const ListRowsModel &rows, int row, int column) {
            return column == 1 ? StockTypeTextColour(rows.value(row, field).toInt()) : QColor();
        };
    return d;
}

} // namespace xh::client
