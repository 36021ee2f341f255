#include "client/reports/SalaryReport.h"

#include "client/foundation/helpers/StoredText.h"
#include "common/rightcodes.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/frames/report/ReportFrame.h"

#include <QDate>

namespace xh::client {

QString SalaryDrillCondition(const QString &where2, qint64 staffId)
{
    return QStringLiteral("a.billstate=1 ") + where2 + QStringLiteral(" and a.staffid=%1").arg(staffId);
}

ReportDescriptor SalarySummaryReport()
{
    ReportDescriptor d;
    d.caption = QStringLiteral("员工工资汇总");
    d.objectName = QStringLiteral("Form_OA_SalaryTotal");
    d.family = 3;
    d.code = 14;
    d.gridName = d.caption;
    d.keyFields = {QStringLiteral("staffid")};
    // The pay: 底薪, 津贴, 提成, 奖惩, 其它 and 合计.
    d.amountFields = {QStringLiteral("absepay"), QStringLiteral("subsidy"), QStringLiteral("by_commission"),
                      QStringLiteral("by_reward"), QStringLiteral("by_other"), QStringLiteral("by_total")};
    d.period = ReportPeriod::Days;
    d.periodCaption = QStringLiteral("业务日期：");
    d.periodInBar = true;
    // The commission lines of the period by their day, so that a line written at a time of the
    // last day counts in the period and its drill-down alike.
    d.periodWhere2 = QStringLiteral(" and convert(nvarchar,a.billdate,23)>='%1' and convert(nvarchar,a.billdate,23)<='%2'");
    // 部门: all (the root) or one department in use, by name.
    d.treeCaption = QStringLiteral("部门");
    d.tree = [] {
        QList<ReportTreeNode> nodes;
        if (const std::optional<xh::DataSet> departments =
                FetchDataSet(0, QStringLiteral("aa_department"), QStringLiteral("*"), QStringLiteral("name asc"), 1, QStringLiteral("useflag=0")))
            for (int r = 0; r < departments->rowCount(); ++r)
                nodes << ReportTreeNode{departments->value(r, QStringLiteral("name")).toString(),
                                        QStringLiteral(" and a.departmentid=%1").arg(departments->value(r, QStringLiteral("departmentid")).toLongLong())};
        return nodes;
    };
    d.operatorMenu = true;
    d.detailCaption = QStringLiteral("提成奖惩");
    // 提成奖惩明细 (the office's): the staff member's audited lines in the period of the last
    // load (the department is not passed on).
    d.drillOpen = [](ReportFrame &frame, const QStringList &keys) {
        const qint64 staff = StoredWhole(keys.value(0)).value_or(0);
        if (staff <= 0)
            return;
        OpenRequest request;
        request.owner = &frame;
        request.id = staff;
        request.details = {{QStringLiteral("where"), SalaryDrillCondition(frame.ReportWhere2, staff)}};
        Forms().open(Openable::StaffCommissionLines, request);
    };
    d.exportRight = rights::right("员工工资汇总", "导出").text();
    d.exportPlace = QStringLiteral("办公管理->员工工资汇总");
    return d;
}

} // namespace xh::client
