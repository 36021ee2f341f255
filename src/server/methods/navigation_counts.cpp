#include "navigation_counts.h"
#include "common/rightcodes.h"

#include "bills/registries.h"
#include "core/fragments.h"

#include <tuple>

namespace xh::server {

namespace {

// Orders in one stage (billstate), as the stage window lists them at first. Read as the
// operator's own statement, the orders are narrowed by his row scope (his departments and each
// order restriction he holds) as the window's rows are: a count never tells of rows its window
// would not show him, and it is 0 to an operator who may not open the window (its browse right).
qint64 ordersInStage(DatasetRequest &req, int stage, const QString &right)
{
    if (!holdsRight(req.call, req.db, right))
        return 0;
    return runCount(req.db, serverStatement(QStringLiteral("select 1 from ss_service a where a.billstate=%1").arg(stage)));
}

// Quotes waiting for confirmation (billstate 0), as the quote query (报价查询's 浏览) lists them at first.
qint64 pendingQuotes(DatasetRequest &req)
{
    if (!holdsRight(req.call, req.db, rights::right("报价查询", "浏览").text()))
        return 0;
    return runCount(req.db, serverStatement(QStringLiteral("select 1 from ss_quote a where a.billstate=0")));
}

// A reminder list's rows, counted with the list's own view and condition; a reminder whose
// list the operator's restriction refuses him (anyone but an administrator) counts 0 for him.
qint64 navigationReminderCount(DatasetRequest &req, const QString &restriction, const QString &view, const QString &condition)
{
    if (!req.call.session.admin && holdsRight(req.call, req.db, restriction))
        return 0;
    return runCount(req.db, serverStatement(QStringLiteral("select 1 from %1 a where %2").arg(view, condition)));
}

// Whole days from today's date to the date column: due within n days (0 to n), or overdue.
QString reminderDueWithin(const QString &column, qint64 days)
{
    return QStringLiteral("(datediff(d,convert(nvarchar,getdate(),23),%1) between 0 and %2)").arg(column).arg(days);
}
QString reminderOverdue(const QString &column)
{
    return QStringLiteral("datediff(d,convert(nvarchar,getdate(),23),%1)<0").arg(column);
}

// Orders in 业务结算 whose delivery (installation) is appointed and not yet recorded: due
// within the look-ahead days of the setting, or overdue.
qint64 appointmentReminders(DatasetRequest &req, const QString &appointed, const QString &done, const QString &aheadKey, bool late)
{
    const QString open = QStringLiteral("a.billstate=4 and a.%1 is null and ").arg(done);
    const QString when = late ? reminderOverdue(QStringLiteral("a.") + appointed)
                              : reminderDueWithin(QStringLiteral("a.") + appointed, reminderDays(req.db, aheadKey));
    return navigationReminderCount(req, rights::restriction("查看业务单提醒").text(), QStringLiteral("v_ss_service"), open + when);
}

// Open items (receivables 0, payables 1) due within the look-ahead days or overdue.
qint64 openItemsDue(DatasetRequest &req, int side)
{
    const QString due = reminderDueWithin(QStringLiteral("a.warndate"), reminderDays(req.db, QStringLiteral("chargeahead")));
    return navigationReminderCount(req, side == 0 ? rights::restriction("查看应收款提醒").text() : rights::restriction("查看应付款提醒").text(), QStringLiteral("v_tx_counteract"),
                         QStringLiteral("a.billtype=%1 and (%2 or (%3))").arg(side).arg(due, reminderOverdue(QStringLiteral("a.warndate"))));
}

} // namespace

void registerNavigationCounters(Registries &r)
{
    // The order path: 业务确认 0, 设计样图 1, 加工制作 2, 送货安装 3, 业务结算 4, 业务审核 5, each with
    // the browse right of its window.
    const std::tuple<const char *, int, rights::Code> stages[] = {{"sscnt1", 0, rights::right("业务确认", "浏览")}, {"sscnt2", 1, rights::right("设计样图", "浏览")},
                                                                  {"sscnt3", 2, rights::right("加工制作", "浏览")}, {"sscnt5", 3, rights::right("送货安装", "浏览")},
                                                                  {"sscnt6", 4, rights::right("业务结算", "浏览")}, {"sscnt7", 5, rights::right("业务审核", "浏览")}};
    for (const auto &[name, stage, right] : stages)
        r.datasets.addCounter(QString::fromLatin1(name), [stage = stage, right = right.text()](DatasetRequest &req) {
            return ordersInStage(req, stage, right);
        });
    r.datasets.addCounter(QStringLiteral("bjcnt1"), pendingQuotes);

    // The reminders: the very view and condition of the list each opens.
    r.datasets.addCounter(QStringLiteral("ex_order"), [](DatasetRequest &req) {
        return appointmentReminders(req, QStringLiteral("ex_orderdate"), QStringLiteral("ex_senddate"), QStringLiteral("expressorderahead"), false);
    });
    r.datasets.addCounter(QStringLiteral("ex_out"), [](DatasetRequest &req) {
        return appointmentReminders(req, QStringLiteral("ex_orderdate"), QStringLiteral("ex_senddate"), QStringLiteral("expressorderahead"), true);
    });
    r.datasets.addCounter(QStringLiteral("is_order"), [](DatasetRequest &req) {
        return appointmentReminders(req, QStringLiteral("is_orderdate"), QStringLiteral("is_installdate"), QStringLiteral("installorderahead"), false);
    });
    r.datasets.addCounter(QStringLiteral("is_out"), [](DatasetRequest &req) {
        return appointmentReminders(req, QStringLiteral("is_orderdate"), QStringLiteral("is_installdate"), QStringLiteral("installorderahead"), true);
    });
    // Stock outside its limits: a limit of 0 is none, stock equal to a limit is inside it.
    r.datasets.addCounter(QStringLiteral("LessStore"), [](DatasetRequest &req) {
        return navigationReminderCount(req, rights::restriction("查看库存提醒").text(), QStringLiteral("v_st_partstock"), QStringLiteral("a.minstock<>0 and a.minstock>a.stock"));
    });
    r.datasets.addCounter(QStringLiteral("MoreStore"), [](DatasetRequest &req) {
        return navigationReminderCount(req, rights::restriction("查看库存提醒").text(), QStringLiteral("v_st_partstock"), QStringLiteral("a.maxstock<>0 and a.maxstock<a.stock"));
    });
    r.datasets.addCounter(QStringLiteral("ReceivDue"), [](DatasetRequest &req) { return openItemsDue(req, 0); });
    r.datasets.addCounter(QStringLiteral("PayDue"), [](DatasetRequest &req) { return openItemsDue(req, 1); });
}

} // namespace xh::server
