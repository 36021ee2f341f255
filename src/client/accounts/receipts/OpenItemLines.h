// The settlement lines of the bills that settle open items (收款单 / 付款单, and both grids of
// 应收应付对冲单): one line per open item of v_ac_counteract, keyed counteractid, carrying the
// item's bill, dates and amounts, its 本次结算 (amt) between 0 and what is open of the item.
#pragma once

#include "client/frames/bill/BillLineGrid.h"

#include "common/money.h"

#include <QList>
#include <functional>
#include <optional>

class QWidget;

namespace xh {
struct DataSet;
}
namespace xh::data {
class ClientDataSet;
}

namespace xh::client {

// The partner's open items of a side (0 receivables, 1 payables) picked in 选择单据
// (TForm_AC_Counteract_Select1) over owner: the ids ticked once he confirms, nothing when he
// cancels. With no partner chosen (companyId 0) nothing opens: "请先选择往来单位！", the focus on
// partnerBox.
std::optional<QList<qint64>> PickOpenItems(QWidget *owner, int companyId, int side, QWidget *partnerBox);

// A figure a settlement line holds (by_totalamt, by_shouldamt, amt) as exact money: a figure
// of the books, as the server gave it or as its column took it (an amount of at most four
// places); a null one is 0.
xh::Money SettlementLineMoney(const xh::data::ClientDataSet &lines, int row, int field);

// The column 本次结算 of a settlement line: an amount not below 0, as the server holds it, and at
// most what is open of its item (未结算金额): more is refused at the cell in the column's title
// ("本次结算超出范围（不能大于356），请重新输入！"), never cut to what is open.
LineColumn SettlementAmountColumn();

// The rule a settlement line is posted with: a negative amount is refused with its message (the
// line stays being edited: the post is aborted).
void PostSettlementLine(xh::data::ClientDataSet &lines);

// The open items of the ids in one read (v_ac_counteract), in the order of the ids (an id the
// server does not give is left out); nothing when the read failed (reported).
std::optional<xh::DataSet> ReadOpenItems(const QList<qint64> &ids);

// Appends to lines one posted line per row whose item is not among the lines yet, in the order
// of the rows: the item's counteractid, 本次结算 0 and its fields; extra fills the form's own
// fields of the line (the side of an offset's line). A line whose post is refused is dropped.
// Run it inside the form's line-append scope. Gives the number of lines added.
int AppendOpenItemLines(xh::data::ClientDataSet &lines, const xh::DataSet &rows,
                        const std::function<void(xh::data::ClientDataSet &)> &extra = {});

} // namespace xh::client
