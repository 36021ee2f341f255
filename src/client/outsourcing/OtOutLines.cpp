#include "client/outsourcing/OtOutLines.h"

#include "client/orders/common/BillMoney.h"

namespace xh::client {

void PostOutLine(xh::data::ClientDataSet &lines, const MoneySettings &settings)
{
    // The lines carry neither 自加工 nor a cost price: nothing is looked up.
    BillMoney::postLine(lines, settings, [](qint64) { return ItemCostRead::none(); });
}

} // namespace xh::client
