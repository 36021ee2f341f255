#include "client/reports/SalaryReport.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/frames/report/ReportFrame.h"

#include <QDate>

namespace xh::client {

ReportDescriptor SalarySummaryReport()
{
    ReportDescriptor d;
    d.caption = QStringLiteral("员工工资汇总");
    d.objectName = QStringLiteral("Form_OA_SalaryTotal");
    d.family = 3;
    d.code = 14;
    d.gridName = d.caption;
    d.keyFields = {QStringLiteral("staffid")};
    d.period = ReportPeriod::Days;
    d.periodCaption = QStringLiteral("业务日期：");
    ReportCondition department{ReportConditionKind::Records, QStringLiteral("CheckBox2"), QStringLiteral("部门："),
                               {QStringLiteral("BoxDepartment")}, {QStringLiteral("a.departmentid")}};
    department.table = QStringLiteral("aa_department");
    department.idField = QStringLiteral("departmentid");
    department.rows = QStringLiteral("useflag=0");
    d.conditions = {department};
    d.detailCaption = QStringLiteral("提成奖惩");
    // 提成奖惩明细 (the office's): the staff member's audited lines in the period of the last
    // load (the department is not passed on).
    d.drillOpen = [](ReportFrame &frame, const QStringList &keys) {
        bool ok = false;
        const qint64 staff = keys.value(0).toLongLong(&ok);
        const QDate from = QDate::fromString(frame.DateFrom, Qt::ISODate), to = QDate::fromString(frame.DateTo, Qt::ISODate);
        if (!ok || staff <= 0 || !from.isValid() || !to.isValid())
            return;
        OpenRequest request;
        request.owner = &frame;
        request.id = staff;
        request.details = {{QStringLiteral("from"), from}, {QStringLiteral("to"), to}};
        Forms().open(Openable::StaffCommissionLines, request);
    };
    d.exportRight = QStringLiteral("1701007");
    d.exportPlace = QStringLiteral("办公管理->员工工资汇总");
    return d;
}

} // namespace xh::client
