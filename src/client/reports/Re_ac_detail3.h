// 到/过期应收款 and 到/过期应付款: the reminder lists of the navigation page (links ShowForm_DQYSK
// and ShowForm_DQYFK) of the open items of one side (v_tx_counteract) due from today to the days
// ahead of the setting chargeahead, or overdue, the oldest first. 单据 opens the bill that made
// the item; on the receivables side 短信催款 needs 未结应收应付's 导出 (refused in its words
// without it), then opens the SMS dialog about the item (the server asks the same right of the
// reminder and marks the item reminded), after which the row is read again and shows the
// reminded image.
#pragma once

#include "client/frames/ListFrame.h"

namespace xh::client {

// The list condition of a side (0 receivables, 1 payables) and days ahead.
QString DueOpenItemsCondition(int side, qint64 days);

class TForm_RE_AC_Detail3 : public ListFrame {
    Q_OBJECT
public:
    // side: 0 receivables, 1 payables.
    explicit TForm_RE_AC_Detail3(int side, QWidget *parent = nullptr);

    const int Mode;
    QToolButton *SpeedButton3; // 短信催款 (receivables only)
    QToolButton *SpeedButton1; // 单据
    QToolButton *SpeedButton2; // 导出

public slots:
    void SpeedButton3Click();
    void SpeedButton1Click();

protected:
    QString ShowCondition() const override;
    void ListView1DblClick() override;
};

void ShowDueOpenItems(int side, QWidget *owner);

} // namespace xh::client
