#include "BlankableDateEdit.h"

#include <QCalendarWidget>
#include <QKeyEvent>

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
    // A blank box opens its calendar on today, not on the stand-in date.
    calendarWidget()->installEventFilter(this);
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
        held_ = QDate::currentDate();
    setDate(blank ? NoDate : d);
    setting_ = false;
}

void BlankableDateEdit::setBlank()
{
    setBlank(QDate::currentDate());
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
        setDate(QDate::currentDate());
        return;
    }
    QDateEdit::stepBy(steps);
}

void BlankableDateEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        const bool was = isBlank();
        setBlank(QDate::currentDate());
        if (!was)
            emit dateTextEdited(QString());
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

bool BlankableDateEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == calendarWidget() && event->type() == QEvent::Show && isBlank()) {
        const QDate today = QDate::currentDate();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
    return QDateEdit::eventFilter(watched, event);
}

void BlankableDateEdit::dateChangedByUser()
{
    if (!setting_)
        emit dateTextEdited(dateText());
}

} // namespace xh::client
