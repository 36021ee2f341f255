/*
 * Lets the user pick a date and a time and hands them over as one text. Each time the dialog is
 * opened, showEvent has FormShow load the current time into both fields; the button then joins
 * them into SelectedDateTime and accepts the dialog.
 */
#include "client/foundation/forms/Xt_datetime_select1.h"

#include "common/localclock.h"

#include <QDateEdit>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace xh::client {

TForm_XT_DateTime_Select1::TForm_XT_DateTime_Select1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_XT_DateTime_Select1"));
    setWindowTitle(QStringLiteral("选择时间"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    DateTimePicker1 = new QDateEdit;
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker2 = new QTimeEdit;
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    DateTimePicker2->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    b = new QPushButton(QStringLiteral("确定(&O)"));
    b->setObjectName(QStringLiteral("b"));
    b->setDefault(true);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("日期："), DateTimePicker1);
    form->addRow(QStringLiteral("时间："), DateTimePicker2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(b);
    // Installed on the dialog, this layout makes the fields and the button its children, so they
    // are freed with it.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(b, &QPushButton::clicked, this, &TForm_XT_DateTime_Select1::bClick);
}

void TForm_XT_DateTime_Select1::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored; resetting the fields then would lose what the user had entered.
    if (!e->spontaneous())
        FormShow();
}

void TForm_XT_DateTime_Select1::FormShow()
{
    // The clock is read once for both fields, so date and time belong to the same moment even
    // around midnight.
    const QDateTime now = xh::localNow();
    DateTimePicker1->setDate(now.date());
    DateTimePicker2->setTime(now.time());
}

void TForm_XT_DateTime_Select1::bClick()
{
    // Set before accept, so the opener finds it when the dialog returns. The time is padded to two
    // digits: 9:07 gives 09:07:00.
    SelectedDateTime = DateTimePicker1->date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
                     + DateTimePicker2->time().toString(QStringLiteral("HH:mm:ss"));
    accept();
}

} // namespace xh::client
