#include "client/reports/BusinessReports.h"

#include "client/foundation/helpers/StoredText.h"

#include "client/frames/bill/BillKinds.h"
#include "client/frames/conditions/ConditionControls.h"
#include "client/frames/conditions/ConditionDialog.h"
#include "client/frames/report/ReportFrame.h"
#include "client/frames/report/ReportRules.h"

#include <QCheckBox>
#include <QComboBox>

namespace xh::client {

namespace {

constexpr int BusinessFamily = 6;
constexpr int TurnoverFamily = 4;

// 业务状态: always applies; 不限 adds nothing.
PanelCondition orderState(const char *box)
{
    PanelCondition c = ListCondition(ConditionKind::Choices, box, "业务状态：", "BoxBillstate", "a.billstate");
    c.choices = {{QStringLiteral("不限"), QString()},
                 {QStringLiteral("未结束"), QStringLiteral(" and a.billstate<6")},
                 {QStringLiteral("已结束"), QStringLiteral(" and a.billstate=6")}};
    c.fixed = true;
    return c;
}

PanelCondition customer()
{
    return TextCondition("CheckBox3", "客户名称：", "Edit1", {"a.by_customer", "a.by_customercode"});
}

// 项目编号: the orders with a line whose product code holds the text (wrap), or the lines
// themselves (the statement's product alias c).
PanelCondition itemCode(const char *field, const char *wrap = "")
{
    return Wrapped(TextCondition("CheckBox4", "项目编号：", "Edit2", {QLatin1String(field)}), wrap);
}

PanelCondition department()
{
    return RecordCondition("CheckBox5", "业务部门：", "BoxDepartment", "a.departmentid", "aa_department", "departmentid", "useflag=0");
}

PanelCondition days(const char *box, const char *caption, const char *from, const char *to, const char *column, bool ticked)
{
    PanelCondition c = DaysCondition(box, caption, column, from, to);
    c.ticked = ticked;
    return c;
}

// The fragment of 业务状态 as its list shows it now (a drill-down reads it at the click).
QString stateNow(const ReportFrame &frame)
{
    const auto *list = qobject_cast<const QComboBox *>(frame.conditionValue(QStringLiteral("BoxBillstate")));
    return list ? list->currentData().toString() : QString();
}

// The department chosen now, when its box is ticked and an entry other than the blank one is
// chosen.
std::optional<qint64> departmentNow(const ReportFrame &frame)
{
    const QCheckBox *box = frame.conditionBox(QStringLiteral("CheckBox5"));
    const auto *list = qobject_cast<const QComboBox *>(frame.conditionValue(QStringLiteral("BoxDepartment")));
    if (!box || !list || !box->isChecked())
        return std::nullopt;
    return ChosenRecordId(list);
}

// The order behind a row whose first key is the order's id.
std::optional<ReportBill> orderOfRow(const QString &key)
{
    const qint64 id = StoredWhole(key).value_or(0);
    if (id <= 0)
        return std::nullopt;
    return ReportBill{BillTables::Order, id};
}

ReportDescriptor report(const QString &caption, const char *name, int family, int code, const QStringList &keys, const QString &grid = {})
{
    ReportDescriptor d;
    d.caption = caption;
    d.objectName = QString::fromLatin1(name);
    d.family = family;
    d.code = code;
    d.gridName = grid.isEmpty() ? caption : grid;
    d.keyFields = keys;
    return d;
}

// 更多条件... of the business reports: the combined order conditions with 未收款业务 shown.
std::optional<QString> moreOrderConditions(QWidget *owner)
{
    return OpenOrderConditions(owner, -1, true);
}

// 更多条件... of 客户业务对账表: confirmed, the condition the dialog built over the orders' lines.
std::optional<QString> moreLineConditions(QWidget *owner)
{
    QString lines;
    if (!OpenOrderConditions(owner, -1, true, &lines))
        return std::nullopt;
    return lines;
}

// 客户业务日报表 and 客户业务月报表: the period, 客户名称, 项目编号, 业务部门 and 业务状态 (their
// fragments in this order), 统计时间点; a row opens the orders of its day or month.
ReportDescriptor businessPeriodReport(const char *caption, const char *name, int code, ReportPeriod period, const char *key)
{
    ReportDescriptor d = report(QString::fromUtf8(caption), name, BusinessFamily, code, {QString::fromLatin1(key)});
    d.period = period;
    d.timePoint = true;
    d.conditions = {customer(),
                    itemCode("xx.tablecode", "exists(select 1 from ss_servicedetail x left join aa_goods xx on x.goodsid=xx.goodsid "
                                             "where x.serviceid=a.serviceid and %1)"),
                    department(), orderState("CheckBox2")};
    d.drillTarget = BusinessOrdersDrillDown;
    d.moreConditions = moreOrderConditions;
    return d;
}

// The statement's conditions: the bill dates (from the first of the month), the audit dates,
// the customer, the product of the line, the department and the state.
QList<PanelCondition> statementConditions()
{
    return {days("CheckBox1", "开单日期：", "DateTimePicker1", "DateTimePicker2", "billdate", true),
            days("CheckBox2", "审核日期：", "DateTimePicker3", "DateTimePicker4", "empdate", false),
            customer(),
            itemCode("c.tablecode"),
            department(),
            orderState("CheckBox6")};
}

// The turnover's day (yyyy-mm-dd) or month key (yyyymm) as the first day and the day after.
std::optional<std::pair<QString, QString>> turnoverRange(const QString &key, bool month)
{
    if (month)
        return MonthKeyDays(key);
    const QDate day = QDate::fromString(key, Qt::ISODate);
    if (!day.isValid())
        return std::nullopt;
    return std::pair{day.toString(Qt::ISODate), day.addDays(1).toString(Qt::ISODate)};
}

ReportDescriptor turnoverPeriodReport(const char *caption, const char *name, int code, ReportPeriod period, const char *key)
{
    ReportDescriptor d = report(QString::fromUtf8(caption), name, TurnoverFamily, code, {QString::fromLatin1(key)});
    d.period = period;
    d.timePoint = true;
    d.conditions = {department(), orderState("CheckBox2")};
    d.drillTarget = TurnoverDetailDrillDown;
    const bool month = period == ReportPeriod::Months;
    d.drillCondition = [month](const ReportFrame &frame, const QStringList &keys) {
        return TurnoverDrillCondition(keys.value(0), month, frame.timePointIndex(), departmentNow(frame), stateNow(frame));
    };
    return d;
}

} // namespace

std::optional<QString> TurnoverDrillCondition(const QString &key, bool month, int timePoint, std::optional<qint64> department,
                                              const QString &state)
{
    const auto range = turnoverRange(key, month);
    if (!range)
        return std::nullopt;
    QString where;
    if (!month)
        where = timePoint == 0 ? QStringLiteral(" and (a.by_billdate='%1')").arg(range->first)
                               : QStringLiteral(" and (convert(nvarchar,a.by_empdate,23)='%1')").arg(range->first);
    else if (timePoint == 0)
        where = QStringLiteral(" and (a.by_billdate>='%1' and a.by_billdate<'%2')").arg(range->first, range->second);
    else
        where = QStringLiteral(" and (convert(nvarchar,a.by_empdate,23)>='%1' and convert(nvarchar,a.by_empdate,23)<'%2')")
                    .arg(range->first, range->second);
    if (department)
        where += QStringLiteral(" and a.departmentid=%1").arg(*department);
    return where + state;
}

ReportDescriptor BusinessDailyReport()
{
    ReportDescriptor d = businessPeriodReport("客户业务日报表", "Form_RE_SS_Day", 0, ReportPeriod::Days, "by_curdate");
    d.drillCondition = [](const ReportFrame &frame, const QStringList &keys) -> std::optional<QString> {
        if (QDate::fromString(keys.value(0), Qt::ISODate).isValid())
            return QStringLiteral("1=1") + DayDrillCondition(keys.value(0), frame.timePointIndex(), frame.ReportWhere) + stateNow(frame);
        return std::nullopt;
    };
    return d;
}

ReportDescriptor BusinessMonthlyReport()
{
    ReportDescriptor d = businessPeriodReport("客户业务月报表", "Form_RE_SS_Month", 1, ReportPeriod::Months, "by_curmonth");
    // The years from the first order.
    d.yearsCode = 16;
    d.drillCondition = [](const ReportFrame &frame, const QStringList &keys) -> std::optional<QString> {
        const std::optional<QString> month = MonthDrillCondition(keys.value(0), frame.timePointIndex(), frame.ReportWhere);
        if (!month)
            return std::nullopt;
        return QStringLiteral("1=1") + *month + stateNow(frame);
    };
    return d;
}

ReportDescriptor BusinessSummary()
{
    ReportDescriptor d = report(QStringLiteral("客户业务汇总表"), "Form_RE_SS_Total1", BusinessFamily, 2, {QStringLiteral("by_id")});
    d.grouping = {QStringLiteral("按客户"), QStringLiteral("按部门")};
    d.groupingInTimePoint = true;
    d.totalKey = QStringLiteral("-9999");
    d.conditions = {days("CheckBox1", "开单日期：", "DateTimePicker1", "DateTimePicker2", "billdate", true),
                    days("CheckBox2", "审核日期：", "DateTimePicker3", "DateTimePicker4", "empdate", false), department(),
                    orderState("CheckBox3")};
    d.drillTarget = BusinessOrdersDrillDown;
    d.moreConditions = moreOrderConditions;
    d.drillCondition = [](const ReportFrame &frame, const QStringList &keys) {
        // The grouping as it is at the click, over the row's key.
        const QString column = frame.groupingIndex() == 0 ? QStringLiteral("a.customerid") : QStringLiteral("a.departmentid");
        return std::optional<QString>(QStringLiteral("1=1") + GroupDrillCondition(column, keys.value(0), frame.ReportWhere) + stateNow(frame));
    };
    return d;
}

ReportDescriptor BusinessOrdersDrillDown()
{
    ReportDescriptor d = report(QStringLiteral("业务明细"), "Form_RE_SS_Detail1", BusinessFamily, 0, {QStringLiteral("serviceid")},
                                QStringLiteral("统计分析-业务明细1"));
    d.drillDown = true;
    d.view = QStringLiteral("v_ss_service a");
    d.viewOrder = QStringLiteral("serviceid desc");
    d.sortFlip = 0;
    d.detailCaption = QStringLiteral("单据");
    d.bill = [](const QStringList &keys) { return orderOfRow(keys.value(0)); };
    return d;
}

ReportDescriptor CustomerStatement()
{
    ReportDescriptor d = report(QStringLiteral("客户业务对账表"), "Form_RE_SS_ServiceDetail2", BusinessFamily, 17, {QStringLiteral("serviceid")},
                                QStringLiteral("客户业务项目明细表2"));
    d.conditions = statementConditions();
    // An order's figures stand on each of its lines: a sum over the lines would count them
    // again; the running balance has no sum either, nor have the lines' sizes (长, 宽).
    d.unsummedFields = {QStringLiteral("price"),      QStringLiteral("by_totalamt"), QStringLiteral("by_factamt"),
                        QStringLiteral("by_itemamt"), QStringLiteral("by_examt"),    QStringLiteral("by_otheramt"),
                        QStringLiteral("by_discamt"), QStringLiteral("by_referamt"), QStringLiteral("by_shouldamt"),
                        QStringLiteral("by_balance"), QStringLiteral("width"),       QStringLiteral("height")};
    d.detailCaption = QStringLiteral("单据");
    d.bill = [](const QStringList &keys) { return orderOfRow(keys.value(0)); };
    d.moreConditions = moreLineConditions;
    return d;
}

ReportDescriptor BusinessItemDetail()
{
    ReportDescriptor d = CustomerStatement();
    d.caption = QStringLiteral("客户业务项目明细表");
    d.objectName = QStringLiteral("Form_RE_SS_ServiceDetail4");
    d.drillDown = true;
    d.maximized = false;
    d.conditions.clear();
    return d;
}

ReportDescriptor TurnoverDailyReport()
{
    return turnoverPeriodReport("日营业额汇总表", "Form_RE_Turnover_Day", 0, ReportPeriod::Days, "by_curdate");
}

ReportDescriptor TurnoverMonthlyReport()
{
    ReportDescriptor d = turnoverPeriodReport("月营业额汇总表", "Form_RE_Turnover_Month", 1, ReportPeriod::Months, "by_curmonth");
    d.yearsCode = 16;
    // 客户业务项目明细表: the lines of the month's orders on the time point's date, in the
    // department chosen now; no state.
    d.rowActions = {{QStringLiteral("N2"), QStringLiteral("客户业务项目明细表"), [](ReportFrame &frame, const QStringList &keys) {
                         const auto range = MonthKeyDays(keys.value(0));
                         if (!range)
                             return;
                         const QString field = TimePointField(frame.timePointIndex());
                         QString where = QStringLiteral(" and (convert(nvarchar,%1,23)>='%2' and convert(nvarchar,%1,23)<'%3')")
                                             .arg(field, range->first, range->second);
                         if (const auto department = departmentNow(frame))
                             where += QStringLiteral(" and a.departmentid=%1").arg(*department);
                         ReportDrillDown detail(BusinessItemDetail(), where, &frame);
                         detail.exec();
                     }}};
    return d;
}

ReportDescriptor TurnoverDetailDrillDown()
{
    ReportDescriptor d = report(QStringLiteral("营业额明细"), "Form_RE_Turnover_Detail1", TurnoverFamily, 2,
                                {QStringLiteral("by_billtype"), QStringLiteral("by_id")});
    d.drillDown = true;
    d.detailCaption = QStringLiteral("单据");
    // Only a business order opens, in the order viewer.
    d.bill = [](const QStringList &keys) -> std::optional<ReportBill> {
        if (keys.value(0) != QStringLiteral("客户业务"))
            return std::nullopt;
        return orderOfRow(keys.value(1));
    };
    return d;
}

} // namespace xh::client
