// 选择时间: a modal picker of a date and a time. The opener shows it and uses
// SelectedDateTime ("yyyy-mm-dd hh:mm:ss", 24-hour clock) only when it is not empty:
// Escape and the close box leave it empty.
#pragma once

#include <QDialog>

class QDateEdit;
class QPushButton;
class QTimeEdit;

namespace xh::client {

class TForm_XT_DateTime_Select1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm_XT_DateTime_Select1(QWidget *parent = nullptr);

    QDateEdit *DateTimePicker1;
    QTimeEdit *DateTimePicker2;
    QPushButton *b;

    QString SelectedDateTime;

public slots:
    void FormShow();
    void bClick();

protected:
    void showEvent(QShowEvent *e) override;
};

} // namespace xh::client
