/*
 * Configures the report frame for purchase orders, receipts, returns and outsourcing, and builds
 * the conditions that lead from a summary row to its lines. supplyReport fills in a descriptor's
 * identity, and the small helpers add the panel, the opening of bills and the drill-down. When a
 * summary row is opened, SummaryDrillCondition joins the frame's current condition to the row's
 * key. The reminder of due orders reuses the order drill-down, but takes its filter from
 * DuePurchaseOrderCondition instead of a summary row.
 */
#include "client/reports/SupplyReports.h"

#include "client/foundation/helpers/StoredText.h"

#include "client/frames/bill/BillKinds.h"
#include "client/frames/report/ReportFrame.h"
#include "client/reports/Re_ot_detail3.h"
#include "client/reports/Reminders.h"

namespace xh::client {

namespace {

constexpr int PurchaseFamily = 0;
constexpr int OutsourcingFamily = 5;

// Both the purchase and the outsourcing panel include this condition, so neither can use CheckBox5
// or BoxDepartment for anything else. The same holds for the salesman's controls below.
PanelCondition supplyDepartment()
{
    return RecordCondition("CheckBox5", "业务部门：", "BoxDepartment", "a.departmentid", "aa_department", "departmentid", "useflag=0");
}
PanelCondition supplySalesman()
{
    return RecordCondition("CheckBox6", "业务员：", "BoxSalesman", "a.salesmanid", "aa_staff", "staffid", "useflag=0 and salesman=1");
}

// The panel of the purchase reports: 开单日期 (ticked), 审核日期, 厂商名称, 产品编号, 业务部门, 业务员.
QList<PanelCondition> supplyPurchaseConditions()
{
    return {Ticked(DaysCondition("CheckBox1", "开单日期：", "billdate", "DateTimePicker1", "DateTimePicker2")),
            DaysCondition("CheckBox2", "审核日期：", "empdate", "DateTimePicker3", "DateTimePicker4"),
            TextCondition("CheckBox3", "厂商名称：", "Edit1", {"c.name", "c.namecode"}),
            TextCondition("CheckBox4", "产品编号：", "Edit2", {"f.tablecode"}),
            supplyDepartment(),
            supplySalesman()};
}

// The panel of the outsourcing reports: 开单日期 (ticked), 审核日期, 收货日期, 外协厂商, 项目编号,
// 业务部门, 业务员.
QList<PanelCondition> supplyOutsourcingConditions()
{
    return {Ticked(DaysCondition("CheckBox1", "开单日期：", "billdate", "DateTimePicker1", "DateTimePicker2")),
            DaysCondition("CheckBox2", "审核日期：", "empdate", "DateTimePicker3", "DateTimePicker4"),
            DaysCondition("CheckBox7", "收货日期：", "rv_rvdate", "DateTimePicker5", "DateTimePicker6"),
            TextCondition("CheckBox3", "外协厂商：", "Edit1", {"c.name", "c.namecode"}),
            TextCondition("CheckBox4", "项目编号：", "Edit2", {"f.tablecode"}),
            supplyDepartment(),
            supplySalesman()};
}

// by_id is the default key because the bill and drill-down callbacks read keys.value(0). A caller
// that passes its own list must keep by_id in first place, as PurchaseDrillDown does.
ReportDescriptor supplyReport(const QString &caption, const char *name, int family, int code, const QString &grid, QStringList keys = {"by_id"})
{
    ReportDescriptor d;
    d.caption = caption;
    d.objectName = QString::fromLatin1(name);
    d.family = family;
    d.code = code;
    d.gridName = grid;
    d.keyFields = std::move(keys);
    return d;
}

// 单据 of a line list: the bill of the row's by_id, view-only.
void supplyOpensBill(ReportDescriptor &d, const QString &table)
{
    d.detailCaption = QStringLiteral("单据");
    // The table name is captured by value, since the callback outlives this call along with the
    // descriptor.
    d.bill = [table](const QStringList &keys) -> std::optional<ReportBill> {
        // An empty or non-numeric key becomes 0 and is turned away with the other ids that are not
        // positive, so such a row opens no bill.
        const qint64 id = StoredWhole(keys.value(0)).value_or(0);
        if (id <= 0)
            return std::nullopt;
        return ReportBill{table, id};
    };
}

ReportDescriptor supplyDrillDown(ReportDescriptor d)
{
    d.drillDown = true;
    return d;
}

// 明细 of a summary: the drill-down under the summary's condition and the row's key, the
// field chosen by 统计类型 (index 0 the product, 1 the supplier).
void supplyDrillsInto(ReportDescriptor &d, std::function<ReportDescriptor()> target, const QString &productField)
{
    d.drillTarget = std::move(target);
    // The frame is read when the callback runs, so one descriptor serves both groupings. With key
    // 42 and index 1 the text added is " and a.providerid=42"; any index other than 1 uses the
    // product field.
    d.drillCondition = [productField](const ReportFrame &frame, const QStringList &keys) {
        const QString field = frame.groupingIndex() == 1 ? QStringLiteral("a.providerid") : productField;
        return SummaryDrillCondition(frame.ReportWhere, field, keys.value(0));
    };
}

// The kind of purchase bill a receipt or return report lists, at the head of its condition
// (the server keeps each report to its kind all the same).
QString purchaseKindCondition(int kind)
{
    return QStringLiteral(" and a.billtype=%1").arg(kind);
}

// Only kind 1 gives the word for returns; any other value reads as receipts, so callers should
// keep to 0 and 1.
QString supplyKindWord(int kind)
{
    return kind == 1 ? QStringLiteral("采购退货") : QStringLiteral("采购入库");
}

} // namespace

std::optional<QString> SummaryDrillCondition(const QString &where, const QString &field, const QString &key)
{
    // The key is parsed and written back as a number, so text that is not a whole number never
    // reaches the condition; the row then has no drill-down.
    const std::optional<qint64> id = StoredWhole(key);
    if (!id)
        return std::nullopt;
    // The condition so far is joined outside arg(), so percent signs in it cannot be mistaken for
    // placeholders.
    return where + QStringLiteral(" and %1=%2").arg(field).arg(*id);
}

ReportDescriptor PurchaseOrderSummary()
{
    ReportDescriptor d = supplyReport(QStringLiteral("采购订单汇总表"), "Form_RE_PP_Order_Total", PurchaseFamily, 2, QStringLiteral("采购订单汇总表"));
    d.conditions = supplyPurchaseConditions();
    d.drillTarget = PurchaseOrderDrillDown;
    // This summary has no grouping choice, so the field is fixed to the product and
    // supplyDrillsInto is not used.
    d.drillCondition = [](const ReportFrame &frame, const QStringList &keys) {
        return SummaryDrillCondition(frame.ReportWhere, QStringLiteral("b.goodsid"), keys.value(0));
    };
    return d;
}

ReportDescriptor PurchaseOrderLines()
{
    // Report 3 appears again in PurchaseOrderDrillDown and DuePurchaseOrderLines, each with a grid
    // name of its own.
    ReportDescriptor d = supplyReport(QStringLiteral("采购订单明细表"), "Form_RE_PP_Order_Detail1", PurchaseFamily, 3, QStringLiteral("采购订单明细表1"));
    d.conditions = supplyPurchaseConditions();
    supplyOpensBill(d, BillTables::PurchaseOrder);
    return d;
}

ReportDescriptor PurchaseOrderDrillDown()
{
    // Starting from the line report keeps family, code, key and bill opening the same in both; a
    // change there also reaches this window and the reminder built on it.
    ReportDescriptor d = PurchaseOrderLines();
    d.objectName = QStringLiteral("Form_RE_PP_Order_Detail2");
    d.gridName = QStringLiteral("采购订单明细表2");
    // The panel is dropped because the window that opens this one hands over a finished condition.
    d.conditions.clear();
    return supplyDrillDown(d);
}

ReportDescriptor DuePurchaseOrderLines()
{
    ReportDescriptor d = PurchaseOrderDrillDown();
    d.caption = QStringLiteral("到/过期采购订单明细");
    d.objectName = QStringLiteral("Form_RE_PP_Order_Detail3");
    d.gridName = QStringLiteral("系统提醒-采购订单明细1");
    return d;
}

QString DuePurchaseOrderCondition(qint64 days)
{
    // DueWithinCondition supplies only the date comparison on a.revdate; the joining words around
    // it come from this text, which starts with " and " like the other fragments.
    return QStringLiteral(" and b.useflag=0 and %1 and b.notqty>0").arg(DueWithinCondition(QStringLiteral("a.revdate"), days));
}

void ShowDuePurchaseOrderLines(QWidget *owner)
{
    // The days ahead are read anew at each call. exec() holds the caller until the window is
    // closed, so the window can live on the stack.
    ReportDrillDown window(DuePurchaseOrderLines(), DuePurchaseOrderCondition(ReadReminderAheadDays(QStringLiteral("ppahead"))), owner);
    window.exec();
}

ReportDescriptor PurchaseSummary(int kind)
{
    const QString caption = supplyKindWord(kind) + QStringLiteral("汇总表");
    // Receipts get code 4 and returns 6. The step of two leaves 5 and 7 for the grouping by
    // supplier.
    ReportDescriptor d = supplyReport(caption, "Form_RE_PP_Purchase_Total1", PurchaseFamily, 4 + 2 * kind, caption);
    d.grouping = {QStringLiteral("产品"), QStringLiteral("厂商")};
    d.conditions = supplyPurchaseConditions();
    d.wherePrefix = purchaseKindCondition(kind);
    // The target takes no arguments, so the lambda carries the kind along to the drill-down.
    supplyDrillsInto(d, [kind] { return PurchaseDrillDown(kind); }, QStringLiteral("b.goodsid"));
    return d;
}

ReportDescriptor PurchaseLines(int kind)
{
    const QString caption = supplyKindWord(kind) + QStringLiteral("明细表");
    ReportDescriptor d = supplyReport(caption, "Form_RE_PP_Purchase_Detail1", PurchaseFamily, 8 + kind, caption);
    d.conditions = supplyPurchaseConditions();
    // The warehouse is filtered on b.storeid, unlike department and salesman, which are filtered
    // on a. Only this line report adds it to the shared panel.
    d.conditions << RecordCondition("CheckBox12", "仓库：", "BoxStore", "b.storeid", "aa_store", "storeid", "useflag=0");
    d.wherePrefix = purchaseKindCondition(kind);
    supplyOpensBill(d, BillTables::Purchase);
    return d;
}

ReportDescriptor PurchaseDrillDown(int kind)
{
    // Codes 8 and 9 are those of PurchaseLines, so the drill-down of each kind shows the same
    // report without a panel.
    ReportDescriptor d = supplyReport(QStringLiteral("采购明细"), "Form_RE_PP_Purchase_Detail2", PurchaseFamily, 8 + kind, QStringLiteral("采购明细"),
                                {QStringLiteral("by_id"), QStringLiteral("by_billtype")});
    supplyOpensBill(d, BillTables::Purchase);
    // The bill type's cell in the colour of the kind the summary listed: receipts green, returns
    // purple (whatever words the rows carry).
    const QColor kindColour = kind == 0 ? QColor(112, 175, 112) : QColor(109, 73, 129);
    // Column 1 is the second one, counted from 0. The row's keys are ignored: the whole window
    // holds one kind.
    d.cellBackground = [kindColour](const QStringList &, int column) { return column == 1 ? kindColour : QColor(); };
    return supplyDrillDown(d);
}

ReportDescriptor OutsourcingSummary()
{
    // Code 0 is the grouping by item; the grouping by processor is code 1 of the same family.
    ReportDescriptor d = supplyReport(QStringLiteral("外协业务汇总表"), "Form_RE_OT_Total1", OutsourcingFamily, 0, QStringLiteral("外协业务汇总表"));
    d.grouping = {QStringLiteral("项目"), QStringLiteral("厂商")};
    d.conditions = supplyOutsourcingConditions();
    // Items are matched on p.goodsid here, where the purchase summaries use b.goodsid.
    supplyDrillsInto(d, OutsourcingDrillDown, QStringLiteral("p.goodsid"));
    return d;
}

ReportDescriptor OutsourcingLines()
{
    ReportDescriptor d = supplyReport(QStringLiteral("外协业务明细表"), "Form_RE_OT_Detail1", OutsourcingFamily, 2, QStringLiteral("外协业务明细表1"));
    d.conditions = supplyOutsourcingConditions();
    supplyOpensBill(d, BillTables::Outsourcing);
    return d;
}

ReportDescriptor OutsourcingDrillDown()
{
    // Same code as OutsourcingLines, but built afresh, so it starts without panel conditions and
    // there is nothing to clear.
    ReportDescriptor d = supplyReport(QStringLiteral("外协明细"), "Form_RE_OT_Detail2", OutsourcingFamily, 2, QStringLiteral("外协明细"));
    supplyOpensBill(d, BillTables::Outsourcing);
    return supplyDrillDown(d);
}

} // namespace xh::client
