// The reminder lists the navigation page opens for deliveries and installations and for stock
// outside its limits: unpaged, modal configurations of the list frame, the rows read whole
// from the view under the mode's condition (the very conditions the page's counters count
// with, on the server).
//   TForm_RE_SS_Detail2: orders in 业务结算 whose delivery (modes 0 due, 1 overdue) or
//   installation (2 due, 3 overdue) is appointed and not yet recorded; due means within the
//   days ahead of the account-set setting expressorderahead or installorderahead (3 when it
//   cannot be read). 单据 opens the order viewer.
//   TForm_RE_ST_Detail3: stock per product and warehouse below its minimum (mode 0) or above
//   its maximum (1); a limit of 0 is none.
#pragma once

#include "client/frames/ListFrame.h"

#include <QString>

namespace xh::client {

class FormRegistry;

// The condition of a delivery or installation reminder of the mode, with the days ahead.
QString AppointmentReminderCondition(int mode, qint64 days);
// The condition of a stock limit reminder of the mode.
QString StockLimitCondition(int mode);
// The days ahead of a setting's value: a whole number of at least 0, else 3 (an absent row too).
qint64 ReminderAheadDays(const QString &value);
// Reads the days ahead of the setting of the key ("otahead", "ppahead", "chargeahead",
// "expressorderahead", ...) from xt_accountset; 3 when it cannot be read.
qint64 ReadReminderAheadDays(const QString &key);

class TForm_RE_SS_Detail2 : public ListFrame {
    Q_OBJECT
public:
    explicit TForm_RE_SS_Detail2(int mode, QWidget *parent = nullptr);

    const int ReminderMode;
    QToolButton *SpeedButton1; // 单据
    QToolButton *SpeedButton2; // 导出

    // The days ahead read at this opening (modes 0 and 2).
    qint64 AheadDays() const { return aheadDays_; }

public slots:
    void SpeedButton1Click();

protected:
    QString ShowCondition() const override;

private:
    mutable qint64 aheadDays_ = 3;
};

class TForm_RE_ST_Detail3 : public ListFrame {
    Q_OBJECT
public:
    explicit TForm_RE_ST_Detail3(int mode, QWidget *parent = nullptr);

    const int StockLimitMode;
    QToolButton *SpeedButton2; // 导出
};

// The six links of the navigation page: ShowForm_DQSH, _CQSH, _DQAZ, _CQAZ (the orders) and
// ShowForm_DYZXKC, _GYZDKC (the stock), each opening its list modally.
void RegisterReminderLists(FormRegistry &r);

} // namespace xh::client
