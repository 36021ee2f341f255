#include "client/stock/StockListKinds.h"

#include "client/frames/bill/BillCalls.h"
#include "client/frames/lists/ListRowsModel.h"

#include <QColor>

namespace xh::client {

namespace {

// "(a.by_op like '%t%' or a.by_opcode like '%t%')": a name and its code.
QString stockNameOrCode(const QString &field)
{
    return QStringLiteral("(a.") + field + QStringLiteral(" like '%%1%' or a.") + field + QStringLiteral("code like '%%1%')");
}

// "exists (select 1 from <lines> x left join <table> y on ... where a.<key>=x.<key> and <test>)"
QString stockLinesHave(const StockBillKind &kind, const QString &table, const QString &join, const QString &test)
{
    return QStringLiteral("exists (select 1 from %1 x left join %2 y on x.%3=y.%3 where a.%4=x.%4 and %5)")
        .arg(kind.lineTable, table, join, kind.headerKey, test);
}

} // namespace

QList<StockQueryField> StockQueryFields(const StockBillKind &kind, const QList<StockQueryField> &own)
{
    QList<StockQueryField> f = {
        {QStringLiteral("按单据编号查询"), QStringLiteral("a.billcode like '%%1%'")},
        // The day as its text: a date-time compared with like on itself never matches 'yyyy-mm-dd'.
        {QStringLiteral("按开单日期查询"), QStringLiteral("convert(nvarchar,a.billdate,23) like '%%1%'")},
        {QStringLiteral("按开单人查询"), stockNameOrCode(QStringLiteral("by_op"))},
    };
    f << own;
    f << QList<StockQueryField>{
        {QStringLiteral("按业务部门查询"), stockNameOrCode(QStringLiteral("by_department"))},
        {QStringLiteral("按业务员查询"), stockNameOrCode(QStringLiteral("by_salesman"))},
        {QStringLiteral("按审核日期查询"), QStringLiteral("convert(nvarchar,a.empdate,23) like '%%1%'")},
        {QStringLiteral("按审核人查询"), stockNameOrCode(QStringLiteral("by_emp"))},
        {QStringLiteral("按单据备注查询"), QStringLiteral("a.remark like '%%1%'")},
    };
    if (kind.editKind == 0)
        f << StockQueryField{QStringLiteral("按仓库查询"),
                             stockLinesHave(kind, QStringLiteral("aa_store"), QStringLiteral("storeid"),
                                            QStringLiteral("(y.name like '%%1%' or y.namecode like '%%1%')"))};
    f << QList<StockQueryField>{
        {QStringLiteral("按产品编号查询"),
         stockLinesHave(kind, QStringLiteral("aa_goods"), QStringLiteral("goodsid"), QStringLiteral("y.tablecode like '%%1%'"))},
        {QStringLiteral("按产品名称查询"), stockLinesHave(kind, QStringLiteral("aa_goods"), QStringLiteral("goodsid"),
                                                     QStringLiteral("(y.name like '%%1%' or y.namecode like '%%1%')"))},
        {QStringLiteral("按产品规格查询"),
         stockLinesHave(kind, QStringLiteral("aa_goods"), QStringLiteral("goodsid"), QStringLiteral("y.goodsmodal like '%%1%'"))},
        {QStringLiteral("显示全部"), QString()},
    };
    return f;
}

const StockListKind &InOutListKind()
{
    static const StockListKind kind = [] {
        StockListKind k;
        k.bill = &InOutBillKind();
        k.caption = QStringLiteral("出入库查询");
        k.linesCaption = QStringLiteral("出入库明细");
        k.view = QStringLiteral("v_st_inout a");
        k.ownFields = QStringLiteral("billstate,inoutid,printqty,billcode,billtype");
        k.gridName = QStringLiteral("出入库查询主项");
        k.linesGridName = QStringLiteral("出入库查询明细");
        k.linesOwnFields = QStringLiteral("inoutid,inoutdetailid");
        k.typeField = QStringLiteral("billtype");
        k.queryFields = StockQueryFields(*k.bill, {{QStringLiteral("按出入库类型查询"), stockNameOrCode(QStringLiteral("by_inouttype"))}});
        // The styles of both kinds, whichever the selected bill is (the server prints any stock
        // bill of the list under either kind's template).
        k.printStyles = QStringLiteral("select RecID,stylename,flag2 from PrintConfig where flag1=2 and (flag2=0 or flag2=1) "
                                       "order by defaultstyle asc,flag2 asc");
        return k;
    }();
    return kind;
}

namespace {

StockListKind stockListRow(const StockBillKind &bill, const QString &caption, const QString &linesCaption, const QString &ownFields,
                           const QString &typeField, const QList<StockQueryField> &own)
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
                     {{QStringLiteral("按调出仓库查询"), stockNameOrCode(QStringLiteral("by_outstore"))},
                      {QStringLiteral("按调入仓库查询"), stockNameOrCode(QStringLiteral("by_instore"))}});
    return kind;
}

