/*
 * Shows customers with a birthday coming up in a modal, unpaged list, from which they can be
 * exported or written to. When the frame asks for its condition, ShowCondition reads the days
 * setting, keeps the number in aheadDays_ and builds the condition from it. The message button
 * collects the rows' keys and passes them to the messages window under the same right as the
 * export.
 */
#include "client/masterdata/customers/Aa_customer_birthday.h"
#include "common/rightcodes.h"

#include "client/foundation/helpers/RowFetching.h"
#include "client/masterdata/customers/CustomerBirthdayCalls.h"
#include "client/masterdata/customers/CustomerListCalls.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"

#include <QAction>
#include <QToolButton>

namespace xh::client {

namespace {

// One code serves both the export setting of the list and the test in SpeedButton3Click, so the
// two cannot drift apart.
const QString BirthdayRightCode = rights::right("客户目录", "导出").text();

QString birthdayRefusal()
{
    return RightToAddText(QStringLiteral("基础数据->客户目录"), QStringLiteral("导出"));
}

ListFrameConfig birthdayListConfig()
{
    ListFrameConfig c;
    c.caption = QStringLiteral("客户生日提醒");
    c.minimumSize = QSize(835, 500);
    c.dialog = true;
    c.view = QStringLiteral("v_aa_customerlist a");
    c.ownFields = QStringLiteral("companyid");
    c.keyField = QStringLiteral("companyid");
    c.orderBy = QStringLiteral("tablecode asc");
    // Without paging the ticks and the export work on one complete result, not on a page of it.
    c.paged = false;
    c.checkable = true;
    c.gridName = CustomerBirthdayGrid;
    c.rememberQueryField = false;
    c.exportRight = BirthdayRightCode;
    c.exportRefusal = birthdayRefusal();
    c.changeKind = CustomerTable;
    return c;
}

} // namespace

TForm_AA_Customer_Birthday::TForm_AA_Customer_Birthday(QWidget *parent) : ListFrame(birthdayListConfig(), parent)
{
    setObjectName(QStringLiteral("Form_AA_Customer_Birthday"));
    setWindowState(Qt::WindowMaximized);
    // The frame's 查询 stays hidden (no search line); 发送短信 takes its name.
    ListFrame::SpeedButton3->setObjectName(QStringLiteral("SearchButton"));
    // From here the unqualified SpeedButton3 means this class's member, which hides the frame's
    // member of the same name. The frame's button was renamed first so that a lookup by object
    // name does not meet two buttons called SpeedButton3.
    SpeedButton3 = AddSearchButton(QStringLiteral("SpeedButton3"), QStringLiteral("发送短信"));
    SpeedButton2 = AddToolButton(QStringLiteral("SpeedButton2"), QStringLiteral("导出"));
    N6 = Named(RefreshAction, "N6");
    N16 = Named(TickAllAction, "N16");
    N18 = Named(ClearTicksAction, "N18");
    N4 = Named(InvertTicksAction, "N4");
    // The export is the 导出 button; the pop-up holds 刷新 and the ticks only.
    ExportAction->setVisible(false);
    GridConfigAction->setVisible(false);

    SpeedButton3->setEnabled(Forms().opens(Openable::CustomerMessages, OpenMode::New));
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm_AA_Customer_Birthday::SpeedButton3Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &ListFrame::ExportClick);
}

// Const because the frame's virtual is, so the days are stored in a mutable member. A failed read
// is logged and not shown to the operator.
QString TForm_AA_Customer_Birthday::ShowCondition() const
{
    // A setting that cannot be read is the default days; the list still opens.
    std::optional<FetchFailure> failure;
    const BirthdayAheadRequest q = BirthdayAheadQuery();
    const std::optional<xh::DataSet> rows = FetchDataSet(0, q.table, q.fields, q.orderBy, 1, q.where, &failure);
    if (failure)
        failure->log(QStringLiteral("读取生日提醒天数失败！"));
    // The result is passed on whether or not the read failed, so BirthdayAheadDays has to accept
    // an optional without rows. The days must be stored before the condition is built from them.
    aheadDays_ = BirthdayAheadDays(rows);
    return CustomerBirthdayCondition(aheadDays_);
}

// Repeats the registration test behind the button's enabled state, then requires rows to act on,
// and tests the right last. A refusal leaves the list open as it was.
void TForm_AA_Customer_Birthday::SpeedButton3Click()
{
    if (!Forms().opens(Openable::CustomerMessages, OpenMode::New) || !HasBatchRows())
        return;
    if (!HasRight(BirthdayRightCode)) {
        ShowInfo(birthdayRefusal());
        return;
    }
    QList<qint64> ids;
    for (const RowRef &row : BatchRows(false))
        ids << row.key;
    OpenForRecords(Openable::CustomerMessages, this, ids);
}

// The form lives on the stack, so ExecModal has to block until the window closes; the form is
// destroyed on return even though it has a parent.
void ShowCustomerBirthdays(QWidget *owner)
{
    TForm_AA_Customer_Birthday form(owner);
    form.ExecModal();
}

} // namespace xh::client
