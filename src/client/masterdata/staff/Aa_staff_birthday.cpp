/*
 * Shows the staff whose birthdays are near as a modal list built on ListFrame, with export and SMS
 * buttons. When the frame asks for its condition, the number of days ahead is read from the
 * account settings, with a default if that fails. Ticked rows, or else the selected one, decide
 * who gets the SMS.
 */
#include "client/masterdata/staff/Aa_staff_birthday.h"
#include "common/rightcodes.h"

#include "client/masterdata/staff/StaffListCalls.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/RowFetching.h"

#include <QAction>
#include <QToolButton>

namespace xh::client {

namespace {

ListFrameConfig staffBirthdayConfig()
{
    ListFrameConfig c;
    c.caption = QStringLiteral("员工生日提醒");
    c.minimumSize = QSize(835, 500);
    c.dialog = true;
    c.gridName = QStringLiteral("系统提醒-员工生日提醒");
    c.view = QStringLiteral("v_aa_stafflist a");
    c.ownFields = QStringLiteral("staffid");
    c.keyField = QStringLiteral("staffid");
    c.codeField = QStringLiteral("tablecode");
    c.orderBy = QStringLiteral("tablecode asc");
    c.paged = false;
    // Ticks let an SMS go to several staff members at once; SmsStaffIds reads them.
    c.checkable = true;
    c.rememberQueryField = false;
    return c;
}

} // namespace

// This class has a SpeedButton3 of its own that hides the frame's search button, so the frame's
// must be reached as ListFrame::SpeedButton3. It is renamed first, which keeps the two object
// names apart.
TForm_AA_Staff_Birthday::TForm_AA_Staff_Birthday(QWidget *parent) : ListFrame(staffBirthdayConfig(), parent)
{
    setObjectName(QStringLiteral("Form_AA_Staff_Birthday"));
    // The search's own button goes by another name here.
    Named(ListFrame::SpeedButton3, "SpeedButton3Query");
    SpeedButton3 = AddToolButton(QStringLiteral("SpeedButton3"), QStringLiteral("发送短信"));
    SpeedButton2 = AddToolButton(QStringLiteral("SpeedButton2"), QStringLiteral("导出"));
    Named(RefreshAction, "N6");
    Named(TickAllAction, "N16");
    Named(ClearTicksAction, "N18");
    Named(InvertTicksAction, "N4");
    // The menu's export entry is hidden because SpeedButton2 offers the same export as a button.
    ExportAction->setVisible(false);
    GridConfigAction->setVisible(false);
    // The SMS window comes with the office subsystem.
    SpeedButton3->setEnabled(Forms().opens(Openable::StaffMessages, OpenMode::New));
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm_AA_Staff_Birthday::SpeedButton3Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm_AA_Staff_Birthday::SpeedButton2Click);
}

QString TForm_AA_Staff_Birthday::ShowCondition() const
{
    std::optional<FetchFailure> failure;
    const auto rows = FetchDataSet(0, QStringLiteral("xt_accountset"), QStringLiteral("cfgvalues"), QStringLiteral("accountsetid asc"), 1,
                                   QStringLiteral("cfgkey='birthdayahead'"), &failure);
    if (failure)
        failure->log(ReadFailedText); // the default days serve
    // Stays without a value when the read failed or found no row, which BirthdayDaysAhead can tell
    // from a setting that is present but empty.
    std::optional<QString> setting;
    if (rows && rows->rowCount() > 0)
        setting = rows->value(0, QStringLiteral("cfgvalues")).toString();
    return StaffBirthdayCondition(BirthdayDaysAhead(setting));
}

// Ticks win over the selection: with rows 2 and 5 ticked and row 3 selected, the ids of rows 2 and
// 5 are returned; with nothing ticked, that of row 3.
QList<qint64> TForm_AA_Staff_Birthday::SmsStaffIds() const
{
    QList<qint64> ids;
    for (int r : tickedRows())
        ids << keyAt(r);
    if (ids.isEmpty() && selectedRow() >= 0)
        ids << keyAt(selectedRow());
    return ids;
}

void TForm_AA_Staff_Birthday::SpeedButton3Click()
{
    // The selected row required here also guarantees that SmsStaffIds returns at least one id.
    if (selectedRow() < 0 || !Forms().opens(Openable::StaffMessages, OpenMode::New))
        return;
    if (!HasRight(rights::right("员工目录", "导出").text())) {
        ShowInfo(StaffRightRefusal(QStringLiteral("导出")));
        return;
    }
    OpenForRecords(Openable::StaffMessages, this, SmsStaffIds());
}

void TForm_AA_Staff_Birthday::SpeedButton2Click()
{
    ExportClick();
}

// The list lives on the stack, so ExecModal has to block until the window is closed.
void ShowStaffBirthdayList(QWidget *owner)
{
    TForm_AA_Staff_Birthday list(owner);
    list.setWindowState(Qt::WindowMaximized);
    list.ExecModal();
}

} // namespace xh::client
