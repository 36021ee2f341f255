// 收付款查询 (TForm_AC_Charge_Query1): receipts and payments in one list on the paged bill list,
// configured by AcChargeQueryDescriptor: the settlement lines of the selected bill below (业务明细
// and a double click open the document a line settles), the totals of the page (实收款 of
// receipts and 实付款 of payments, pending and audited apart) on a line above the status panels,
// made again after each action, the second
// column coloured by the kind of bill. 审核, 反审核 and 删除 act on the ticked bills in their
// state (else the selected one), each sent with its own kind; 高级查询 replaces the condition
// by the combined conditions (AcChargeGroupConditions); 修改单据 opens the bill in its
// editor. The server narrows every read to the operator's scope (own departments, 查看其他业务员业务,
// 查看收款单, 查看付款单), the rows, the page counts and so the totals alike.
#pragma once

#include "client/accounts/receipts/AcChargeQueryCalls.h"
#include "client/frames/BillListWindow.h"

class QLabel;
class QToolButton;

namespace xh::client {

class TForm_AC_Charge_Query1 : public BillListWindow {
    Q_OBJECT
public:
    explicit TForm_AC_Charge_Query1(QWidget *parent = nullptr);

    QToolButton *SpeedButton4 = nullptr; // 高级查询
    QAction *N7 = nullptr;               // 业务明细 (the lines' pop-up)
    QLabel *Panel5Totals = nullptr;      // the page totals (objectName "Panel5"; the list's PageTotalsPanel)

    // The kind (billtype) of a bill among the rows shown; -1 when none is.
    int KindOf(qint64 chargeId) const;

public slots:
    // 高级查询: a non-empty ConditionText becomes the condition (page 1); an empty one changes
    // nothing and reads nothing.
    void SpeedButton4Click();
    // 业务明细: the document the selected line settles.
    void N7Click();
};

} // namespace xh::client
