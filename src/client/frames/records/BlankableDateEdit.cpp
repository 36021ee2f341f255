#include "BlankableDateEdit.h"

#include "common/localclock.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace xh::client {

namespace {

// The date that stands for "no date"; below any date a person types.
const QDate NoDate(1900, 1, 1);

} // namespace

BlankableDateEdit::BlankableDateEdit(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setMinimumDate(NoDate);
    setSpecialValueText(BlankText);
    setCalendarPopup(true);
    setBlank();
    connect(this, &QDateEdit::dateChanged, this, &BlankableDateEdit::dateChangedByUser);
}

bool BlankableDateEdit::isBlank() const
{
    return date() == NoDate;
}

QString BlankableDateEdit::dateText() const
{
    return isBlank() ? QString() : date().toString(QStringLiteral("yyyy-MM-dd"));
}

QDate BlankableDateEdit::heldDate() const
{
    return isBlank() ? held_ : date();
}

void BlankableDateEdit::setDateText(const QString &text)
{
    const QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    setting_ = true;
    const bool blank = !(d.isValid() && d > NoDate);
    if (blank)
        held_ = xh::localToday();
    setDate(blank ? NoDate : d);
    setting_ = false;
}

void BlankableDateEdit::setBlank()
{
    setBlank(xh::localToday());
}

void BlankableDateEdit::setBlank(const QDate &held)
{
    held_ = held;
    setting_ = true;
    setDate(NoDate);
    setting_ = false;
}

void BlankableDateEdit::stepBy(int steps)
{
    if (isBlank()) {
        setDate(xh::localToday());
        return;
    }
    QDateEdit::stepBy(steps);
}

void BlankableDateEdit::watchCalendar()
{
    // A blank box opens its calendar on today, not on the stand-in date. The calendar is
    // made when the box is first used (it is most of what a box costs to make).
    if (calendar_)
        return;
    calendar_ = calendarWidget();
    calendar_->installEventFilter(this);
}

void BlankableDateEdit::mousePressEvent(QMouseEvent *event)
{
    watchCalendar();
    QDateEdit::mousePressEvent(event);
}

void BlankableDateEdit::keyPressEvent(QKeyEvent *event)
{
    watchCalendar();
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        const bool was = isBlank();
        setBlank(xh::localToday());
        if (!was)
            emit dateTextEdited(QString());
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

bool BlankableDateEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (calendar_ && watched == calendar_ && event->type() == QEvent::Show && isBlank()) {
        // Today marked, without taking it: the box stays blank until a day is chosen.
        const QDate today = xh::localToday();
        const QSignalBlocker quiet(calendar_);
        calendar_->setSelectedDate(today);
        calendar_->setCurrentPage(today.year(), today.month());
    }
    return QDateEdit::eventFilter(watched, event);
}

void BlankableDateEdit::dateChangedByUser()
{
    if (!setting_)
        emit dateTextEdited(dateText());
}

} // namespace xh::client
