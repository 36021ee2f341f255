/*
 * Lists audited outsourcing bills that await receipt and marks them received in a batch. The list
 * opens under DueOutsourcingReceipts with the days ahead from the settings, and N8Click swaps that
 * for the wider condition without the date test. Confirmed rows go out as one request each, and
 * those that succeed are then taken off the list. DueWithinCondition also serves the open item
 * reminder, so a change to it alters both lists.
 */
#include "client/reports/Re_ot_detail3.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/frames/bill/BillCalls.h"
#include "client/frames/bill/BillKinds.h"
#include "client/reports/Reminders.h"

#include <QAction>
#include <QSet>
#include <QToolButton>

namespace xh::client {

namespace {

constexpr int OutsourcingSoKind = 1;
constexpr int ReceiveAction = 3;

ListFrameConfig receiptReminderConfig()
{
    ListFrameConfig c;
    c.caption = QStringLiteral("到/超期外协收货");
    c.minimumSize = QSize(835, 500);
    c.dialog = true;
    c.view = QStringLiteral("v_ot_out a");
    c.ownFields = QStringLiteral("billcode,outid");
    c.keyField = QStringLiteral("outid");
    c.codeField = QStringLiteral("billcode");
    c.orderBy = QStringLiteral("outid asc");
    c.paged = false;
    // Ticks are on because 确认收货 can work on several rows at once.
    c.checkable = true;
    c.gridName = QStringLiteral("系统提醒-外协明细1");
    c.rememberQueryField = false;
    c.sortStyle = ListSortStyle::AscendingFirst;
    c.changeKind = BillTables::Outsourcing;
    return c;
}

} // namespace

QString DueWithinCondition(const QString &column, qint64 days)
{
    // Style 23 cuts today to yyyy-mm-dd, and datediff with d counts the days from it: yesterday
    // gives -1, today 0. With days = 3 a date three days off is listed and one four days off is
    // not; a null date matches neither half.
    const QString diff = QStringLiteral("datediff(d,convert(nvarchar,getdate(),23),%1)").arg(column);
    return QStringLiteral("((%1 between 0 and %2) or (%1<0))").arg(diff).arg(days);
}

QString DueOutsourcingReceipts(qint64 days)
{
    return AllUnreceivedOutsourcing() + QStringLiteral(" and ") + DueWithinCondition(QStringLiteral("a.rv_orderdate"), days);
}

QString AllUnreceivedOutsourcing()
{
    return QStringLiteral("a.billstate=1 and rv_rvdate is null");
}

TForm_RE_OT_Detail3::TForm_RE_OT_Detail3(QWidget *parent) : ListFrame(receiptReminderConfig(), parent)
{
    setObjectName(QStringLiteral("Form_RE_OT_Detail3"));
    setWindowState(Qt::WindowMaximized);
    // No search line: the frame's 查询 gives its name to 确认收货.
    ListFrame::SpeedButton3->setObjectName(QStringLiteral("SearchButton"));
    SpeedButton3 = AddSearchButton(QStringLiteral("SpeedButton3"), QStringLiteral("确认收货"));
    SpeedButton1 = AddToolButton(QStringLiteral("SpeedButton1"), QStringLiteral("单据"));
    SpeedButton2 = AddToolButton(QStringLiteral("SpeedButton2"), QStringLiteral("导出"));
    N8 = AddPopupEntry(QStringLiteral("N8"), QStringLiteral("全部未收货单据"));
    ExportAction->setVisible(false);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm_RE_OT_Detail3::SpeedButton3Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_RE_OT_Detail3::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &ListFrame::ExportClick);
    connect(N8, &QAction::triggered, this, &TForm_RE_OT_Detail3::N8Click);
}

QString TForm_RE_OT_Detail3::ShowCondition() const
{
    return DueOutsourcingReceipts(ReadReminderAheadDays(QStringLiteral("otahead")));
}

void TForm_RE_OT_Detail3::N8Click()
{
    ApplyListCondition(AllUnreceivedOutsourcing());
}

void TForm_RE_OT_Detail3::SpeedButton1Click()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    OpenBill(BillTables::Outsourcing, this, keyAt(row), OpenMode::ViewOnly);
}

void TForm_RE_OT_Detail3::ListView1DblClick()
{
    SpeedButton1Click();
}

void TForm_RE_OT_Detail3::SpeedButton3Click()
{
    // The rows are checked first, so with nothing to receive no question is asked.
    if (!HasBatchRows() || !AskQuestion(QStringLiteral("是否确定收货？")))
        return;
    const BillListRequest receive{BillListMethod::SoAction, 0, OutsourcingSoKind, ReceiveAction, QString()};
    // Gathers the keys of the bills that went through. Their rows are removed only after the
    // batch, so the list does not change while it is being worked through.
    QSet<qint64> received;
    RunBatch(
        true, [&receive](const RowRef &row) { return SendBillListRequest(receive, row.key); }, QStringLiteral("收货失败！"),
        [&received](const RowRef &row) { received.insert(row.key); });
    RemoveRows(received);
}

void ShowOutsourcingReceiptReminder(QWidget *owner)
{
    TForm_RE_OT_Detail3 form(owner);
    form.ExecModal();
}

} // namespace xh::client
