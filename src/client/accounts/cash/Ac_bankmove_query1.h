// 账户转账查询 (TForm_AC_Bankmove_Query1): the account transfers on the paged bill list, the
// plainest of its configurations (AcBankmoveQueryDescriptor): no lines, no totals, no combined
// conditions, no data scope (every operator who may open it sees every transfer). Today's
// transfers at opening; the scopes of every bill query; eleven query fields, 按转账金额查询 taking a
// number only ("转账金额应为数字，请重新输入！"), which goes in as read, never as typed; 审核
// (账户转账查询's 审核), 反审核 (账户转账查询's 反审核), 删除 (账户转账查询's 删除), 打印 (账户转账查询's 打印) with the 账户转账单 styles, 导出Excel
// (账户转账查询's 导出), 操作日志 kind 29, 修改单据 opening the transfer in its editor (TForm_AC_Bankmove made an editor)
// and reading its row again after a save, 表格列配置 of 账户转账查询主项.
#pragma once

#include "client/frames/BillListWindow.h"

namespace xh::client {

// The query fields in their order (the last 显示全部).
QList<BillQueryField> AcBankmoveQueryFields();
// The index of 按转账金额查询, an amount (its refusal "转账金额应为数字，请重新输入！").
constexpr int AcBankmoveAmountField = 2;
BillListDescriptor AcBankmoveQueryDescriptor();

class TForm_AC_Bankmove_Query1 : public BillListWindow {
    Q_OBJECT
public:
    explicit TForm_AC_Bankmove_Query1(QWidget *parent = nullptr);

};

} // namespace xh::client
