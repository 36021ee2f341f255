// The settings of 员工借款查询 (staff loans and repayments, v_ac_loan a) and 补充应收应付查询
// (supplementary receivables and payables, v_ac_rebate a) without widgets: their query fields,
// scopes, page totals, the kind colour of the second column and the whole descriptors of the
// paged bill list they are configurations of. Pure texts, tested against the exact texts.
#pragma once

#include "client/frames/BillListWindow.h"
#include "common/dataset.h"

#include <QDate>
#include <QList>
#include <QString>

namespace xh::client {

// 员工借款查询's periods in its scope box: 本月业务, 上月业务 (from the first to the last day of last
// month by the server's clock), 全部业务; each alone and in the form a search appends.
QList<BillListScope> LoanPeriods();
// Its query fields: 按单据编号查询, 按员工姓名查询, 按结算账户查询, 按业务部门查询, 按开单人查询,
// 按审核人查询, 按备注查询, 显示全部.
QList<BillQueryField> LoanQueryFields();
// The sums of the rows of a page: 借款 (lamt of billtype 1) and 还款 (ramt of the others),
// pending and audited apart, exactly, "当前页待审核借款：500，还款：0；已审核借款：0，还款：120.25".
QString LoanTotalsText(const xh::DataSet &rows);
BillListDescriptor LoanQueryDescriptor();
// 查询 of the dates and the employee: "convert(nvarchar,a.billdate,23)>='2017-08-01' and
// convert(nvarchar,a.billdate,23)<='2017-08-31'" (both days included), then
// " and a.salesmanid=7" with an employee chosen (0: every employee).
QString LoanDateCondition(const QDate &from, const QDate &to, qint64 staffId);

// 补充应收应付查询's ten query fields, 按单据编号查询 .. 显示全部; 按总金额查询 (3) takes a number.
QList<BillQueryField> RebateQueryFields();
constexpr int RebateAmountField = 3;
BillListDescriptor RebateQueryDescriptor();

} // namespace xh::client
