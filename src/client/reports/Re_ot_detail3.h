// 到/超期外协收货: the reminder list of the navigation page (link ShowForm_DQWX) of the audited
// outsourcing bills not yet received whose expected receipt date (rv_orderdate) lies from today
// to the days ahead of the setting otahead, or has passed; 全部未收货单据 widens it to every
// audited bill not received. 确认收货 marks the ticked bills (else the selected one) received
// through SO_EditBill action 3, whose right the server checks (外协查询 → 收货); a bill so
// received leaves the list, a refused one stays and is listed in the failure list. 单据 opens
// the bill view-only.
#pragma once

#include "client/frames/ListFrame.h"

namespace xh::client {

// The condition of the rows whose date column lies from today to days ahead, or before
// today: " ((datediff(d,convert(nvarchar,getdate(),23),F) between 0 and N) or (...<0))".
QString DueWithinCondition(const QString &column, qint64 days);

// The due condition of the list and the condition of 全部未收货单据.
QString DueOutsourcingReceipts(qint64 days);
QString AllUnreceivedOutsourcing();

class TForm_RE_OT_Detail3 : public ListFrame {
    Q_OBJECT
public:
    explicit TForm_RE_OT_Detail3(QWidget *parent = nullptr);

    QToolButton *SpeedButton3; // 确认收货
    QToolButton *SpeedButton1; // 单据
    QToolButton *SpeedButton2; // 导出
    QAction *N8;               // 全部未收货单据

public slots:
    void SpeedButton3Click();
    void SpeedButton1Click();
    void N8Click();

protected:
    QString ShowCondition() const override;
    void ListView1DblClick() override;
};

void ShowOutsourcingReceiptReminder(QWidget *owner);

} // namespace xh::client
