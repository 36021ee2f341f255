// The lines of an outsourcing bill (ot_outdetail): a posted line gets its area and amount by
// its calculation type, as an order line does (BillMoney::postLine): 0 数量x单价, 1 份数x单价,
// 2 面积x数量x单价 (width × height in mm as m², at the account set's area places), 3
// 长边x数量x单价 (the longer side, in the line's own unit); another type keeps its amount. An
// outsourcing line has no cost of its own.
#pragma once

namespace xh::data {
class ClientDataSet;
}

namespace xh::client {

struct MoneySettings;

// The rule on the current line of the bill's line set being edited or inserted.
void PostOutLine(xh::data::ClientDataSet &lines, const MoneySettings &settings);

} // namespace xh::client
