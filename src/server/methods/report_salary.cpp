#include "report_salary.h"
#include "common/rightcodes.h"

#include "bills/registries.h"

#include <QDate>

namespace xh::server {

namespace {

// The audited lines of 员工提成奖惩 in the period, per staff member: commissions (billtype 0)
// and rewards and penalties (billtype 1) in ten-thousandths. The lines are those the drill-down
// lists: the view's audit state and its row scope, the line's day within the period. Without a
// further condition they are read from their table with the view's audit state (the table has
// the view's row scope; the view's names of the staff member, the role and the customer, which
// only a condition could ask for, would cost a lookup each).
QString auditedLines(const ReportQuery &q)
{
    const QString day = QStringLiteral("convert(nvarchar,a.billdate,23)");
    const QString source = q.where2.isEmpty()
                               ? QStringLiteral("ac_dispatchdetail a left join ss_service o on a.referbilltype=0 and o.serviceid=a.referbillid "
                                                "where (case when a.referbilltype=0 then (case when o.billstate=6 then 1 else 0 end) else a.billstate end)=1")
                               : QStringLiteral("v_oa_dispatchdetail a where a.billstate=1");
    // Grouped by the staff member's number, not his column: read in the order of the staff's
    // index, every line would be fetched on its own.
    return QStringLiteral("select a.staffid, sum(case when a.billtype=0 then %1 else 0 end) as commu, "
                          "sum(case when a.billtype=1 then %1 else 0 end) as rewardu from %2 "
                          "and %3>='%4' and %3<'%5'%6 group by a.staffid*1")
        .arg(reportUnitsOrZero(QStringLiteral("a.amt")), source, day, q.from, q.to, q.where2);
}

} // namespace

ReportDef salaryReport()
{
    ReportDef d;
    d.family = 3;
    d.code = 14;
    d.right = menuRightRule("办公管理", {rights::right("员工工资汇总", "浏览")}, "员工工资汇总", "浏览");
    d.period = ReportPeriod::Days;
    d.where2Element = 5;
    d.statement = [](const ReportQuery &q) {
        const QString last = QDate::fromString(q.to, Qt::ISODate).addDays(-1).toString(Qt::ISODate);
        const QString base = reportUnitsOrZero(QStringLiteral("a.absepay")), subsidy = reportUnitsOrZero(QStringLiteral("a.subsidy"));
        // Every staff member in use, and one no longer in use who has audited lines in the
        // period (what he earned stays in the summary).
        return QStringLiteral("select a.staffid, '%1至%2' as by_period, a.tablecode, a.name, rd.name as by_department, "
                              "%3/10000.0 as absepay, %4/10000.0 as subsidy, isnull(rc.commu,0)/10000.0 as by_commission, "
                              "isnull(rc.rewardu,0)/10000.0 as by_reward, 0 as by_other, "
                              "(%3+%4+isnull(rc.commu,0)+isnull(rc.rewardu,0))/10000.0 as by_total, "
                              "a.salaryaccount, a.phone, a.adr, a.remark from aa_staff a "
                              "left join aa_department rd on rd.departmentid=a.departmentid "
                              "left join (%5) rc on rc.staffid=a.staffid "
                              "where (a.useflag=0 or rc.staffid is not null)%6 order by a.tablecode, a.staffid")
            .arg(q.from, last, base, subsidy, auditedLines(q), q.where1);
    };
    return d;
}

void registerSalaryReports(Registries &r)
{
    registerReport(r, salaryReport());
}

} // namespace xh::server
