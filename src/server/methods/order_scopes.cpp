#include "order_scopes.h"

#include "core/database.h"
#include "sql/readrights.h"
#include "sql/rowscope.h"

#include <QStringList>

namespace xh::server {

namespace {

// One order s (a row of main.ss_service) as the caller may see it.
const QString orderInScope = QStringLiteral(
    "(not exists(select 1 from main.aa_staffdepartment d where d.staffid = xh_caller())"
    " or exists(select 1 from main.aa_staffdepartment d where d.staffid = xh_caller() and d.departmentid = s.departmentid))"
    " and (xh_caller_restricted('2000102') = 0 or s.salesmanid = xh_caller())"
    " and (xh_caller_restricted('2000202') = 0"
    "      or exists(select 1 from main.ss_servicedetail x where x.serviceid = s.serviceid and x.designid = xh_caller()))"
    " and (xh_caller_restricted('2000302') = 0"
    "      or exists(select 1 from main.ss_staffdetail x where x.serviceid = s.serviceid and x.typeflag in (2, 3) and x.staffid = xh_caller()))"
    " and (xh_caller_restricted('2000402') = 0"
    "      or exists(select 1 from main.ss_staffdetail x where x.serviceid = s.serviceid and x.typeflag in (0, 1) and x.staffid = xh_caller()))");

// One quote q (a row of main.ss_quote) as the caller may see it.
const QString quoteInScope = QStringLiteral(
    "(not exists(select 1 from main.aa_staffdepartment d where d.staffid = xh_caller())"
    " or exists(select 1 from main.aa_staffdepartment d where d.staffid = xh_caller() and d.departmentid = q.departmentid))"
    " and (xh_caller_restricted('2000102') = 0 or q.salesmanid = xh_caller())");

// The caller is held by none of the restrictions: every row is in scope, and the subquery of
// visible orders is never worked out.
const QString unrestrictedCaller = QStringLiteral(
    "(xh_caller() = 0 or (xh_caller_restricted('2000102', '2000202', '2000302', '2000402') = 0"
    " and not exists(select 1 from main.aa_staffdepartment d where d.staffid = xh_caller())))");

QString visibleOrders(const QString &column)
{
    return QStringLiteral("%1 in (select s.serviceid from main.ss_service s where %2)").arg(column, orderInScope);
}

QString visibleQuotes(const QString &column)
{
    return QStringLiteral("%1 in (select q.quoteid from main.ss_quote q where %2)").arg(column, quoteInScope);
}

} // namespace

void registerOrderScopes(sql::RowScopes &scopes)
{
    const QString orders = QStringLiteral("%1 or %2").arg(unrestrictedCaller, visibleOrders(QStringLiteral("serviceid")));
    for (const char *t : {"ss_service", "v_ss_service", "ss_servicedetail", "v_ss_servicedetail", "v_aa_customerhistory", "ss_docdetail",
                          "v_ss_docdetail", "ss_staffdetail", "v_ss_staffdetail", "ss_goodsdetail", "v_ss_goodsdetail"})
        scopes.set(QLatin1String(t), orders);
    const QString quotes = QStringLiteral("%1 or %2").arg(unrestrictedCaller, visibleQuotes(QStringLiteral("quoteid")));
    for (const char *t : {"ss_quote", "v_ss_quote", "ss_quotedetail", "v_ss_quotedetail"})
        scopes.set(QLatin1String(t), quotes);
    // Commission lines of an order (referbilltype 0) and the operation log of orders (logflag 3)
    // and quotes (logflag 10) belong to them.
    const QString commissions =
        QStringLiteral("%1 or referbilltype <> 0 or %2").arg(unrestrictedCaller, visibleOrders(QStringLiteral("referbillid")));
    for (const char *t : {"ac_dispatchdetail", "v_ac_dispatchdetail", "v_oa_dispatchdetail"})
        scopes.set(QLatin1String(t), commissions);
    // An outsourcing bill made for an order (referbilltype 1) is the order's work sent out: it
    // goes with the order.
    const QString outsourced =
        QStringLiteral("%1 or referbilltype <> 1 or %2").arg(unrestrictedCaller, visibleOrders(QStringLiteral("referbillid")));
    for (const char *t : {"ot_out", "v_ot_out"})
        scopes.set(QLatin1String(t), outsourced);
    // Its lines go with the bill.
    const QString outsourcedLines = QStringLiteral("%1 or outid in (select o.outid from main.ot_out o where o.referbilltype <> 1 or %2)")
                                        .arg(unrestrictedCaller, visibleOrders(QStringLiteral("o.referbillid")));
    for (const char *t : {"ot_outdetail", "v_ot_outdetail"})
        scopes.set(QLatin1String(t), outsourcedLines);
    const QString log = QStringLiteral("%1 or ((logflag <> 3 or %2) and (logflag <> 10 or %3))")
                            .arg(unrestrictedCaller, visibleOrders(QStringLiteral("billid")), visibleQuotes(QStringLiteral("billid")));
    scopes.set(QStringLiteral("aa_oplog"), log);
    // The order viewer that a delivery reminder opens reads the log of the order alone: an
    // operator who may open no window that lists bills reads no other line of it.
    QStringList listers;
    for (const QString &code : sql::holdersOf(QStringLiteral("aa_oplog")))
        listers << QLatin1Char('\'') + code + QLatin1Char('\'');
    scopes.set(QStringLiteral("v_aa_oplog"),
               QStringLiteral("(%1) and (logflag = 3 or xh_caller_restricted(%2) = 1)").arg(log, listers.join(QStringLiteral(", "))));
}

bool orderVisible(Database &db, qint64 serviceId)
{
    return db.scalar(QStringLiteral("select count(*) from main.ss_service s where s.serviceid = ?1 and %1").arg(orderInScope), {serviceId})
               .toInt()
           > 0;
}

bool quoteVisible(Database &db, qint64 quoteId)
{
    return db.scalar(QStringLiteral("select count(*) from main.ss_quote q where q.quoteid = ?1 and %1").arg(quoteInScope), {quoteId}).toInt()
           > 0;
}

} // namespace xh::server
