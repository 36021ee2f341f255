/*
 * Supplies the order appointment and stock limit reminder lists, along with the reading of the
 * days-ahead setting that the open item and outsourcing reminders use too. A mode number drives
 * it: RegisterReminderLists binds one to each link, the constructors turn it into caption and
 * grid, and the condition functions turn it into the SQL filter. Order lists build their filter in
 * ShowCondition, since it can depend on a setting, while stock lists get a fixed one through their
 * config.
 */
#include "client/reports/Reminders.h"

#include "client/foundation/helpers/StoredText.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/frames/bill/BillKinds.h"

#include <QAction>
#include <QToolButton>

namespace xh::client {

namespace {

// Per mode of the order reminders: the caption, the grid (delivery or installation), the
// appointed date, the recorded one and the setting of the days ahead.
struct AppointmentMode {
    const char *caption;
    const char *grid;
    const char *appointed;
    const char *done;
    const char *aheadKey;
    bool late;
};
// The index is the mode, so the order must match the links in RegisterReminderLists: 0 and 1 are
// delivery, 2 and 3 installation, the odd ones overdue. Overdue rows carry a setting key too, but
// ShowCondition does not read it for them.
const AppointmentMode AppointmentModes[] = {
    {"到期预约送货", "系统提醒-业务明细1", "a.ex_orderdate", "a.ex_senddate", "expressorderahead", false},
    {"超期预约送货", "系统提醒-业务明细1", "a.ex_orderdate", "a.ex_senddate", "expressorderahead", true},
    {"到期预约安装", "系统提醒-业务明细2", "a.is_orderdate", "a.is_installdate", "installorderahead", false},
    {"超期预约安装", "系统提醒-业务明细2", "a.is_orderdate", "a.is_installdate", "installorderahead", true},
};

const AppointmentMode &appointmentMode(int mode)
{
    // A mode outside the table is pulled to its nearest end, -1 to 0 and 7 to 3, so the index
    // stays in range.
    return AppointmentModes[qBound(0, mode, 3)];
}

// What both reminder windows share: modal, unpaged, no ticks, the rows of the view in one
// read, 刷新 and 表格列配置 in the pop-up, 导出 beside 退出, no double click.
ListFrameConfig reminderConfig(const QString &caption, const QString &view, const QString &key, const QString &grid,
                               const QString &condition = QStringLiteral("1=1"))
{
    ListFrameConfig c;
    c.caption = caption;
    c.minimumSize = QSize(835, 500);
    c.dialog = true;
    c.view = view;
    c.ownFields = key;
    c.keyField = key;
    c.orderBy = key + QStringLiteral(" asc");
    c.paged = false;
    c.checkable = false;
    c.gridName = grid;
    c.showCondition = condition;
    c.rememberQueryField = false;
    return c;
}

// The button goes back by reference because each form keeps it in a SpeedButton2 member of its
// own.
void arrangeReminder(ListFrame &frame, QToolButton *&exportButton)
{
    frame.setWindowState(Qt::WindowMaximized);
    exportButton = frame.AddToolButton(QStringLiteral("SpeedButton2"), QStringLiteral("导出"));
    frame.ExportAction->setVisible(false);
    ListFrame::Named(frame.RefreshAction, "Refresh1");
    ListFrame::Named(frame.GridConfigAction, "N5");
    QObject::connect(exportButton, &QToolButton::clicked, &frame, &ListFrame::ExportClick);
}

} // namespace

QString AppointmentReminderCondition(int mode, qint64 days)
{
    const AppointmentMode &m = appointmentMode(mode);
    const QString open = QStringLiteral(" a.billstate=4 and %1 is null and ").arg(QLatin1String(m.done));
    const QString diff = QStringLiteral("datediff(d,convert(nvarchar,getdate(),23),%1)").arg(QLatin1String(m.appointed));
    // Today counts as 0 and so as due, which keeps the due and overdue lists apart. Mode 0 with 3
    // days ends in (datediff(...) between 0 and 3); mode 1 ends in datediff(...)<0 and ignores the
    // days.
    return open + (m.late ? diff + QStringLiteral("<0") : QStringLiteral("(%1 between 0 and %2)").arg(diff).arg(days));
}

QString StockLimitCondition(int mode)
{
    // Both comparisons are strict: with a minimum of 10, a stock of 9 is listed and one of 10 is
    // not.
    return mode == 0 ? QStringLiteral("a.minstock<>0 and a.minstock>a.stock") : QStringLiteral("a.maxstock<>0 and a.maxstock<a.stock");
}

qint64 ReminderAheadDays(const QString &value)
{
    // Text that yields no whole number becomes -1 and so shares the fallback of negative values:
    // "-2" gives 3, while "0" stays 0.
    const qint64 days = StoredWhole(value).value_or(-1);
    return days >= 0 ? days : 3;
}

qint64 ReadReminderAheadDays(const QString &key)
{
    // A setting that cannot be read is 3 days; the list still opens.
    std::optional<FetchFailure> failure;
    const std::optional<xh::DataSet> rows = FetchDataSet(0, QStringLiteral("xt_accountset"), QStringLiteral("cfgvalues"),
                                                         QStringLiteral("accountsetid asc"), 1, QStringLiteral("cfgkey='%1'").arg(key), &failure);
    if (failure)
        failure->log(QStringLiteral("读取提醒天数失败！"));
    return ReminderAheadDays(rows && rows->rowCount() > 0 ? rows->value(0, QStringLiteral("cfgvalues")).toString() : QString());
}

TForm_RE_SS_Detail2::TForm_RE_SS_Detail2(int mode, QWidget *parent)
    : ListFrame(reminderConfig(QString::fromUtf8(appointmentMode(mode).caption), QStringLiteral("v_ss_service a"), QStringLiteral("serviceid"),
                               QString::fromUtf8(appointmentMode(mode).grid)),
                parent),
      ReminderMode(qBound(0, mode, 3))
{
    setObjectName(QStringLiteral("Form_RE_SS_Detail2"));
    setWindowTitle(config().caption);
    SpeedButton1 = AddToolButton(QStringLiteral("SpeedButton1"), QStringLiteral("单据"));
    arrangeReminder(*this, SpeedButton2);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_RE_SS_Detail2::SpeedButton1Click);
}

