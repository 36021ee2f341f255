// 员工借款查询 (TForm_AC_Loan_Query1): staff loans and repayments on the paged bill list,
// configured by LoanQueryDescriptor: the periods 本月业务 (at opening), 上月业务 and 全部业务 in the
// scope box, the query fields, the totals of the page (借款 and 还款, pending and audited apart)
// in the sixth panel, the second column coloured by the kind of bill; 审核 (员工借款查询's 审核), 反审核
// (员工借款查询's 反审核), 删除 (员工借款查询's 删除), 打印 (员工借款查询's 打印) with the styles of 借款单 and 还款单, 导出Excel
// (员工借款查询's 导出), 操作日志 (kind 33), 修改单据 through the catalogue (TForm_AC_Loan as its editor). Above the
// tree 员工 (so that the top bar is the other query windows' one): the two dates and their 查询
// of the employee selected in the tree; a period chosen keeps the employee.
#pragma once

#include "client/accounts/loans/LoanQueryCalls.h"
#include "client/frames/BillListWindow.h"

class QDateEdit;
class QLabel;
class QToolButton;

namespace xh::client {

class TForm_AC_Loan_Query1 : public BillListWindow {
    Q_OBJECT
public:
    explicit TForm_AC_Loan_Query1(QWidget *parent = nullptr);

    QLabel *Panel5Totals = nullptr; // the page totals (objectName "Panel5"; the list's PageTotalsPanel)
    QDateEdit *DateTimePicker1 = nullptr; // from: the first day of this month at opening
    QDateEdit *DateTimePicker2 = nullptr; // to: today
    QToolButton *SpeedButton5 = nullptr;  // 查询 of the dates and the employee selected in the tree

public slots:
    // The bills dated from DateTimePicker1 to DateTimePicker2 (both included) of the employee
    // selected in the tree 员工 (all for 全部 or none), page 1.
    void SpeedButton5Click();

protected:
    // A click on an employee: his bills of the dates chosen; on 全部: every bill of them.
    QString TreeCondition(const NODEDATA &node, bool root) const override;
    // A period chosen: its bills of the employee selected in the tree (everyone's for 全部).
    QString ScopeChosenCondition() const override;

private:
    QString datesAnd(const QString &employee) const;
};

} // namespace xh::client
