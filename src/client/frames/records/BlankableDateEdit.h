// A date box that may hold no date, as a birthday may be unknown: blank it shows
// "    -  -"; choosing a date (calendar, keys) sets it; Backspace or Delete removes it.
// dateText() is the truth: "yyyy-mm-dd", or empty for none.
//
// Blank, the box still holds a date (heldDate()), as a bill's expected dates do: a new bill
// blanks them on today, Backspace or Delete blanks on today, and an editor that compares
// what it loaded with what is shown reads that date.
#pragma once

#include <QDateEdit>

class QCalendarWidget;

namespace xh::client {

class BlankableDateEdit : public QDateEdit {
    Q_OBJECT
public:
    static inline const QString BlankText = QStringLiteral("    -  -");

    explicit BlankableDateEdit(QWidget *parent = nullptr);

    bool isBlank() const;
    QString dateText() const;
    // The date shown, or while blank the date the box held when it was blanked.
    QDate heldDate() const;
    // Shows the date of the text ("yyyy-mm-dd", a time after it is ignored); an empty or
    // unreadable text blanks the box. Does not emit dateTextEdited.
    void setDateText(const QString &text);
    // Blanks the box; it holds today, or the date given.
    void setBlank();
    void setBlank(const QDate &held);

    void stepBy(int steps) override;

signals:
    // The user set or removed the date.
    void dateTextEdited(const QString &text);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void dateChangedByUser();
    void watchCalendar();
    bool setting_ = false;
    QCalendarWidget *calendar_ = nullptr;
    QDate held_;
};

} // namespace xh::client
