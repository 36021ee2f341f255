/*
 * Builds the descriptors that turn the shared report frame into the stock reports, and the
 * condition texts that carry a summary row into its list of movements. Descriptors start from
 * stockReport, which fills the common fields, and then gain panel conditions and callbacks. A
 * summary's drillTarget supplies the descriptor of the second window and its drillCondition the
 * text that filters it. The movement lists in turn use StockMovementBill to find the bill behind a
 * row. The callbacks keep no state beyond a captured kind: they read the frame and the row keys
 * passed to them.
 */
#include "client/reports/StockReports.h"

#include "client/foundation/helpers/StoredText.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/frames/conditions/ConditionControls.h"
#include "client/frames/report/ReportFrame.h"
#include "client/frames/report/ReportRules.h"

#include <QCheckBox>
#include <QDateEdit>

namespace xh::client {

namespace {

constexpr int StockFamily = 2;

const QStringList StockInTypes{"其它入库", "采购入库", "调拨入库", "盘点入库", "调价入库"};
const QStringList StockOutTypes{"其它出库", "采购退货", "调拨出库", "盘点出库", "调价出库"};

// Adds to RecordCondition the choice of condition: with second true the fragment goes into
// condition 2, otherwise into condition 1. The rows text limits which records the box offers.
PanelCondition records(const char *box, const char *caption, const char *list, const char *field, const char *table, const char *id,
                       bool second, const char *rows = "useflag=0")
{
    PanelCondition c = RecordCondition(box, caption, list, field, table, id, rows);
    c.second = second;
    return c;
}

// Codes count from 1 in list order, so 其它入库 becomes 1 and 调价入库 5. Reordering the type lists, or
// inserting into the middle of one, would change the codes that the filters use.
QList<QPair<QString, int>> entries(const QStringList &texts)
{
    QList<QPair<QString, int>> out;
    for (int i = 0; i < texts.size(); ++i)
        out << qMakePair(texts[i], i + 1);
    return out;
}

// The panel of the in/out summaries and details, in the order its fragments are appended; the
// summaries send the product in condition 1 and the rest in condition 2, the details all in
// condition 1.
QList<PanelCondition> inOutConditions(int kind, bool summary)
{
    PanelCondition billDates = Ticked(DaysCondition("CheckBox1", "开单日期：", "billdate", "DateTimePicker1", "DateTimePicker2"));
    PanelCondition auditDates = DaysCondition("CheckBox2", "审核日期：", "empdate", "DateTimePicker3", "DateTimePicker4");
    PanelCondition billType = ListCondition(ConditionKind::Texts, "CheckBox7", "单据类型：", "BoxBillType", "a.billtype");
    billType.codes = entries(kind == 0 ? StockInTypes : StockOutTypes);
    // These three are built without records(), so they get the flag here; the record conditions
    // below take the same value as an argument. The two text conditions are left alone and stay in
    // condition 1.
    billDates.second = auditDates.second = billType.second = summary;
    return {billDates,
            auditDates,
            TextCondition("CheckBox4", "产品编号：", "Edit2", {"b.tablecode"}),
            TextCondition("CheckBox3", "产品类别：", "Edit1", {"z.name", "z.namecode"}),
            records("CheckBox5", "业务部门：", "BoxDepartment", "a.departmentid", "aa_department", "departmentid", summary),
            // Salesmen for 业务员; those who can sign in for 制单人 and 审核人.
            records("CheckBox6", "业务员：", "BoxSalesman", "a.salesmanid", "aa_staff", "staffid", summary, "useflag=0 and salesman=1"),
            records("CheckBox9", "制单人：", "BoxOp", "a.opid", "aa_staff", "staffid", summary, "useflag=0 and loginflag=1"),
            records("CheckBox10", "审核人：", "BoxEmp", "a.empid", "aa_staff", "staffid", summary, "useflag=0 and loginflag=1"),
            records("CheckBox8", "仓库：", "BoxStore", "a.storeid", "aa_store", "storeid", summary),
            billType};
}

// The caption also becomes the grid name, so a report whose grid is named differently must
// overwrite gridName afterwards, as StockMovesDrillDown does.
ReportDescriptor stockReport(const char *caption, const char *name, int code, const QStringList &keys)
{
    ReportDescriptor d;
    d.caption = QString::fromUtf8(caption);
    d.objectName = QString::fromLatin1(name);
    d.family = StockFamily;
    d.code = code;
    d.gridName = d.caption;
    d.keyFields = keys;
    return d;
}

// 入库汇总表 (kind 0) and 出库汇总表 (1): a row's 明细 lists its movements under the conditions
// of the rows shown: condition 2, the product, condition 1.
ReportDescriptor inOutTotal(int kind)
{
    ReportDescriptor d = stockReport(kind == 0 ? "入库汇总表" : "出库汇总表", "Form_RE_ST_InOutTotal1", kind == 0 ? 5 : 7, {QStringLiteral("by_id")});
    d.conditions = inOutConditions(kind, true);
    d.columnsAtEveryLoad = true;
    // The drill-down code is the summary's own code plus one: 5 leads to 6 for stock-in, 7 to 8
    // for stock-out.
    d.drillTarget = [kind] { return StockMovesDrillDown(kind == 0 ? 6 : 8); };
    d.drillCondition = [](const ReportFrame &frame, const QStringList &keys) -> std::optional<QString> {
        // A row without a product id gives no condition. value(0) also returns an empty text for
        // an empty key list, so that case ends here too.
        if (keys.value(0).isEmpty())
            return std::nullopt;
        // The pieces are joined without a separator, so each has to bring its own leading " and ".
        // For by_id 12 the middle piece is " and a.goodsid=12".
        return frame.ReportWhere2 + QStringLiteral(" and a.goodsid=") + keys.value(0) + frame.ReportWhere;
    };
    return d;
}

// Uses the same report codes as the drill-downs of inOutTotal (6 and 8), but with a panel of its
// own and every fragment in condition 1.
ReportDescriptor inOutDetail(int kind)
{
    // The order of the keys matters: StockMovementBill reads the bill type from position 0 and the
    // id from position 1.
    ReportDescriptor d = stockReport(kind == 0 ? "入库明细表" : "出库明细表", "Form_RE_ST_InOutDetail1", kind == 0 ? 6 : 8,
                                     {QStringLiteral("by_referbilltype"), QStringLiteral("by_referbillid")});
    d.conditions = inOutConditions(kind, false);
    d.detailCaption = QStringLiteral("单据");
    d.bill = StockMovementBill;
    return d;
}

} // namespace

std::optional<ReportBill> StockMovementBill(const QStringList &keys)
{
    // A missing or non-numeric id becomes 0, so the one test below turns away those rows together
    // with zero and negative ids.
    const qint64 id = StoredWhole(keys.value(1)).value_or(0);
    if (id <= 0)
        return std::nullopt;
    const QString kind = keys.value(0);
    // Kinds are compared as text and must match exactly; "10" and "11", for example, fall through
    // to no bill.
    static const QStringList inOut{"1", "2", "3", "4", "5", "6", "7"};
    if (inOut.contains(kind))
        return ReportBill{QStringLiteral("st_inout"), id};
    if (kind == QLatin1String("8"))
        return ReportBill{QStringLiteral("st_allot"), id};
    if (kind == QLatin1String("9"))
        return ReportBill{QStringLiteral("st_bal"), id};
    if (kind == QLatin1String("12"))
        return ReportBill{QStringLiteral("st_adjust"), id};
    return std::nullopt;
}

// The result starts with " and ", ready to be appended. With storeId 3 and goodsId 12 the clause
// for the date is followed by " and (a.storeid=3 or a.storeid is null) and a.goodsid=12"; with
// storeId 0 the warehouse part is left out and all warehouses count. endDate must be in ISO form,
// as it is parsed back into a date here.
QString StockSummaryDrillCondition(const QString &endDate, int timePoint, qint64 storeId, const QString &goodsId)
{
    QString where = QStringLiteral(" and ") + DaysUpTo(TimePointField(timePoint), QDate::fromString(endDate, Qt::ISODate));
    if (storeId > 0)
        where += QStringLiteral(" and (a.storeid=%1 or a.storeid is null)").arg(storeId);
    return where + QStringLiteral(" and a.goodsid=") + goodsId;
}

ReportDescriptor StockSummaryReport()
{
    ReportDescriptor d = stockReport("库存汇总表", "Form_RE_ST_Stock_Total1", 0, {QStringLiteral("by_id")});
    d.period = ReportPeriod::Days;
    d.timePoint = true;
    d.loadOnShow = false;
    d.openingWhere2 = QStringLiteral(" and a.typeflag1=0");
    // Movements of value alone (a new cost price) belong to every warehouse.
    const PanelCondition store =
        Patterned(records("CheckBox5", "仓库：", "BoxStore", "a.storeid", "aa_store", "storeid", true), "(a.storeid=%1 or a.storeid is null)");
    PanelCondition in = Ticked(ListCondition(ConditionKind::Ticks, "CheckBox2", "入库类型：", "CheckListBox1", "billtype"));
    in.codes = entries(StockInTypes);
    // The copy inherits the tick, the condition kind and the billtype field. Box, caption, list
    // and codes all have to be replaced, or both conditions would work on the same controls and
    // types.
    PanelCondition out = in;
    out.box = QStringLiteral("CheckBox3");
    out.caption = QStringLiteral("出库类型：");
    out.values = {QStringLiteral("CheckListBox2")};
    out.codes = entries(StockOutTypes);
    // Warehouse and both type lists go into condition 2, while product and brand stay in condition
    // 1.
    in.second = out.second = true;
    d.conditions = {TextCondition("CheckBox4", "产品编号：", "Edit2", {"a.tablecode"}),
                    records("CheckBox6", "产品品牌：", "BoxBrand", "a.brandid", "aa_brand", "brandid", false), store, in, out};
    d.drillTarget = [] { return StockMovesDrillDown(9); };
    // The movements up to the end date as the panel stands at the click (not the last 查询).
    d.drillCondition = [](const ReportFrame &frame, const QStringList &keys) -> std::optional<QString> {
        if (keys.value(0).isEmpty())
            return std::nullopt;
        // Stays 0, meaning no warehouse filter, when the box is not ticked or no record is chosen.
        qint64 store = 0;
        const QCheckBox *box = frame.conditionBox(QStringLiteral("CheckBox5"));
        // The cast has no run-time check: BoxStore has to remain the combo box of a record
        // condition.
        if (box && box->isChecked())
            store = ChosenRecordId(static_cast<const QComboBox *>(frame.conditionValue(QStringLiteral("BoxStore")))).value_or(0);
        // The date is written in the same ISO form that StockSummaryDrillCondition parses, so the
        // two formats must change together.
        return StockSummaryDrillCondition(frame.DateTo1->date().toString(Qt::ISODate), frame.timePointIndex(), store, keys.value(0));
    };
    return d;
}

ReportDescriptor StockInTotalReport()
{
    return inOutTotal(0);
}

ReportDescriptor StockOutTotalReport()
{
    return inOutTotal(1);
}

ReportDescriptor StockInDetailReport()
{
    return inOutDetail(0);
}

ReportDescriptor StockOutDetailReport()
{
    return inOutDetail(1);
}

ReportDescriptor StockMovesDrillDown(int code)
{
    // The first two keys serve StockMovementBill, the third the cell colour below; adding a key in
    // front would shift both.
    ReportDescriptor d = stockReport("明细", "Form_RE_ST_InOutDetail2", code,
                                     {QStringLiteral("by_referbilltype"), QStringLiteral("by_referbillid"), QStringLiteral("by_inoutflag")});
    d.gridName = QStringLiteral("出入库明细表");
    d.drillDown = true;
    d.detailCaption = QStringLiteral("单据");
    d.bill = StockMovementBill;
    // The third column tells stock-in (green) from stock-out (purple), whatever the layout.
    d.cellBackground = [](const QStringList &keys, int column) {
        // Columns count from 0, so 2 is the third. An invalid QColor means no colour of its own,
        // also for a row without a bill type.
        if (column != 2 || keys.value(0).isEmpty())
            return QColor();
        // Only the exact text 入库 gives green; any other direction, an empty one included, gives
        // purple.
        return keys.value(2) == QLatin1String("入库") ? QColor(112, 175, 112) : QColor(109, 73, 129);
    };
    return d;
}

} // namespace xh::client
