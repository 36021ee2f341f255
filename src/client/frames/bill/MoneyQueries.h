// What the money bills' query windows share beyond every kind's (BillQueries.h): the list that
// opens on today's bills under the layout named after its caption, the query fields of a
// partner's bill with an amount of its own, and the page totals of a query over two kinds.
// Pure texts, tested against the exact texts through the queries that use them.
#pragma once

#include "client/frames/bill/BillQueries.h"
#include "common/dataset.h"
#include "common/money.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>

namespace xh::client {

class ListRowsModel;

// The query window of a money kind that opens on today's bills (OpenOnTodaysBills): its
// caption, the fields of its own it reads, and its column layout "<caption>主项".
BillListDescriptor TodaysMoneyBillsQuery(const BillKind &kind, const QString &caption, const QString &ownFields);

// The money query fields (MoneyQueryFields) of a partner's bill: 按往来单位查询, then the amount
// under amountCaption comparing a.amt with the figure typed, an amount not below 0 (refused as
// "总金额应为数字，请重新输入！", "总金额不能小于0，请重新输入！", ...).
QList<BillQueryField> PartnerAmountQueryFields(const QString &amountCaption);

// The totals of a page of a query over two kinds, "当前页待审核<first>：100.00，<second>：0.00；
// 已审核<first>：0.00，<second>：40.50" (each as the rows show amounts: ShownAmount, so 88.885 as
// 88.885): a row is of the first kind when its billtype is firstType, pending when its billstate
// is 0; amount gives the row's amount, exactly, knowing its kind.
QString TwoKindPageTotals(const xh::DataSet &rows, int firstType, const QString &first, const QString &second,
                          const std::function<xh::Money(int row, bool firstKind)> &amount);

// The second column of a two-kind query, whatever field the layout puts there, coloured by the
// row's billtype (TwoKindColour); the other columns keep their background.
QColor TwoKindCell(const ListRowsModel &rows, int row, int column);

} // namespace xh::client
