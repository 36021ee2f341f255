// 收入费用查询 (TForm_AC_Cash_Query1): income and expense bills in one list on the paged bill
// list, configured by AcCashQueryDescriptor: today's bills at opening, the scopes of every bill
// query, thirteen query fields (按总金额查询 taking a number only, which goes in as read, never as
// typed; 按结算项目查询 over the lines' settlement items), the settlement-item lines of the
// selected bill below (明细, layout 收入费用查询明细), the totals of the page (income and expense,
// pending and audited apart) in the sixth panel, the second column coloured by the kind of bill.
// 审核 (收入费用查询's 审核), 反审核 (收入费用查询's 反审核) and 删除 (收入费用查询's 删除) act on the ticked bills in their state (else
// the selected one), each sent with its own kind; 打印 (收入费用查询's 打印) with the styles of the selected
// bill's kind; 导出Excel (收入费用查询's 导出); 操作日志 (kind 28); 高级查询 replaces the condition by the
// combined conditions (AcCashGroupConditions); 修改单据 opens the bill in its editor
// (TForm_AC_Cash made an editor) and reads its row and lines again after a save.
#pragma once

#include "client/accounts/cash/AcCashQueryCalls.h"
#include "client/frames/BillListWindow.h"

class QToolButton;

namespace xh::client {

class TForm_AC_Cash_Query1 : public BillListWindow {
    Q_OBJECT
public:
    explicit TForm_AC_Cash_Query1(QWidget *parent = nullptr);

    QToolButton *SpeedButton4 = nullptr; // 高级查询

    // The kind (billtype) of a bill among the rows shown; -1 when none is.
    int KindOf(qint64 cashId) const;

public slots:
    // 高级查询: a non-empty ConditionText becomes the condition (page 1); an empty one changes
    // nothing and reads nothing.
    void SpeedButton4Click();

};

} // namespace xh::client
