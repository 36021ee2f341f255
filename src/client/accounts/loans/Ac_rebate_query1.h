// 补充应收应付查询 (TForm_AC_Rebate_Query1): the supplementary receivables and payables on the
// paged bill list, configured by RebateQueryDescriptor: today's bills at opening, the scope
// box (今日业务 .. 全部业务), ten query fields whose choice is kept per operator (按总金额查询 takes
// a number only: "总金额应为数字，请重新输入！", the number read going in, never the text typed),
// the second column green for a receivable and purple for a payable; 审核 (补充应收应付查询's 审核), 反审核
// (补充应收应付查询's 反审核), 删除 (补充应收应付查询's 删除), 打印 (补充应收应付查询's 打印) with the styles of 补充应收单 and 补充应付单,
// 导出Excel (补充应收应付查询's 导出), 操作日志 (kind 24), 修改单据 through the catalogue (TForm_AC_Rebate as its editor).
#pragma once

#include "client/accounts/loans/LoanQueryCalls.h"
#include "client/frames/BillListWindow.h"

namespace xh::client {

class TForm_AC_Rebate_Query1 : public BillListWindow {
    Q_OBJECT
public:
    explicit TForm_AC_Rebate_Query1(QWidget *parent = nullptr);

};

} // namespace xh::client
