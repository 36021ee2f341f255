/*
 * Shows the receivable or payable open items that are overdue or fall due soon, one side per
 * window. ShowDueOpenItems builds the form on the stack and runs it modally; the frame takes view,
 * key and columns from the config and its filter from ShowCondition, which joins the side to a day
 * window read from the settings. The bill and SMS buttons act on the selected row, and the side
 * fixed at construction also decides whether an SMS can be sent.
 */
#include "client/reports/Re_ac_detail3.h"

#include "client/frames/bill/OpenItemSms.h"
#include "client/frames/bill/SourceBill.h"
#include "client/foundation/forms/SharedForms.h"
#include "client/foundation/forms/Xt_sharecontrol.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/reports/Re_ot_detail3.h"
#include "client/reports/Reminders.h"

#include <QToolButton>

namespace xh::client {

namespace {

ListFrameConfig openItemsReminderConfig(int side)
{
    ListFrameConfig c;
    c.caption = side == 1 ? QStringLiteral("到/过期应付款") : QStringLiteral("到/过期应收款");
    c.minimumSize = QSize(835, 500);
    c.dialog = true;
    c.view = QStringLiteral("v_tx_counteract a");
    // chargetype and referbillid lead SpeedButton1Click to the bill, and smsflag decides the row's
    // icon.
    c.ownFields = QStringLiteral("counteractid,chargetype,referbillid,smsflag");
    c.keyField = QStringLiteral("counteractid");
    c.codeField = QStringLiteral("billcode");
    c.orderBy = QStringLiteral("warndate asc");
    c.paged = false;
    c.checkable = false;
    c.gridName = QStringLiteral("系统提醒-账款明细1");
    c.rememberQueryField = false;
    c.amountFields = {QStringLiteral("totalamt"), QStringLiteral("referamt"), QStringLiteral("by_shouldamt")};
    // An item whose reminder SMS was sent.
    c.rowIcon = [](const ListRowsModel &rows, int row) {
        // The images belong to Form_XT_ShareControl; while that pointer is null the row goes
        // without an icon.
        if (!Form_XT_ShareControl || !rows.value(row, QStringLiteral("smsflag")).toBool())
            return QIcon();
        return Form_XT_ShareControl->ImgBillState1.images.value(2);
    };
    return c;
}

} // namespace

QString DueOpenItemsCondition(int side, qint64 days)
{
    // Side 0 with 5 days gives a.billtype=0 and ((datediff(...) between 0 and 5) or
    // (datediff(...)<0)); the outer brackets from DueWithinCondition keep the "or" from letting in
    // the other side.
    return QStringLiteral("a.billtype=%1 and %2").arg(side).arg(DueWithinCondition(QStringLiteral("a.warndate"), days));
}

TForm_RE_AC_Detail3::TForm_RE_AC_Detail3(int side, QWidget *parent) : ListFrame(openItemsReminderConfig(side), parent), Mode(side)
{
    setObjectName(QStringLiteral("Form_RE_AC_Detail3"));
    setWindowState(Qt::WindowMaximized);
    // The frame has a SpeedButton3 too, hidden here by the member of the same name, so its object
    // name is changed before the new button takes it.
    ListFrame::SpeedButton3->setObjectName(QStringLiteral("SearchButton"));
    SpeedButton3 = AddSearchButton(QStringLiteral("SpeedButton3"), QStringLiteral("短信催款"));
    SpeedButton1 = AddToolButton(QStringLiteral("SpeedButton1"), QStringLiteral("单据"));
    SpeedButton2 = AddToolButton(QStringLiteral("SpeedButton2"), QStringLiteral("导出"));
    ExportAction->setVisible(false);
    TickAllAction->setVisible(false);
    ClearTicksAction->setVisible(false);
    InvertTicksAction->setVisible(false);
    // Payables are not reminded by SMS.
    SpeedButton3->setVisible(side == 0);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm_RE_AC_Detail3::SpeedButton3Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_RE_AC_Detail3::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &ListFrame::ExportClick);
}

QString TForm_RE_AC_Detail3::ShowCondition() const
{
    return DueOpenItemsCondition(Mode, ReadReminderAheadDays(QStringLiteral("chargeahead")));
}

void TForm_RE_AC_Detail3::SpeedButton1Click()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    OpenSourceBill(fieldValue(row, QStringLiteral("chargetype")).toInt(), fieldValue(row, QStringLiteral("referbillid")).toLongLong(), this);
}

void TForm_RE_AC_Detail3::ListView1DblClick()
{
    SpeedButton1Click();
}

void TForm_RE_AC_Detail3::SpeedButton3Click()
{
    const int row = selectedRow();
    if (Mode != 0 || row < 0)
        return;
    // The key is taken before the dialog opens, as RewriteRecord goes by key and not by row
    // number.
    const qint64 item = keyAt(row);
    // Sent or not, the row shows the item as it is now: reminded, its image.
    if (RemindOpenItemBySms(item, this))
        RewriteRecord(item, false);
}

void ShowDueOpenItems(int side, QWidget *owner)
{
    TForm_RE_AC_Detail3 form(side, owner);
    form.ExecModal();
}

} // namespace xh::client
