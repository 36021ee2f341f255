/*
 * Edits the reminder date and the remark of one open item. The first show reads the item and keeps
 * its values as loaded; saving compares the fields with them, sends the ticked differences in one
 * update and then has the source list read its row again. OpenItemId must be set before the dialog
 * is shown, and a SourceList must stay alive until it closes.
 */
#include "client/accounts/receipts/Ac_counteract_edit1.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "client/foundation/helpers/SetList.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/frames/ListFrame.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "common/localclock.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace xh::client {

namespace {

const QString OpenItemTable = QStringLiteral("ac_counteract");
const QString OpenItemKey = QStringLiteral("counteractid");
// Compared with QString::size(), which counts UTF-16 units: a character outside the basic plane
// takes two of the 100.
constexpr int RemarkLength = 100;

} // namespace

TForm_AC_Counteract_Edit1::TForm_AC_Counteract_Edit1(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_AC_Counteract_Edit1"));
    setWindowTitle(QStringLiteral("修改明细"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    CheckBox1 = new QCheckBox(QStringLiteral("修改提醒日期"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDate(xh::localToday());
    CheckBox2 = new QCheckBox(QStringLiteral("修改备注"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(260);
    BitBtn1 = new QPushButton(QStringLiteral("保存(&S)"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Push buttons in a QDialog are auto-default unless told otherwise. With this off on both,
    // Enter pressed on a check box does not click either of them.
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton(QStringLiteral("取消(&C)"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);

    auto *fields = new QGridLayout;
    fields->addWidget(CheckBox1, 0, 0);
    fields->addWidget(DateTimePicker1, 0, 1);
    fields->addWidget(CheckBox2, 1, 0);
    fields->addWidget(Edit1, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    FlattenDatePickers(this);

    DateTimePicker1->installEventFilter(this);
    Edit1->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_AC_Counteract_Edit1::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_AC_Counteract_Edit1::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once; a second read would overwrite what the operator has
    // typed. The flag is set before load(), so a failed read is not repeated either.
    if (loaded_)
        return;
    loaded_ = true;
    load();
    DateTimePicker1->setFocus();
}

void TForm_AC_Counteract_Edit1::load()
{
    const auto ds = FetchDataSet(0, OpenItemTable, QStringLiteral("warndate,remark"), QStringLiteral("counteractid asc"), 1,
                                 Equals(OpenItemKey, OpenItemId));
    // Without a row the values from the constructor stay in the fields: today's date and an empty
    // remark.
    if (!ds || ds->rows.isEmpty())
        return;
    // An item without a reminder date shows today (its calendar opens on this month) and holds
    // none as loaded: ticked, 修改提醒日期 saves the date shown.
    const QDateTime warn = ds->value(0, QStringLiteral("warndate")).toDateTime();
    DateTimePicker1->setDate(warn.isValid() ? warn.date() : xh::localToday());
    LoadedWarnDate = warn.isValid() ? warn.date().toString(Qt::ISODate) : QString();
    LoadedRemark = ds->value(0, QStringLiteral("remark")).toString();
    Edit1->setText(LoadedRemark);
}

// Both tests need the tick and a difference. With the remark loaded as "abc", ticked and unchanged
// it adds nothing, changed to "abd" it is sent, and emptied it is sent as an empty text. The dates
// are compared as ISO strings, the form in which load() keeps them.
QString TForm_AC_Counteract_Edit1::ChangedValues() const
{
    SetList set;
    const QString date = DateTimePicker1->date().toString(Qt::ISODate);
    if (CheckBox1->isChecked() && date != LoadedWarnDate)
        set.text(QStringLiteral("warndate"), date);
    if (CheckBox2->isChecked() && Edit1->text() != LoadedRemark)
        set.text(QStringLiteral("remark"), Edit1->text());
    return set.text();
}

void TForm_AC_Counteract_Edit1::BitBtn1Click()
{
    // An unticked remark is not sent, so its length does not matter. The test comes before the
    // comparison, so a ticked remark that is too long is refused even when unchanged.
    if (CheckBox2->isChecked() && Edit1->text().size() > RemarkLength) {
        ShowInfo(QStringLiteral("备注太长，请重新输入！"));
        Edit1->setFocus();
        return;
    }
    const QString set = ChangedValues();
    // Nothing to save closes the dialog as accepted, without a call to the server and without
    // reading the row again.
    if (set.isEmpty()) {
        accept();
        return;
    }
    const QString key = Equals(OpenItemKey, OpenItemId);
    // The order of the entries carries their meaning: the table, the SET text, then three
    // conditions, of which the first and the last name this item.
    const QJsonArray request{OpenItemTable, set, key, Equals(OpenItemKey, 0), key};
    // After a failed save the dialog stays open with the entries as typed, so the operator can try
    // again.
    if (!CallAccepted(QStringLiteral("保存失败！"), [&](auto &proxy) { return proxy.AA_Update1(request); })) {
        Edit1->setFocus();
        return;
    }
    // The row is read again from its list's own view; a failed read leaves it as it was.
    if (SourceList)
        SourceList->RewriteRecord(OpenItemId, false);
    accept();
}

bool TForm_AC_Counteract_Edit1::eventFilter(QObject *watched, QEvent *event)
{
    // Enter moves from the date to the remark and on to the save button, without saving by itself.
    // Returning true consumes the key, so neither the field nor the dialog handles it as well.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == DateTimePicker1) {
                Edit1->setFocus();
                return true;
            }
            if (watched == Edit1) {
                BitBtn1->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace xh::client
