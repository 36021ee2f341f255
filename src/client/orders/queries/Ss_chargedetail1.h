// 收款明细: the audited receipt bills that settle one business order, as a modal list on the
// list frame: a bill whose header names the order (the receipt of its settlement, an advance
// receipt) or whose line settles the order's receivable; one row per line, the amount the
// bill's whole amount for an advance receipt, else the line's. A totals row closes the list
// ("-" in every text column, the sum under 本次收款). The caller sets the caption, Label1
// (应收金额) and ServiceId before showing it. 单据 (and a double click) shows the row's receipt
// read-only through the catalogue of bill kinds (ac_charge); while no window is registered for
// it, 单据 stays disabled and a double click does nothing.
#pragma once

#include "client/frames/ListFrame.h"

class QLabel;

namespace xh::client {

class TForm_SS_ChargeDetail1 : public ListFrame {
    Q_OBJECT
public:
    explicit TForm_SS_ChargeDetail1(QWidget *parent = nullptr);

    qint64 ServiceId = 0;
    QLabel *Label1;            // "总金额：0", set by the caller
    QToolButton *SpeedButton1; // 单据
    QToolButton *SpeedButton2; // 导出

    // The condition of the receipts of an order.
    static QString ReceiptsCondition(qint64 serviceId);

public slots:
    void SpeedButton1Click();
    void ListView1DblClick() override;

protected:
    QString ShowCondition() const override;

private:
    void appendTotalsRow();
};

// Sets the window up for the receipts of the order: captioned "收款明细(code)", Label1
// "应收金额：" + amount.
void PrepareOrderReceipts(TForm_SS_ChargeDetail1 &window, qint64 serviceId, const QString &billCode, const QString &amountText);
// Opens the receipts of the order so prepared, modally.
void ShowOrderReceipts(QWidget *owner, qint64 serviceId, const QString &billCode, const QString &amountText);

} // namespace xh::client
