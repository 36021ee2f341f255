// 应收应付对冲查询 (TForm_AC_Income_Query1): the offset bills on the paged bill list, configured
// by AcIncomeQueryDescriptor: today's bills at opening; the scopes of every bill query; ten
// query fields, 按对冲金额查询 taking a number only ("总金额应为数字，请重新输入！"), which goes in
// as read, never as typed; the loading hint around every page read; below the list two tabs of
// the selected bill's lines, 应收明细 (typeflag 0, ListView2) and 应付明细 (typeflag 1, ListView3),
// only the one shown read; 业务明细 (N7 / N10) and a double click on a line open the document of
// the open item it settles (OpenSourceBill). 审核 (应收应付对冲查询's 审核), 反审核 (应收应付对冲查询's 反审核), 删除 (应收应付对冲查询's 删除),
// 打印 (应收应付对冲查询's 打印) with the 应收应付对冲单 styles, 导出Excel (应收应付对冲查询's 导出), 操作日志 kind 30, 修改单据
// opening the bill in its editor (TForm_AC_Income made an editor) through the catalogue and reading its
// row and its shown lines again after a save. No totals, no combined conditions and no data
// scope: every operator who may open it sees every offset bill.
#pragma once

#include "client/frames/BillListWindow.h"

class QAction;

namespace xh::client {

// The query fields in their order (the last 显示全部).
QList<BillQueryField> AcIncomeQueryFields();
// The index of 按对冲金额查询, an amount (its refusal "总金额应为数字，请重新输入！").
constexpr int AcIncomeAmountField = 3;
BillListDescriptor AcIncomeQueryDescriptor();

class TForm_AC_Income_Query1 : public BillListWindow {
    Q_OBJECT
public:
    explicit TForm_AC_Income_Query1(QWidget *parent = nullptr);

    QTableView *ListView3 = nullptr; // 应付明细
    QAction *N7 = nullptr;           // 业务明细 of a receivable line
    QAction *N10 = nullptr;          // 业务明细 of a payable line

public slots:
    // 业务明细 of the selected line of a tab (0 应收明细, 1 应付明细).
    void SourceBillClick(int tab);

};

} // namespace xh::client
