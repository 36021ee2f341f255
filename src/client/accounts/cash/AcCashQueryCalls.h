// The settings of 收入费用查询 (income and expense bills in one list) without widgets: its query
// fields, the totals of a page, the kind colour of the second column and the whole descriptor
// of the paged bill list it is a configuration of. 审核, 反审核 and 删除 send, for every bill,
// the kind of that bill (2 income, 3 expense: its billtype + 2). Pure texts, tested against the
// exact texts; only the actions' send functions talk to the server.
#pragma once

#include "client/frames/BillListWindow.h"
#include "common/dataset.h"

#include <QList>
#include <QString>
#include <functional>

namespace xh::client {

// The thirteen entries of the query-field box, 按单据编号查询 .. 显示全部, each led by a blank,
// with %1 where the typed value goes; every column under the view's alias a. 按总金额查询
// compares the amount with the number typed (" a.amt=%1"); 按结算项目查询 asks for a line whose
// settlement item's name or initials hold the text (exists over ac_cashdetail and
// aa_chargeitem); 按审核日期查询 the audit day's text.
QList<BillQueryField> AcCashQueryFields();
// The entry whose value must be a number: 按总金额查询 (its refusal "总金额应为数字，请重新输入！").
constexpr int AcCashAmountField = 3;

// The sums of amt over the rows of a page (billstate, billtype, amt), exactly: income (billtype
// 0) and expense (any other), pending (billstate 0) and audited (any other) apart,
// "当前页待审核收入：100，费用：0；已审核收入：0，费用：40.5".
QString AcCashTotalsText(const xh::DataSet &rows);

// The whole configuration of 收入费用查询. kindOf gives the kind (billtype) of the bill of a key
// among the rows shown, -1 when none is: the actions send it.
BillListDescriptor AcCashQueryDescriptor(std::function<int(qint64 key)> kindOf);

} // namespace xh::client
