#include "navigation_counts.h"

#include "bills/registries.h"

namespace xh::server {

namespace {

// What an operator sees of the orders and quotes of a list: an administrator everything;
// anyone else only his departments' rows when he is limited to departments, only his own
// as salesman when he holds "2000102", and in the first two stages only orders he designs
// a line of when he holds "2000202". The counts follow the windows they stand for, so that
// a count never tells of rows its window would not show him.
struct NavigationScope {
    QString sql;
    QVariantList params;
};

NavigationScope navigationScope(DatasetRequest &req, bool designerRestriction)
{
    NavigationScope scope;
    const Session &s = req.call.session;
    if (s.admin)
        return scope;
    const qint64 me = s.operatorId;
    if (req.db.scalar(QStringLiteral("select count(*) from aa_staffdepartment where staffid=?1"), {me}).toLongLong() > 0) {
        scope.sql += QStringLiteral(" and exists(select 1 from aa_staffdepartment aa where aa.departmentid=a.departmentid and aa.staffid=?1)");
    }
    if (holdsRight(req.call, req.db, QStringLiteral("2000102")))
        scope.sql += QStringLiteral(" and a.salesmanid=?1");
    if (designerRestriction && holdsRight(req.call, req.db, QStringLiteral("2000202")))
        scope.sql += QStringLiteral(" and exists(select 1 from ss_servicedetail aa where aa.serviceid=a.serviceid and aa.designid=?1)");
    if (!scope.sql.isEmpty())
        scope.params << me;
    return scope;
}

// Orders in one stage (billstate), as the stage window lists them at first.
qint64 ordersInStage(DatasetRequest &req, int stage)
{
    const NavigationScope scope = navigationScope(req, stage <= 1);
    QVariantList params = scope.params;
    params << stage;
    const QString stageParam = QStringLiteral("?%1").arg(params.size());
    return req.db.scalar(QStringLiteral("select count(*) from ss_service a where a.billstate=") + stageParam + scope.sql, params)
        .toLongLong();
}

// Quotes waiting for confirmation (billstate 0), as the quote query lists them at first.
qint64 pendingQuotes(DatasetRequest &req)
{
    const NavigationScope scope = navigationScope(req, false);
    return req.db.scalar(QStringLiteral("select count(*) from ss_quote a where a.billstate=0") + scope.sql, scope.params).toLongLong();
}

// A reminder whose list the operator may not open (its restriction, for anyone but an
// administrator) counts nothing for him.
bool reminderRestricted(DatasetRequest &req, const QString &restriction)
{
    return !req.call.session.admin && holdsRight(req.call, req.db, restriction);
}

// Stock rows outside their limits, as the stock reminder lists them: a limit of 0 is none,
// stock equal to a limit is inside it.
qint64 stockOutsideLimit(DatasetRequest &req, bool belowMinimum)
{
    if (reminderRestricted(req, QStringLiteral("2000702")))
        return 0;
    return req.db.scalar(belowMinimum ? QStringLiteral("select count(*) from aa_partstore a where a.minstock<>0 and a.minstock>a.stock")
                                      : QStringLiteral("select count(*) from aa_partstore a where a.maxstock<>0 and a.maxstock<a.stock"))
        .toLongLong();
}

} // namespace

void registerNavigationCounters(Registries &r)
{
    // The order path: 业务确认 0, 设计样图 1, 加工制作 2, 送货安装 3, 业务结算 4, 业务审核 5.
    const std::pair<const char *, int> stages[] = {{"sscnt1", 0}, {"sscnt2", 1}, {"sscnt3", 2},
                                                   {"sscnt5", 3}, {"sscnt6", 4}, {"sscnt7", 5}};
    for (const auto &[name, stage] : stages)
        r.datasets.addCounter(QString::fromLatin1(name), [stage = stage](DatasetRequest &req) { return ordersInStage(req, stage); });
    r.datasets.addCounter(QStringLiteral("bjcnt1"), pendingQuotes);
    r.datasets.addCounter(QStringLiteral("LessStore"), [](DatasetRequest &req) { return stockOutsideLimit(req, true); });
    r.datasets.addCounter(QStringLiteral("MoreStore"), [](DatasetRequest &req) { return stockOutsideLimit(req, false); });
}

} // namespace xh::server