QString TForm_RE_SS_Detail2::ShowCondition() const
{
    const AppointmentMode &m = appointmentMode(ReminderMode);
    // The overdue modes skip the read of the setting: their condition leaves the days out, and
    // aheadDays_ keeps its initial 3.
    if (!m.late)
        aheadDays_ = ReadReminderAheadDays(QLatin1String(m.aheadKey));
    return AppointmentReminderCondition(ReminderMode, aheadDays_);
}

void TForm_RE_SS_Detail2::SpeedButton1Click()
{
    const int row = selectedRow();
    const qint64 id = row < 0 ? 0 : keyAt(row);
    if (id <= 0)
        return;
    ViewBillOrTell(BillTables::Order, this, id);
}

// Any mode but 0 means the maximum, in caption, condition and StockLimitMode alike, so the three
// cannot disagree.
TForm_RE_ST_Detail3::TForm_RE_ST_Detail3(int mode, QWidget *parent)
    : ListFrame(reminderConfig(mode == 0 ? QStringLiteral("低于最小库存") : QStringLiteral("高于最大库存"), QStringLiteral("v_st_partstock a"),
                               QStringLiteral("storeid"), QStringLiteral("系统提醒-仓库明细1"), StockLimitCondition(mode)),
                parent),
      StockLimitMode(mode == 0 ? 0 : 1)
{
    setObjectName(QStringLiteral("Form_RE_ST_Detail3"));
    setWindowTitle(config().caption);
    arrangeReminder(*this, SpeedButton2);
}

void RegisterReminderLists(FormRegistry &r)
{
    const char *orders[] = {"ShowForm_DQSH", "ShowForm_CQSH", "ShowForm_DQAZ", "ShowForm_CQAZ"};
    // The mode is captured by value because the action outlives this loop.
    for (int mode = 0; mode < 4; ++mode)
        r.addAction(QString::fromLatin1(orders[mode]), [mode](FormHost &host) {
            TForm_RE_SS_Detail2 list(mode, host.HostWindow());
            list.ExecModal();
        });
    const char *stock[] = {"ShowForm_DYZXKC", "ShowForm_GYZDKC"};
    for (int mode = 0; mode < 2; ++mode)
        r.addAction(QString::fromLatin1(stock[mode]), [mode](FormHost &host) {
            TForm_RE_ST_Detail3 list(mode, host.HostWindow());
            list.ExecModal();
        });
}

} // namespace xh::client