const StockListKind &StocktakingListKind()
{
    static const StockListKind kind = [] {
        StockListKind k = stockListRow(StocktakingBillKind(), QStringLiteral("盘点查询"), QStringLiteral("盘点明细"),
                                       QStringLiteral("billstate,balid,printqty,billcode,billtype"), QString(),
                                       {{QStringLiteral("按盘点仓库查询"), stockNameOrCode(QStringLiteral("by_store"))}});
        // The salesman of a stocktaking bill is its handler (经办人).
        for (StockQueryField &f : k.queryFields)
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

QColor StockTypeColour(int billType)
{
    return billType == 0 ? QColor(112, 175, 112) : QColor(109, 73, 129);
}

BillListDescriptor StockListDescriptor(const StockListKind &k)
{
    const StockBillKind &b = *k.bill;
    BillListDescriptor d;
    d.caption = k.caption;
    d.view = k.view;
    d.orderBy = b.headerKey + QStringLiteral(" desc");
    d.countOrderBy = b.headerKey + QStringLiteral(" asc");
    d.ownFields = k.ownFields;
    d.keyField = b.headerKey;
    d.stateField = QStringLiteral("billstate");
    d.printCounter = QStringLiteral("printqty");
    d.gridName = k.gridName;
    d.openingCondition = QStringLiteral("convert(nvarchar,a.billdate,23)=convert(nvarchar,getdate(),23)");
    d.scopes = StandardBillScopes(b.headerKey + QStringLiteral(">0"), QStringLiteral(" and a.") + b.headerKey + QStringLiteral(">0"));
    for (const StockQueryField &f : k.queryFields)
        d.queryFields << BillQueryField{f.caption, f.condition};
    d.lines.caption = k.linesCaption;
    d.lines.gridName = k.linesGridName;
    d.lines.view = b.lineView;
    d.lines.ownFields = k.linesOwnFields;
    d.lines.keyField = b.lineKey;
    d.lines.orderBy = b.lineKey + QStringLiteral(" asc");
    d.lines.condition = b.headerKey + QStringLiteral("=%1");
    d.printStyles = k.printStyles;
    d.printRight = StockRight(b.listModule, "07");
    d.printRefusal = StockNoRightText(b.listName, QStringLiteral("打印"));
    d.logFlag = b.logKind;
    // 审核 through AA_EditBill's list audit, 反审核 and 删除 through AA_NoPassDelBill (0, 1).
    const auto action = [&b](const char *name, const QString &caption, const char *right, int state, BillListRequest request,
                             bool removesRows = false) {
        return MakeBillListAction(name, caption, BillListAction::Place::Button, StockRight(b.listModule, right),
                                  StockNoRightText(b.listName, caption), state, request, removesRows);
    };
    const BillListRequest audit{BillListMethod::ListAudit, StockBillModule, b.editKind, 0, b.headerKey};
    const BillListRequest unaudit{BillListMethod::NoPassDel, StockBillModule, b.editKind, 0, QString()};
    const BillListRequest remove{BillListMethod::NoPassDel, StockBillModule, b.editKind, 1, QString()};
    d.actions = {
        action("BitBtn1", QStringLiteral("审核"), "08", 0, audit),
        action("BitBtn2", QStringLiteral("反审核"), "09", 1, unaudit),
        action("BitBtn3", QStringLiteral("删除"), "06", 0, remove, true),
    };
    if (!k.typeField.isEmpty())
        d.cellBackground = [field = k.typeField](const ListRowsModel &rows, int row, int column) {
            return column == 1 ? StockTypeColour(rows.value(row, field).toInt()) : QColor();
        };
    return d;
}

} // namespace xh::client
