#include "charge_scopes.h"

#include "sql/rowscope.h"

namespace xh::server {

namespace {

// One bill c (a row of main.ac_charge) as the caller may see it.
const QString chargeInScope = QStringLiteral(
    "(not exists(select 1 from main.aa_staffdepartment d where d.staffid = xh_caller())"
    " or exists(select 1 from main.aa_staffdepartment d where d.staffid = xh_caller() and d.departmentid = c.departmentid))"
    " and (xh_caller_restricted('2000102') = 0 or c.salesmanid = xh_caller())"
    " and (xh_caller_restricted('2001302') = 0 or c.billtype <> 0)"
    " and (xh_caller_restricted('2001402') = 0 or c.billtype <> 1)");

// The caller is held by none of the restrictions: every bill is in scope, and the subquery of
// visible bills is never worked out.
const QString unrestrictedCaller = QStringLiteral(
    "(xh_caller() = 0 or (xh_caller_restricted('2000102', '2001302', '2001402') = 0"
    " and not exists(select 1 from main.aa_staffdepartment d where d.staffid = xh_caller())))");

} // namespace

void registerChargeScopes(sql::RowScopes &scopes)
{
    const QString bills =
        QStringLiteral("%1 or chargeid in (select c.chargeid from main.ac_charge c where %2)").arg(unrestrictedCaller, chargeInScope);
    for (const char *t : {"ac_charge", "v_ac_charge", "ac_chargedetail", "v_ac_chargedetail"})
        scopes.set(QLatin1String(t), bills);
    // 未结应收应付查询 and its print: an operator held by 2002102 sees no outsourcer, nor
    // an outsourcer's open items.
    scopes.set(QStringLiteral("v_ac_counteract_company"), QStringLiteral("xh_caller_restricted('2002102') = 0 or outflag = 0"));
    // The due receivables (billtype 0) and payables (1) of the navigation page: each for those
    // whom its reminder's restriction (查看应收款提醒, 查看应付款提醒) does not hold.
    scopes.set(QStringLiteral("v_tx_counteract"),
               QStringLiteral("(billtype = 0 and xh_caller_restricted('2000802') = 0)"
                              " or (billtype = 1 and xh_caller_restricted('2000902') = 0)"
                              " or (billtype not in (0, 1) and xh_caller_restricted('2000802', '2000902') = 0)"));
    scopes.set(QStringLiteral("v_ac_counteract_query"),
               QStringLiteral("xh_caller_restricted('2002102') = 0"
                              " or companyid in (select c.companyid from main.aa_company c where c.outflag = 0)"));
}

} // namespace xh::server
